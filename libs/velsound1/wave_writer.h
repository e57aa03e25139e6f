// Writing RIFF WAVE files ("fmt ", "fact", "data" in a "WAVE" form) and copying a file's display and playlist chunks.
#pragma once

#include "wave_file.h"

namespace velsound {

constexpr uint32_t RIFF_ID_DISP = riff_id("DISP");
constexpr uint32_t RIFF_ID_PLST = riff_id("plst");

// A new wave file in one call: create, start the data, write it, finish.
int32_t save_wave_file(const char* path, uint32_t byte_count, uint32_t sample_count,
                       const wave_format& format, const uint8_t* data);

// The steps of save_wave_file, in the order it calls them. The file stays open from
// create_wave_file until finish_wave_file, which closes it in every case.
int32_t create_wave_file(const char* path, const wave_format& format, std::unique_ptr<riff_file>& file,
                         riff_chunk& fmt, riff_chunk& riff);
int32_t start_wave_data(riff_file& file, riff_chunk& data, riff_buffer& info);
int32_t write_wave_data(riff_file& file, uint32_t count, const uint8_t* source, riff_buffer& info,
                        uint32_t& bytes_written);
int32_t finish_wave_file(std::unique_ptr<riff_file>& file, riff_chunk& data, riff_chunk& riff,
                         riff_buffer& info, uint32_t sample_count);

// Copies the source's "DISP" and "plst" chunks to the destination's current position.
int32_t copy_extra_chunks(riff_file& source, const riff_chunk& riff, riff_file& destination);
// Copies one chunk whose body the source is positioned at; true when it was copied whole.
bool copy_chunk(riff_file& source, riff_file& destination, const riff_chunk& chunk);

} // namespace velsound
