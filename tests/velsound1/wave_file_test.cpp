// The sound library's wave reader and writer, called directly: exact result codes, format blocks, reads and round trips.
#include "libs/velsound1/wave_writer.h"
#include "tests/support/wave_fixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tw = test_wave;
using namespace velsound;

namespace {

// Calls the reader and writer directly, so no sound device has to be set up; each test gets its
// own folder.
class wave_file : public ::testing::Test {
protected:
    QTemporaryDir folder;
    // Only builds the name and creates nothing, so it also serves for missing files and for files
    // the writer is to make.
    std::string path(const std::string& name) const { return folder.filePath(QString::fromStdString(name)).toStdString(); }
    std::string put(const std::string& name, const std::string& bytes) const {
        const std::string p = path(name);
        tw::write_file(p, bytes);
        return p;
    }

    // Opens, finds the data chunk and reads it whole; the first failing code, else 0.
    int32_t read_all(const std::string& p, std::vector<uint8_t>& out) {
        uint32_t count = 0;
        wave_format format;
        return load_wave_file(p.c_str(), count, format, out);
    }
};

// A wave file opened and positioned at its data chunk, closed when it goes.
struct opened_wave {
    // Tests may close the file themselves before this goes; the destructor then calls
    // close_wave_file with an empty pointer and an empty format, so a second close must stay
    // harmless.
    std::unique_ptr<riff_file> file;
    wave_format format;
    riff_chunk riff;
    riff_chunk data;
    ~opened_wave() { close_wave_file(file, format); }
};

// A failed ASSERT returns from this helper only. Callers therefore wrap it in
// ASSERT_NO_FATAL_FAILURE, or they would go on with a null file.
void open_at_data(const std::string& p, opened_wave& w) {
    ASSERT_EQ(open_wave_file(p.c_str(), w.file, w.format, w.riff), WAVE_OK);
    ASSERT_EQ(find_wave_data(*w.file, w.riff, w.data), WAVE_OK);
}

std::string as_text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// 40 samples of 16 bits, so 80 bytes.
const std::string SAMPLES = tw::tone16(8000, 500, 40, 0.5);

} // namespace

