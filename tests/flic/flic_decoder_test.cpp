// The FLIC decoder against files of our own writer: every pixel of every frame, the timing, damaged files.
#include "platform/flic_decoder.h"

#include "flic_files.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Reads every frame; the frames' pictures must match the animation exactly.
void expect_frames(const flc::animation& a, const QString& path) {
    // Stepping through one decoder in file order matters because a frame may store just its
    // changes from the one before. A single wrong pixel would therefore show again in later
    // frames, and the first mismatch reported is the one to look at.
    flic_decoder d;
    ASSERT_TRUE(d.open(path));
    EXPECT_EQ(d.width(), a.width);
    EXPECT_EQ(d.height(), a.height);
    EXPECT_EQ(d.frame_count(), int(a.frames.size()));
    flic_frame f;
    int n = 0;
    // read_frame fills the same f on each pass, so whatever is checked about a frame must be
    // checked before the next call. n counts the frames already accepted and serves as the index
    // of the current one.
    while (d.read_frame(f)) {
        // This has to stop the function, not just note a failure: colour_at below indexes a.frames
        // with n and would throw past the end.
        ASSERT_LT(n, int(a.frames.size())) << "the loop-back frame is not played";
        // Start times come from the frame index and do not drift: at 50 ms a frame, frame 3 starts
        // at 150.
        EXPECT_EQ(f.start_ms, int64_t(n) * a.speed_ms) << "frame " << n;
        EXPECT_EQ(f.duration_ms, a.speed_ms) << "frame " << n;
        ASSERT_EQ(f.image.size(), QSize(a.width, a.height));
        ASSERT_EQ(f.image.format(), QImage::Format_RGB32);
        EXPECT_EQ(reinterpret_cast<const QRgb*>(f.image.constScanLine(0))[0] >> 24, 0xFFu) << "RGB32 is opaque";
        // Both sides are masked to 24 bits, so the comparison is about red, green and blue; the
        // top byte has its own check above.
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                ASSERT_EQ(f.image.pixel(x, y) & 0xFFFFFF, flic_files::colour_at(a, n, x, y) & 0xFFFFFF)
                    << "frame " << n << " at " << x << "," << y;
        ++n;
    }
    // The loop also ends when decoding fails early, so the count is what proves that no frame was
    // lost.
    EXPECT_EQ(n, int(a.frames.size()));
    EXPECT_FALSE(d.read_frame(f)) << "the end stays the end";
}

// Where frame `index` begins (the frames follow the 128-byte header, each led by its size).
size_t frame_offset(const std::vector<uint8_t>& bytes, int index) {
    // The size field is little-endian and counts the frame's own header, so adding it to a frame's
    // start gives the next frame's start. Index 0 returns 128 without reading anything.
    size_t at = 128;
    for (int i = 0; i < index; ++i)
        at += size_t(bytes.at(at)) | size_t(bytes.at(at + 1)) << 8 | size_t(bytes.at(at + 2)) << 16 |
              size_t(bytes.at(at + 3)) << 24;
    return at;
}

// Separates a file that open refuses (-1) from one that opens but yields no frame (0). The damage
// cases below rely on that difference.
int frames_readable(const QString& path) {
    flic_decoder d;
    if (!d.open(path))
        return -1;
    flic_frame f;
    int n = 0;
    while (d.read_frame(f))
        ++n;
    return n;
}

} // namespace

TEST(flic_decoder, frames_and_timing_come_back_as_written) {
    QTemporaryDir dir;
    struct shape {
        int width, height, frames, speed_ms;
    };
    const shape shapes[] = {
        {2, 1, 1, 70},   // smallest: one frame, the loop-back frame equal to it
        {40, 12, 7, 50}, // changes in every other line, repeated frames
        {300, 6, 5, 100}, // unchanged stretches longer than one skip byte can hold
    };
    // Each pass overwrites the same a.flc. That works because the decoder lives inside
    // expect_frames and is gone before the next save.
    for (const shape& s : shapes) {
        SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
        const flc::animation a = flic_files::patterned(s.width, s.height, s.frames, s.speed_ms);
        expect_frames(a, flic_files::save(dir, QStringLiteral("a.flc"), flc::write(a)));
    }
}

