// Buffered RIFF file access: chunks, reads, writes and seeks through one I/O buffer callers may also use directly.
#include "riff_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace velsound {

// Reads and writes little-endian chunked files through one buffer that holds a stretch of the file
// starting at base_. Reads, writes, seeks and direct access through get_info, advance and set_info
// all move the same next_, valid_ and changed_, and fill writes pending changes out before the
// buffer moves on. Readers pair descend with ascend; writers pair create_chunk with ascend, which
// settles the chunk's size afterwards. A created file grows under a temporary name and reaches its
// target only through close(true).
uint16_t get_u16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

uint32_t get_u32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void put_u16(uint8_t* p, uint16_t value) {
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
}

void put_u32(uint8_t* p, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(value >> (8 * i));
}

riff_file::riff_file(std::FILE* stream, std::string target, std::string temporary)
    : stream_(stream), target_(std::move(target)), temporary_(std::move(temporary)) {}

// Destroying a created file that was not closed with keep discards it; after an explicit close
// this does nothing.
riff_file::~riff_file() { close(false); }

int32_t riff_file::open(const char* path, std::unique_ptr<riff_file>& file) {
    file.reset();
    // Regular files only, opened without blocking: a FIFO or a device named as a wave file would hang the
    // caller at the open or feed it without end.
    const int fd = path ? ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    if (fd < 0)
        return RIFF_ERR_CANNOT_OPEN;
    struct stat st {};
    // The type is tested on the open descriptor, not the path, so the file tested is the file
    // read. Anything but a regular file leaves flags at -1, which skips both the flag change and
    // fdopen.
    const int flags = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::fcntl(fd, F_GETFL) : -1;
    std::FILE* stream = flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 ? fdopen(fd, "rb") : nullptr;
    if (!stream) {
        ::close(fd);
        return RIFF_ERR_CANNOT_OPEN;
    }
    file.reset(new riff_file(stream, {}, {}));
    return RIFF_OK;
}

int32_t riff_file::create(const char* path, std::unique_ptr<riff_file>& file) {
    file.reset();
    if (!path || !*path)
        return RIFF_ERR_CANNOT_OPEN;
    // The temporary sits in the target's own directory, so the rename in close stays within one
    // file system.
    std::string temporary = std::string(path) + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return RIFF_ERR_CANNOT_OPEN;
    // mkstemp makes the file private; the finished file gets the rights a plain new file would.
    const mode_t mask = umask(0);
    umask(mask);
    // With a umask of 022 this gives 0644.
    fchmod(fd, 0666 & ~mask);
    std::FILE* stream = fdopen(fd, "w+b");
    if (!stream) {
        ::close(fd);
        std::remove(temporary.c_str());
        return RIFF_ERR_CANNOT_OPEN;
    }
    file.reset(new riff_file(stream, path, temporary));
    return RIFF_OK;
}

int32_t riff_file::flush() {
    if (!changed_)
        return RIFF_OK;
    // Cleared even if the write below fails, so a later flush would report success; failed_
    // remembers the loss for close.
    changed_ = false;
    if (fseeko(stream_, base_, SEEK_SET) != 0 ||
        std::fwrite(buffer_.data(), 1, valid_, stream_) != valid_) {
        failed_ = true;
        return RIFF_ERR_CANNOT_WRITE;
    }
    return RIFF_OK;
}

int32_t riff_file::fill(int64_t at) {
    if (const int32_t result = flush())
        return result;
    base_ = at;
    next_ = 0;
    valid_ = 0;
    // A direct writer may move next_ beyond valid_ and have set_info extend valid_ over the gap,
    // which then holds zeros instead of bytes from the previous stretch.
    std::fill(buffer_.begin(), buffer_.end(), uint8_t(0));
    if (fseeko(stream_, at, SEEK_SET) != 0)
        return RIFF_ERR_CANNOT_SEEK;
    // A short or empty read is normal at the end of the file. Only ferror tells a real failure,
    // and clearing it lets later fills be judged afresh.
    valid_ = std::fread(buffer_.data(), 1, BUFFER_SIZE, stream_);
    if (std::ferror(stream_)) {
        std::clearerr(stream_);
        valid_ = 0;
        return RIFF_ERR_CANNOT_READ;
    }
    return RIFF_OK;
}

