// Films through the multimedia control offscreen, with no sound or video device: they end, loop and never hang.
#include "platform/widgets/mci_player.h"
#include "platform/event_loop.h"
#include "screens/kit/hidden_windows.h"

#include "avi_writer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QVideoWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include <fcntl.h>
#include <unistd.h>

extern "C" {
#include <libavutil/log.h>
}

namespace {

// Drives the film player through its text commands on a tiny film generated for each test that
// needs one. The film goes into a temporary folder, the player gets a widget to show it in, and
// the event loop is run until an end notice arrives or a time limit passes. The tests cover
// looping, hiding the screen, missing or damaged files, and what reaches the terminal. Notices
// arrive through the done signal, so a test that expects one has to keep events running.
constexpr int FILM_FRAMES = 6;
constexpr int FILM_FPS = 12; // half a second
// Upper limit for a wait, far above the half second the film lasts, so a film that hangs fails the
// test instead of blocking it.
constexpr int WAIT_LIMIT_MS = 8000;

// Writes the test film into the caller's folder and gives back its path, or an empty string if
// writing failed, which callers check before they go on. The file lives only as long as that
// folder object.
QString short_film(const QTemporaryDir& dir) {
    std::vector<QImage> frames;
    for (int i = 0; i < FILM_FRAMES; ++i) {
        QImage frame(64, 48, QImage::Format_RGB32);
        // Each frame gets its own red value, from 0 up to 40 * 5 = 200, which stays within the 255
        // a colour channel can hold.
        frame.fill(QColor(40 * i, 90, 140));
        frames.push_back(frame);
    }
    const QString path = dir.filePath(QStringLiteral("short.avi"));
    return write_avi(path, frames, FILM_FPS, 5) ? path : QString();
}

// Lets events run until `done` holds or the limit passes; true when it held.
bool run_until(const std::function<bool()>& done, int limit_ms = WAIT_LIMIT_MS) {
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before each slice of events, so one that already holds returns
    // without running any.
    while (!done() && clock.elapsed() < limit_ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, so that a condition met during the last slice still counts after the limit
    // has passed.
    return done();
}

} // namespace

TEST(mci_player, a_film_plays_to_its_end_and_loops_on_the_notice) {
    QTemporaryDir dir;
    const QString film = short_film(dir);
    ASSERT_FALSE(film.isEmpty());
    QWidget display;
    display.resize(320, 240);
    display.show();
    // Declared after the display, the player is destroyed before the widget it shows its film in.
    mci_player player;
    player.set_display(&display);
    player.set_device_type(QStringLiteral("AVIVideo"));
    player.set_notify(true);
    int notices = 0;
    int16_t code = 0;
    QObject::connect(&player, &mci_player::done, [&](int16_t c) {
        code = c;
        // Only the first notice restarts the film. The second ends the wait below, and no further
        // turn is started.
        if (++notices == 1) { // the looping clip's answer
            player.command(QStringLiteral("Prev"));
            do_events();
            player.command(QStringLiteral("Play"));
        }
    });
    player.set_file_name(film);
    player.command(QStringLiteral("Open"));
    EXPECT_TRUE(player.is_open());
    player.command(QStringLiteral("Play"));
    // Two notices mean that the film ended, was rewound and ended again, about one second of film
    // in all.
    EXPECT_TRUE(run_until([&] { return notices >= 2; })) << "notices " << notices;
    EXPECT_EQ(code, MCI_NOTIFY_SUCCESSFUL);
    player.command(QStringLiteral("Stop"));
    EXPECT_FALSE(player.is_playing());
    player.command(QStringLiteral("Close"));
    EXPECT_FALSE(player.is_open());
}

// A screen hidden while its film plays closes the film, so no decoder keeps running behind it; a film in a
// screen still shown stays open.
TEST(mci_player, hiding_the_screen_closes_its_film) {
    QTemporaryDir dir;
    const QString film = short_film(dir);
    ASSERT_FALSE(film.isEmpty());
    QWidget screen, other;
    // The display is a child, so hiding the screen hides it without a call on the display itself.
    // The player has to react to that indirect hiding.
    QWidget* display = new QWidget(&screen);
    display->resize(320, 240);
    screen.resize(320, 240);
    other.resize(320, 240);
    screen.show();
    other.show();
    mci_player player, elsewhere;
    player.set_display(display);
    elsewhere.set_display(&other);
    // Both players are set up alike and differ only in the window that holds them, so a difference
    // after the hiding comes from the window.
    for (mci_player* p : {&player, &elsewhere}) {
        p->set_device_type(QStringLiteral("AVIVideo"));
        p->set_file_name(film);
        p->command(QStringLiteral("Open"));
        p->command(QStringLiteral("Play"));
        ASSERT_TRUE(p->is_open());
    }
    do_events();
    screen.hide();
    EXPECT_FALSE(player.is_open());
    EXPECT_TRUE(elsewhere.is_open());
    // Shown again, the screen opens its film afresh as it does on every visit.
    screen.show();
    player.command(QStringLiteral("Open"));
    EXPECT_TRUE(player.is_open());
    elsewhere.command(QStringLiteral("Close"));
}

// The screen gives back its native window once hidden: the film's video widget waits outside it, kept, and
// plays the next film in the screen again.
TEST(mci_player, a_hidden_screen_gives_back_its_window_and_its_video_widget_comes_back_for_the_next_film) {
    release_hidden_windows();
    QTemporaryDir dir;
    const QString film = short_film(dir);
    ASSERT_FALSE(film.isEmpty());
    QWidget screen;
    QWidget* display = new QWidget(&screen);
    display->resize(320, 240);
    screen.resize(320, 240);
    mci_player player;
    player.set_display(display);
    player.set_device_type(QStringLiteral("AVIVideo"));
    player.set_file_name(film);
    // A QPointer turns null when its widget is deleted, which lets the checks below tell a kept
    // widget from a destroyed one.
    QPointer<QVideoWidget> video;
    for (int visit = 1; visit <= 2; ++visit) {
        screen.show();
        player.command(QStringLiteral("Open"));
        player.command(QStringLiteral("Play"));
        ASSERT_TRUE(player.is_open()) << visit;
        // Looked up on the first visit only. On the second visit the same widget must be visible
        // in the screen again, so a newly made one would not pass.
        if (!video)
            video = screen.findChild<QVideoWidget*>();
        ASSERT_TRUE(video) << visit;
        // Accepts either nesting, the video inside the display or around it, as long as both
        // belong together.
        EXPECT_TRUE(video->isAncestorOf(display) || display->isAncestorOf(video)) << visit;
        EXPECT_TRUE(video->isVisible()) << visit;
        do_events();
        screen.hide();
        do_events();
        EXPECT_FALSE(player.is_open()) << visit;
        EXPECT_FALSE(holds_native_window(screen)) << visit;
        ASSERT_TRUE(video) << "the video widget is kept, visit " << visit;
        // The search covers all descendants, so null here together with the live pointer above
        // means that the widget was moved out of the screen and not deleted.
        EXPECT_EQ(screen.findChild<QVideoWidget*>(), nullptr) << visit;
    }
}

TEST(mci_player, a_missing_film_plays_nothing_silently) {
    QTemporaryDir dir;
    mci_player player;
    player.set_notify(true);
    int notices = 0;
    QObject::connect(&player, &mci_player::done, [&](int16_t) { ++notices; });
    player.set_file_name(dir.filePath(QStringLiteral("missing.avi")));
    // Runs the whole command sequence, including the rewind and second Play of a looping clip, on
    // a film that cannot be opened.
    for (const char* command : {"Open", "Play", "Prev", "Play", "Stop", "Close"})
        player.command(QString::fromLatin1(command));
    EXPECT_FALSE(player.is_open());
    // The condition never holds, so events run for the full 200 ms and a late notice would still
    // be counted.
    run_until([] { return false; }, 200);
    EXPECT_EQ(notices, 0);
}

TEST(mci_player, a_film_whose_riff_type_was_changed_is_not_opened) {
    QTemporaryDir dir;
    const QString film = short_film(dir);
    ASSERT_FALSE(film.isEmpty());
    QFile file(film);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(8));
    ASSERT_EQ(file.read(4), QByteArray("AVI "));
    // Reading moved the position on by four bytes, so it has to go back to 8, where a RIFF file
    // keeps its type.
    ASSERT_TRUE(file.seek(8));
    // Four bytes replace four, so sizes and offsets in the rest of the film stay valid and the
    // type is the only thing wrong.
    file.write("XXXX");
    file.close();
    QWidget display;
    mci_player player;
    player.set_display(&display);
    player.set_device_type(QStringLiteral("AVIVideo"));
    player.set_notify(true);
    int notices = 0;
    QObject::connect(&player, &mci_player::done, [&](int16_t) { ++notices; });
    player.set_file_name(film);
    for (const char* command : {"Open", "Play"})
        player.command(QString::fromLatin1(command));
    EXPECT_FALSE(player.is_open());
    run_until([] { return false; }, 300);
    EXPECT_EQ(notices, 0);
    player.command(QStringLiteral("Close"));
}

