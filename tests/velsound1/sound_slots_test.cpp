// The sound library through its exports, bound by name as the game binds them, on OpenAL Soft's null output.
#include "platform/velsound1_api.h"
#include "tests/support/wave_fixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace api = velsound1_api;
namespace tw = test_wave;

namespace {

// The unsigned literal has its top bit set, so the cast gives a negative number, -2147024809, as
// the exports return it.
constexpr int32_t INVALID_PARAM = int32_t(0x80070057u);

// Gives each test an initialised library and a folder of its own. A failed initialisation skips
// the test body, but TearDown still runs; that is fine, since cleanup also returns 0 when nothing
// was initialised.
class velsound1_slots : public ::testing::Test {
protected:
    // A member outlives TearDown, so the sound files are removed after the library has been
    // cleaned up.
    QTemporaryDir folder;

    void SetUp() override { ASSERT_EQ(api::fnVelSoundInit(0), VEL_SOUND_READY); }
    void TearDown() override { EXPECT_EQ(api::fnVelCleanup(), 0); }

    std::string put(const std::string& name, const std::string& bytes) const {
        const std::string p = folder.filePath(QString::fromStdString(name)).toStdString();
        tw::write_file(p, bytes);
        return p;
    }
    // A mono 16-bit tone file at the given rate, 0.05 s long.
    std::string tone_file(const std::string& name, uint32_t rate) const {
        // The sample count is a whole-number division, which the expected byte counts rest on:
        // 22050 / 20 = 1102 samples of 2 bytes, 11025 gives 551 and 44100 gives 2205.
        return put(name, tw::pcm_wave(1, rate, 16, tw::tone16(rate, 440, int(rate / 20), 0.5)));
    }
    // Returns the frequency, or the error code if the call fails, so one comparison covers both.
    // The start value of -77 would show a call that reports success without writing a frequency.
    static int32_t frequency_of(int32_t slot) {
        int32_t frequency = -77;
        const int32_t result = api::fnVelGetFrequency(slot, &frequency);
        return result == 0 ? frequency : result;
    }
};

// The results the five adjusting functions and play give for one slot, in a fixed order.
std::vector<int32_t> slot_results(int32_t slot) {
    int32_t frequency = 1234;
    // Braces evaluate their elements from left to right, so the calls run in the order written.
    // They change volume and frequency, so this is for slots expected to be empty, not for a look
    // at a loaded one.
    std::vector<int32_t> results{api::fnVelPlay(slot, "", 0, 0), api::fnVelStop(slot), api::fnVelSetVolume(slot, -100),
                                 api::fnVelSetFrequency(slot, 8000), api::fnVelGetFrequency(slot, &frequency),
                                 api::fnVelSetCurrentPosition(slot, 0)};
    results.push_back(frequency);
    return results;
}

// Play has an empty code of its own, and the other five functions share one. The closing 1234 is
// the start value from slot_results: reading the frequency of an empty slot must leave the
// caller's variable alone.
const std::vector<int32_t> EMPTY_SLOT{VEL_PLAY_SLOT_EMPTY, VEL_SLOT_EMPTY, VEL_SLOT_EMPTY, VEL_SLOT_EMPTY,
                                      VEL_SLOT_EMPTY, VEL_SLOT_EMPTY, 1234};

} // namespace

// A plain test without the fixture, because the first call has to come before any initialisation.
TEST(velsound1, revision_is_105_with_or_without_a_device) {
    EXPECT_EQ(api::fnVelsoundrev(), 105);
    ASSERT_EQ(api::fnVelSoundInit(0), VEL_SOUND_READY);
    EXPECT_EQ(api::fnVelsoundrev(), 105);
    EXPECT_EQ(api::fnVelCleanup(), 0);
    EXPECT_EQ(api::fnVelsoundrev(), 105);
    // The variable is looked up by name and read in place, so the cast has to match its exported
    // type.
    const auto* variable = static_cast<const int32_t*>(velsound1_library().symbol("nVelsound1"));
    EXPECT_EQ(*variable, 0);
}

