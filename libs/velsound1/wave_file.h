// Reading RIFF WAVE files: the format block, the data chunk and its sample bytes, or a whole file at once.
#pragma once

#include "riff_file.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace velsound {

// Results of the wave module; any other non-zero value is a riff_error passed through.
enum wave_error : int32_t {
    WAVE_OK = 0,
    WAVE_ERR_NO_BUFFER_STATE = 1, ///< read_wave_data only: the I/O buffer cannot be had
    WAVE_ERR_OUT_OF_MEMORY = 0xE000,
    WAVE_ERR_CANNOT_OPEN = 0xE100,
    WAVE_ERR_NOT_WAVE = 0xE101,
    WAVE_ERR_CANNOT_READ = 0xE102,
    WAVE_ERR_DATA_ENDS = 0xE103,
    WAVE_ERR_CANNOT_WRITE = 0xE104,
};

constexpr uint32_t RIFF_FORM_WAVE = riff_id("WAVE");
constexpr uint32_t RIFF_ID_FMT = riff_id("fmt ");
constexpr uint32_t RIFF_ID_DATA = riff_id("data");
constexpr uint32_t RIFF_ID_FACT = riff_id("fact");
constexpr uint16_t WAVE_FORMAT_PCM = 1;
constexpr uint32_t WAVE_FORMAT_FIXED_BYTES = 16;  ///< format tag to bits per sample
constexpr uint32_t WAVE_FORMAT_HEADER_BYTES = 18; ///< the fixed bytes and the extra count

// The format block: the format chunk's first 16 bytes, the count n of extra format bytes at
// offset 16 (0 for PCM), then the n extra bytes; little-endian as in the file. Empty is none.
using wave_format = std::vector<uint8_t>;

inline uint16_t wave_format_tag(const wave_format& f) { return get_u16(f.data()); }
inline uint16_t wave_channels(const wave_format& f) { return get_u16(f.data() + 2); }
inline uint32_t wave_samples_per_sec(const wave_format& f) { return get_u32(f.data() + 4); }
inline uint32_t wave_avg_bytes_per_sec(const wave_format& f) { return get_u32(f.data() + 8); }
inline uint16_t wave_block_align(const wave_format& f) { return get_u16(f.data() + 12); }
inline uint16_t wave_bits_per_sample(const wave_format& f) { return get_u16(f.data() + 14); }
inline uint16_t wave_extra_count(const wave_format& f) { return get_u16(f.data() + 16); }

// Reader: open, find the data chunk once, read as often as needed, close.
// On failure open_wave_file leaves nothing open; after any later failure the caller closes.
int32_t open_wave_file(const char* path, std::unique_ptr<riff_file>& file, wave_format& format,
                       riff_chunk& riff);
int32_t find_wave_data(riff_file& file, const riff_chunk& riff, riff_chunk& data);
// Copies min(count, bytes left in the chunk) bytes; data.size counts the bytes left.
int32_t read_wave_data(riff_file& file, uint32_t count, uint8_t* destination, riff_chunk& data,
                       uint32_t& bytes_read);
int32_t close_wave_file(std::unique_ptr<riff_file>& file, wave_format& format);

// Reads size bytes of the data chunk into block. The block grows piece by piece as bytes
// arrive, so a damaged size field costs no more memory than the file really holds.
int32_t read_wave_block(riff_file& file, riff_chunk& data, uint32_t size, std::vector<uint8_t>& block);

// The whole file in memory: its format block and the data chunk's bytes.
int32_t load_wave_file(const char* path, uint32_t& byte_count, wave_format& format,
                       std::vector<uint8_t>& data);

} // namespace velsound
