// What bounds an update's transfers: answers cut off at their limit whatever the server sends, the whole
// transfer's deadline on a clock of its own, redirects and addresses kept to the update server of the
// settings, and addresses that are no web addresses refused at once.
#include "update_fixture.h"

#include "core/settings.h"
#include "tests/support/qt_print.h"

#include <QElapsedTimer>
#include <QFile>

#include <unistd.h>

namespace {

const QString GAME_RECORD = QStringLiteral("Installed-Twk QZT");
const QByteArray CONTENT = "new harbours, signed";

// The process's resident memory in bytes.
int64_t resident_bytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * int64_t(::sysconf(_SC_PAGESIZE)) : -1;
}

} // namespace

class update_limits : public update_test {
protected:
    // A package "base" of 2.1.5 whose list holds one file, fetched from `file_address`.
    void offer_one_file(const QString& file_address) {
        serve_file(QStringLiteral("/files/base.txt"),
                   signed_list(QStringLiteral("base"), QStringLiteral("2.1.5"),
                               line4(CONTENT, KIND_MOVE, 1, QStringLiteral("data\\harbours.dat"), file_address))
                       .toLatin1());
        serve_manifest(manifest(package(QStringLiteral("base"), QStringLiteral("2.1.5"),
                                        with_list(QStringLiteral("/files/base.txt")))));
    }
};

// A fast server with a body that never ends, with or without chunks, for the manifest and for a file: each
// transfer is cut off at its limit, long before the deadline, and the memory stays where it was.
TEST_F(update_limits, an_endless_answer_is_cut_off_with_the_memory_flat) {
    const struct {
        const char* name;
        bool file;
        bool chunked;
    } cases[] = {
        {"the manifest, no length", false, false},
        {"the manifest, chunked", false, true},
        {"a file, no length", true, false},
        {"a file, chunked", true, true},
    };
    store(TRANSFER_DEADLINE_SETTING, QStringLiteral("10"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(QStringLiteral("data/harbours.dat"), "old harbours");
        new_session();
        register_game();
        const QString endless = c.file ? QStringLiteral("/files/f1.bin") : QStringLiteral("/onlineupdate.php");
        offer_one_file(QStringLiteral("f1.bin"));
        server.endless(endless, c.chunked);
        const int64_t before = resident_bytes();
        ASSERT_GT(before, 0);
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(run_check());
        if (c.file) {
            ASSERT_TRUE(install_all());
        }
        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_LT(resident_bytes() - before, 64 * 1024 * 1024);
        if (c.file) {
            EXPECT_EQ(view.status, oc_text("toolarge"));
            EXPECT_EQ(view.failures, QStringList{oc_text("fail") + QStringLiteral(": ") + oc_text("fail") +
                                                 QStringLiteral(" - ") + oc_text("failsize")});
        } else {
            EXPECT_EQ(view.status, oc_text("connfail"));
        }
        EXPECT_EQ(read(QStringLiteral("data/harbours.dat")), QByteArray("old harbours"));
        EXPECT_EQ(setting(GAME_RECORD), QStringLiteral("2.1.2"));
    }
}

// A server that sends its head and then nothing: no transfer event comes, the time limit never passes (its
// clock is the test's), and only the deadline's own timer ends the transfer.
TEST_F(update_limits, a_transfer_that_goes_quiet_ends_at_the_deadline_by_itself) {
    store(TRANSFER_DEADLINE_SETTING, QStringLiteral("1"));
    register_game();
    server.drip(QStringLiteral("/files/f1.bin"), CONTENT, 600000);
    offer_one_file(QStringLiteral("f1.bin"));
    ASSERT_TRUE(run_check());
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(install_all());
    EXPECT_LT(clock.elapsed(), 8000);
    EXPECT_EQ(view.status, oc_text("tooslow"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("data/harbours.dat"))));
}