TEST_F(wave_file, damaged_files_give_the_reader_codes_and_leave_nothing_open) {
    // Tag 3 instead of PCM, and just the 16 common bytes: the reader has to look for a count of
    // extra bytes after them.
    const std::string fmt_float = tw::u16(3) + tw::pcm_format(1, 8000, 32).substr(2);
    struct damaged {
        const char* what;
        std::string bytes;
        int32_t code;
    };
    // Small differences in length choose the code. The text "not riff" is exactly the 8 bytes of a
    // chunk header, so it is read and rejected by its name, while the 5 bytes of "RIFF\x10" do not
    // make a header at all. The chunk claiming 50 bytes needs 16 + 2 + 32 but holds only 10 of the
    // 32 extra ones.
    const damaged cases[] = {
        {"a video file", tw::riff("AVI ", tw::chunk("fmt ", tw::pcm_format(1, 8000, 16))), WAVE_ERR_NOT_WAVE},
        {"first chunk is not RIFF", tw::chunk("LIST", "WAVE" + tw::chunk("fmt ", tw::pcm_format(1, 8000, 16))),
         WAVE_ERR_NOT_WAVE},
        {"eight bytes of text", "not riff", WAVE_ERR_NOT_WAVE},
        {"shorter than a chunk header", "RIFF\x10", RIFF_ERR_CHUNK_NOT_FOUND},
        {"no format chunk", tw::riff("WAVE", tw::chunk("data", SAMPLES)), RIFF_ERR_CHUNK_NOT_FOUND},
        {"format chunk of 14 bytes", tw::riff("WAVE", tw::chunk("fmt ", tw::pcm_format(1, 8000, 16).substr(0, 14))),
         WAVE_ERR_NOT_WAVE},
        {"file ends inside the 16 format bytes",
         tw::riff("WAVE", tw::chunk_claiming("fmt ", 16, "")) + tw::pcm_format(1, 8000, 16).substr(0, 10),
         WAVE_ERR_CANNOT_READ},
        {"file ends before the extra count", tw::riff("WAVE", tw::chunk("fmt ", fmt_float)), WAVE_ERR_CANNOT_READ},
        {"file ends inside the extra bytes",
         tw::riff("WAVE", tw::chunk_claiming("fmt ", 50, fmt_float + tw::u16(32) + std::string(10, 'x'))),
         WAVE_ERR_NOT_WAVE},
    };
    for (const damaged& c : cases) {
        std::unique_ptr<riff_file> file;
        // Filled beforehand, so that the check below proves a failed open clears the format and
        // does not merely leave it untouched.
        wave_format format{1, 2, 3};
        riff_chunk riff;
        EXPECT_EQ(open_wave_file(put("damaged.wav", c.bytes).c_str(), file, format, riff), c.code) << c.what;
        EXPECT_FALSE(file) << c.what;
        EXPECT_TRUE(format.empty()) << c.what;
    }
    std::unique_ptr<riff_file> file;
    wave_format format;
    riff_chunk riff;
    EXPECT_EQ(open_wave_file(path("missing.wav").c_str(), file, format, riff), WAVE_ERR_CANNOT_OPEN);
    EXPECT_EQ(open_wave_file(nullptr, file, format, riff), WAVE_ERR_CANNOT_OPEN);
    // Only regular files: a FIFO would block the open until a writer came, a device or a folder never end.
    const std::string fifo = path("fifo.wav");
    // The owner may read and write the FIFO, so a refusal comes from its kind and not from its
    // permissions.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& odd : {fifo, std::string("/dev/zero"), folder.path().toStdString()}) {
        EXPECT_EQ(open_wave_file(odd.c_str(), file, format, riff), WAVE_ERR_CANNOT_OPEN) << odd;
        std::vector<uint8_t> data;
        EXPECT_EQ(read_all(odd, data), WAVE_ERR_CANNOT_OPEN) << odd;
    }
}

TEST_F(wave_file, format_blocks_hold_eighteen_bytes_and_the_extra_ones) {
    // Tag 2 replaces the PCM tag, which makes the reader expect a count of extra bytes after the
    // first 16.
    const std::string fmt_adpcm = tw::u16(2) + tw::pcm_format(1, 8000, 4).substr(2);
    std::string extra(32, '\0');
    // The bytes 1 to 32 all differ, so a block shifted by even one byte is noticed.
    for (int i = 0; i < 32; ++i)
        extra[i] = char(i + 1);
    struct shape {
        const char* what;
        std::string fmt_body;
        std::size_t block_size;
        std::string extra;
    };
    // The block in memory is 18 bytes plus the extra ones, so 32 extra bytes make 50. PCM gets 18
    // bytes whether the file held 16 or 18, with a count of 0; taken as a count, 0x4444 would ask
    // for 17476 extra bytes.
    const shape cases[] = {
        // A PCM chunk of 18 bytes: its last two are skipped, not taken as a count.
        {"PCM with 18 bytes", tw::pcm_format(1, 8000, 16) + tw::u16(0x4444), 18, ""},
        {"PCM with 16 bytes", tw::pcm_format(2, 22050, 8), 18, ""},
        {"non-PCM, no extra bytes", fmt_adpcm + tw::u16(0), 18, ""},
        {"non-PCM, 32 extra bytes", fmt_adpcm + tw::u16(32) + extra, 50, extra},
    };
    for (const shape& c : cases) {
        const std::string p = put("shape.wav", tw::riff("WAVE", tw::chunk("fmt ", c.fmt_body) + tw::chunk("data", SAMPLES)));
        uint32_t count = 0;
        wave_format format;
        std::vector<uint8_t> data;
        ASSERT_EQ(load_wave_file(p.c_str(), count, format, data), WAVE_OK) << c.what;
        // Must stop the test on failure, because the lines below step 16 and 18 bytes into the
        // block.
        ASSERT_EQ(format.size(), c.block_size) << c.what;
        EXPECT_EQ(std::string(format.begin(), format.begin() + 16), c.fmt_body.substr(0, 16)) << c.what;
        EXPECT_EQ(wave_extra_count(format), c.extra.size()) << c.what;
        EXPECT_EQ(std::string(format.begin() + 18, format.end()), c.extra) << c.what;
        EXPECT_EQ(count, SAMPLES.size()) << c.what;
        EXPECT_EQ(as_text(data), SAMPLES) << c.what;
    }
}

