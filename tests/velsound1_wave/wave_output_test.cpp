// A tone played through a sound slot into OpenAL Soft's wave-file output, heard back at the pitch and volume asked.
// Its own runner: OpenAL reads its output choice once per process, before the first device opens.
#include "libs/velsound1/wave_file.h"
#include "platform/velsound1_api.h"
#include "tests/support/wave_fixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <cmath>
#include <thread>

namespace api = velsound1_api;
namespace tw = test_wave;

namespace {

constexpr uint32_t RATE = 44100;
constexpr int WINDOW = 2048;       // 46 ms of output
constexpr uint32_t PHASE_BYTES = RATE * 2 * 35 / 100; // each state is held for 0.35 s of output
constexpr int LEAST_WINDOWS = 3;   // a state counts when this many whole windows show it

// The output OpenAL writes: one channel of 16-bit samples at RATE, no limiter or dither to blur levels.
std::string output_config(const std::string& output) {
    return "[general]\nchannels = mono\nsample-type = int16\nfrequency = " + std::to_string(RATE) +
           "\noutput-limiter = false\ndither = false\nresampler = cubic\n[wave]\nfile = " + output + "\n";
}

struct heard {
    double hertz = 0;
    double level = 0; // root mean square as a share of full scale
};

// Pitch from the spacing of the rising zero crossings, placed between samples by interpolation.
heard listen(const std::vector<int16_t>& s, std::size_t from) {
    heard h;
    double sum = 0;
    double first = -1;
    double last = -1;
    int crossings = 0;
    for (std::size_t i = from; i < from + WINDOW; ++i) {
        sum += double(s[i]) * s[i];
        if (i > from && s[i - 1] < 0 && s[i] >= 0) {
            const double at = double(i - 1) + double(-s[i - 1]) / (s[i] - s[i - 1]);
            first = first < 0 ? at : first;
            last = at;
            ++crossings;
        }
    }
    h.level = std::sqrt(sum / WINDOW) / 32768.0;
    h.hertz = crossings >= 2 ? (crossings - 1) * RATE / (last - first) : 0;
    return h;
}

// One letter a window: '-' silence, 'A' 441 Hz loud, 'a' 441 Hz a tenth as loud, 'B' 220.5 Hz loud,
// 'C' 882 Hz loud, '?' anything between (a change of state falls inside the window).
char label(const heard& h, double loud) {
    auto near = [&](double hertz) { return std::abs(h.hertz - hertz) < hertz * 0.01; };
    if (h.level < loud * 0.01)
        return '-';
    const bool full = std::abs(h.level - loud) < loud * 0.05;
    const bool tenth = std::abs(h.level - loud * 0.1) < loud * 0.01;
    if (near(441) && full)
        return 'A';
    if (near(441) && tenth)
        return 'a';
    if (near(220.5) && full)
        return 'B';
    if (near(882) && full)
        return 'C';
    return '?';
}

// The states that lasted at least LEAST_WINDOWS windows, in order, repeats joined.
std::string states(const std::string& labels) {
    std::string result;
    for (std::size_t i = 0; i < labels.size();) {
        std::size_t j = i;
        while (j < labels.size() && labels[j] == labels[i])
            ++j;
        if (labels[i] != '?' && j - i >= std::size_t(LEAST_WINDOWS) && (result.empty() || result.back() != labels[i]))
            result += labels[i];
        i = j;
    }
    return result;
}

// Waits until the output has grown by one phase, so a slow mixer cannot cut a state short.
void hold(const std::string& output) {
    const auto written = [&] {
        std::error_code ec;
        const auto size = std::filesystem::file_size(output, ec);
        return ec ? std::uintmax_t(0) : size;
    };
    const std::uintmax_t until = written() + PHASE_BYTES;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (written() < until && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

} // namespace

TEST(velsound1_wave, a_looping_tone_follows_volume_and_frequency_into_the_wave_output) {
    QTemporaryDir folder;
    const std::string output = folder.filePath("output.wav").toStdString();
    const std::string config = folder.filePath("alsoft.conf").toStdString();
    tw::write_file(config, output_config(output));
    qputenv("ALSOFT_CONF", QByteArray::fromStdString(config));
    qputenv("ALSOFT_DRIVERS", "wave");

    // Whole periods, so the loop joins without a click: 441 Hz is 100 samples a period at 44100.
    const std::string low = folder.filePath("low.wav").toStdString();
    const std::string high = folder.filePath("high.wav").toStdString();
    tw::write_file(low, tw::pcm_wave(1, RATE, 16, tw::tone16(RATE, 441, 4400, 0.25)));
    tw::write_file(high, tw::pcm_wave(1, RATE, 16, tw::tone16(RATE, 882, 4400, 0.25)));

    ASSERT_EQ(api::fnVelSoundInit(0), VEL_SOUND_READY);
    ASSERT_EQ(api::fnVelOpenFile(5, low.c_str()), 8800);
    hold(output);
    // Above full volume is full volume.
    ASSERT_EQ(api::fnVelPlay(5, low.c_str(), 1, 500), 0);
    hold(output);
    ASSERT_EQ(api::fnVelSetVolume(5, -2000), 0); // -20 dB: a tenth of the amplitude
    hold(output);
    ASSERT_EQ(api::fnVelSetVolume(5, 0), 0);
    ASSERT_EQ(api::fnVelSetFrequency(5, RATE / 2), 0); // half the rate: an octave down
    hold(output);
    // Loading stops the playing sound, and the new one waits for its play.
    ASSERT_EQ(api::fnVelOpenFile(5, high.c_str()), 8800);
    hold(output);
    ASSERT_EQ(api::fnVelPlay(5, high.c_str(), 1, 0), 0);
    hold(output);
    ASSERT_EQ(api::fnVelStop(5), 0);
    hold(output);
    ASSERT_EQ(api::fnVelCleanup(), 0);

    uint32_t count = 0;
    velsound::wave_format format;
    std::vector<uint8_t> bytes;
    ASSERT_EQ(velsound::load_wave_file(output.c_str(), count, format, bytes), velsound::WAVE_OK);
    ASSERT_EQ(velsound::wave_channels(format), 1);
    ASSERT_EQ(velsound::wave_samples_per_sec(format), RATE);
    ASSERT_EQ(velsound::wave_bits_per_sample(format), 16);
    const std::vector<int16_t> samples = tw::samples16(bytes);

    std::vector<heard> windows;
    double loud = 0;
    for (std::size_t at = 0; at + WINDOW <= samples.size(); at += WINDOW) {
        windows.push_back(listen(samples, at));
        loud = std::max(loud, windows.back().level);
    }
    ASSERT_GT(loud, 0.05);
    std::string labels;
    for (const heard& h : windows)
        labels += label(h, loud);
    EXPECT_EQ(states(labels), "-AaB-C-") << labels;
}