// A redirect on the same server is followed; one to another host is not, and that host hears nothing.
TEST_F(update_limits, redirects_stay_on_the_update_server) {
    update_server other(QStringLiteral("127.0.0.2"));
    other.serve(QStringLiteral("/files/base.txt"),
                signed_list(QStringLiteral("base"), QStringLiteral("2.1.5"),
                            line4(CONTENT, KIND_MOVE, 1, QStringLiteral("data\\harbours.dat"), QStringLiteral("f1.bin")))
                    .toLatin1());
    const QString inner = with_list(QStringLiteral("/files/moved.txt"));
    serve_manifest(manifest(package(QStringLiteral("base"), QStringLiteral("2.1.5"), inner)));

    server.redirect(QStringLiteral("/files/moved.txt"), other.url(QStringLiteral("/files/base.txt")));
    register_game();
    ASSERT_TRUE(run_check());
    EXPECT_EQ(view.status, QStringLiteral("The update server redirects the request to %1, which is not on the update "
                                          "server of the settings; nothing was installed.")
                               .arg(other.url(QStringLiteral("/files/base.txt"))));
    EXPECT_TRUE(view.offer.empty());
    EXPECT_TRUE(other.requests.isEmpty());

    server.redirect(QStringLiteral("/files/moved.txt"), server.url(QStringLiteral("/files/base.txt")));
    server.serve(QStringLiteral("/files/base.txt"),
                 signed_list(QStringLiteral("base"), QStringLiteral("2.1.5"),
                             line4(CONTENT, KIND_MOVE, 1, QStringLiteral("data\\harbours.dat"), QStringLiteral("f1.bin")))
                     .toLatin1());
    serve_file(QStringLiteral("/files/f1.bin"), CONTENT);
    new_session();
    register_game();
    ASSERT_TRUE(run_check());
    ASSERT_EQ(view.offer.size(), 1u);
    ASSERT_TRUE(install_all());
    EXPECT_EQ(read(QStringLiteral("data/harbours.dat")), CONTENT);

    // A chain of 20 redirects, each closing its connection, still ends at the list (Qt's own following at times
    // ended it with no answer at all, a connection error to the player).
    server.redirect(QStringLiteral("/files/moved.txt"), QStringLiteral("/files/hop1"));
    for (int n = 1; n < 19; ++n)
        server.redirect(QStringLiteral("/files/hop%1").arg(n), QStringLiteral("/files/hop%1").arg(n + 1));
    server.redirect(QStringLiteral("/files/hop19"), server.url(QStringLiteral("/files/base.txt")));
    for (int run = 0; run < 3; ++run) {
        store(GAME_RECORD, QString());
        new_session();
        register_game();
        ASSERT_TRUE(run_check());
        EXPECT_EQ(view.offer.size(), 1u) << view.status.toStdString();
    }
}

// A file of 10 bytes, and an empty one, behind a redirect whose page is larger than the file never arrived: the
// page counted against the file's signed size and the transfer stopped with no cause, a connection error to the
// player. The page has a bound of its own, and both files arrive and install; each is offered with its size and
// left for the player to tick. A redirect whose page runs past that bound is followed as soon as it does. A
// redirect to another port of the update server is refused and named as such, and that port hears nothing.
TEST_F(update_limits, small_files_behind_a_redirect_page_arrive_and_a_redirect_to_another_port_is_named) {
    const QByteArray page = "<html><head><title>302 Found</title></head><body><h1>Found</h1><p>The document has moved "
                            "<a href=\"/files/stored/f1.bin\">here</a>.</p></body></html>\n";
    const QByteArray long_page = "<html><body>" + QByteArray(200 * 1024, 'p') + "</body></html>\n";
    const struct {
        const char* name;
        QByteArray content;
        QByteArray page;
        QString offered;
    } files[] = {
        {"a file of 10 bytes", "ten bytes!", page, QStringLiteral("base - 10 Bytes")},
        {"an empty file", "", page, QStringLiteral("base - 0 Bytes")},
        {"a file of 10 bytes behind a page over 64 KiB", "ten bytes!", long_page, QStringLiteral("base - 10 Bytes")},
        {"an empty file behind a page over 64 KiB", "", long_page, QStringLiteral("base - 0 Bytes")},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        ASSERT_EQ(f.content.size(), f.content.isEmpty() ? 0 : 10);
        ASSERT_GT(f.page.size(), f.content.size());
        write(QStringLiteral("data/harbours.dat"), "old harbours");
        store(GAME_RECORD, QString());
        new_session();
        register_game();
        serve_file(QStringLiteral("/files/base.txt"),
                   signed_list(QStringLiteral("base"), QStringLiteral("2.1.5"),
                               line4(f.content, KIND_MOVE, 1, QStringLiteral("data\\harbours.dat"), QStringLiteral("f1.bin")))
                       .toLatin1());
        serve_manifest(manifest(package(QStringLiteral("base"), QStringLiteral("2.1.5"), with_list(QStringLiteral("/files/base.txt")))));
        server.redirect(QStringLiteral("/files/f1.bin"), server.url(QStringLiteral("/files/stored/f1.bin")), f.page);
        serve_file(QStringLiteral("/files/stored/f1.bin"), f.content);
        ASSERT_TRUE(run_check());
        ASSERT_EQ(view.offer.size(), 1u);
        EXPECT_EQ(view.offer[0].text, f.offered);
        EXPECT_FALSE(view.offer[0].checked);
        ASSERT_TRUE(install_all());
        EXPECT_EQ(view.status, oc_text("updatecompleted"));
        EXPECT_EQ(read(QStringLiteral("data/harbours.dat")), f.content);
        EXPECT_EQ(setting(GAME_RECORD), QStringLiteral("2.1.5"));
    }

    update_server other_port;
    other_port.serve(QStringLiteral("/files/f1.bin"), CONTENT);
    const QString elsewhere = other_port.url(QStringLiteral("/files/f1.bin"));
    write(QStringLiteral("data/harbours.dat"), "old harbours");
    store(GAME_RECORD, QString());
    new_session();
    register_game();
    offer_one_file(QStringLiteral("f1.bin"));
    server.redirect(QStringLiteral("/files/f1.bin"), elsewhere, page);
    ASSERT_TRUE(run_check());
    ASSERT_EQ(view.offer.size(), 1u);
    ASSERT_TRUE(install_all());
    EXPECT_EQ(view.status, QStringLiteral("The update server redirects the request to %1, which is not on the update "
                                          "server of the settings; nothing was installed.")
                               .arg(elsewhere));
    EXPECT_EQ(read(QStringLiteral("data/harbours.dat")), QByteArray("old harbours"));
    EXPECT_EQ(setting(GAME_RECORD), QStringLiteral("2.1.2"));
    EXPECT_TRUE(other_port.requests.isEmpty());
}