TEST(velsound1, calling_order_may_be_broken_without_harm) {
    // Before any initialisation every slot is empty.
    for (int32_t slot : {-5, 0, 3, 7, 12})
        EXPECT_EQ(slot_results(slot), EMPTY_SLOT) << slot;
    EXPECT_EQ(api::fnVelCleanup(), 0);
    EXPECT_EQ(api::fnVelCleanup(), 0);
    ASSERT_EQ(api::fnVelSoundInit(0), VEL_SOUND_READY);
    // A second initialisation without a cleanup between is accepted, and one cleanup is then
    // enough for the next initialisation to succeed.
    ASSERT_EQ(api::fnVelSoundInit(0), VEL_SOUND_READY);
    EXPECT_EQ(api::fnVelCleanup(), 0);
    ASSERT_EQ(api::fnVelSoundInit(0), VEL_SOUND_READY);
    EXPECT_EQ(api::fnVelCleanup(), 0);
}

TEST_F(velsound1_slots, slots_start_empty_and_are_emptied_by_cleanup) {
    for (int32_t slot = 0; slot < VEL_SOUND_SLOTS; ++slot)
        EXPECT_EQ(slot_results(slot), EMPTY_SLOT) << slot;
    const std::string tone = tone_file("tone.wav", 22050);
    // A successful load returns the size of the sample data in bytes, here 2204.
    ASSERT_EQ(api::fnVelOpenFile(2, tone.c_str()), 1102 * 2);
    EXPECT_EQ(frequency_of(2), 22050);
    EXPECT_EQ(api::fnVelCleanup(), 0);
    // Initialising again makes the next check meaningful: the slot is empty because cleanup
    // emptied it, not because the library is closed.
    ASSERT_EQ(api::fnVelSoundInit(0), VEL_SOUND_READY);
    EXPECT_EQ(slot_results(2), EMPTY_SLOT);
}

TEST_F(velsound1_slots, slot_indices_are_clamped_to_the_first_and_last_slot) {
    // Index -5 lands in slot 0 and 12 in slot 7. The two files have different rates, so the
    // frequency read back tells which sound a slot holds.
    ASSERT_EQ(api::fnVelOpenFile(-5, tone_file("low.wav", 11025).c_str()), 551 * 2);
    ASSERT_EQ(api::fnVelOpenFile(12, tone_file("high.wav", 44100).c_str()), 2205 * 2);
    EXPECT_EQ(frequency_of(0), 11025);
    EXPECT_EQ(frequency_of(-1), 11025);
    EXPECT_EQ(frequency_of(7), 44100);
    EXPECT_EQ(frequency_of(INT32_MAX), 44100);
    // The slots between stay empty, which shows that the out-of-range loads went to the two ends
    // and nowhere else.
    for (int32_t slot = 1; slot <= 6; ++slot)
        EXPECT_EQ(slot_results(slot), EMPTY_SLOT) << slot;
    // The setters clamp the index in the same way as the loader: the change made through -5 is
    // read back from slot 0.
    EXPECT_EQ(api::fnVelSetFrequency(-5, 9000), 0);
    EXPECT_EQ(frequency_of(0), 9000);
}

TEST_F(velsound1_slots, adjustments_clamp_their_values) {
    ASSERT_GT(api::fnVelOpenFile(1, tone_file("tone.wav", 22050).c_str()), 0);
    struct frequency_case {
        int32_t asked;
        int32_t kept;
    };
    // Frequencies are kept within 100 to 100000, and a value outside still returns 0, so the
    // caller learns of the change only by reading it back. The first entry names its type so that
    // the type of the list can be deduced.
    for (const frequency_case c : {frequency_case{50, 100}, {250000, 100000}, {100, 100}, {11025, 11025},
                                   {INT32_MIN, 100}, {INT32_MAX, 100000}}) {
        EXPECT_EQ(api::fnVelSetFrequency(1, c.asked), 0) << c.asked;
        EXPECT_EQ(frequency_of(1), c.kept) << c.asked;
    }
    // Volumes beyond either end return 0 as well; only the result is checked here, not the volume
    // kept.
    for (int32_t volume : {300, -20000, 0, -10000, -2000, INT32_MIN, INT32_MAX})
        EXPECT_EQ(api::fnVelSetVolume(1, volume), 0) << volume;
    EXPECT_EQ(api::fnVelPlay(1, "", 1, 500), 0);
    // Below 0 is the start; past the end of the sound the position is refused.
    EXPECT_EQ(api::fnVelSetCurrentPosition(1, -1), 0);
    // Positions count bytes: 2000 is accepted although the sound has just 1102 samples, because
    // they take 2204 bytes.
    EXPECT_EQ(api::fnVelSetCurrentPosition(1, 2000), 0);
    EXPECT_EQ(api::fnVelSetCurrentPosition(1, 1000000), INVALID_PARAM);
    EXPECT_EQ(api::fnVelStop(1), 0);
    // Slot 1 is loaded at this point, so the refusal comes from the null pointer and not from an
    // empty slot.
    EXPECT_EQ(api::fnVelGetFrequency(1, nullptr), INVALID_PARAM);
}