TEST(mci_player, a_damaged_film_ends_nothing_and_closes_cleanly) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("damaged.avi"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The length 16 is given because the text contains zero bytes and would otherwise end at the
    // first one. The size field says 16 while 308 bytes follow it, and the 300 filler bytes form
    // no valid list.
    file.write(QByteArray("RIFF\x10\0\0\0AVI LIST", 16) + QByteArray(300, '\x7f'));
    file.close();
    QWidget display;
    mci_player player;
    player.set_display(&display);
    player.set_notify(true);
    int notices = 0;
    QObject::connect(&player, &mci_player::done, [&](int16_t) { ++notices; });
    player.set_file_name(path);
    player.command(QStringLiteral("Open"));
    player.command(QStringLiteral("Play"));
    run_until([] { return false; }, 500);
    EXPECT_EQ(notices, 0);
    player.command(QStringLiteral("Close"));
}

namespace {

// What the program writes to the terminal (descriptor 2) while `run` runs.
std::string terminal_output(const std::function<void()>& run) {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("stderr.txt")));
    // Empties the buffer first, so that earlier text goes to the real terminal and not into the
    // captured file.
    std::fflush(stderr);
    // Keeps a second descriptor for the terminal, the only way back once descriptor 2 points to
    // the file.
    const int saved = ::dup(2);
    const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(file, 2);
    ::close(file);
    run();
    // Flushed before the terminal is restored, or text still buffered would miss the file.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    QFile out(QString::fromLocal8Bit(path));
    return out.open(QIODevice::ReadOnly) ? out.readAll().toStdString() : std::string();
}

} // namespace

