// Reads the floor table of the developer section of README.md and every include of the folders it names, and
// prints each include that runs to a higher floor or to a folder the table does not name. Exit status 1 when
// one does, 2 when the table or the folder cannot be read.
//
//   floorcheck SOURCE_FOLDER
//
// After a build, from the sources: build/test/game/bin/floorcheck .
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

struct floor_place {
    std::string folder;  // as the table names it, with its closing slash; empty: a folder the table does not name
    int floor = 0;
};

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Table rows: "| 6 | `stock/` | ... |". Every backticked name ending in a slash in the second cell is a folder of
// that floor.
std::map<std::string, int> read_floors(const fs::path& readme) {
    std::map<std::string, int> floors;
    std::ifstream in(readme);
    std::string line;
    while (std::getline(in, line)) {
        line = trimmed(line);
        const size_t bar1 = line.find('|', 1), bar2 = bar1 == std::string::npos ? bar1 : line.find('|', bar1 + 1);
        if (line.empty() || line[0] != '|' || bar2 == std::string::npos)
            continue;
        const std::string number = trimmed(line.substr(1, bar1 - 1));
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string cell = line.substr(bar1 + 1, bar2 - bar1 - 1);
        for (size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open + 1)) {
            const size_t close = cell.find('`', open + 1);
            if (close == std::string::npos)
                break;
            const std::string name = cell.substr(open + 1, close - open - 1);
            if (!name.empty() && name.back() == '/')
                floors[name] = std::stoi(number);
            open = close;
        }
    }
    return floors;
}

// The quoted name of an #include line, empty for any other line and for <...>.
std::string included(const std::string& line) {
    std::string rest = trimmed(line);
    if (rest.empty() || rest[0] != '#')
        return "";
    rest = trimmed(rest.substr(1));
    if (rest.compare(0, 7, "include") != 0)
        return "";
    rest = trimmed(rest.substr(7));
    const size_t close = rest.empty() || rest[0] != '"' ? std::string::npos : rest.find('"', 1);
    return close == std::string::npos ? "" : rest.substr(1, close - 1);
}

// The most specific folder wins: platform/widgets/x.h is on the widgets' floor, not on platform/'s.
floor_place place_of(const std::map<std::string, int>& floors, const std::string& path) {
    floor_place best;
    for (const auto& [folder, floor] : floors)
        if (path.compare(0, folder.size(), folder) == 0 && folder.size() > best.folder.size())
            best = {folder, floor};
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: floorcheck SOURCE_FOLDER\n");
        return 2;
    }
    const fs::path root = argv[1];
    const std::map<std::string, int> floors = read_floors(root / "README.md");
    if (floors.empty()) {
        std::fprintf(stderr, "floorcheck: no floor table in %s\n", (root / "README.md").c_str());
        return 2;
    }

    // A folder of the table that does not exist yet has nothing to check.
    std::set<std::string> files;
    for (const auto& entry : floors) {
        std::error_code error;
        for (fs::recursive_directory_iterator it(root / entry.first, error), end; !error && it != end; it.increment(error)) {
            const fs::path& p = it->path();
            if (it->is_regular_file() && (p.extension() == ".h" || p.extension() == ".cpp"))
                files.insert(p.lexically_relative(root).generic_string());
        }
    }

    int includes = 0, wrong = 0;
    for (const std::string& file : files) {
        const floor_place from = place_of(floors, file);
        std::ifstream in(root / file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::string target = included(line);
            if (target.empty())
                continue;
            ++includes;
            // A name without a folder is the including file's own folder.
            if (target.find('/') == std::string::npos)
                continue;
            const floor_place to = place_of(floors, target);
            if (!to.folder.empty() && (to.folder == from.folder || to.floor < from.floor))
                continue;
            ++wrong;
            if (to.folder.empty())
                std::printf("%s:%d: includes \"%s\" (a folder on no floor) from floor %d %s\n", file.c_str(), number,
                            target.c_str(), from.floor, from.folder.c_str());
            else
                std::printf("%s:%d: includes \"%s\" (floor %d %s) from floor %d %s\n", file.c_str(), number,
                            target.c_str(), to.floor, to.folder.c_str(), from.floor, from.folder.c_str());
        }
    }
    if (wrong > 0)
        return 1;
    std::printf("floorcheck: %d includes in %zu files, none against the floors\n", includes, files.size());
    return 0;
}