TEST_F(velsound1_slots, every_sample_layout_loads_with_its_byte_count) {
    struct layout {
        uint16_t channels;
        uint16_t bits;
        std::string samples;
    };
    // The byte 0x80 is silence in 8-bit samples, which are unsigned. The 500 tone samples make
    // 1000 bytes, played as 500 mono or 250 stereo samples.
    const layout layouts[] = {{1, 8, std::string(1001, '\x80')},
                              {2, 8, std::string(1000, '\x80')},
                              {1, 16, tw::tone16(8000, 300, 500, 0.3)},
                              {2, 16, tw::tone16(8000, 300, 500, 0.3)},
                              // A last half sample is counted but cannot be played.
                              {1, 16, tw::tone16(8000, 300, 500, 0.3) + "x"},
                              // Fewer than 9 bytes: the count reads like an error code.
                              {1, 8, std::string(5, '\x80')}};
    for (const layout& l : layouts) {
        const std::string p = put("layout.wav", tw::pcm_wave(l.channels, 8000, l.bits, l.samples));
        // Byte counts and error codes share one return value, so a result of 5 does not tell which
        // it is. The play call that follows settles it, since it fails on an empty slot.
        EXPECT_EQ(api::fnVelOpenFile(3, p.c_str()), int32_t(l.samples.size())) << l.channels << "x" << l.bits;
        EXPECT_EQ(api::fnVelPlay(3, p.c_str(), 0, 0), 0);
    }
    // The data chunk stands ahead of the format chunk, and the load must still find both.
    const std::string early = put("early.wav", tw::riff("WAVE", tw::chunk("data", std::string(300, '\x80')) +
                                                                    tw::chunk("fmt ", tw::pcm_format(1, 8000, 8))));
    EXPECT_EQ(api::fnVelOpenFile(3, early.c_str()), 300);
}