TEST_F(wave_file, data_chunk_is_found_before_the_format_chunk_and_among_others) {
    // The search for the data chunk has to start again from the front of the form, since reading
    // the format has already passed it. The 3 bytes of "abc" also make the walk step over the pad
    // byte that follows a chunk of odd length.
    const std::string p = put("early.wav", tw::riff("WAVE", tw::chunk("LIST", "INFOxx") + tw::chunk("data", SAMPLES) +
                                                                tw::chunk("JUNK", "abc") +
                                                                tw::chunk("fmt ", tw::pcm_format(1, 8000, 16))));
    std::vector<uint8_t> data;
    ASSERT_EQ(read_all(p, data), WAVE_OK);
    EXPECT_EQ(as_text(data), SAMPLES);

    const std::string none = put("none.wav", tw::riff("WAVE", tw::chunk("fmt ", tw::pcm_format(1, 8000, 16))));
    EXPECT_EQ(read_all(none, data), RIFF_ERR_CHUNK_NOT_FOUND);
}

TEST_F(wave_file, reads_stop_at_the_end_of_the_data_chunk) {
    const std::string six_hundred(600, 'a');
    // The JUNK chunk lies right behind the samples, so a read that ignored the chunk's end would
    // return its bytes too.
    const std::string p = put("short.wav", tw::pcm_wave(1, 8000, 8, six_hundred) + tw::chunk("JUNK", "trailing"));
    opened_wave w;
    ASSERT_NO_FATAL_FAILURE(open_at_data(p, w));
    std::vector<uint8_t> out(1000, 0);
    uint32_t got = 99;
    // Asking for 1000 bytes gives the 600 there are and counts the chunk's remaining size down to
    // 0. A further read then succeeds with 0 bytes: the end of the data is not an error.
    EXPECT_EQ(read_wave_data(*w.file, 1000, out.data(), w.data, got), WAVE_OK);
    EXPECT_EQ(got, 600u);
    EXPECT_EQ(w.data.size, 0u);
    EXPECT_EQ(std::string(out.begin(), out.begin() + 600), six_hundred);
    EXPECT_EQ(read_wave_data(*w.file, 1000, out.data(), w.data, got), WAVE_OK);
    EXPECT_EQ(got, 0u);
    // Closing empties both the pointer and the format; the destructor of w then closes once more
    // on these empty values.
    EXPECT_EQ(close_wave_file(w.file, w.format), 0);
    EXPECT_FALSE(w.file);
    EXPECT_TRUE(w.format.empty());
}

TEST_F(wave_file, reads_in_pieces_continue_across_the_io_buffer) {
    // Three buffers and 7 bytes, so the last fill is a short one. The term i / 251 keeps the
    // pattern from repeating every 256 bytes, which would hide a block read twice or left out.
    std::string big;
    for (int i = 0; i < 3 * int(riff_file::BUFFER_SIZE) + 7; ++i)
        big += char(i * 7 + i / 251);
    const std::string p = put("big.wav", tw::pcm_wave(1, 8000, 8, big));
    opened_wave w;
    ASSERT_NO_FATAL_FAILURE(open_at_data(p, w));
    std::string joined;
    std::vector<uint8_t> piece(5000);
    uint32_t got = 0;
    do {
        // The file's position and the remaining size in w.data carry over from call to call, so
        // the same w has to be passed each time. A failing read ends the test and with it the
        // loop.
        ASSERT_EQ(read_wave_data(*w.file, uint32_t(piece.size()), piece.data(), w.data, got), WAVE_OK);
        // Only the first got bytes are new; behind them a short last piece still holds bytes of
        // the piece before.
        joined.append(piece.begin(), piece.begin() + got);
    } while (got > 0);
    EXPECT_EQ(joined, big);
}

