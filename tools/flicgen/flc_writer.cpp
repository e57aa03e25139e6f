// The FLC writer: header, frame chunks, colour, byte-run and line-delta chunks.
#include "flc_writer.h"

#include <algorithm>
#include <stdexcept>

namespace flc {
namespace {

constexpr uint16_t FILE_MAGIC = 0xAF12;
constexpr uint16_t FRAME_MAGIC = 0xF1FA;
constexpr uint16_t CHUNK_COLOUR_256 = 4;
constexpr uint16_t CHUNK_DELTA_FLC = 7;
constexpr uint16_t CHUNK_BYTE_RUN = 15;
constexpr size_t HEADER_SIZE = 128;
constexpr size_t FRAME_HEADER_SIZE = 16;
constexpr int MAX_POSITIVE = 127; // the largest count a positive count byte holds
constexpr int MAX_NEGATIVE = 128; // the largest count a negative count byte holds
constexpr int MAX_LINE_SKIP = 0x4000; // a line-skip word keeps its two top bits set
constexpr int MAX_SKIP_WORDS = 127; // the skip byte counts pixels, 254 is the last even value
constexpr int MIN_REPEAT = 3;    // shorter runs cost more as a packet of their own

struct buffer {
    std::vector<uint8_t> v;
    void u8(int x) { v.push_back(uint8_t(x)); }
    void u16(int x) { u8(x & 0xFF); u8((x >> 8) & 0xFF); }
    void u32(uint32_t x) { u16(int(x & 0xFFFF)); u16(int(x >> 16)); }
    void put16(size_t at, int x) { v.at(at) = uint8_t(x & 0xFF); v.at(at + 1) = uint8_t((x >> 8) & 0xFF); }
    void put32(size_t at, uint32_t x) { put16(at, int(x & 0xFFFF)); put16(at + 2, int(x >> 16)); }
    void append(const std::vector<uint8_t>& more) { v.insert(v.end(), more.begin(), more.end()); }
};

std::vector<uint8_t> chunk(uint16_t type, const std::vector<uint8_t>& body) {
    buffer b;
    const size_t size = 6 + body.size() + (body.size() % 2); // chunks keep an even size
    b.u32(uint32_t(size));
    b.u16(type);
    b.append(body);
    b.v.resize(size, 0);
    return b.v;
}

std::vector<uint8_t> colour_chunk(const palette& colours) {
    buffer b;
    b.u16(1); // one packet
    b.u8(0);  // no entries skipped
    b.u8(0);  // a count of 0 means all 256
    b.v.insert(b.v.end(), colours.begin(), colours.end());
    return chunk(CHUNK_COLOUR_256, b.v);
}

// How many equal values start at `at` (at most `limit`).
template <typename Get> int run_length(Get get, int at, int end, int limit) {
    int n = 1;
    while (at + n < end && n < limit && get(at + n) == get(at))
        ++n;
    return n;
}

std::vector<uint8_t> byte_run_chunk(const animation& a, const picture& pic) {
    buffer b;
    for (int y = 0; y < a.height; ++y) {
        const uint8_t* row = pic.data() + size_t(y) * size_t(a.width);
        auto get = [row](int x) { return row[x]; };
        buffer line;
        int packets = 0;
        for (int x = 0; x < a.width; ++packets) {
            const int run = run_length(get, x, a.width, MAX_POSITIVE);
            if (run >= 2) { // a positive count repeats the next byte
                line.u8(run);
                line.u8(row[x]);
                x += run;
                continue;
            }
            int n = 1;
            while (x + n < a.width && n < MAX_NEGATIVE && run_length(get, x + n, a.width, MIN_REPEAT) < MIN_REPEAT)
                ++n;
            line.u8(-n); // a negative count copies that many bytes
            line.v.insert(line.v.end(), row + x, row + x + n);
            x += n;
        }
        b.u8(std::min(packets, 255)); // read by old players only
        b.append(line.v);
    }
    return chunk(CHUNK_BYTE_RUN, b.v);
}

// One changed row as word packets; returns how many.
int delta_row(buffer& out, const uint8_t* before, const uint8_t* after, int words) {
    auto word = [after](int i) { return int(after[2 * i]) | int(after[2 * i + 1]) << 8; };
    auto changed = [&](int i) { return before[2 * i] != after[2 * i] || before[2 * i + 1] != after[2 * i + 1]; };
    int packets = 0;
    int pos = 0;
    for (int i = 0; i < words;) {
        if (!changed(i)) {
            ++i;
            continue;
        }
        // A long stretch of unchanged pixels is crossed by copying one unchanged word.
        while (i - pos > MAX_SKIP_WORDS) {
            out.u8(2 * MAX_SKIP_WORDS);
            out.u8(1);
            out.u16(word(pos + MAX_SKIP_WORDS));
            pos += MAX_SKIP_WORDS + 1;
            ++packets;
        }
        int skip = i - pos;
        // The changed stretch; a single unchanged word inside it is cheaper to copy than to skip.
        int end = i + 1;
        while (end < words && (changed(end) || (end + 1 < words && changed(end + 1))))
            ++end;
        for (int at = i; at < end; ++packets) {
            out.u8(2 * skip);
            skip = 0;
            const int run = run_length(word, at, end, MAX_NEGATIVE);
            if (run >= MIN_REPEAT) { // here the negative count repeats the next word
                out.u8(-run);
                out.u16(word(at));
                at += run;
                continue;
            }
            int n = 1;
            while (at + n < end && n < MAX_POSITIVE && run_length(word, at + n, end, MIN_REPEAT) < MIN_REPEAT)
                ++n;
            out.u8(n);
            for (int k = 0; k < n; ++k)
                out.u16(word(at + k));
            at += n;
        }
        pos = i = end;
    }
    return packets;
}

// The changes from one picture to the next; empty when there are none.
std::vector<uint8_t> delta_chunk(const animation& a, const picture& before, const picture& after) {
    buffer b;
    b.u16(0); // lines with packets, filled in below
    int lines = 0;
    int skipped = 0;
    for (int y = 0; y < a.height; ++y) {
        const size_t offset = size_t(y) * size_t(a.width);
        if (std::equal(after.begin() + offset, after.begin() + offset + a.width, before.begin() + offset)) {
            ++skipped;
            continue;
        }
        for (; skipped > 0; skipped -= std::min(skipped, MAX_LINE_SKIP))
            b.u16(-std::min(skipped, MAX_LINE_SKIP)); // a negative word skips lines
        buffer row;
        const int packets = delta_row(row, before.data() + offset, after.data() + offset, a.width / 2);
        b.u16(packets);
        b.append(row.v);
        ++lines;
    }
    if (lines == 0)
        return {};
    b.put16(0, lines);
    return chunk(CHUNK_DELTA_FLC, b.v);
}

std::vector<uint8_t> frame(const std::vector<std::vector<uint8_t>>& chunks) {
    buffer b;
    b.u32(0);
    b.u16(FRAME_MAGIC);
    b.u16(int(chunks.size()));
    b.v.resize(FRAME_HEADER_SIZE, 0); // delay, reserved, width, height: all taken from the file header
    for (const auto& c : chunks)
        b.append(c);
    b.put32(0, uint32_t(b.v.size()));
    return b.v;
}

std::vector<uint8_t> delta_frame(const animation& a, const picture& before, const picture& after) {
    std::vector<std::vector<uint8_t>> chunks;
    auto d = delta_chunk(a, before, after);
    if (!d.empty())
        chunks.push_back(std::move(d));
    return frame(chunks);
}

void check(const animation& a) {
    if (a.width <= 0 || a.height <= 0 || a.width > 0xFFFF || a.height > 0xFFFF || a.width % 2 != 0)
        throw std::invalid_argument("FLC size must be positive, even in width and at most 65535");
    if (a.frames.empty() || a.frames.size() > 0xFFFF)
        throw std::invalid_argument("FLC needs 1 to 65535 frames");
    if (a.speed_ms < 0)
        throw std::invalid_argument("FLC speed must not be negative");
    for (const picture& p : a.frames)
        if (p.size() != size_t(a.width) * size_t(a.height))
            throw std::invalid_argument("FLC frame does not match the animation's size");
}

} // namespace

std::vector<uint8_t> write(const animation& a) {
    check(a);
    buffer file;
    file.v.resize(HEADER_SIZE, 0);
    file.put16(4, FILE_MAGIC);
    file.put16(6, int(a.frames.size()));
    file.put16(8, a.width);
    file.put16(10, a.height);
    file.put16(12, 8); // bits per pixel
    file.put16(14, 3); // flags: the file was closed properly
    file.put32(16, uint32_t(a.speed_ms));
    file.put16(38, 1); // square pixels
    file.put16(40, 1);

    file.put32(80, uint32_t(file.v.size()));
    file.append(frame({colour_chunk(a.colours), byte_run_chunk(a, a.frames.front())}));
    file.put32(84, uint32_t(file.v.size()));
    for (size_t i = 1; i < a.frames.size(); ++i)
        file.append(delta_frame(a, a.frames[i - 1], a.frames[i]));
    file.append(delta_frame(a, a.frames.back(), a.frames.front()));
    file.put32(0, uint32_t(file.v.size()));
    return file.v;
}

} // namespace flc
