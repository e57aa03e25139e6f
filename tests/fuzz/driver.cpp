// A bounded fuzz driver: every corpus file, then seeded random mutations for a fixed time. Each mutant joins a
// pool that later mutants start from, so edits pile up over the run instead of staying one step from the
// corpus. Every input runs under a time limit; an input that crashes, trips a sanitizer, fails a check or
// runs past the limit is first written to "crash-<digest>" or "timeout-<digest>" in the artifacts folder
// (its name printed), and giving that file to the target runs it again:
//
//   fuzz_NAME [--seconds S] [--corpus DIR] [--timeout S] [--artifacts DIR] [--seed N] [FILE...]
//
// Targets define LLVMFuzzerTestOneInput as for libFuzzer, so they also build with -fsanitize=fuzzer.
#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Present when a sanitizer is linked in: called when it ends the program on a finding.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

// The sanitizers end the program with abort() after their report, so the SIGABRT handler below saves the
// input whichever runtime found the fault (each keeps its own death callback).
extern "C" const char* __asan_default_options() { return "abort_on_error=1"; }
extern "C" const char* __ubsan_default_options() { return "abort_on_error=1:print_stacktrace=1"; }

namespace {

using input = std::vector<uint8_t>;

constexpr std::size_t POOL_LIMIT = 512;          // mutants kept besides the corpus
constexpr std::size_t INPUT_LIMIT = std::size_t(1) << 20; // larger mutants are run but not kept

// ---- the failing input, written from signal handlers and the sanitizers' death callback ----

const input* current = nullptr;
char artifact_prefix[4096] = "./";
volatile sig_atomic_t saved = 0;

struct sigaction previous[NSIG];

void say(const char* text) { (void)!::write(2, text, std::strlen(text)); }

// Async-signal-safe: no allocation, only open, write and close.
void save_current(const char* kind) {
    if (saved || !current)
        return;
    saved = 1;
    uint64_t digest = 1469598103934665603ull; // FNV-1a
    for (const uint8_t b : *current)
        digest = (digest ^ b) * 1099511628211ull;
    char path[sizeof artifact_prefix + 64];
    std::size_t n = 0;
    for (const char* p = artifact_prefix; *p && n < sizeof artifact_prefix; ++p)
        path[n++] = *p;
    for (const char* p = kind; *p; ++p)
        path[n++] = *p;
    path[n++] = '-';
    for (int shift = 60; shift >= 0; shift -= 4)
        path[n++] = "0123456789abcdef"[(digest >> shift) & 0xF];
    path[n] = '\0';
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        std::size_t done = 0;
        while (done < current->size()) {
            const ssize_t w = ::write(fd, current->data() + done, current->size() - done);
            if (w <= 0)
                break;
            done += std::size_t(w);
        }
        ::close(fd);
    }
    say("fuzz: the failing input is in ");
    say(path);
    say("\n");
}

void on_death() { save_current("crash"); }

void on_timeout(int) {
    save_current("timeout");
    say("fuzz: an input ran past the time limit\n");
    ::_exit(1);
}

