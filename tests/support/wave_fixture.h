// Small wave files built byte by byte for the sound tests: chunks, RIFF forms, PCM format bodies and tones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test_wave {

std::string u16(uint16_t value);
std::string u32(uint32_t value);

// A chunk: id, size, body, and the pad byte an odd body needs.
std::string chunk(const char* id, const std::string& body);
// A chunk whose size field says declared_size whatever the body holds.
std::string chunk_claiming(const char* id, uint32_t declared_size, const std::string& body);
// The outer chunk "RIFF" with its form type and the inner chunks.
std::string riff(const char* form, const std::string& chunks);

// The 16 bytes of a PCM format chunk; block align and byte rate follow from the others.
std::string pcm_format(uint16_t channels, uint32_t rate, uint16_t bits);
// A whole PCM wave file: "fmt " then "data".
std::string pcm_wave(uint16_t channels, uint32_t rate, uint16_t bits, const std::string& samples);

// A mono 16-bit sine: count samples of the tone at rate, amplitude as a share of full scale.
std::string tone16(uint32_t rate, double hertz, int count, double amplitude);
std::vector<int16_t> samples16(const std::vector<uint8_t>& bytes);

void write_file(const std::string& path, const std::string& bytes);
std::string read_file(const std::string& path);

} // namespace test_wave
