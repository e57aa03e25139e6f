// A bounded fuzz driver: every corpus file, then seeded random mutations of them for a fixed time.
// Targets define LLVMFuzzerTestOneInput as for libFuzzer, so they also build with -fsanitize=fuzzer.
#include <QCoreApplication>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::vector<uint8_t>> read_corpus(const std::string& folder) {
    std::vector<std::vector<uint8_t>> inputs;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return inputs;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::ifstream in(entry.path(), std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return inputs;
}

void mutate(std::vector<uint8_t>& data, std::mt19937& rng) {
    const int edits = 1 + int(rng() % 8);
    for (int i = 0; i < edits; ++i) {
        switch (rng() % 6) {
        case 0: // flip a byte
            if (!data.empty())
                data[rng() % data.size()] = uint8_t(rng());
            break;
        case 1: // insert a byte
            data.insert(data.begin() + long(data.empty() ? 0 : rng() % (data.size() + 1)), uint8_t(rng()));
            break;
        case 2: // erase a run
            if (!data.empty()) {
                const size_t at = rng() % data.size();
                const size_t n = std::min<size_t>(data.size() - at, 1 + rng() % 16);
                data.erase(data.begin() + long(at), data.begin() + long(at + n));
            }
            break;
        case 3: // duplicate a run
            if (!data.empty() && data.size() < 1 << 16) {
                const size_t at = rng() % data.size();
                const size_t n = std::min<size_t>(data.size() - at, 1 + rng() % 32);
                std::vector<uint8_t> run(data.begin() + long(at), data.begin() + long(at + n));
                data.insert(data.begin() + long(rng() % (data.size() + 1)), run.begin(), run.end());
            }
            break;
        case 4: // truncate
            if (!data.empty())
                data.resize(rng() % data.size());
            break;
        default: { // insert an interesting text token
            static const char* tokens[] = {"<", ">", "</", "=", ";", "%1", "%10", "\r\n", "-", "9999999999", "..", "\\"};
            const char* t = tokens[rng() % (sizeof tokens / sizeof *tokens)];
            data.insert(data.begin() + long(data.empty() ? 0 : rng() % (data.size() + 1)), t, t + std::strlen(t));
            break;
        }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    double seconds = 10;
    std::string corpus;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::atof(argv[i + 1]);
        else if (std::strcmp(argv[i], "--corpus") == 0)
            corpus = argv[i + 1];
    }
    auto inputs = read_corpus(corpus);
    if (inputs.empty())
        inputs.push_back({});
    for (const auto& input : inputs)
        LLVMFuzzerTestOneInput(input.data(), input.size());

    std::mt19937 rng(20211231);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    long runs = 0;
    while (std::chrono::steady_clock::now() < until) {
        std::vector<uint8_t> data = inputs[rng() % inputs.size()];
        mutate(data, rng);
        LLVMFuzzerTestOneInput(data.data(), data.size());
        ++runs;
    }
    std::printf("fuzz: %ld inputs, %zu from the corpus, no failure\n", runs, inputs.size());
    return 0;
}