// Returns fewer bytes than asked at the end of the file, and -1 on failure even if some bytes were
// already copied.
int64_t riff_file::read(void* destination, int64_t count) {
    if (!stream_ || count < 0)
        return -1;
    auto* out = static_cast<uint8_t*>(destination);
    int64_t done = 0;
    while (done < count) {
        if (next_ >= valid_) {
            if (fill(position()) != RIFF_OK)
                return -1;
            if (valid_ == 0)
                break;
        }
        const std::size_t n = std::min<std::size_t>(valid_ - next_, std::size_t(count - done));
        std::memcpy(out + done, buffer_.data() + next_, n);
        next_ += n;
        done += int64_t(n);
    }
    return done;
}

int64_t riff_file::write(const void* source, int64_t count) {
    if (!stream_ || !writable() || count < 0)
        return -1;
    const auto* in = static_cast<const uint8_t*>(source);
    int64_t done = 0;
    while (done < count) {
        // The next stretch is loaded before it is overwritten because flush writes back all valid_
        // bytes, including those this write leaves alone.
        if (next_ >= BUFFER_SIZE && fill(position()) != RIFF_OK)
            return -1;
        const std::size_t n = std::min<std::size_t>(BUFFER_SIZE - next_, std::size_t(count - done));
        std::memcpy(buffer_.data() + next_, in + done, n);
        next_ += n;
        valid_ = std::max(valid_, next_);
        changed_ = true;
        done += int64_t(n);
    }
    return done;
}

int64_t riff_file::seek(int64_t offset) {
    if (!stream_ || offset < 0)
        return -1;
    // The end of the valid bytes counts as inside, so returning to the append position needs no
    // flush or reload.
    if (offset >= base_ && offset <= base_ + int64_t(valid_)) {
        next_ = std::size_t(offset - base_);
        return offset;
    }
    return fill(offset) == RIFF_OK ? offset : -1;
}

bool riff_file::put_u32(uint32_t value) {
    uint8_t bytes[4];
    velsound::put_u32(bytes, value);
    return write(bytes, 4) == 4;
}

// Searches from the current position, not from the parent's start, and compares only the id, never
// the form type. The caller's chunk stays untouched unless one is found, but the file position
// moves either way.
int32_t riff_file::descend(riff_chunk& chunk, const riff_chunk* parent, bool find) {
    const int64_t end = parent ? parent->body_offset + int64_t(parent->size) : INT64_MAX;
    for (;;) {
        const int64_t at = position();
        if (at >= end)
            return RIFF_ERR_CHUNK_NOT_FOUND;
        uint8_t header[8];
        if (read(header, 8) != 8)
            return RIFF_ERR_CHUNK_NOT_FOUND;
        riff_chunk found;
        found.id = get_u32(header);
        found.size = get_u32(header + 4);
        found.body_offset = at + 8;
        if (!find || found.id == chunk.id) {
            if (found.id == RIFF_ID_RIFF || found.id == RIFF_ID_LIST) {
                uint8_t form[4];
                if (read(form, 4) != 4)
                    return RIFF_ERR_CANNOT_READ;
                found.form_type = get_u32(form);
            }
            chunk = found;
            return RIFF_OK;
        }
        // Odd-sized chunks are followed by a pad byte: a body at 20 with size 5 puts the next
        // header at 26.
        if (seek(found.body_offset + int64_t(found.size) + (found.size & 1)) < 0)
            return RIFF_ERR_CANNOT_SEEK;
    }
}

