// Names and chat lines from another computer holding markup show on this computer's screens as they were written:
// no heading, no bold, and no picture loaded from a file or a named pipe they name.
#include "net_fixture.h"

#include "core/settings.h"
#include "platform/widgets/picbuf_widget.h"
#include "screens/main/twkmain.h"
#include "screens/navigation.h"
#include "screens/network/frm_chat.h"
#include "screens/office/twk_winner.h"
#include "screenkit/window_modes.h"
#include "simulation/clock.h"
#include "tests/support/event_steps.h"
#include "tests/support/main_screen_world.h"

#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A picture and a named pipe in a folder of their own, and what opened either. A reader of the pipe would wait
// for ever for a writer: a watcher opens it for writing whenever a reader waits, so the game goes on to the
// end of the test and the opening is seen.
class watched_files {
public:
    watched_files() {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        EXPECT_TRUE(picture.save(picture_path()));
        EXPECT_EQ(::mkfifo(pipe_path().toLocal8Bit().constData(), 0600), 0);
        notify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        EXPECT_GE(notify_, 0);
        EXPECT_GE(::inotify_add_watch(notify_, folder_.path().toLocal8Bit().constData(), IN_OPEN | IN_ACCESS), 0);
        watcher_ = std::thread([this] { watch_pipe(); });
    }
    ~watched_files() {
        stop_ = true;
        watcher_.join();
        ::close(notify_);
    }
    QString picture_path() const { return folder_.filePath(QStringLiteral("picture.png")); }
    QString pipe_path() const { return folder_.filePath(QStringLiteral("pipe")); }

    // The names of the files opened or read since the last call, and "pipe reader" when the pipe had one.
    QStringList touched() {
        QStringList names;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(notify_, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len > 0)
                    names << QString::fromLocal8Bit(e->name);
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        if (pipe_read_.exchange(false))
            names << QStringLiteral("pipe reader");
        return names;
    }

private:
    void watch_pipe() {
        const QByteArray path = pipe_path().toLocal8Bit();
        while (!stop_) {
            // Opening for writing without waiting succeeds only while a reader has the pipe open.
            const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                pipe_read_ = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    QTemporaryDir folder_;
    int notify_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<bool> pipe_read_{false};
    std::thread watcher_;
};

const QString PLAYER = QStringLiteral("10.0.0.1");
const QString PEER = QStringLiteral("10.0.0.2");

// This computer with its main screen beside one other member of the group.
class markup_from_peers : public net_group_test {
protected:
    void SetUp() override {
        net_group_test::SetUp();
        clear_hour_clock();
        use_shipped_data(settings_dir.filePath(QStringLiteral("settings.ini")));
        set_window_geometry(768, 0); // the game's window of 800 by 600
        HarbourRecord home;
        home.name = QStringLiteral("Hamburg");
        add_harbour(home);
        g_companies.at(0).namereeder = QStringLiteral("Anna");
        g_companies.at(0).companyname = QStringLiteral("Anna Lines");
        noplayers = 1;
        load_map_pictures();
        install_chat_hooks();
        install_winner_hooks();
        player = &add_computer(QStringLiteral("anna"), PLAYER);
        peer = &add_computer(QStringLiteral("bob"), PEER);
    }
    void TearDown() override {
        chat_form().hide();
        g_chat_history.clear();
        main.reset();
        free_map_pictures();
        clear_hour_clock();
        set_settings_file({});
        net_group_test::TearDown();
    }

    // Both computers in the group, this one's main screen open on its own copy of the group.
    twkmain& open_in_group() {
        join_in_turn({player, peer});
        on(*player);
        main = std::make_unique<twkmain>();
        main->Form_Load();
        main->install_hooks();
        // The screen is this computer's: the other computer's lines refresh its own list, not this one.
        g_hooks.main.refresh_player_list = [this, refresh = g_hooks.main.refresh_player_list] {
            if (current == player)
                refresh();
        };
        main->show();
        main->Form_Activate();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        return *main;
    }
    // A line the other computer sends to the group, taken by this one as it arrives.
    void from_peer(const QString& line) {
        on(*peer);
        QString sent = line;
        send_netmsg(sent);
        pump();
        on(*player);
    }

    QTemporaryDir settings_dir;
    computer* player = nullptr;
    computer* peer = nullptr;
    std::unique_ptr<twkmain> main;
};

} // namespace

// The player hovers another computer's ship whose name and owner hold a heading, bold text and pictures naming
// a file and a named pipe on the player's disk; the label shows the characters the peer sent.
TEST_F(markup_from_peers, a_remote_ships_name_shows_as_written_when_the_pointer_hovers_it) {
    watched_files files;
    twkmain& m = open_in_group();
    const QString name = QStringLiteral("<h1>SHIP2</h1><img src=%1><img src=\"%2\">").arg(files.picture_path(),
                                                                                        files.pipe_path());
    const QString owner = QStringLiteral("<b>own</b>");
    // Ship type 0 at 10 degrees east and 53.5 south: pixel (380, 73) of the map at its first zoom level.
    from_peer(QStringLiteral("SH 10;-53.5;90;12.5;0;") + name + QLatin1Char(';') + owner);
    ASSERT_EQ(g_remote_ship_count, 1);
    ASSERT_EQ(g_remote_ships[0].ship_name, name);

    QTest::mouseMove(m.Picbuf_main, QPoint(100, 300));
    QTest::mouseMove(m.Picbuf_main, QPoint(380, 73));
    ASSERT_TRUE(m.label_main->isVisible());
    EXPECT_EQ(m.label_main->textFormat(), Qt::PlainText);
    EXPECT_EQ(m.label_main->text(), QStringLiteral("ship: ") + name + QStringLiteral("\nowner: ") + owner +
                                        QStringLiteral("\n12.5kn"));
    m.label_main->repaint();
    EXPECT_EQ(files.touched(), QStringList());
}

// A company's owner and name and a chat line holding markup show as written in the player list, on the winner
// screen and in the chat window; none of them opens a file.
TEST_F(markup_from_peers, a_remote_company_and_a_chat_line_show_as_written) {
    watched_files files;
    twkmain& m = open_in_group();
    // The ranking shows an owner's first 30 characters.
    const QString owner = QStringLiteral("<h1>Bo</h1><img src=/dev/null>");
    const QString company = QStringLiteral("<img src=%1><img src=\"%2\">").arg(files.picture_path(), files.pipe_path());
    from_peer(QStringLiteral("UD ") + owner + QLatin1Char(';') + company + QStringLiteral(";2000000;5;3000000;1;0"));
    const QString chat = QStringLiteral("bob>> <h1>hello</h1><img src=%1> <img src=\"%2\"> &amp; <b>bye</b>")
                             .arg(files.picture_path(), files.pipe_path());
    call_hook(g_navigation.show_frm_chat);
    from_peer(QStringLiteral("CH ") + chat);

    QStringList listed;
    for (int i = 0; i < m.List1->count(); ++i)
        listed << m.List1->item(i)->text();
    EXPECT_TRUE(listed.contains(QStringLiteral("* ") + owner)) << listed.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(chat_form().Text_chatdisplay->toPlainText().endsWith(chat));

    call_hook(g_navigation.show_twk_winner);
    twk_winner& w = winner_form();
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.Label1->textFormat(), Qt::PlainText);
    EXPECT_TRUE(w.Label1->text().contains(QStringLiteral(". ") + owner + QStringLiteral("\r\n")))
        << w.Label1->text().toStdString();
    EXPECT_TRUE(wait_until_drawn(w.Label1));
    w.Command1->click();
    EXPECT_EQ(files.touched(), QStringList());
}
