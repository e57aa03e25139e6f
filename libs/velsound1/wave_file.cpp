// Reading RIFF WAVE files: the format block, the data chunk and its sample bytes, or a whole file at once.
#include "wave_file.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace velsound {

namespace {

// Opens a wave file, walks its chunks and copies sample bytes out of the I/O buffer of riff_file.
// The calls build on each other: open_wave_file yields the file and its outer chunk,
// find_wave_data uses both to fill a data chunk, and the read functions consume that chunk. Its
// size field is the shared state, since each read lowers it to the bytes still unread.
// load_wave_file runs the whole sequence and hands over results only on success.
constexpr uint32_t BLOCK_PIECE = 1u << 20;

} // namespace

int32_t open_wave_file(const char* path, std::unique_ptr<riff_file>& file, wave_format& format,
                       riff_chunk& riff) {
    file.reset();
    format.clear();
    // Held locally until every check has passed, so an early return closes the file and leaves the
    // caller's pointer null.
    std::unique_ptr<riff_file> opened;
    if (riff_file::open(path, opened) != RIFF_OK)
        return WAVE_ERR_CANNOT_OPEN;

    riff_chunk outer;
    if (const int32_t result = opened->descend(outer, nullptr, false))
        return result;
    if (outer.id != RIFF_ID_RIFF || outer.form_type != RIFF_FORM_WAVE)
        return WAVE_ERR_NOT_WAVE;

    riff_chunk fmt;
    fmt.id = RIFF_ID_FMT;
    if (const int32_t result = opened->descend(fmt, &outer, true))
        return result;
    if (fmt.size < WAVE_FORMAT_FIXED_BYTES)
        return WAVE_ERR_NOT_WAVE;

    uint8_t fixed[WAVE_FORMAT_FIXED_BYTES];
    if (opened->read(fixed, sizeof fixed) != int64_t(sizeof fixed))
        return WAVE_ERR_CANNOT_READ;
    // Stays 0 for PCM, whose 16-byte format chunk may end before any count; the block still gets
    // one, so it has at least 18 bytes.
    uint16_t extra = 0;
    if (get_u16(fixed) != WAVE_FORMAT_PCM) {
        uint8_t count[2];
        if (opened->read(count, sizeof count) != int64_t(sizeof count))
            return WAVE_ERR_CANNOT_READ;
        extra = get_u16(count);
    }

    wave_format block;
    try {
        block.assign(WAVE_FORMAT_HEADER_BYTES + extra, 0);
    } catch (const std::bad_alloc&) {
        return WAVE_ERR_OUT_OF_MEMORY;
    }
    std::memcpy(block.data(), fixed, sizeof fixed);
    put_u16(block.data() + WAVE_FORMAT_FIXED_BYTES, extra);
    if (extra != 0 && opened->read(block.data() + WAVE_FORMAT_HEADER_BYTES, extra) != extra)
        return WAVE_ERR_NOT_WAVE;

    // The rest of a longer format chunk is skipped here.
    if (const int32_t result = opened->ascend(fmt))
        return result;

    file = std::move(opened);
    format = std::move(block);
    riff = outer;
    return WAVE_OK;
}

int32_t find_wave_data(riff_file& file, const riff_chunk& riff, riff_chunk& data) {
    // From just behind the form type, so a data chunk ahead of the format chunk is found too.
    file.seek(riff.body_offset + 4);
    data = riff_chunk{};
    data.id = RIFF_ID_DATA;
    return file.descend(data, &riff, true);
}

int32_t read_wave_data(riff_file& file, uint32_t count, uint8_t* destination, riff_chunk& data,
                       uint32_t& bytes_read) {
    bytes_read = 0;
    riff_buffer info;
    if (file.get_info(info) != RIFF_OK)
        return WAVE_ERR_NO_BUFFER_STATE;
    const uint32_t n = std::min(count, data.size);
    // Lowered before copying, so a read that fails midway has already used up these bytes.
    data.size -= n;
    for (uint32_t done = 0; done < n;) {
        if (info.next == info.end_read) {
            if (const int32_t result = file.advance(info))
                return result;
            if (info.next == info.end_read)
                return WAVE_ERR_DATA_ENDS;
        }
        // One run ends at the request or the buffer's end, whichever is nearer: 10000 bytes with
        // 8192 buffered take 8192, then 1808 after advance.
        const uint32_t run = uint32_t(std::min<std::ptrdiff_t>(n - done, info.end_read - info.next));
        std::memcpy(destination + done, info.next, run);
        info.next += run;
        done += run;
    }
    // The copying moved only the local info; this hands the new position back, so the next read
    // continues there.
    if (const int32_t result = file.set_info(info))
        return result;
    bytes_read = n;
    return WAVE_OK;
}

int32_t close_wave_file(std::unique_ptr<riff_file>& file, wave_format& format) {
    format.clear();
    if (file)
        file->close();
    file.reset();
    return WAVE_OK;
}

int32_t read_wave_block(riff_file& file, riff_chunk& data, uint32_t size, std::vector<uint8_t>& block) {
    block.clear();
    while (block.size() < size) {
        const std::size_t at = block.size();
        // A size of 2500000 is read as two pieces of 1048576 and one of 402848.
        const uint32_t piece = std::min<uint32_t>(size - uint32_t(at), BLOCK_PIECE);
        try {
            block.resize(at + piece);
        } catch (const std::bad_alloc&) {
            block.clear();
            return WAVE_ERR_OUT_OF_MEMORY;
        }
        uint32_t got = 0;
        if (const int32_t result = read_wave_data(file, piece, block.data() + at, data, got)) {
            block.clear();
            return result;
        }
        // A chunk with fewer bytes left than asked for gives a shorter block and still WAVE_OK.
        block.resize(at + got);
        if (got < piece)
            break;
    }
    return WAVE_OK;
}

int32_t load_wave_file(const char* path, uint32_t& byte_count, wave_format& format,
                       std::vector<uint8_t>& data) {
    byte_count = 0;
    format.clear();
    data.clear();
    std::unique_ptr<riff_file> file;
    wave_format block;
    riff_chunk riff;
    int32_t result = open_wave_file(path, file, block, riff);
    if (result != WAVE_OK)
        return result;
    riff_chunk chunk;
    std::vector<uint8_t> samples;
    result = find_wave_data(*file, riff, chunk);
    if (result == WAVE_OK)
        result = read_wave_block(*file, chunk, chunk.size, samples);
    if (result == WAVE_OK) {
        byte_count = uint32_t(samples.size());
        format = std::move(block);
        data = std::move(samples);
    }
    close_wave_file(file, block);
    return result;
}

} // namespace velsound