// For a created chunk the current position marks the end of its data, so call this right after the
// last write. With the body at 20 and the position at 25, the size field at 16 receives 5, a pad
// byte goes to 25 and the position ends at 26.
int32_t riff_file::ascend(riff_chunk& chunk) {
    if (chunk.created) {
        const int64_t end = position();
        const int64_t used = end - chunk.body_offset;
        if (used < 0 || used > int64_t(UINT32_MAX))
            return RIFF_ERR_CANNOT_WRITE;
        // A size already right in create_chunk needs no trip back to the header.
        if (uint32_t(used) != chunk.size) {
            if (seek(chunk.body_offset - 4) < 0)
                return RIFF_ERR_CANNOT_SEEK;
            if (!put_u32(uint32_t(used)))
                return RIFF_ERR_CANNOT_WRITE;
            chunk.size = uint32_t(used);
            if (seek(end) < 0)
                return RIFF_ERR_CANNOT_SEEK;
        }
        const uint8_t pad = 0;
        if ((chunk.size & 1) && write(&pad, 1) != 1)
            return RIFF_ERR_CANNOT_WRITE;
        chunk.created = false;
    }
    if (seek(chunk.body_offset + int64_t(chunk.size) + (chunk.size & 1)) < 0)
        return RIFF_ERR_CANNOT_SEEK;
    return RIFF_OK;
}

int32_t riff_file::create_chunk(riff_chunk& chunk, bool riff_form) {
    if (riff_form)
        chunk.id = RIFF_ID_RIFF;
    const int64_t at = position();
    uint8_t header[12];
    velsound::put_u32(header, chunk.id);
    velsound::put_u32(header + 4, chunk.size);
    velsound::put_u32(header + 8, chunk.form_type);
    // The form type is written with the header but counts as body: body_offset stays 8 past the
    // start, so its four bytes are part of the size.
    const int64_t length = chunk.id == RIFF_ID_RIFF || chunk.id == RIFF_ID_LIST ? 12 : 8;
    if (write(header, length) != length)
        return RIFF_ERR_CANNOT_WRITE;
    chunk.body_offset = at + 8;
    chunk.created = true;
    return RIFF_OK;
}

int32_t riff_file::get_info(riff_buffer& info) {
    if (!stream_)
        return RIFF_ERR_BAD_BUFFER;
    // A seek may have left the position past the buffered bytes; direct readers need them in view.
    if (next_ > valid_) {
        if (const int32_t result = fill(position()))
            return result;
    }
    info.next = buffer_.data() + next_;
    info.end_read = buffer_.data() + valid_;
    info.end_write = buffer_.data() + BUFFER_SIZE;
    info.changed = changed_;
    return RIFF_OK;
}

// Takes back the pointer a direct user moved. Bytes written directly are saved only if
// info.changed is set; the end of the buffer is a valid position, meaning it is used up.
int32_t riff_file::set_info(const riff_buffer& info) {
    if (!stream_ || info.next < buffer_.data() || info.next > buffer_.data() + BUFFER_SIZE)
        return RIFF_ERR_BAD_BUFFER;
    next_ = std::size_t(info.next - buffer_.data());
    if (info.changed) {
        if (!writable())
            return RIFF_ERR_CANNOT_WRITE;
        changed_ = true;
        valid_ = std::max(valid_, next_);
    }
    return RIFF_OK;
}

// Commits the caller's progress, then loads the stretch starting at its position. At the end of
// the file next equals end_read, while end_write still leaves a whole buffer to write into.
int32_t riff_file::advance(riff_buffer& info) {
    if (const int32_t result = set_info(info))
        return result;
    if (const int32_t result = fill(position()))
        return result;
    return get_info(info);
}

int32_t riff_file::close(bool keep) {
    if (!stream_)
        return RIFF_OK;
    int32_t result = flush();
    if (std::fclose(stream_) != 0 && result == RIFF_OK)
        result = RIFF_ERR_CANNOT_CLOSE;
    stream_ = nullptr;
    if (!temporary_.empty()) {
        // The target is replaced only after every flush and the fclose succeeded, so a failed
        // write leaves an existing target as it was.
        const bool kept = keep && result == RIFF_OK && !failed_ &&
                          std::rename(temporary_.c_str(), target_.c_str()) == 0;
        if (!kept)
            std::remove(temporary_.c_str());
        if (keep && !kept && result == RIFF_OK)
            result = RIFF_ERR_CANNOT_CLOSE;
    }
    return result;
}

} // namespace velsound