TEST_F(wave_file, data_chunk_longer_than_the_file_cannot_be_read) {
    // The chunk claims 50000 bytes and the file holds 80 of them.
    const std::string p = put("cut.wav", tw::riff("WAVE", tw::chunk("fmt ", tw::pcm_format(1, 8000, 16)) +
                                                              tw::chunk_claiming("data", 50000, SAMPLES)));
    opened_wave w;
    ASSERT_NO_FATAL_FAILURE(open_at_data(p, w));
    std::vector<uint8_t> out(50000);
    uint32_t got = 99;
    // A read that meets the end of the file fails as a whole: the count is set from 99 to 0 and
    // does not report the bytes that were there.
    EXPECT_EQ(read_wave_data(*w.file, 50000, out.data(), w.data, got), WAVE_ERR_DATA_ENDS);
    EXPECT_EQ(got, 0u);

    // A size field of nearly 4 GB costs no more memory than the file holds.
    const std::string huge = put("huge.wav", tw::riff("WAVE", tw::chunk("fmt ", tw::pcm_format(1, 8000, 16)) +
                                                                  tw::chunk_claiming("data", 0xFFFFFFF0u, SAMPLES)));
    // Must stay empty after the failure, so a caller is not handed the 80 bytes that do exist as
    // if they were the sound.
    std::vector<uint8_t> all;
    EXPECT_EQ(read_all(huge, all), WAVE_ERR_DATA_ENDS);
    EXPECT_TRUE(all.empty());
}

TEST_F(wave_file, writer_lays_out_format_fact_and_data_and_reads_back) {
    std::string samples;
    // The odd length calls for a pad byte after the data chunk, which its size field must not
    // count.
    for (int i = 0; i < 20001; ++i)
        samples += char(i % 253);
    const std::string fmt = tw::pcm_format(1, 11025, 8);
    wave_format block(fmt.begin(), fmt.end());
    // In memory the block has 18 bytes with a count of 0, but for PCM the file gets the 16-byte
    // form. Reading it back adds the two bytes again, so the format equals this block.
    block.resize(18, 0);
    const std::string p = path("written.wav");
    // The first number is the size of the data in bytes, the second the sample count stored in the
    // fact chunk. They are equal here because a mono 8-bit sample is one byte.
    ASSERT_EQ(save_wave_file(p.c_str(), uint32_t(samples.size()), 20001, block,
                             reinterpret_cast<const uint8_t*>(samples.data())),
              WAVE_OK);
    const std::string expected = tw::riff("WAVE", tw::chunk("fmt ", fmt) + tw::chunk("fact", tw::u32(20001)) +
                                                      tw::chunk("data", samples));
    EXPECT_EQ(tw::read_file(p), expected);

    uint32_t count = 0;
    wave_format format;
    std::vector<uint8_t> data;
    ASSERT_EQ(load_wave_file(p.c_str(), count, format, data), WAVE_OK);
    EXPECT_EQ(format, block);
    EXPECT_EQ(as_text(data), samples);
}

TEST_F(wave_file, writer_keeps_extra_format_bytes_and_corrects_the_chunk_size) {
    // A non-PCM block is written whole: 16 bytes, a count of 4 and the 4 bytes themselves, so 22
    // in all.
    const std::string fmt = tw::u16(2) + tw::pcm_format(1, 8000, 4).substr(2) + tw::u16(4) + "wxyz";
    const wave_format block(fmt.begin(), fmt.end());
    const std::string p = path("adpcm.wav");
    // The 4 data bytes hold 8 samples of 4 bits, and it is the 8 that goes into the fact chunk.
    ASSERT_EQ(save_wave_file(p.c_str(), 4, 8, block, reinterpret_cast<const uint8_t*>("\x01\x02\x03\x04")), WAVE_OK);
    EXPECT_EQ(tw::read_file(p), tw::riff("WAVE", tw::chunk("fmt ", fmt) + tw::chunk("fact", tw::u32(8)) +
                                                     tw::chunk("data", "\x01\x02\x03\x04")));
}

