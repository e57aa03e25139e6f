// Writing RIFF WAVE files ("fmt ", "fact", "data" in a "WAVE" form) and copying a file's display and playlist chunks.
#include "wave_writer.h"

#include <algorithm>
#include <cstring>

namespace velsound {

namespace {

// Builds a WAVE file chunk by chunk and copies selected chunks between open RIFF files. The riff
// and data chunk records and the buffer record belong to the caller and pass from step to step, so
// the steps must run in order: create, start data, write data, finish. Samples go straight into
// the file object's buffer through pointers in the buffer record, which finishing hands back
// before it closes the chunks. Finishing then reopens the form to fill in the sample count.
// Nonzero results mean failure and end a step early.
constexpr uint32_t COPY_PIECE = 1u << 16;

// The bytes of the format block that go into the file: 16 for PCM, else all 18 + n.
// 0 when the block is shorter than it says, which would make the writer read past it.
std::size_t format_bytes_to_write(const wave_format& format) {
    if (format.size() < WAVE_FORMAT_FIXED_BYTES)
        return 0;
    // PCM is settled before the extra count is looked at, so a bare 16-byte block is accepted.
    if (wave_format_tag(format) == WAVE_FORMAT_PCM)
        return WAVE_FORMAT_FIXED_BYTES;
    if (format.size() < WAVE_FORMAT_HEADER_BYTES)
        return 0;
    // A block of 18 bytes that claims 2 extra ones gives 20, more than it holds, so the result is
    // 0.
    const std::size_t length = WAVE_FORMAT_HEADER_BYTES + wave_extra_count(format);
    return length <= format.size() ? length : 0;
}

int32_t finish_chunks(riff_file& file, riff_chunk& data, riff_chunk& riff, riff_buffer& info,
                      uint32_t sample_count) {
    // write_wave_data sets this flag only when the buffer is full, so the last, partly filled
    // buffer is marked here.
    info.changed = true;
    if (const int32_t result = file.set_info(info))
        return result;
    // The inner chunk is closed before the form that encloses it.
    if (const int32_t result = file.ascend(data))
        return result;
    if (const int32_t result = file.ascend(riff))
        return result;
    file.seek(0);
    riff_chunk again;
    if (const int32_t result = file.descend(again, nullptr, false))
        return result;
    riff_chunk fact;
    fact.id = RIFF_ID_FACT;
    // The sample count is a courtesy to readers; a file without it is still whole.
    if (file.descend(fact, &again, true) == RIFF_OK) {
        uint8_t count[4];
        put_u32(count, sample_count);
        file.write(count, sizeof count);
        file.ascend(fact);
    }
    return file.ascend(again);
}

} // namespace

int32_t create_wave_file(const char* path, const wave_format& format, std::unique_ptr<riff_file>& file,
                         riff_chunk& fmt, riff_chunk& riff) {
    // The caller's pointer stays null on every failure, because the new file is handed over only
    // at the end.
    file.reset();
    // Checked before the file is created, so a bad format never touches the path.
    const std::size_t format_length = format_bytes_to_write(format);
    if (format_length == 0)
        return WAVE_ERR_CANNOT_WRITE;
    std::unique_ptr<riff_file> created;
    if (riff_file::create(path, created) != RIFF_OK)
        return WAVE_ERR_CANNOT_WRITE;

    riff = riff_chunk{};
    riff.form_type = RIFF_FORM_WAVE;
    if (const int32_t result = created->create_chunk(riff, true))
        return result;

    fmt = riff_chunk{};
    fmt.id = RIFF_ID_FMT;
    fmt.size = WAVE_FORMAT_FIXED_BYTES;
    if (const int32_t result = created->create_chunk(fmt, false))
        return result;
    if (created->write(format.data(), int64_t(format_length)) != int64_t(format_length))
        return WAVE_ERR_CANNOT_WRITE;
    if (const int32_t result = created->ascend(fmt))
        return result;

    riff_chunk fact;
    fact.id = RIFF_ID_FACT;
    if (const int32_t result = created->create_chunk(fact, false))
        return result;
    // Holds the place of the sample count, which lies before the data and is known to the file
    // only at the end. With PCM the count sits at offset 44 and the data body starts at 56, so
    // finish_chunks can overwrite four bytes without moving any samples.
    const uint8_t placeholder[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    if (created->write(placeholder, sizeof placeholder) != int64_t(sizeof placeholder))
        return WAVE_ERR_CANNOT_WRITE;
    if (created->ascend(fact) != RIFF_OK)
        return WAVE_ERR_CANNOT_WRITE;

    file = std::move(created);
    return WAVE_OK;
}

int32_t start_wave_data(riff_file& file, riff_chunk& data, riff_buffer& info) {
    data = riff_chunk{};
    data.id = RIFF_ID_DATA;
    if (const int32_t result = file.create_chunk(data, false))
        return result;
    return file.get_info(info);
}

int32_t write_wave_data(riff_file& file, uint32_t count, const uint8_t* source, riff_buffer& info,
                        uint32_t& bytes_written) {
    bytes_written = 0;
    while (bytes_written < count) {
        // The buffer is full: it is flagged before advance, since memcpy fills it without any call
        // that tells the file.
        if (info.next == info.end_write) {
            info.changed = true;
            if (const int32_t result = file.advance(info))
                return result;
        }
        // The run is the smaller of what is left and what fits: 10 bytes through a 4-byte buffer
        // go as 4, 4 and 2.
        const uint32_t run =
            uint32_t(std::min<std::ptrdiff_t>(count - bytes_written, info.end_write - info.next));
        std::memcpy(info.next, source + bytes_written, run);
        info.next += run;
        bytes_written += run;
    }
    return WAVE_OK;
}

int32_t finish_wave_file(std::unique_ptr<riff_file>& file, riff_chunk& data, riff_chunk& riff,
                         riff_buffer& info, uint32_t sample_count) {
    // A null file counts as finished, so a second call does nothing.
    if (!file)
        return WAVE_OK;
    const int32_t result = finish_chunks(*file, data, riff, info, sample_count);
    // A file that could not be finished or written out is dropped; an older one stays.
    const int32_t closed = file->close(result == WAVE_OK);
    file.reset();
    // An error from finishing the chunks takes precedence over one from closing.
    return result != WAVE_OK ? result : closed;
}

int32_t save_wave_file(const char* path, uint32_t byte_count, uint32_t sample_count,
                       const wave_format& format, const uint8_t* data) {
    std::unique_ptr<riff_file> file;
    riff_chunk fmt;
    riff_chunk riff;
    if (const int32_t result = create_wave_file(path, format, file, fmt, riff))
        return result;
    riff_chunk chunk;
    riff_buffer info;
    if (const int32_t result = start_wave_data(*file, chunk, info))
        return result;
    uint32_t written = 0;
    if (const int32_t result = write_wave_data(*file, byte_count, data, info, written))
        return result;
    return finish_wave_file(file, chunk, riff, info, sample_count);
}

int32_t copy_extra_chunks(riff_file& source, const riff_chunk& riff, riff_file& destination) {
    // Skips the four bytes of the form type; with the body at 8, the first chunk starts at 12.
    const int64_t forms = riff.body_offset + 4;
    if (source.seek(forms) < 0)
        return WAVE_ERR_CANNOT_READ;
    const int64_t end = riff.body_offset + int64_t(riff.size);
    riff_chunk chunk;
    // The walk ends at the first chunk that claims to reach past the form's end.
    while (source.descend(chunk, &riff, false) == RIFF_OK &&
           chunk.body_offset + int64_t(chunk.size) <= end) {
        if (chunk.id == RIFF_ID_DISP || chunk.id == RIFF_ID_PLST)
            copy_chunk(source, destination, chunk);
        source.ascend(chunk);
    }
    // Back to the first chunk, so the caller can search the form from its start again.
    source.seek(forms);
    return WAVE_OK;
}

bool copy_chunk(riff_file& source, riff_file& destination, const riff_chunk& chunk) {
    riff_chunk copy;
    copy.id = chunk.id;
    copy.size = chunk.size;
    if (destination.create_chunk(copy, false) != RIFF_OK)
        return false;
    // Copied in pieces: the size comes from the file and may claim far more than it holds.
    std::vector<uint8_t> piece(std::min(chunk.size, COPY_PIECE));
    // A chunk of 150000 bytes goes as 65536, 65536 and 18928; an empty one skips the loop and is
    // still created.
    for (uint32_t left = chunk.size; left > 0;) {
        const uint32_t n = std::min<uint32_t>(left, COPY_PIECE);
        if (source.read(piece.data(), n) != n || destination.write(piece.data(), n) != n)
            return false;
        left -= n;
    }
    return destination.ascend(copy) == RIFF_OK;
}

} // namespace velsound