TEST_F(velsound1_slots, each_load_error_leaves_the_slot_as_its_code_says) {
    const std::string fmt16 = tw::pcm_format(1, 8000, 16);
    const std::string samples = tw::tone16(8000, 300, 400, 0.3);
    // A format block for float samples: tag 3 replaces the first two bytes of the PCM block, and
    // the added 0 is the count of extra bytes that a non-PCM format must carry.
    const std::string float32 = tw::u16(3) + tw::pcm_format(1, 8000, 32).substr(2) + tw::u16(0);
    // The two flags give three outcomes: the old sound stays, the slot is emptied, or, with both
    // false, the slot holds the new sound.
    struct damaged {
        const char* what;
        std::string bytes;
        int32_t code;
        bool old_sound_stays;
        bool slot_empty;
    };
    // The outcome follows how far the load gets. A file that cannot be parsed leaves the old
    // sound, a format that gets no buffer empties the slot, and data that ends early leaves the
    // new buffer in place. The 600 bytes divide evenly into 24-bit samples and into three-channel
    // ones, so a partial sample is not the cause.
    const damaged cases[] = {
        {"a video file", tw::riff("AVI ", tw::chunk("fmt ", fmt16) + tw::chunk("data", samples)), VEL_LOAD_NOT_A_WAVE,
         true, false},
        {"not RIFF at all", "this is a text file, not a sound", VEL_LOAD_NOT_A_WAVE, true, false},
        {"four bytes", "RIFF", VEL_LOAD_NOT_A_WAVE, true, false},
        {"format chunk of 14 bytes", tw::riff("WAVE", tw::chunk("fmt ", fmt16.substr(0, 14)) + tw::chunk("data", samples)),
         VEL_LOAD_NOT_A_WAVE, true, false},
        {"no format chunk", tw::riff("WAVE", tw::chunk("data", samples)), VEL_LOAD_NOT_A_WAVE, true, false},
        {"no data chunk", tw::riff("WAVE", tw::chunk("fmt ", fmt16)), VEL_LOAD_NO_DATA, true, false},
        {"float samples", tw::riff("WAVE", tw::chunk("fmt ", float32) + tw::chunk("data", samples)), VEL_LOAD_NO_BUFFER,
         false, true},
        {"24-bit samples", tw::pcm_wave(1, 8000, 24, samples.substr(0, 600)), VEL_LOAD_NO_BUFFER, false, true},
        {"three channels", tw::pcm_wave(3, 8000, 16, samples.substr(0, 600)), VEL_LOAD_NO_BUFFER, false, true},
        {"rate below 100", tw::pcm_wave(1, 50, 16, samples), VEL_LOAD_NO_BUFFER, false, true},
        {"data longer than the file",
         tw::riff("WAVE", tw::chunk("fmt ", fmt16) + tw::chunk_claiming("data", 100000, samples)), VEL_LOAD_SHORT_DATA,
         false, false},
    };
    // Its rate of 11025 differs from the 8000 of the short-data file, so the frequency tells whose
    // sound the slot holds.
    const std::string old_sound = tone_file("old.wav", 11025);
    for (const damaged& c : cases) {
        // Loaded anew for each case, as the case before may have emptied or replaced the slot. It
        // is also started, so the damaged file arrives while the old sound is in use.
        ASSERT_EQ(api::fnVelOpenFile(4, old_sound.c_str()), 551 * 2);
        ASSERT_EQ(api::fnVelPlay(4, "", 1, 0), 0);
        EXPECT_EQ(api::fnVelOpenFile(4, put("damaged.wav", c.bytes).c_str()), c.code) << c.what;
        if (c.old_sound_stays) {
            EXPECT_EQ(frequency_of(4), 11025) << c.what;
            EXPECT_EQ(api::fnVelPlay(4, "", 0, 0), 0) << c.what;
        } else if (c.slot_empty) {
            EXPECT_EQ(slot_results(4), EMPTY_SLOT) << c.what;
        } else {
            // The new sound's buffer holds no usable samples, but the slot is loaded.
            EXPECT_EQ(frequency_of(4), 8000) << c.what;
            EXPECT_EQ(api::fnVelPlay(4, "", 0, 0), 0) << c.what;
        }
    }
    // A missing file, a null name and a folder share the code of a file that is not a wave;
    // callers cannot tell them apart.
    EXPECT_EQ(api::fnVelOpenFile(4, (folder.path().toStdString() + "/missing.wav").c_str()), VEL_LOAD_NOT_A_WAVE);
    EXPECT_EQ(api::fnVelOpenFile(4, nullptr), VEL_LOAD_NOT_A_WAVE);
    EXPECT_EQ(api::fnVelOpenFile(4, folder.path().toStdString().c_str()), VEL_LOAD_NOT_A_WAVE);
}

// There is no fixture here, so the library is not initialised. The file itself is well formed,
// which leaves the missing device as the reason for the failure.
TEST(velsound1, loading_without_a_device_fails_at_the_buffer) {
    QTemporaryDir folder;
    const std::string p = folder.filePath("tone.wav").toStdString();
    tw::write_file(p, tw::pcm_wave(1, 8000, 8, std::string(100, '\x80')));
    EXPECT_EQ(api::fnVelOpenFile(0, p.c_str()), VEL_LOAD_NO_BUFFER);
    EXPECT_EQ(slot_results(0), EMPTY_SLOT);
}
