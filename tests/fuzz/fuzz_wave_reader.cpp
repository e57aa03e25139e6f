// Fuzz target: the sound library's wave reader on damaged files, and the writer's copy of whatever it accepts.
#include "libs/velsound1/wave_writer.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Two files in a private folder, in memory where the system offers it: the reader works on paths.
struct scratch_files {
    std::string folder;
    std::string input;
    std::string copy;
    scratch_files() {
        std::error_code ec;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "fuzz_wave_reader.XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        folder = pattern;
        input = folder + "/input.wav";
        copy = folder + "/copy.wav";
    }
    ~scratch_files() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

const scratch_files& scratch() {
    static const scratch_files files;
    return files;
}

void put(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || (size && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0)
        std::abort();
}

// The reader as the slot loader drives it: open, find the data, read it in pieces, close.
void read_in_pieces(const std::string& path) {
    using namespace velsound;
    std::unique_ptr<riff_file> file;
    wave_format format;
    riff_chunk riff;
    if (open_wave_file(path.c_str(), file, format, riff) != WAVE_OK) {
        if (file || !format.empty())
            std::abort();
        return;
    }
    if (format.size() != WAVE_FORMAT_HEADER_BYTES + wave_extra_count(format))
        std::abort();
    riff_chunk data;
    if (find_wave_data(*file, riff, data) == WAVE_OK) {
        std::vector<uint8_t> piece(777);
        uint32_t got = 0;
        uint32_t total = 0;
        const uint32_t declared = data.size;
        while (read_wave_data(*file, uint32_t(piece.size()), piece.data(), data, got) == WAVE_OK && got > 0)
            total += got;
        if (total > declared)
            std::abort();
    }
    close_wave_file(file, format);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace velsound;
    const scratch_files& files = scratch();
    put(files.input, data, size);
    read_in_pieces(files.input);

    // What the reader accepts, the writer writes again and the reader gets back unchanged.
    uint32_t count = 0;
    wave_format format;
    std::vector<uint8_t> samples;
    if (load_wave_file(files.input.c_str(), count, format, samples) != WAVE_OK)
        return 0;
    if (count != samples.size())
        std::abort();
    if (save_wave_file(files.copy.c_str(), count, count, format, samples.data()) != WAVE_OK)
        std::abort();
    uint32_t again_count = 0;
    wave_format again_format;
    std::vector<uint8_t> again;
    if (load_wave_file(files.copy.c_str(), again_count, again_format, again) != WAVE_OK ||
        again_count != count || again_format != format || again != samples)
        std::abort();
    return 0;
}
