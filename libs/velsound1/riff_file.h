// Buffered RIFF file access: chunks, reads, writes and seeks through one I/O buffer callers may also use directly.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace velsound {

constexpr uint32_t riff_id(const char (&text)[5]) {
    return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 |
           uint32_t(uint8_t(text[2])) << 16 | uint32_t(uint8_t(text[3])) << 24;
}

constexpr uint32_t RIFF_ID_RIFF = riff_id("RIFF");
constexpr uint32_t RIFF_ID_LIST = riff_id("LIST");

// Error codes of this layer; the wave module passes them through unchanged.
enum riff_error : int32_t {
    RIFF_OK = 0,
    RIFF_ERR_CANNOT_OPEN = 259,
    RIFF_ERR_CANNOT_CLOSE = 260,
    RIFF_ERR_CANNOT_READ = 261,
    RIFF_ERR_CANNOT_WRITE = 262,
    RIFF_ERR_CANNOT_SEEK = 263,
    RIFF_ERR_CHUNK_NOT_FOUND = 265,
    RIFF_ERR_BAD_BUFFER = 266,
};

// One chunk as the file describes it. The body starts at body_offset; for "RIFF" and "LIST"
// it begins with the form type, which the size counts.
struct riff_chunk {
    uint32_t id = 0;
    uint32_t size = 0;
    uint32_t form_type = 0;
    int64_t body_offset = 0;
    bool created = false; ///< made by create_chunk: ascend writes the size actually used
};

// The I/O buffer handed out for direct access. Bytes between next and end_read are the file's;
// a writer may fill up to end_write and sets changed so the bytes reach the file.
struct riff_buffer {
    uint8_t* next = nullptr;
    uint8_t* end_read = nullptr;
    uint8_t* end_write = nullptr;
    bool changed = false;
};

class riff_file {
public:
    static constexpr std::size_t BUFFER_SIZE = 8192;

    // An existing file for reading; RIFF_ERR_CANNOT_OPEN when it cannot be opened.
    static int32_t open(const char* path, std::unique_ptr<riff_file>& file);
    // A new file for reading and writing. It is written beside the target and takes the
    // target's name only when closed with keep, so a failed write never destroys an older file.
    static int32_t create(const char* path, std::unique_ptr<riff_file>& file);

    ~riff_file();
    riff_file(const riff_file&) = delete;
    riff_file& operator=(const riff_file&) = delete;

    // Reads the chunk header at the current position; with find, skips chunks until one whose
    // id is chunk.id. A parent bounds the search to its body. Leaves the file at the body
    // (behind the form type for "RIFF" and "LIST").
    int32_t descend(riff_chunk& chunk, const riff_chunk* parent, bool find);
    // Leaves a chunk: a created chunk gets its true size written (and a pad byte when odd);
    // the file is then positioned behind the chunk's padded end.
    int32_t ascend(riff_chunk& chunk);
    // Writes a chunk header (with the form type for a "RIFF" form) at the current position.
    int32_t create_chunk(riff_chunk& chunk, bool riff_form);

    int64_t read(void* destination, int64_t count);  ///< bytes read (fewer at the end), -1 on failure
    int64_t write(const void* source, int64_t count); ///< bytes written, -1 on failure
    int64_t seek(int64_t offset);                     ///< from the start; the new position or -1
    int64_t position() const { return base_ + int64_t(next_); }

    int32_t get_info(riff_buffer& info);
    int32_t set_info(const riff_buffer& info);
    // Moves the buffer on to the bytes behind info.next: writes it out when changed, then fills it
    // from the file. At the end of the file the new buffer is empty (next == end_read).
    int32_t advance(riff_buffer& info);

    // Writes out what is buffered and closes; a created file replaces its target only with keep.
    int32_t close(bool keep = true);

private:
    riff_file(std::FILE* stream, std::string target, std::string temporary);
    bool writable() const { return !temporary_.empty(); }
    int32_t flush();
    int32_t fill(int64_t at);
    bool put_u32(uint32_t value);

    std::FILE* stream_ = nullptr;
    std::string target_;    ///< created files: the name the file takes when kept
    std::string temporary_; ///< created files: where it is written until then
    std::vector<uint8_t> buffer_ = std::vector<uint8_t>(BUFFER_SIZE);
    int64_t base_ = 0;      ///< file offset of buffer_[0]
    std::size_t next_ = 0;  ///< current position inside the buffer
    std::size_t valid_ = 0; ///< bytes of the buffer that hold the file's content
    bool changed_ = false;
    bool failed_ = false;   ///< a write failed: a created file is not kept
};

uint16_t get_u16(const uint8_t* p);
uint32_t get_u32(const uint8_t* p);
void put_u16(uint8_t* p, uint16_t value);
void put_u32(uint8_t* p, uint32_t value);

} // namespace velsound