// The manifest is not signed: a list, a file or a notice it sends elsewhere is not asked for. A list or a
// file stops the run in words of its own; a notice is only left out.
TEST_F(update_limits, every_address_lies_on_the_update_server_of_the_settings) {
    update_server other(QStringLiteral("127.0.0.2"));
    const QString list = signed_list(QStringLiteral("base"), QStringLiteral("2.1.5"),
                                     line4(CONTENT, KIND_MOVE, 1, QStringLiteral("data\\harbours.dat"),
                                           other.url(QStringLiteral("/files/f1.bin"))));
    other.serve(QStringLiteral("/files/base.txt"), list.toLatin1());
    other.serve(QStringLiteral("/files/f1.bin"), CONTENT);
    server.serve(QStringLiteral("/files/base.txt"), list.toLatin1());
    const QString refused = QStringLiteral("The update named an address that is not on the update server of the "
                                           "settings, or not a web address; nothing was installed.");

    // The list elsewhere.
    serve_manifest(manifest(package(QStringLiteral("base"), QStringLiteral("2.1.5"),
                                    QStringLiteral("<filelist version=\"4\" src=\"%1\" />")
                                        .arg(other.url(QStringLiteral("/files/base.txt"))))));
    register_game();
    ASSERT_TRUE(run_check());
    EXPECT_EQ(view.status, refused);
    // The file elsewhere (its address in the signed list, the list itself at home).
    serve_manifest(manifest(package(QStringLiteral("base"), QStringLiteral("2.1.5"),
                                    with_list(QStringLiteral("/files/base.txt")))));
    new_session();
    register_game();
    ASSERT_TRUE(run_check());
    ASSERT_EQ(view.offer.size(), 1u);
    ASSERT_TRUE(install_all());
    EXPECT_EQ(view.status, refused);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("data/harbours.dat"))));
    EXPECT_TRUE(other.requests.isEmpty());
    EXPECT_EQ(setting(GAME_RECORD), QStringLiteral("2.1.2"));

    // A notice elsewhere: the update is installed and recorded, and nobody is told.
    server.serve(QStringLiteral("/files/base.txt"),
                 signed_list(QStringLiteral("base"), QStringLiteral("2.1.5"),
                             line4(CONTENT, KIND_MOVE, 1, QStringLiteral("data\\harbours.dat"), QStringLiteral("f1.bin")))
                     .toLatin1());
    serve_file(QStringLiteral("/files/f1.bin"), CONTENT);
    serve_manifest(manifest(package(QStringLiteral("base"), QStringLiteral("2.1.5"),
                                    with_list(QStringLiteral("/files/base.txt"),
                                              QStringLiteral("<notify version=\"1\" url=\"%1\" />")
                                                  .arg(other.url(QStringLiteral("/notify.php")))))));
    new_session();
    register_game();
    ASSERT_TRUE(run_check());
    ASSERT_TRUE(install_all());
    EXPECT_EQ(view.status, oc_text("updatecompleted"));
    EXPECT_EQ(read(QStringLiteral("data/harbours.dat")), CONTENT);
    EXPECT_EQ(setting(GAME_RECORD), QStringLiteral("2.1.5"));
    EXPECT_TRUE(other.requests.isEmpty());
}