// Saves the input, then lets the signal take its earlier course (a sanitizer's report, or the default).
void on_fatal_signal(int sig, siginfo_t* info, void* context) {
    save_current("crash");
    const struct sigaction& old = previous[sig];
    if (old.sa_flags & SA_SIGINFO && old.sa_sigaction) {
        old.sa_sigaction(sig, info, context);
        return;
    }
    if (old.sa_handler != SIG_DFL && old.sa_handler != SIG_IGN && old.sa_handler != nullptr) {
        old.sa_handler(sig);
        return;
    }
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void install_failure_handlers() {
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(on_death);
    for (const int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
        struct sigaction action {};
        action.sa_sigaction = on_fatal_signal;
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        sigaction(sig, &action, &previous[sig]);
    }
    struct sigaction alarm_action {};
    alarm_action.sa_handler = on_timeout;
    sigemptyset(&alarm_action.sa_mask);
    sigaction(SIGALRM, &alarm_action, nullptr);
}

void run(const input& data, unsigned timeout_seconds) {
    current = &data;
    ::alarm(timeout_seconds);
    LLVMFuzzerTestOneInput(data.data(), data.size());
    ::alarm(0);
    current = nullptr;
}

// ---- inputs ----

input read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return input(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<input> read_corpus(const std::string& folder) {
    std::vector<input> inputs;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return inputs;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end()); // the same order, and so the same run, on every system
    for (const auto& f : files)
        inputs.push_back(read_file(f));
    return inputs;
}

enum edit_kind { FLIP, INSERT, ERASE, DUPLICATE, TRUNCATE, TOKEN };
// How often each edit is drawn: cutting the tail off is rare, or accumulated inputs would keep shrinking.
constexpr edit_kind EDITS[] = {FLIP, FLIP, FLIP, INSERT, INSERT, ERASE, ERASE, DUPLICATE, DUPLICATE, TRUNCATE,
                               TOKEN, TOKEN, TOKEN};

void mutate(input& data, std::mt19937& rng) {
    const int edits = 1 + int(rng() % 8);
    for (int i = 0; i < edits; ++i) {
        switch (EDITS[rng() % std::size(EDITS)]) {
        case FLIP:
            if (!data.empty())
                data[rng() % data.size()] = uint8_t(rng());
            break;
        case INSERT:
            data.insert(data.begin() + long(data.empty() ? 0 : rng() % (data.size() + 1)), uint8_t(rng()));
            break;
        case ERASE: // a run
            if (!data.empty()) {
                const size_t at = rng() % data.size();
                const size_t n = std::min<size_t>(data.size() - at, 1 + rng() % 16);
                data.erase(data.begin() + long(at), data.begin() + long(at + n));
            }
            break;
        case DUPLICATE: // a run, somewhere
            if (!data.empty() && data.size() < 1 << 16) {
                const size_t at = rng() % data.size();
                const size_t n = std::min<size_t>(data.size() - at, 1 + rng() % 32);
                input run(data.begin() + long(at), data.begin() + long(at + n));
                data.insert(data.begin() + long(rng() % (data.size() + 1)), run.begin(), run.end());
            }
            break;
        case TRUNCATE:
            if (!data.empty())
                data.resize(rng() % data.size());
            break;
        case TOKEN: { // an interesting text
            static const char* tokens[] = {"<",    ">",  "</", "=",         ";",    "%1",     "%10",
                                           "\r\n", "-",  "..", "\\",        "1e308", "-1e308", "1e-300",
                                           "9999999999", "2147483647", "-2147483648", "nan", "inf", ","};
            const char* t = tokens[rng() % (sizeof tokens / sizeof *tokens)];
            data.insert(data.begin() + long(data.empty() ? 0 : rng() % (data.size() + 1)), t, t + std::strlen(t));
            break;
        }
        }
    }
}

struct options {
    double seconds = 10;
    unsigned timeout = 60;
    uint32_t seed = 20211231;
    std::string corpus;
    std::string artifacts = ".";
    std::vector<std::string> files;
};

options parse(int argc, char** argv) {
    options o;
    for (int i = 1; i < argc; ++i) {
        const bool has_value = i + 1 < argc;
        if (std::strcmp(argv[i], "--seconds") == 0 && has_value)
            o.seconds = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--corpus") == 0 && has_value)
            o.corpus = argv[++i];
        else if (std::strcmp(argv[i], "--timeout") == 0 && has_value)
            o.timeout = unsigned(std::max(1, std::atoi(argv[++i])));
        else if (std::strcmp(argv[i], "--artifacts") == 0 && has_value)
            o.artifacts = argv[++i];
        else if (std::strcmp(argv[i], "--seed") == 0 && has_value)
            o.seed = uint32_t(std::strtoul(argv[++i], nullptr, 10));
        else
            o.files.push_back(argv[i]);
    }
    return o;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const options o = parse(argc, argv);
    std::snprintf(artifact_prefix, sizeof artifact_prefix, "%s/", o.artifacts.c_str());
    install_failure_handlers();

    // Files named on the command line are run once each: a saved failure, replayed.
    if (!o.files.empty()) {
        for (const std::string& f : o.files)
            run(read_file(f), o.timeout);
        std::printf("fuzz: %zu inputs run, no failure\n", o.files.size());
        return 0;
    }

    std::vector<input> pool = read_corpus(o.corpus);
    if (pool.empty())
        pool.push_back({});
    const std::size_t corpus_size = pool.size();
    for (const input& data : pool)
        run(data, o.timeout);

    std::mt19937 rng(o.seed);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(o.seconds);
    long runs = 0;
    while (std::chrono::steady_clock::now() < until) {
        input data = pool[rng() % pool.size()];
        mutate(data, rng);
        run(data, o.timeout);
        ++runs;
        if (data.size() > INPUT_LIMIT)
            continue;
        // The corpus stays; beyond the limit a random earlier mutant gives way.
        if (pool.size() < corpus_size + POOL_LIMIT)
            pool.push_back(std::move(data));
        else
            pool[corpus_size + rng() % POOL_LIMIT] = std::move(data);
    }
    std::printf("fuzz: %ld inputs, %zu from the corpus, no failure\n", runs, corpus_size);
    return 0;
}
