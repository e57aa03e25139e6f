// The storm dialog's sound.
#include "storm_sound.h"

#include "wave_writer.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr uint32_t RATE = 22050;
constexpr double SECONDS = 4;
constexpr double PI = 3.14159265358979323846;

// A small linear congruential generator: the same noise on every run.
struct noise_source {
    uint32_t state = 20210331;
    double next() {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1 << 24) * 2 - 1;
    }
};

velsound::wave_format pcm_mono16() {
    velsound::wave_format f(velsound::WAVE_FORMAT_HEADER_BYTES, 0);
    auto put16 = [&](std::size_t at, uint16_t v) {
        f[at] = uint8_t(v & 0xFF);
        f[at + 1] = uint8_t(v >> 8);
    };
    auto put32 = [&](std::size_t at, uint32_t v) {
        put16(at, uint16_t(v & 0xFFFF));
        put16(at + 2, uint16_t(v >> 16));
    };
    put16(0, velsound::WAVE_FORMAT_PCM);
    put16(2, 1);
    put32(4, RATE);
    put32(8, RATE * 2);
    put16(12, 2);
    put16(14, 16);
    return f;
}

std::vector<double> storm(std::size_t count) {
    noise_source noise;
    std::vector<double> out(count);
    double wind = 0, wash = 0, rumble = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = double(i) / RATE;
        const double n = noise.next();
        // Wind: noise through a low-pass whose strength swells twice a loop.
        const double gust = 0.6 + 0.4 * std::sin(2 * PI * t / SECONDS * 2);
        wind += 0.08 * (n - wind);
        // Seas: slower noise, louder as each wave breaks.
        wash += 0.02 * (noise.next() - wash);
        const double wave = std::pow(std::max(0.0, std::sin(2 * PI * t / SECONDS * 3)), 3);
        // A far thunder in the last second.
        rumble += 0.004 * (noise.next() - rumble);
        const double thunder = t > 2.8 && t < 3.9 ? std::sin(PI * (t - 2.8) / 1.1) : 0;
        out[i] = 0.55 * wind * gust + 2.4 * wash * (0.3 + wave) + 9 * rumble * thunder;
    }
    // The end fades into the start, so the loop has no seam.
    const std::size_t fade = RATE / 4;
    for (std::size_t i = 0; i < fade; ++i) {
        const double k = double(i) / fade;
        out[i] = out[i] * k + out[count - fade + i] * (1 - k);
    }
    out.resize(count - fade);
    return out;
}

} // namespace

bool write_storm_sound(const QString& path) {
    const std::vector<double> samples = storm(std::size_t(RATE * SECONDS));
    double peak = 0;
    for (double s : samples)
        peak = std::max(peak, std::fabs(s));
    std::vector<uint8_t> bytes;
    bytes.reserve(samples.size() * 2);
    for (double s : samples) {
        const auto v = int16_t(std::lround(s / peak * 0.8 * 32767));
        bytes.push_back(uint8_t(uint16_t(v) & 0xFF));
        bytes.push_back(uint8_t(uint16_t(v) >> 8));
    }
    const QByteArray file = path.toLocal8Bit();
    return velsound::save_wave_file(file.constData(), uint32_t(bytes.size()), uint32_t(samples.size()), pcm_mono16(),
                                    bytes.data()) == velsound::WAVE_OK;
}