// A server address that is no web address is refused at once, in words that say so: no notice about a
// missing transfer control, no wait for the time limit.
TEST_F(update_limits, an_address_that_is_no_web_address_is_refused_at_once) {
    for (const char* address : {"file:///etc/passwd", "ftp://127.0.0.1/onlineupdate.php", "not an address"}) {
        SCOPED_TRACE(address);
        store(UPDATE_ADDRESS_SETTING, QString::fromLatin1(address));
        new_session();
        register_game();
        session->activate();
        EXPECT_EQ(view.status, QStringLiteral("The update named an address that is not on the update server of the "
                                              "settings, or not a web address; nothing was installed."));
        EXPECT_EQ(view.upper_colour, STATUS_FAILED);
        EXPECT_TRUE(view.notices.isEmpty());
        EXPECT_FALSE(timer->enabled());
    }
}

// A signed list of 2,200 files is longer than the update reads, and a list or file whose address redirects
// round in a loop never arrives: each was called a broken connection. The run stops in words that name the
// cause, the list cut off as it passes the limit, with nothing installed or recorded.
TEST_F(update_limits, a_list_over_the_limit_and_a_redirect_loop_are_named_and_install_nothing) {
    QString many;
    for (int n = 1; n <= 2200; ++n)
        many += line4(CONTENT, KIND_MOVE, n, QStringLiteral("data\\harbours%1.dat").arg(n, 4, 10, QLatin1Char('0')),
                      QStringLiteral("f%1.bin").arg(n));
    const QString list = signed_list(QStringLiteral("base"), QStringLiteral("2.1.5"), many);
    ASSERT_GT(list.size(), LONGEST_TEXT_ANSWER);
    const QString too_large = QStringLiteral("The update's list is larger than 146.5 KB; nothing was installed.");
    const QString loop = QStringLiteral("The update server redirects the request round in a loop; nothing was installed.");
    const QString one_file = signed_list(QStringLiteral("base"), QStringLiteral("2.1.5"),
                                         line4(CONTENT, KIND_MOVE, 1, QStringLiteral("data\\harbours.dat"), QStringLiteral("f1.bin")));
    const struct {
        const char* name;
        std::function<void()> serve;
        bool offered; ///< the list is read and its file offered; the file is what fails
        QString message;
        QString list_path = QStringLiteral("/files/base.txt"); ///< where the manifest says the list is
    } cases[] = {
        {"a list of 2,200 files", [&] { server.serve(QStringLiteral("/files/base.txt"), list.toLatin1()); }, false, too_large},
        {"a list without end", [&] { server.endless(QStringLiteral("/files/base.txt"), true); }, false, too_large},
        {"a list redirected to itself",
         [&] { server.redirect(QStringLiteral("/files/base.txt"), server.url(QStringLiteral("/files/base.txt"))); }, false, loop},
        {"a list redirected between two addresses",
         [&] {
             server.redirect(QStringLiteral("/files/base.txt"), server.url(QStringLiteral("/files/moved.txt")));
             server.redirect(QStringLiteral("/files/moved.txt"), QStringLiteral("/files/base.txt"));
         },
         false, loop},
        {"a list behind 25 redirects",
         [&] {
             server.serve(QStringLiteral("/files/base.txt"), one_file.toLatin1());
             server.redirect(QStringLiteral("/files/moved.txt"), QStringLiteral("/files/r1"));
             for (int n = 1; n < 25; ++n)
                 server.redirect(QStringLiteral("/files/r%1").arg(n), QStringLiteral("/files/r%1").arg(n + 1));
             server.redirect(QStringLiteral("/files/r25"), QStringLiteral("/files/base.txt"));
         },
         false, loop, QStringLiteral("/files/moved.txt")},
        {"a file redirected to itself",
         [&] {
             server.serve(QStringLiteral("/files/base.txt"), one_file.toLatin1());
             server.redirect(QStringLiteral("/files/f1.bin"), server.url(QStringLiteral("/files/f1.bin")));
         },
         true, loop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(QStringLiteral("data/harbours.dat"), "old harbours");
        new_session();
        register_game();
        serve_manifest(manifest(package(QStringLiteral("base"), QStringLiteral("2.1.5"), with_list(c.list_path))));
        c.serve();
        ASSERT_TRUE(run_check());
        if (c.offered) {
            ASSERT_EQ(view.offer.size(), 1u);
            ASSERT_TRUE(install_all());
        } else {
            EXPECT_TRUE(view.offer.empty());
        }
        EXPECT_EQ(view.status, c.message);
        EXPECT_EQ(view.upper_colour, STATUS_FAILED);
        EXPECT_EQ(read(QStringLiteral("data/harbours.dat")), QByteArray("old harbours"));
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("data/harbours0001.dat"))));
        EXPECT_EQ(setting(GAME_RECORD), QStringLiteral("2.1.2"));
    }
}