TEST_F(wave_file, failed_writes_report_and_leave_an_older_file_alone) {
    const std::string fmt = tw::pcm_format(1, 8000, 8);
    const wave_format good(fmt.begin(), fmt.end());
    const uint8_t bytes[4] = {1, 2, 3, 4};
    EXPECT_EQ(save_wave_file(path("no/such/folder.wav").c_str(), 4, 4, good, bytes), WAVE_ERR_CANNOT_WRITE);

    // A block that claims more extra bytes than it holds is refused, not read past.
    wave_format claims = good;
    // The tag must not be PCM for the count to matter. Byte 16 then claims 40 extra bytes, while
    // the block ends right after the count at 18.
    claims[0] = 2;
    claims.resize(18, 0);
    claims[16] = 40;
    const std::string old = put("old.wav", "older content");
    EXPECT_EQ(save_wave_file(old.c_str(), 4, 4, claims, bytes), WAVE_ERR_CANNOT_WRITE);
    // Ten bytes are fewer than the 16 every format needs, so this block is refused as well.
    EXPECT_EQ(save_wave_file(old.c_str(), 4, 4, wave_format(10, 0), bytes), WAVE_ERR_CANNOT_WRITE);
    EXPECT_EQ(tw::read_file(old), "older content");
    // The one file is old.wav: the failed writes have left no partial or temporary file in the
    // folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(wave_file, extra_chunks_copier_takes_display_and_playlist_chunks_inside_the_form) {
    // Of these chunks DISP and plst are to be copied, while the format, LIST and data are not. The
    // wanted ones stand on both sides of the data, so the copier must walk the whole form.
    const std::string inside = tw::chunk("fmt ", tw::pcm_format(1, 8000, 8)) + tw::chunk("DISP", "odd") +
                               tw::chunk("LIST", "INFOab") + tw::chunk("data", "1234") + tw::chunk("plst", "list");
    // The last chunk claims to run past the form's end and stops the walk.
    const std::string beyond = tw::chunk_claiming("plst", 400, "late");
    // The form's size counts the 4 bytes of "WAVE", the inner chunks and 12 for the last chunk: 8
    // of header and the 4 of "late". The form itself thus matches the file, and only the last
    // chunk's claim of 400 bytes is wrong.
    const std::string source_bytes = tw::chunk_claiming("RIFF", uint32_t(4 + inside.size() + 12), "WAVE" + inside + beyond);
    const std::string source_path = put("source.wav", source_bytes);

    std::unique_ptr<riff_file> source;
    wave_format format;
    riff_chunk riff;
    ASSERT_EQ(open_wave_file(source_path.c_str(), source, format, riff), WAVE_OK);
    std::unique_ptr<riff_file> destination;
    ASSERT_EQ(riff_file::create(path("copy.riff").c_str(), destination), RIFF_OK);
    riff_chunk form;
    // Set before create_chunk, which writes it behind the chunk's header.
    form.form_type = RIFF_FORM_WAVE;
    ASSERT_EQ(destination->create_chunk(form, true), RIFF_OK);
    EXPECT_EQ(copy_extra_chunks(*source, riff, *destination), WAVE_OK);
    // The copier puts the source back just behind the 4-byte form type, at the first chunk, so a
    // later search sees the whole form.
    EXPECT_EQ(source->position(), riff.body_offset + 4);
    // The form is ended after the copied chunks are written, as its size depends on them, and
    // before the file is closed. The same form variable has to be passed that create_chunk was
    // given.
    ASSERT_EQ(destination->ascend(form), RIFF_OK);
    ASSERT_EQ(destination->close(), RIFF_OK);
    close_wave_file(source, format);
    // The copied chunks keep their order, and the chunk with the false size leaves no trace, not
    // even a header.
    EXPECT_EQ(tw::read_file(path("copy.riff")), tw::riff("WAVE", tw::chunk("DISP", "odd") + tw::chunk("plst", "list")));
}