TEST(flic_decoder, the_rat_of_the_data_set_is_a_complete_animation) {
    flic_decoder d;
    // TWK_SOURCE_DIR must be defined as a string literal by the build, since it is joined to the
    // path at compile time.
    ASSERT_TRUE(d.open(QStringLiteral(TWK_SOURCE_DIR "/data/egi/ratte2.flc")));
    EXPECT_EQ(d.width(), 256);
    EXPECT_EQ(d.height(), 128);
    EXPECT_EQ(d.frame_count(), 40);
    flic_frame f;
    int n = 0;
    int64_t end = 0;
    while (d.read_frame(f)) {
        EXPECT_EQ(f.duration_ms, 60);
        // Overwritten on each pass, so after the loop it holds the end of the last frame: 40
        // frames of 60 ms give 2400.
        end = f.start_ms + f.duration_ms;
        ++n;
    }
    EXPECT_EQ(n, 40);
    EXPECT_EQ(end, 2400);
}

// Damaged and foreign files are refused or end early; none crashes or hangs.
TEST(flic_decoder, damaged_files_are_refused_or_end_early) {
    QTemporaryDir dir;
    const flc::animation a = flic_files::patterned(40, 12, 6, 50);
    const std::vector<uint8_t> good = flc::write(a);
    // Takes the bytes by value, so each case damages its own copy and good stays intact. The patch
    // must fit inside the vector, as std::copy does not check the end.
    auto with = [&](std::vector<uint8_t> bytes, size_t at, std::initializer_list<uint8_t> patch) {
        std::copy(patch.begin(), patch.end(), bytes.begin() + long(at));
        return bytes;
    };
    const std::vector<uint8_t> text{'h', 'e', 'l', 'l', 'o', '\n'};
    // Index 5 is the last of the six pictures. The loop-back frame still follows it in the file.
    const size_t last_frame = frame_offset(good, 5);
    struct case_ {
        const char* what;
        std::vector<uint8_t> bytes;
        int frames; // at most this many are read; -1: refused
    };
    // Offsets below 128 lie in the file header: the magic at 4, width and height at 8. A frame
    // header takes 16 bytes, so 128 + 16 is the first chunk's size field. The patch FF FF FF 7F
    // reads as 0x7FFFFFFF, the largest signed 32-bit value, which exposes size sums that overflow.
    const case_ cases[] = {
        {"empty", {}, -1},
        {"text", text, -1},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 128), 0},
        {"foreign magic", with(good, 4, {0x34, 0x12}), -1},
        {"no size", with(good, 8, {0, 0, 0, 0}), 6},
        {"last frame cut", std::vector<uint8_t>(good.begin(), good.begin() + long(last_frame) + 20), 6},
        {"last frame's size too large", with(good, last_frame, {0xFF, 0xFF, 0xFF, 0x7F}), 5},
        {"first chunk's size too large", with(good, 128 + 16, {0xFF, 0xFF, 0xFF, 0x7F}), 6},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = flic_files::save(dir, QStringLiteral("bad.flc"), c.bytes);
        const int n = frames_readable(path);
        // A refusal must be exact, while for files that open the number is an upper bound: the
        // decoder may stop sooner.
        if (c.frames < 0)
            EXPECT_EQ(n, -1);
        else
            EXPECT_LE(n, c.frames);
    }
    EXPECT_EQ(frames_readable(dir.filePath(QStringLiteral("missing.flc"))), -1);
}

TEST(flic_decoder, every_cut_of_a_file_reads_at_most_its_whole_frames) {
    QTemporaryDir dir;
    const flc::animation a = flic_files::patterned(24, 8, 4, 50);
    const std::vector<uint8_t> good = flc::write(a);
    // Lengths run 0, 7, 14 and so on, so the cuts fall inside the file header, frame headers and
    // packed data alike.
    for (size_t length = 0; length < good.size(); length += 7) {
        const std::vector<uint8_t> cut(good.begin(), good.begin() + long(length));
        EXPECT_LE(frames_readable(flic_files::save(dir, QStringLiteral("cut.flc"), cut)), 4) << length;
    }
    // Without this, a decoder that read nothing at all would pass the loop above.
    EXPECT_EQ(frames_readable(flic_files::save(dir, QStringLiteral("whole.flc"), good)), 4);
}
