// Small wave files built byte by byte for the sound tests: chunks, RIFF forms, PCM format bodies and tones.
#include "tests/support/wave_fixture.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>

namespace test_wave {

// Serialises wave data into std::string byte buffers, low byte first whatever the host's byte
// order. Each layer wraps the one below it: numbers go into chunk headers, chunks into a RIFF
// form, and pcm_wave joins format and samples into one file image. tone16 makes sample bytes for
// that image, samples16 turns such bytes back into numbers, and the last two functions move whole
// images to and from disk.
std::string u16(uint16_t value) { return {char(value & 0xFF), char(value >> 8)}; }

std::string u32(uint32_t value) { return u16(uint16_t(value)) + u16(uint16_t(value >> 16)); }

// The pad byte is stored but not counted: through chunk(), a 3-byte body declares 3 and occupies 4
// after the 8-byte header. id must hold at least four characters, since exactly four are copied.
std::string chunk_claiming(const char* id, uint32_t declared_size, const std::string& body) {
    std::string padded = body;
    if (padded.size() % 2)
        padded += '\0';
    return std::string(id, 4) + u32(declared_size) + padded;
}

std::string chunk(const char* id, const std::string& body) {
    return chunk_claiming(id, uint32_t(body.size()), body);
}

std::string riff(const char* form, const std::string& chunks) {
    return chunk("RIFF", std::string(form, 4) + chunks);
}

std::string pcm_format(uint16_t channels, uint32_t rate, uint16_t bits) {
    // Stereo at 16 bits gives 2 x 16 / 8 = 4 bytes a frame, so rate 44100 yields 176400 bytes a
    // second.
    const uint16_t align = uint16_t(channels * bits / 8);
    return u16(1) + u16(channels) + u32(rate) + u32(rate * align) + u16(align) + u16(bits);
}

std::string pcm_wave(uint16_t channels, uint32_t rate, uint16_t bits, const std::string& samples) {
    return riff("WAVE", chunk("fmt ", pcm_format(channels, rate, bits)) + chunk("data", samples));
}

std::string tone16(uint32_t rate, double hertz, int count, double amplitude) {
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        const double v = amplitude * 32767.0 * std::sin(2.0 * std::numbers::pi * hertz * i / rate);
        // Going through int16_t first keeps negative samples in two's complement: -1 becomes FF
        // FF. An amplitude above 1 could leave the 16-bit range.
        bytes += u16(uint16_t(int16_t(std::nearbyint(v))));
    }
    return bytes;
}

std::vector<int16_t> samples16(const std::vector<uint8_t>& bytes) {
    std::vector<int16_t> samples;
    // Testing i + 1 drops an odd last byte and copes with an empty buffer, where size() - 1 would
    // wrap.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        samples.push_back(int16_t(uint16_t(bytes[i] | bytes[i + 1] << 8)));
    return samples;
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // A failed open leaves the stream in a failed state, so the one check after the write reports
    // that too.
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators skip no whitespace, so each byte survives. A file that cannot be
    // opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace test_wave