// Every film used to write about fifteen lines of decoding-hardware probing; real problems still show.
TEST(mci_player, a_film_writes_no_hardware_probing_to_the_terminal) {
    QTemporaryDir dir;
    const QString film = short_film(dir);
    ASSERT_FALSE(film.isEmpty());
    // The player is created and destroyed inside the call, so messages from opening, playing and
    // closing are all captured.
    const std::string written = terminal_output([&] {
        QWidget display;
        display.resize(320, 240);
        display.show();
        mci_player player;
        player.set_display(&display);
        player.set_device_type(QStringLiteral("AVIVideo"));
        player.set_notify(true);
        bool ended = false;
        QObject::connect(&player, &mci_player::done, [&](int16_t) { ended = true; });
        player.set_file_name(film);
        player.command(QStringLiteral("Open"));
        player.command(QStringLiteral("Play"));
        EXPECT_TRUE(run_until([&] { return ended; }));
        player.command(QStringLiteral("Close"));
        // Written through the same logging as the decoder's messages, this line shows that errors
        // still pass and that the capture works at all.
        av_log(nullptr, AV_LOG_ERROR, "a real decoding problem\n");
    });
    for (const char* probing : {"hw context", "HW acceleration", "VAAPI", "libva", "Checking HW"})
        EXPECT_EQ(written.find(probing), std::string::npos) << probing << " in:\n" << written;
    EXPECT_NE(written.find("a real decoding problem"), std::string::npos) << written;
}
