// Downloading, verifying and installing the chosen packages, the records of what was installed, the
// installation notices and the changelog, against the loopback server.
#include "update_fixture.h"

#include "core/settings.h"
#include "online/update_paths.h"
#include "platform/file_writes.h"
#include "tests/support/qt_print.h"
#include "tests/support/small_disk.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <unistd.h>

using oc = clsOnlineConnection;

namespace {

// Registration sets this to 2.1.2 and a completed update to 2.1.5, so in the tests below 2.1.2 is
// the sign that a stopped run recorded nothing.
const QString GAME_RECORD = QStringLiteral("Installed-Twk QZT");

QString notify(int version, const QString& url) {
    return QStringLiteral("<notify version=\"%1\" url=\"%2\" />").arg(version).arg(url);
}

// Turns "Twk%20QZT" back into "Twk QZT", so queries can be compared as readable text.
QString decoded(const QString& query) { return QUrl::fromPercentEncoding(query.toLatin1()); }

// Bytes in the gzip form a web server sends: header, raw deflate data, CRC-32 and length.
QByteArray gzip(const QByteArray& data) {
    const QByteArray zlib = qCompress(data); // four length bytes, two of zlib's header, data, four of its check
    // The length is given explicitly because the header holds zero bytes, at which a plain C
    // string would end.
    QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
    // Six bytes go at the front and four at the back, ten in all: of 30 bytes, the 20 from index 6
    // on remain.
    out += zlib.mid(6, zlib.size() - 10);
    // A gzip trailer needs a CRC-32, while the check cut off with zlib's trailer is an Adler-32,
    // so it is computed here bit by bit. Subtracting the lowest bit from 0 gives a mask of all
    // ones or all zeros, which applies the polynomial without a branch.
    uint32_t crc = 0xffffffffU;
    for (const char c : data) {
        crc ^= uint8_t(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320U & (0U - (crc & 1U)));
    }
    crc = ~crc;
    // Both trailer values go out lowest byte first: 0x12345678 becomes 78 56 34 12.
    for (const uint32_t v : {crc, uint32_t(data.size())})
        for (int shift = 0; shift < 32; shift += 8)
            out += char((v >> shift) & 0xffU);
    return out;
}

} // namespace

// Most tests follow one path: register the game, describe the server's side with offer_base, run
// the check, install, then look at the files, the record, the view and the server's requests. The
// server's log grows over the whole test, so a test with several runs compares counts or resets
// what it can.
class update_install : public update_test {
protected:
    bool exists(const QString& relative) const { return QFileInfo::exists(path(relative)); }

    // With space again, a fresh run installs what the refused one could not.
    void expect_next_run_installs_big_dat(const QByteArray& big) {
        // The server still serves the offer of the refused run. Callers must have put the real
        // file system calls back, or this run would meet the full disk as well. A failed ASSERT
        // here leaves only this helper, not the test that called it.
        new_session();
        register_game();
        ASSERT_TRUE(run_check());
        ASSERT_TRUE(install_all());
        EXPECT_EQ(view.status, oc_text("updatecompleted"));
        EXPECT_EQ(read(QStringLiteral("data/big.dat")), big);
    }

    // A package "base" of `version` whose list (format 4) holds the files, each served under /files/.
    struct file {
        QByteArray content;
        int32_t kind;
        QString target;
        QByteArray served; ///< what the server sends; empty: the content
    };
    // Files are numbered from 1 in the order given, and the number appears in both the list and
    // the address: the second file is number 2 and served as /files/f2.bin. The tests name
    // requests by these addresses. `more` adds elements such as a notice or a changelog to the
    // package.
    void offer_base(const std::vector<file>& files, const QString& version = QStringLiteral("2.1.5"),
                    const QString& more = QString()) {
        QString lines;
        int32_t number = 0;
        for (const file& f : files) {
            ++number;
            const QString name = QStringLiteral("f%1.bin").arg(number);
            // The signed line always describes `content`. A test that gives other bytes in
            // `served` therefore gets a download that contradicts its list.
            lines += line4(f.content, f.kind, number, f.target, name);
            serve_file(QStringLiteral("/files/") + name, f.served.isEmpty() ? f.content : f.served);
        }
        serve_file(QStringLiteral("/files/base.txt"), signed_list(QStringLiteral("base"), version, lines).toLatin1());
        // The version is the same in the manifest and in the signed list's header, as for a
        // consistent server.
        serve_manifest(manifest(package(QStringLiteral("base"), version, with_list(QStringLiteral("/files/base.txt"), more))));
    }
    // The filter looks for a part of the path: "/files/f" takes f1.bin and its like, in the order
    // they were asked for, and leaves out /files/base.txt.
    QStringList file_requests() const { return server.paths().filter(QStringLiteral("/files/f")); }
    // Every file left under download/, hidden ones and those in run folders too, relative to it.
    QStringList left_in_download() const {
        QStringList left;
        const QDir download(path(QStringLiteral("download")));
        // Without the flag to follow links, the iterator does not go into linked folders. A
        // missing download folder simply yields an empty list, so tests that care about the folder
        // itself ask for it separately.
        QDirIterator it(download.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            left << download.relativeFilePath(it.next());
        left.sort();
        return left;
    }
    QStringList notices() const { return server.paths().filter(QStringLiteral("/notify")); }
    // A disk with `free_bytes` left: the write calls take what fits, then refuse as a full disk does.
    static void leave_on_disk(int64_t& free_bytes) {
        // The function keeps a reference to the caller's counter, so the caller must put the real
        // calls back before that variable goes out of scope. The empty second entry leaves the
        // move call alone.
        set_file_system_calls({[&free_bytes](int fd, const void* data, size_t size) -> ssize_t {
                                   if (free_bytes == 0) {
                                       errno = ENOSPC;
                                       return -1;
                                   }
                                   // A short write is a normal result: with 5000 bytes free and
                                   // 8192 asked for, 5000 are taken and reported, and the next
                                   // call is refused with ENOSPC.
                                   const ssize_t n = ::write(fd, data, std::min<size_t>(size, size_t(free_bytes)));
                                   // A failed write returns -1, and subtracting that would add a
                                   // byte to the free space.
                                   free_bytes -= std::max<ssize_t>(n, 0);
                                   return n;
                               },
                               {}});
    }
    // The status line, which begins with `step`, and the failure box name the full disk where the download lies,
    // and the status line asks for space.
    void expect_full_disk_named(const char* step) const {
        // The expected path comes from the file's record, since the run picks its folder name
        // itself. The ASSERT keeps files[0] from being read in an empty list.
        ASSERT_EQ(session->files.size(), 1U);
        const QString shown = shown_path(session->files[0].DownloadPath);
        EXPECT_EQ(view.status, QString::fromLatin1(step) + shown +
                                   QStringLiteral(": the disk is full); nothing was installed. Please make space on the "
                                                  "disk before you try again."));
        // The view joins title and text with a colon, which is why the words of the failure appear
        // twice.
        EXPECT_EQ(view.failures, QStringList{QStringLiteral("Update failed: Update failed - ") + shown +
                                             QStringLiteral(": the disk is full")});
    }
    // A path of the update's text as the player reads it: absolute, in this system's separators.
    static QString shown_path(const QString& game_text) { return QDir::toNativeSeparators(update_path(game_text)); }
    // The folders left under download/, run folders of this run included.
    QStringList folders_in_download() const {
        // Names only the direct subfolders. Where download/ is gone as well, the list is empty
        // too.
        return QDir(path(QStringLiteral("download"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    }
};

TEST_F(update_install, immediate_files_come_first_and_the_installation_is_recorded_and_reported) {
    register_game();
    // The list puts the kind 5 file second, so the expected order of requests, f2, f1, f3, can
    // come only from its kind and not from its place.
    offer_base({{"first data", KIND_MOVE, QStringLiteral("data\\a.dat"), {}},
                {"at once", KIND_AT_ONCE, QStringLiteral("bin\\b.dat"), {}},
                {"second data", KIND_MOVE, QStringLiteral("data\\deep\\c.dat"), {}}},
               QStringLiteral("2.1.5"), notify(3, server.url(QStringLiteral("/notify.php"))));
    bool immediate_in_place = false;
    // The hook runs when a request reaches the server, so it sees the game folder as it is at the
    // moment the first ordinary file is asked for. A look after the run could not tell the order.
    server.on_request = [&](const update_server::request& r) {
        if (r.path == QLatin1String("/files/f1.bin"))
            immediate_in_place = QFile(path(QStringLiteral("bin/b.dat"))).exists();
    };
    ASSERT_TRUE(run_check());
    ASSERT_TRUE(install_all());
    EXPECT_EQ(file_requests(), (QStringList{QStringLiteral("/files/f2.bin"), QStringLiteral("/files/f1.bin"),
                                            QStringLiteral("/files/f3.bin")}));
    EXPECT_TRUE(immediate_in_place) << "the kind 5 file is in place before the first other file is asked for";
    EXPECT_EQ(read(QStringLiteral("data/a.dat")), QByteArray("first data"));
    EXPECT_EQ(read(QStringLiteral("bin/b.dat")), QByteArray("at once"));
    EXPECT_EQ(read(QStringLiteral("data/deep/c.dat")), QByteArray("second data"));
    EXPECT_FALSE(exists(QStringLiteral("download"))) << "the download folder, empty, goes after the update";
    EXPECT_EQ(setting(GAME_RECORD), QStringLiteral("2.1.5"));
    ASSERT_EQ(notices().size(), 1);
    // Nothing is fetched after the notice, so it is the last request in the log.
    const update_server::request notice = server.requests.last();
    // "vs" is the version before the update and "vt" the one just installed, so the old version
    // has to survive the writing of the new record. The query is compared in its encoded form,
    // blanks and system name included.
    EXPECT_EQ(notice.query, QStringLiteral("vs=2.1.2&vt=2.1.5&dx=0&os=") +
                                QString::fromLatin1(QUrl::toPercentEncoding(oc::GetOSName())) +
                                QStringLiteral("&net=-&pkg=Twk%20QZT"));
    EXPECT_EQ(notice.headers.value("user-agent"), QByteArray("TwkUpdate/0.6.37-m"));
    EXPECT_EQ(view.status, oc_text("updatecompleted"));
    EXPECT_EQ(view.upper_colour, STATUS_COMPLETED);
    EXPECT_TRUE(view.end_ok);
    EXPECT_TRUE(view.end_enabled);
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(view.failures.isEmpty());
}

// A list may name an empty file: it is fetched, checked and put in place like any other, an immediate one too,
// and one in place already counts as intact.
TEST_F(update_install, empty_files_install) {
    register_game();
    // The old file has contents, so an empty file afterwards proves that it was replaced and not
    // just left alone.
    write(QStringLiteral("data/log.txt"), "old log");
    offer_base({{"", KIND_MOVE, QStringLiteral("data\\log.txt"), {}},
                {"", KIND_AT_ONCE, QStringLiteral("bin\\empty.cfg"), {}},
                {"filled", KIND_MOVE, QStringLiteral("data\\filled.dat"), {}}});
    ASSERT_TRUE(run_check());
    ASSERT_TRUE(install_all());
    EXPECT_EQ(view.status, oc_text("updatecompleted"));
    EXPECT_TRUE(view.failures.isEmpty());
    // Existence is asked apart from the contents, because empty contents alone would not prove
    // that a file is there.
    EXPECT_TRUE(exists(QStringLiteral("data/log.txt")));
    EXPECT_EQ(read(QStringLiteral("data/log.txt")), QByteArray());
    EXPECT_TRUE(exists(QStringLiteral("bin/empty.cfg")));
    EXPECT_EQ(read(QStringLiteral("bin/empty.cfg")), QByteArray());
    EXPECT_EQ(read(QStringLiteral("data/filled.dat")), QByteArray("filled"));
    EXPECT_EQ(setting(GAME_RECORD), QStringLiteral("2.1.5"));

    // The same list again, in repair mode: every file is in place, nothing is fetched.
    new_session();
    // The record now stands at 2.1.5, the version offered, so without the repair mode the package
    // would not come again and the test would have no files to look at.
    register_game(2, 1, 2, true);
    // The first run's requests stay in the log, so the count before the second run is the measure.
    const qsizetype asked = file_requests().size();
    ASSERT_TRUE(run_check());
    ASSERT_EQ(session->files.size(), 3u);
    // The comparison with the files in place is part of the check: the flags are already down
    // before the player proceeds.
    for (const UpdateFileRecord& f : session->files)
        EXPECT_FALSE(f.NeedsInstall) << f.TargetPath.toStdString();
    ASSERT_TRUE(install_all());
    EXPECT_EQ(file_requests().size(), asked);
}

// A line repeated exactly in a list is one file: fetched and put in place once.
TEST_F(update_install, a_file_listed_twice_alike_is_fetched_and_installed_once) {
    register_game();
    const QString line = line4("twice", KIND_MOVE, 1, QStringLiteral("data\\twice.dat"), QStringLiteral("f1.bin"));
    serve_file(QStringLiteral("/files/f1.bin"), "twice");
    // Both copies of the line have the same number, target and address, so the expectations below
    // allow just one request.
    serve_file(QStringLiteral("/files/base.txt"), signed_list(QStringLiteral("base"), QStringLiteral("2.1.5"), line + line).toLatin1());
    serve_manifest(manifest(package(QStringLiteral("base"), QStringLiteral("2.1.5"), with_list(QStringLiteral("/files/base.txt")))));
    ASSERT_TRUE(run_check());
    ASSERT_TRUE(install_all());
    EXPECT_EQ(view.status, oc_text("updatecompleted"));
    EXPECT_EQ(file_requests(), QStringList{QStringLiteral("/files/f1.bin")});
    EXPECT_EQ(read(QStringLiteral("data/twice.dat")), QByteArray("twice"));
    EXPECT_EQ(setting(GAME_RECORD), QStringLiteral("2.1.5"));
}

// Verification happens before anything but the immediate files is moved.
TEST_F(update_install, a_wrong_size_or_digest_installs_nothing_but_the_immediate_files) {
    // "XXXX" is as long as "3333", so only the digest gives it away. "three!" has six bytes where
    // the list allows four, and its size is refused.
    const struct {
        const char* served;
        const char* reason;
        const char* refusal; ///< the status line up to its clause on what was installed
    } cases[] = {{"XXXX", "failhash", "A downloaded file did not match the update server's signed list; "},
                 {"three!", "failsize", "An update file is larger than allowed; "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // The first case leaves i.dat in place. With an empty folder, the second has to fetch and
        // install it again, which its expectations rely on.
        QDir(program).removeRecursively();
        QDir().mkpath(program);
        new_session();
        store(GAME_RECORD, QString());
        register_game();
        offer_base({{"imm", KIND_AT_ONCE, QStringLiteral("i.dat"), {}},
                    {"one", KIND_MOVE, QStringLiteral("1.dat"), {}},
                    {"3333", KIND_MOVE, QStringLiteral("3.dat"), QByteArray(c.served)},
                    {"four", KIND_MOVE, QStringLiteral("4.dat"), {}},
                    {"five", KIND_MOVE, QStringLiteral("5.dat"), {}}},
                   QStringLiteral("2.1.5"), notify(1, server.url(QStringLiteral("/notify.php"))));
        // Requests of the earlier case are still in the log, so "nothing reported" means that this
        // count does not rise.
        const int notices_before = notices().size();
        ASSERT_TRUE(run_check());
        ASSERT_TRUE(install_all());
        EXPECT_EQ(view.failures, QStringList{oc_text("fail") + QStringLiteral(": ") + oc_text("fail") +
                                             QStringLiteral(" - ") + oc_text(c.reason)});
        EXPECT_TRUE(exists(QStringLiteral("i.dat")));
        // The status line says what is in place, not that nothing is.
        EXPECT_TRUE(view.status.startsWith(QString::fromLatin1(c.refusal) +
                                           QStringLiteral("these files were installed before the update stopped: "
                                                          "i.dat; the next update run completes the update")))
            << view.status.toStdString();
        // 1.dat arrived whole before 3.dat failed, and it must be absent all the same: ordinary
        // files wait for each other and move only when the whole set is verified.
        for (const char* name : {"1.dat", "3.dat", "4.dat", "5.dat"})
            EXPECT_FALSE(exists(QString::fromLatin1(name))) << name;
        EXPECT_EQ(setting(GAME_RECORD), QStringLiteral("2.1.2")) << "nothing recorded";
        EXPECT_EQ(notices().size(), notices_before) << "nothing reported";
        EXPECT_TRUE(view.end_enabled);
        EXPECT_EQ(ended, 0);
    }
}

// A killed download leaves its hidden temporary, a stopped one its part; an older version of the game left
// copies under the fixed names. The next run clears them all before it fetches anything, and writes its own
// files afresh; a run folder another update still holds, and anything a link there leads to, stay.
TEST_F(update_install, what_earlier_runs_left_in_the_download_folder_is_gone_after_the_next_run) {
    register_game();
    // The leftovers cover a hidden temporary, copies under the fixed names and a folder with both
    // kinds inside. The first fixed copy holds exactly the bytes that a.dat needs, so the request
    // for f1.bin below shows that leftovers are not reused.
    write(QStringLiteral("download/.twkupd-5d1f0a9c3b2e"), QByteArray(4096, 'k'));
    write(QStringLiteral("download/f0000001.tmp"), "cached");
    write(QStringLiteral("download/f0000002.tmp"), "an older and longer copy of the file");
    write(QStringLiteral("download/run-dead/f0000001.tmp"), "half");
    write(QStringLiteral("download/run-dead/.twkupd-77"), "half of another");
    const QString outside = folder.filePath(QStringLiteral("outside.dat"));
    QFile out(outside);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("not the update's");
    out.close();
    // The link lies in the download folder but leads outside it, so clearing the folder must
    // remove the link and leave its target alone.
    ASSERT_TRUE(QFile::link(outside, path(QStringLiteral("download/link.tmp"))));
    confined_write why = confined_write::failed;
    // The open descriptor returned here is what marks run-live as in use. run-dead has no such
    // holder, and that is all that separates the two folders for the next run.
    const int live = hold_new_folder(path(QStringLiteral("download/run-live")), why);
    ASSERT_GE(live, 0);
    write(QStringLiteral("download/run-live/f0000001.tmp"), "another run's");
    offer_base({{"cached", KIND_MOVE, QStringLiteral("a.dat"), {}}, {"fresh", KIND_MOVE, QStringLiteral("b.dat"), {}}});

    ASSERT_TRUE(run_check());
    // The clearing belongs to the check: it has happened before the player proceeds and before any
    // file is asked for.
    EXPECT_EQ(left_in_download(), QStringList{QStringLiteral("run-live/f0000001.tmp")});
    EXPECT_FALSE(exists(QStringLiteral("download/run-dead")));
    // The text written to the outside file is 16 bytes long, so this also shows that it was not
    // cut short through the link.
    EXPECT_EQ(QFileInfo(outside).size(), 16) << "a link is removed, never followed";
    ASSERT_TRUE(install_all());
    EXPECT_EQ(file_requests(), (QStringList{QStringLiteral("/files/f1.bin"), QStringLiteral("/files/f2.bin")}));
    EXPECT_EQ(read(QStringLiteral("a.dat")), QByteArray("cached"));
    EXPECT_EQ(read(QStringLiteral("b.dat")), QByteArray("fresh"));
    EXPECT_EQ(view.status, oc_text("updatecompleted"));
    EXPECT_EQ(QDir(path(QStringLiteral("download"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("run-live")}) << "the run's own folder goes when all is in place";

    ::close(live);
    // Closing the descriptor ended the hold on run-live, so the next check may clear that folder
    // too.
    new_session();
    register_game();
    ASSERT_TRUE(run_check());
    EXPECT_TRUE(left_in_download().isEmpty()) << "the other run has ended";
}

// Two runs at once (the single-copy lock normally prevents it) download under names of their own: neither
// moves nor reads the other's files.
TEST_F(update_install, two_runs_at_once_download_under_names_of_their_own) {
    register_game();
    offer_base({{"one", KIND_MOVE, QStringLiteral("a.dat"), {}}});
    // This session stops at its offer while the other runs from start to end. It then continues,
    // with the other run's traces and clean-up already behind it.
    ASSERT_TRUE(run_check());
    recording_view other_view;
    // Both sessions live on this thread and share one event loop, so each wait below drives both.
    // The second is declared after its view and is therefore destroyed before it.
    update_session other(other_view, make_http_transfer(), std::make_unique<manual_timer>());
    other.AddUpdateInformation(QStringLiteral("Twk QZT"), program, 2, 1, 2, false);
    other.activate();
    ASSERT_TRUE(run_until([&] { return !other_view.offer.empty(); }));
    other.proceed({true});
    ASSERT_TRUE(run_until([&] { return other_view.status == oc_text("updatecompleted"); }));
    ASSERT_EQ(session->files.size(), 1U);
    ASSERT_EQ(other.files.size(), 1U);
    EXPECT_NE(session->files[0].DownloadPath, other.files[0].DownloadPath);
    // The record keeps the path with backslashes. Four of them in the source are two in the
    // pattern, which match one in the path.
    const QRegularExpression own(QStringLiteral("^.*download\\\\run-[0-9a-f]+\\\\f0000001\\.tmp$"));
    EXPECT_TRUE(own.match(session->files[0].DownloadPath).hasMatch()) << session->files[0].DownloadPath.toStdString();
    ASSERT_TRUE(install_all());
    EXPECT_EQ(view.status, oc_text("updatecompleted"));
    EXPECT_EQ(read(QStringLiteral("a.dat")), QByteArray("one"));
}

// A disk that fills up during a download: the player reads that the disk is full and that trying again
// needs space; the part written goes, the old file stays. With space again, the next run installs.
TEST_F(update_install, a_full_disk_during_a_download_is_named_and_leaves_no_partial) {
    register_game();
    write(QStringLiteral("data/big.dat"), "old");
    const QByteArray big(200000, 'b');
    offer_base({{big, KIND_MOVE, QStringLiteral("data\\big.dat"), {}}});
    // A disk with 5000 bytes free: it takes what fits, then refuses as a full disk does.
    int64_t free_bytes = 5000;
    // The 200000 bytes cannot fit into 5000, so the download breaks off in the middle with part of
    // it already written.
    leave_on_disk(free_bytes);
    ASSERT_TRUE(run_check());
    ASSERT_TRUE(install_all());
    // The run is over, and the real calls must be back before the helper below installs the same
    // file with space to spare.
    set_file_system_calls({});
    expect_full_disk_named("A downloaded file could not be written (");
    EXPECT_EQ(view.upper_colour, STATUS_FAILED);
    EXPECT_TRUE(left_in_download().isEmpty()) << left_in_download().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(read(QStringLiteral("data/big.dat")), QByteArray("old"));
    EXPECT_EQ(setting(GAME_RECORD), QStringLiteral("2.1.2"));

    expect_next_run_installs_big_dat(big);
}

// The disk fills up while a downloaded archive is unpacked beside itself: the player reads that the disk is
// full where the archive lies, and to make space, rather than a damaged archive and a wrong size; nothing of the
// run stays in download/, and with space again the next run installs. In test_online_small_disks the disk is a
// real tmpfs the archive fits on and its file beside it not; elsewhere the write calls stand in for it.
TEST_F(update_install, a_small_disk_full_while_unpacking_is_named_and_leaves_nothing_in_download) {
    register_game();
    write(QStringLiteral("data/big.dat"), "old");
    QByteArray big(150000, 'u');
    for (qsizetype i = 0; i < big.size(); i += 97)
        big[i] = char('a' + i % 26);
    const QByteArray archive = stored_rar({{QStringLiteral("big.dat"), big}});
    // The size and digest at the front are those of the 150000 bytes unpacked. The transferred
    // size of 10, being smaller, marks the file as packed, and the archive's own digest follows
    // it.
    const QString lines = line4(big, KIND_MOVE, 1, QStringLiteral("data\\big.dat"), QStringLiteral("f1.bin"), 10, archive);
    serve_file(QStringLiteral("/files/f1.bin"), archive);
    serve_file(QStringLiteral("/files/base.txt"), signed_list(QStringLiteral("base"), QStringLiteral("2.1.5"), lines).toLatin1());
    serve_manifest(manifest(package(QStringLiteral("base"), QStringLiteral("2.1.5"), with_list(QStringLiteral("/files/base.txt")))));
    // The archive fits on the disk; 48 KB more and the disk is full.
    std::optional<small_disk> disk;
    // After the archive, 48 KB or 49152 bytes remain, far fewer than the 150000 to be unpacked.
    // The download therefore succeeds and the unpacking fails, which is the step this test is
    // about.
    disk.emplace(path(QStringLiteral("download")), archive.size() + 48 * 1024, false);
    int64_t free_bytes = archive.size() + 48 * 1024;
    // Where the disk could not be mounted, the write calls count down the same number of bytes, so
    // both ways reach the same point.
    if (!disk->mounted())
        leave_on_disk(free_bytes);
    ASSERT_TRUE(run_check());
    ASSERT_TRUE(install_all());
    set_file_system_calls({});
    expect_full_disk_named("A downloaded archive could not be unpacked (");
    // The unpacking must fail through the status line and the failure box alone, with no warning
    // beside them.
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(view.upper_colour, STATUS_FAILED);
    EXPECT_TRUE(left_in_download().isEmpty()) << left_in_download().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(folders_in_download().isEmpty()) << folders_in_download().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(read(QStringLiteral("data/big.dat")), QByteArray("old"));
    EXPECT_EQ(setting(GAME_RECORD), QStringLiteral("2.1.2"));

    // The disk is held in an optional so that it can end here, before the helper needs room for
    // the whole file.
    disk.reset();
    expect_next_run_installs_big_dat(big);
}

// A target on a read-only disk is found before anything is fetched, and named with its path and cause (a name
// too long for the disk: update_refusal_test). The disk is a read-only tmpfs of test_online_small_disks.
TEST_F(update_install, a_target_on_a_read_only_disk_is_named_before_anything_is_fetched) {
    // The disk lies over data/ alone. The rest of the game folder stays writable, so only the
    // target can be the reason for the refusal.
    const small_disk disk(path(QStringLiteral("data")), 64 * 1024, true);
    if (!disk.mounted())
        GTEST_SKIP() << "a read-only disk of the test's own needs test_online_small_disks";
    register_game();
    offer_base({{"new", KIND_MOVE, QStringLiteral("data\\big.dat"), {}}});
    ASSERT_TRUE(run_check());
    ASSERT_TRUE(install_all());
    const QString shown = QDir::toNativeSeparators(path(QStringLiteral("data/big.dat")));
    EXPECT_EQ(view.status, QStringLiteral("A file of the update cannot be written in the game folder (") + shown +
                               QStringLiteral(": the disk is read-only); nothing was installed."));
    EXPECT_EQ(view.failures, QStringList{QStringLiteral("Update failed: Update failed - ") + shown +
                                         QStringLiteral(": the disk is read-only")});
    // No request and no run folder: the targets are tried out before the download begins, so a
    // player does not wait for files that could not be placed.
    EXPECT_TRUE(file_requests().isEmpty());
    EXPECT_TRUE(folders_in_download().isEmpty());
    EXPECT_EQ(setting(GAME_RECORD), QStringLiteral("2.1.2"));
}

// The move into place fails as the system says: the player reads the file's path as this system writes it,
// and why. The old file stays.
TEST_F(update_install, a_failed_install_step_names_its_reason) {
    // Only the full disk gets advice added, as making space is something to do before trying
    // again. The other two causes end with the plain sentence.
    const struct {
        int error;
        const char* words;
        const char* after; ///< what the status line says after "nothing was installed."
    } cases[] = {{ENOSPC, "the disk is full", " Please make space on the disk before you try again."},
                 {EACCES, "there is no permission to write in this folder", ""},
                 {EROFS, "the disk is read-only", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        QDir(program).removeRecursively();
        QDir().mkpath(program);
        new_session();
        store(GAME_RECORD, QString());
        register_game();
        write(QStringLiteral("data/big.dat"), "old");
        offer_base({{"new", KIND_MOVE, QStringLiteral("data\\big.dat"), {}}});
        // The empty first entry keeps the system's write, so the download itself succeeds. The
        // names are relative to the folder descriptors, hence the comparison with "big.dat" and
        // not with "data/big.dat". Other renames go through, so the run fails exactly at the last
        // step.
        set_file_system_calls({{}, [&](int from_folder, const char* from, int to_folder, const char* to) {
                                   if (std::strcmp(to, "big.dat") != 0)
                                       return ::renameat(from_folder, from, to_folder, to);
                                   errno = c.error;
                                   return -1;
                               }});
        ASSERT_TRUE(run_check());
        ASSERT_TRUE(install_all());
        // The function refers to this case's data, so it must be gone before the next turn of the
        // loop.
        set_file_system_calls({});
        const QString shown = QDir(program).absoluteFilePath(QStringLiteral("data/big.dat"));
        EXPECT_EQ(view.failures, QStringList{QStringLiteral("Update failed: Update failed - ") + shown +
                                             QStringLiteral(": ") + QString::fromLatin1(c.words)});
        EXPECT_EQ(view.status, QStringLiteral("A file of the update could not be put in place (") + shown +
                                   QStringLiteral(": ") + QString::fromLatin1(c.words) +
                                   QStringLiteral("); nothing was installed.") + QString::fromLatin1(c.after));
        // The session's own records use backslashes. None of them may reach the player's text.
        EXPECT_FALSE(view.status.contains(QLatin1Char('\\')));
        EXPECT_EQ(read(QStringLiteral("data/big.dat")), QByteArray("old"));
        EXPECT_EQ(setting(GAME_RECORD), QStringLiteral("2.1.2"));
        EXPECT_TRUE(view.end_enabled);
    }
}

// A server that sends its answer compressed though the update asked for it plain: the transfer ends at its
// headers, in words, whether it is the update's answer or a file.
TEST_F(update_install, a_compressed_answer_is_refused_at_once) {
    register_game();
    offer_base({{"plain", KIND_MOVE, QStringLiteral("a.dat"), {}}});
    const QByteArray manifest_text = manifest(package(QStringLiteral("base"), QStringLiteral("2.1.5"),
                                                      with_list(QStringLiteral("/files/base.txt")))).toLatin1();
    // This takes the place of the plain manifest that offer_base has just served at the same
    // address. The list and the file it served stay for the second half.
    server.serve_encoded(QStringLiteral("/onlineupdate.php"), gzip(manifest_text), "gzip");
    ASSERT_TRUE(run_check()) << "ended without the time limit, which only the test moves";
    EXPECT_EQ(view.status, QStringLiteral("The update server sent its answer compressed, which the update does not "
                                          "take; nothing was installed."));
    ASSERT_FALSE(server.requests.isEmpty());
    // The refusal is justified only because the request said beforehand that it wants the answer
    // unencoded.
    EXPECT_EQ(server.requests.first().headers.value("accept-encoding"), QByteArray("identity"));

    new_session();
    register_game();
    serve_manifest(QString::fromLatin1(manifest_text));
    // qCompress puts four length bytes before the zlib stream. Cut off, they leave what HTTP means
    // by "deflate".
    server.serve_encoded(QStringLiteral("/files/f1.bin"), qCompress("plain").mid(4), "deflate");
    ASSERT_TRUE(run_check());
    ASSERT_TRUE(install_all());
    EXPECT_EQ(view.status, QStringLiteral("The update server sent its answer compressed, which the update does not "
                                          "take; nothing was installed."));
    EXPECT_FALSE(exists(QStringLiteral("a.dat")));
    EXPECT_TRUE(left_in_download().isEmpty());
    EXPECT_EQ(setting(GAME_RECORD), QStringLiteral("2.1.2"));
}

TEST_F(update_install, a_packed_file_is_unpacked_before_it_is_verified) {
    register_game();
    const QByteArray content = "the unpacked contents of the data file";
    const QByteArray archive = stored_rar({{QStringLiteral("a.dat"), content}});
    // The list says it is packed (transferred size below the size); the archive itself is sent.
    QString lines = line4(content, KIND_MOVE, 1, QStringLiteral("a.dat"), QStringLiteral("f1.bin"), 10, archive);
    serve_file(QStringLiteral("/files/f1.bin"), archive);
    serve_file(QStringLiteral("/files/base.txt"), signed_list(QStringLiteral("base"), QStringLiteral("2.1.5"), lines).toLatin1());
    serve_manifest(manifest(package(QStringLiteral("base"), QStringLiteral("2.1.5"), with_list(QStringLiteral("/files/base.txt")))));
    ASSERT_TRUE(run_check());
    ASSERT_TRUE(install_all());
    EXPECT_EQ(read(QStringLiteral("a.dat")), content);
    EXPECT_TRUE(view.failures.isEmpty()) << view.failures.join(QLatin1Char('|')).toStdString();
}

// A folder where a file should go is found when the targets are looked at, before anything is fetched.
TEST_F(update_install, a_move_that_would_fail_stops_the_run_before_anything_is_recorded) {
    register_game();
    QDir().mkpath(path(QStringLiteral("a.dat"))); // a folder where the file should go
    // Nothing stands in the way of the second file, and it must still be neither fetched nor
    // installed: one bad target stops the whole run. The notice is offered so that its absence
    // means something.
    offer_base({{"a", KIND_MOVE, QStringLiteral("a.dat"), {}}, {"b", KIND_MOVE, QStringLiteral("b.dat"), {}}},
               QStringLiteral("2.1.5"), notify(1, server.url(QStringLiteral("/notify.php"))));
    ASSERT_TRUE(run_check());
    ASSERT_TRUE(install_all());
    EXPECT_EQ(view.status, QStringLiteral("A file of the update cannot be written in the game folder (") +
                               shown_path(QStringLiteral("a.dat")) +
                               QStringLiteral(": there is a folder of that name); nothing was installed."));
    EXPECT_EQ(view.upper_colour, STATUS_FAILED);
    EXPECT_TRUE(file_requests().isEmpty());
    EXPECT_FALSE(exists(QStringLiteral("b.dat")));
    EXPECT_EQ(setting(GAME_RECORD), QStringLiteral("2.1.2"));
    EXPECT_TRUE(notices().isEmpty());
    EXPECT_TRUE(view.end_enabled) << "the player can leave";
}

TEST_F(update_install, deferred_moves_and_started_programs_end_the_program_after_the_notices) {
    register_game();
    // The mover has to be there before the run. Without it a deferred move fails, as the next test
    // shows.
    write(QStringLiteral("bin/lateshift"), "mover");
    // Three ways to leave work for after the end: a move, a move with a start, and a start of the
    // downloaded file itself, which therefore has no target.
    offer_base({{"late", KIND_LATE_MOVE, QStringLiteral("bin\\libvelrout2.so"), {}},
                {"late start", KIND_LATE_MOVE_START, QStringLiteral("bin\\helper"), {}},
                {"starter", KIND_START, QString(), {}}},
               QStringLiteral("2.1.5"), notify(2, server.url(QStringLiteral("/notify.php"))));
    ASSERT_TRUE(run_check());
    ASSERT_TRUE(install_all());
    // Three files ask for the end of the program, and it comes once, after the records and the
    // notice.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(notices().size(), 1) << "the notice goes out before the end";
    EXPECT_EQ(setting(GAME_RECORD), QStringLiteral("2.1.5"));
    EXPECT_NE(view.status, oc_text("updatecompleted"));
    ASSERT_EQ(started.size(), 3);
    EXPECT_TRUE(started[0][0].endsWith(QStringLiteral("bin/lateshift")));
    // The run's own download folder, named the same for all its files.
    const QString run = started[0].value(3).section(QLatin1Char('/'), 0, 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^download/run-[0-9a-f]+$")).match(run).hasMatch()) << run.toStdString();
    EXPECT_EQ(started[0].mid(3), (QStringList{run + QStringLiteral("/f0000001.tmp"), QStringLiteral("bin/libvelrout2.so")}));
    // A move with a start passes its target twice: once as the place to move to, once as the
    // program to start.
    EXPECT_EQ(started[1].mid(3), (QStringList{run + QStringLiteral("/f0000002.tmp"), QStringLiteral("bin/helper"),
                                              QStringLiteral("bin/helper")}));
    // The downloaded program itself, by its path, with no arguments.
    EXPECT_EQ(started[2], QStringList{update_path(program + run + QStringLiteral("/f0000003.tmp"))});
    // A downloaded file is not executable by itself, so the run has to set that permission before
    // it starts it.
    EXPECT_TRUE(QFileInfo(started[2][0]).isExecutable());
}

TEST_F(update_install, a_deferred_move_without_its_mover_ends_the_program_at_once) {
    register_game();
    // No bin/lateshift is written here. The download succeeds and the failure comes only when the
    // move is to be handed over: the program still ends, but with a warning and with neither
    // record nor notice.
    offer_base({{"late", KIND_LATE_MOVE, QStringLiteral("bin\\x"), {}}}, QStringLiteral("2.1.5"),
               notify(1, server.url(QStringLiteral("/notify.php"))));
    ASSERT_TRUE(run_check());
    ASSERT_TRUE(install_all());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(warnings, QStringList{oc_text("fail") + QStringLiteral(": LATESHIFT not found. LateOp failed")});
    EXPECT_EQ(setting(GAME_RECORD), QStringLiteral("2.1.2"));
    EXPECT_TRUE(notices().isEmpty());
}

TEST_F(update_install, the_abort_stops_a_download_after_its_chunk_and_a_later_run_fetches_it_again) {
    register_game();
    const QByteArray big(200000, 'b');
    offer_base({{big, KIND_MOVE, QStringLiteral("big.dat"), {}}});
    ASSERT_TRUE(run_check());
    int chunks = 0;
    // The abort comes from inside the progress call, while the transfer is still handing over its
    // third chunk. The session must therefore be able to stop in the middle of its own work.
    view.on_file_progress = [&] {
        if (++chunks == 3)
            session->abort();
    };
    // install_all would wait for one of the ends in run_ended, and an abort need not bring any of
    // them. The test waits for the mode instead.
    session->proceed({true});
    ASSERT_TRUE(run_until([&] { return session->UpdateMode == UPDATE_ABORTED; }));
    // Another 200 ms of events give a transfer that was still alive the chance to deliver a fourth
    // chunk.
    run_until([] { return false; }, 200);
    EXPECT_EQ(chunks, 3);
    EXPECT_TRUE(left_in_download().isEmpty()) << left_in_download().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(folders_in_download().isEmpty()) << "the aborted run's folder goes with it";
    EXPECT_FALSE(exists(QStringLiteral("download"))) << "and the download folder, empty";
    EXPECT_FALSE(exists(QStringLiteral("big.dat")));

    // The new view has no progress hook, so nothing aborts the second run.
    new_session();
    register_game();
    ASSERT_TRUE(run_check());
    ASSERT_TRUE(install_all());
    // One request for each run: the aborted part was thrown away, and the file is fetched from its
    // beginning.
    EXPECT_EQ(file_requests().size(), 2);
    EXPECT_EQ(read(QStringLiteral("big.dat")), big);
}

// A slow server: before its first byte the lower bar says the file is asked for and the server awaited, then it
// counts the bytes as they arrive, not only once the whole file is in.
TEST_F(update_install, a_download_shows_the_wait_for_the_server_and_counts_bytes_as_they_come) {
    register_game();
    const QByteArray content(200, 's');
    offer_base({{content, KIND_MOVE, QStringLiteral("a.dat"), {}}});
    // This replaces the answer offer_base has set, so the same bytes arrive in pieces and not at
    // once.
    server.drip(QStringLiteral("/files/f1.bin"), content, 5);
    ASSERT_TRUE(run_check());
    ASSERT_TRUE(install_all());
    EXPECT_EQ(view.status, oc_text("updatecompleted"));
    EXPECT_EQ(read(QStringLiteral("a.dat")), content);
    const QStringList& texts = view.lower_texts;
    const qsizetype waiting = texts.indexOf(QStringLiteral("Requesting file - waiting for the server"));
    // The search starts at the waiting text, so the end of an earlier transfer is not taken for
    // the end of this one.
    const qsizetype done = texts.indexOf(oc_text("conndone"), waiting);
    ASSERT_GE(waiting, 0) << texts.join(QLatin1Char('|')).toStdString();
    ASSERT_GT(done, waiting);
    const QRegularExpression count(QStringLiteral("^(\\d+) Bytes / 200 Bytes$"));
    QList<int> counts;
    // Only texts between the request and its end count, and of these only the ones in the byte
    // form: "40 Bytes / 200 Bytes" yields 40.
    for (qsizetype i = waiting + 1; i < done; ++i)
        if (const QRegularExpressionMatch m = count.match(texts[i]); m.hasMatch())
            counts << m.captured(1).toInt();
    ASSERT_FALSE(counts.isEmpty()) << texts.join(QLatin1Char('|')).toStdString();
    // One early count below 200, no step backwards and 200 at the end together show that the bar
    // follows the bytes as they arrive.
    EXPECT_LT(counts.first(), 200) << "counted before the whole file was in";
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    EXPECT_EQ(counts.last(), 200);
}

TEST_F(update_install, the_notice_layouts) {
    const QString url = server.url(QStringLiteral("/notify.php"));
    const QString other = server.url(QStringLiteral("/notify2.php"));
    const QString os = QString::fromLatin1(QUrl::toPercentEncoding(oc::GetOSName()));
    // Layouts 1 to 3 exist, and the highest of them that is offered wins: 2 beside 4 gives 2, and
    // 1, 3, 2 gives 3. Of two equal ones the first is taken. Layout 1 leaves out the system
    // fields, and an empty previous version stays an empty value. A previous 2.2.0 is above the
    // installed 2.1.5, and a step back is not reported.
    const struct {
        QString elements;
        const char* previous;
        const char* query; // nullptr: no notice
        const char* path;
    } cases[] = {
        {notify(2, url) + notify(4, other), "2.1.2", "versource=2.1.2&vertarget=2.1.5&dx=0&os=%1&net=-&package=Twk%20QZT", "/notify.php"},
        {notify(1, url), "", "versource=&vertarget=2.1.5&package=Twk%20QZT", "/notify.php"},
        {notify(3, other) + notify(3, url), "2.1.2", "vs=2.1.2&vt=2.1.5&dx=0&os=%1&net=-&pkg=Twk%20QZT", "/notify2.php"},
        {notify(1, url) + notify(3, other) + notify(2, url), "2.1.2", "vs=2.1.2&vt=2.1.5&dx=0&os=%1&net=-&pkg=Twk%20QZT", "/notify2.php"},
        {notify(5, url) + notify(6, url), "2.1.2", nullptr, nullptr},
        {notify(0, url), "2.1.2", nullptr, nullptr},
        {QString(), "2.1.2", nullptr, nullptr},
        {notify(1, url), "2.2.0", nullptr, nullptr}, // going back to an older version
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elements.toStdString());
        new_session();
        register_game();
        // The log keeps the notices of earlier cases. Waiting for it to grow makes sure that
        // last() is this case's request.
        const int before = int(server.requests.size());
        const bool sent = session->NotifyInstall(c.elements, QStringLiteral("Twk QZT"), QStringLiteral("2.1.5"),
                                                 QString::fromLatin1(c.previous));
        EXPECT_EQ(sent, c.query != nullptr);
        if (!c.query)
            continue;
        ASSERT_TRUE(run_until([&] { return server.requests.size() > before; }));
        EXPECT_EQ(server.requests.last().path, QString::fromLatin1(c.path));
        // A plain replacement instead of arg(): in the row without "%1", arg() would take the
        // "%20" of the encoded name for a place to fill.
        EXPECT_EQ(server.requests.last().query, QString::fromLatin1(c.query).replace(QStringLiteral("%1"), os));
        EXPECT_EQ(decoded(server.requests.last().query).contains(QStringLiteral("Twk QZT")), true);
    }
}

// FinishPackages on packages set up as a finished installation would leave them.
TEST_F(update_install, records_and_notices_per_package) {
    register_game();
    store(QStringLiteral("Installed-Twk QZT-maps"), QStringLiteral("1.0.0"));
    store(QStringLiteral("Installed-Twk QZT-older"), QStringLiteral("3.0.0"));
    store(QStringLiteral("Installed-Twk QZT-fix"), QStringLiteral("keep"));
    const QString url = server.url(QStringLiteral("/notify.php"));
    // Each row differs in what it finds stored: maps goes up, new has no record, older would go
    // down and fix is a repair package. onlineupdate and the blank name are special by name alone.
    const struct {
        const char* name;
        const char* version;
        QString inner;
    } packages[] = {
        {"maps", "1.1.0", notify(1, url)},
        {"new", "1.0.0", notify(1, url)},
        {"onlineupdate", "0.7.0", notify(1, url)},
        {"older", "2.0.0", notify(1, url)}, // going back: neither stored nor reported
        {"fix", "0.0.0", notify(1, url)},   // a repair package: nothing stored, reported
        {"  ", "1.0.0", notify(1, url)},
    };
    for (const auto& p : packages) {
        // The record is filled by hand as the check and the download would have left it: a program
        // number counted from 1, a signed version equal to the manifest's, and a list source that
        // is not empty.
        UpdatePackageRecord r;
        r.ProgramIndex = 1;
        r.PackageName = QString::fromLatin1(p.name);
        r.PackageVersion = QString::fromLatin1(p.version);
        r.SignedVersion = r.PackageVersion;
        r.PackageXml = p.inner;
        r.ListSource = QStringLiteral("x");
        session->packages.push_back(r);
    }
    session->FinishPackages(false);
    ASSERT_TRUE(run_until([this] { return view.status == oc_text("updatecompleted"); }));
    // A record is written only where the version rises or is new. The updater's own package stores
    // nothing, and the repair package leaves its record as it was instead of setting it to 0.0.0.
    EXPECT_EQ(setting(QStringLiteral("Installed-Twk QZT-maps")), QStringLiteral("1.1.0"));
    EXPECT_EQ(setting(QStringLiteral("Installed-Twk QZT-new")), QStringLiteral("1.0.0"));
    EXPECT_EQ(setting(QStringLiteral("Installed-Twk QZT-onlineupdate")), QStringLiteral("<none>"));
    EXPECT_EQ(setting(QStringLiteral("Installed-Twk QZT-older")), QStringLiteral("3.0.0"));
    EXPECT_EQ(setting(QStringLiteral("Installed-Twk QZT-fix")), QStringLiteral("keep"));
    QStringList queries;
    for (const update_server::request& r : server.requests)
        queries << decoded(r.query);
    // The session was never activated, so the log holds nothing but notices, in the order of the
    // packages. The repair package is reported with whatever its record held, here "keep".
    // onlineupdate, older and the blank name send none.
    EXPECT_EQ(queries, (QStringList{QStringLiteral("versource=1.0.0&vertarget=1.1.0&package=Twk QZT-maps"),
                                    QStringLiteral("versource=&vertarget=1.0.0&package=Twk QZT-new"),
                                    QStringLiteral("versource=keep&vertarget=0.0.0&package=Twk QZT-fix")}));
}

TEST_F(update_install, a_notice_that_fails_or_runs_out_of_time_gives_way_to_the_next_package_once) {
    register_game();
    server.serve(QStringLiteral("/broken.php"), "no", 500);
    server.stay_silent(QStringLiteral("/silent.php"));
    for (const char* name : {"a", "b", "c"}) {
        UpdatePackageRecord r;
        r.ProgramIndex = 1;
        r.PackageName = QString::fromLatin1(name);
        r.PackageVersion = QStringLiteral("1.0.0");
        r.SignedVersion = r.PackageVersion;
        // The first notice is refused with an error, the second is never answered and the third
        // succeeds, so both kinds of failure are followed by another package.
        const char* target = QByteArray(name) == "a" ? "/broken.php" : QByteArray(name) == "b" ? "/silent.php" : "/ok.php";
        r.PackageXml = notify(1, server.url(QString::fromLatin1(target)));
        r.ListSource = QStringLiteral("x");
        session->packages.push_back(r);
    }
    server.serve(QStringLiteral("/ok.php"), "thanks");
    session->FinishPackages(false);
    // The first notice has to give way without the clock being moved. Only the silent one needs
    // the limit.
    ASSERT_TRUE(run_until([this] { return server.paths().contains(QStringLiteral("/silent.php")); }));
    run_until([] { return false; }, 100);
    EXPECT_EQ(timer->interval, 5000);
    // A notice has 5000 ms, a quarter of what the check itself gets. When they have passed, the
    // next package takes its turn.
    timer->advance(5000);
    ASSERT_TRUE(run_until([this] { return view.status == oc_text("updatecompleted"); }));
    // Each address appears once: a failed notice is not sent again.
    EXPECT_EQ(server.paths(), (QStringList{QStringLiteral("/broken.php"), QStringLiteral("/silent.php"),
                                           QStringLiteral("/ok.php")}));
    // The records do not depend on the notices and stand for all three packages.
    for (const char* name : {"a", "b", "c"})
        EXPECT_EQ(setting(QStringLiteral("Installed-Twk QZT-") + QString::fromLatin1(name)), QStringLiteral("1.0.0"));
}

TEST_F(update_install, the_changelog_of_the_first_chosen_package_that_has_one) {
    register_game();
    serve_file(QStringLiteral("/files/a.txt"),
               signed_list(QStringLiteral("a"), QStringLiteral("1.0.0"), line4("x", KIND_MOVE, 1, QStringLiteral("x.dat"), QStringLiteral("x.bin"))).toLatin1());
    serve_file(QStringLiteral("/files/b.txt"),
               signed_list(QStringLiteral("b"), QStringLiteral("1.0.0"), line4("y", KIND_MOVE, 2, QStringLiteral("y.dat"), QStringLiteral("y.bin"))).toLatin1());
    serve_file(QStringLiteral("/files/x.bin"), "x");
    serve_file(QStringLiteral("/files/y.bin"), "y");
    serve_file(QStringLiteral("/log0.txt"), "  line one\nline two  ");
    // The version of a changelog element chooses its form, and here 0 is taken although 1 comes
    // first. The first package has no changelog, so the search has to go on to the second.
    const QString changelogs = QStringLiteral("<changelog version=\"1\" url=\"%1\" /><changelog version=\"0\" url=\"%2\" />")
                                   .arg(server.url(QStringLiteral("/log1.txt")), server.url(QStringLiteral("/log0.txt")));
    serve_manifest(manifest(package(QStringLiteral("a"), QStringLiteral("1.0.0"), with_list(QStringLiteral("/files/a.txt"))) +
                            package(QStringLiteral("b"), QStringLiteral("1.0.0"), with_list(QStringLiteral("/files/b.txt"), changelogs))));
    ASSERT_TRUE(run_check());
    ASSERT_TRUE(install_all());
    EXPECT_TRUE(server.paths().contains(QStringLiteral("/log0.txt")));
    EXPECT_FALSE(server.paths().contains(QStringLiteral("/log1.txt")));
    const int at = int(server.paths().indexOf(QStringLiteral("/log0.txt")));
    // The request tells the server the installed version, 2.1.2, and not the one about to be
    // installed.
    EXPECT_EQ(server.requests[at].query, QStringLiteral("V=2.1.2"));
    // Blanks around the text are cut off and the single line feed becomes a carriage return with a
    // line feed.
    EXPECT_EQ(view.changelog, QStringLiteral("line one\r\nline two"));
    EXPECT_TRUE(view.changelog_shown);
    EXPECT_EQ(view.status, oc_text("updatecompleted"));
    EXPECT_EQ(read(QStringLiteral("y.dat")), QByteArray("y"));
}

// A changelog is for reading only: blank, failing or silent, the update goes on.
TEST_F(update_install, the_update_goes_on_whatever_becomes_of_the_changelog) {
    for (const char* kind : {"blank", "error", "silent"}) {
        SCOPED_TRACE(kind);
        // The turn before has installed x.dat. In an empty folder its presence at the end shows
        // that this turn's update went through.
        QDir(program).removeRecursively();
        QDir().mkpath(program);
        new_session();
        store(GAME_RECORD, QString());
        register_game();
        // An address for each kind, so the answer set for one turn cannot take part in the next.
        const QString log = QStringLiteral("/log-%1.txt").arg(QString::fromLatin1(kind));
        if (QByteArray(kind) == "blank")
            serve_file(log, "   ");
        else if (QByteArray(kind) == "error")
            server.serve(log, "gone", 404);
        else
            server.stay_silent(log);
        offer_base({{"x", KIND_MOVE, QStringLiteral("x.dat"), {}}}, QStringLiteral("2.1.5"),
                   QStringLiteral("<changelog version=\"0\" url=\"%1\" />").arg(server.url(log)));
        ASSERT_TRUE(run_check());
        // install_all would wait for the end without a break, but the silent case needs the clock
        // moved in between.
        session->proceed({true});
        if (QByteArray(kind) == "silent") {
            ASSERT_TRUE(run_until([&] { return server.paths().contains(log); }));
            run_until([] { return false; }, 100);
            EXPECT_EQ(timer->interval, 5000);
            // The changelog has a limit of its own, 5000 ms, after which the update continues
            // without it and does not fail.
            timer->advance(5000);
        }
        ASSERT_TRUE(run_until([this] { return run_ended(); }));
        EXPECT_EQ(view.status, oc_text("updatecompleted"));
        EXPECT_FALSE(view.changelog_shown);
        EXPECT_EQ(read(QStringLiteral("x.dat")), QByteArray("x"));
    }
}

TEST_F(update_install, unticked_packages_are_left_alone) {
    register_game();
    offer_base({{"x", KIND_MOVE, QStringLiteral("x.dat"), {}}});
    ASSERT_TRUE(run_check());
    // Nothing is chosen, so the run ends as completed straight away, without making a download
    // folder. The record stays at 2.1.2, so the package can be offered again.
    session->proceed({false});
    ASSERT_TRUE(run_until([this] { return run_ended(); }));
    EXPECT_TRUE(file_requests().isEmpty());
    EXPECT_FALSE(exists(QStringLiteral("x.dat")));
    EXPECT_FALSE(exists(QStringLiteral("download")));
    EXPECT_EQ(setting(GAME_RECORD), QStringLiteral("2.1.2"));
    EXPECT_EQ(view.status, oc_text("updatecompleted"));
}

// A folder swapped for a link while the files are fetched, after the immediate file went into place: the
// player reads which file is in place and that the next run completes the update, and it does.
TEST_F(update_install, a_run_stopped_after_files_moved_says_which_and_the_next_run_completes_it) {
    const QString elsewhere = folder.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    register_game();
    write(QStringLiteral("data/a.dat"), "old");
    offer_base({{"at once", KIND_AT_ONCE, QStringLiteral("bin\\b.dat"), {}},
                {"new data", KIND_MOVE, QStringLiteral("data\\a.dat"), {}}});
    // The second file is asked for only after the immediate one is in place, which makes this
    // request the right moment for the swap. The look at the link keeps a repeated request from
    // doing it twice.
    server.on_request = [&](const update_server::request& r) {
        if (r.path == QLatin1String("/files/f2.bin") && !QFileInfo(path(QStringLiteral("data"))).isSymLink()) {
            QDir(path(QStringLiteral("data"))).removeRecursively();
            QFile::link(elsewhere, path(QStringLiteral("data")));
        }
    };
    ASSERT_TRUE(run_check());
    ASSERT_TRUE(install_all());
    // The message names the link itself and not the file below it, and lists the immediate file
    // with forward slashes.
    EXPECT_EQ(view.status, path(QStringLiteral("data")) +
                               QStringLiteral(" is a link to another place, and the update does not "
                                              "write through links; these files were installed before the update stopped: "
                                              "bin/b.dat; the next update run completes the update."));
    EXPECT_EQ(read(QStringLiteral("bin/b.dat")), QByteArray("at once"));
    // The refusal has to come before the write: nothing of a.dat may have passed through the link.
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
    EXPECT_EQ(setting(GAME_RECORD), QStringLiteral("2.1.2"));

    // Left in place, the hook would swap the folder again during the second run.
    server.on_request = nullptr;
    // On a link this removes the link and not the folder it leads to. The next run then has to
    // make data/ anew.
    QFile::remove(path(QStringLiteral("data")));
    new_session();
    register_game();
    ASSERT_TRUE(run_check());
    ASSERT_TRUE(install_all());
    EXPECT_EQ(view.status, oc_text("updatecompleted"));
    EXPECT_EQ(read(QStringLiteral("data/a.dat")), QByteArray("new data"));
    EXPECT_EQ(setting(GAME_RECORD), QStringLiteral("2.1.5"));
}

// A connection lost after the immediate file went into place says so too.
TEST_F(update_install, a_connection_lost_after_files_moved_says_which_are_in_place) {
    register_game();
    offer_base({{"at once", KIND_AT_ONCE, QStringLiteral("bin\\b.dat"), {}},
                {"new data", KIND_MOVE, QStringLiteral("data\\a.dat"), {}}});
    // Set after offer_base, so it replaces the answer that helper had given for the second file.
    server.stay_silent(QStringLiteral("/files/f2.bin"));
    ASSERT_TRUE(run_check());
    session->proceed({true});
    ASSERT_TRUE(run_until([this] { return server.paths().contains(QStringLiteral("/files/f2.bin")); }));
    run_until([] { return false; }, 100);
    // Whatever limit is running at this point passes in one step, so the test does not depend on
    // its length.
    timer->advance(timer->interval);
    ASSERT_TRUE(run_until([this] { return run_ended(); }));
    // The clause about the files in place begins a sentence of its own here, because the words for
    // a broken connection end with a full stop.
    EXPECT_EQ(view.status, QStringLiteral("Connection error. OnlineUpdate aborted. These files were installed before "
                                          "the update stopped: bin/b.dat; the next update run completes the update."));
    EXPECT_EQ(read(QStringLiteral("bin/b.dat")), QByteArray("at once"));
    EXPECT_FALSE(exists(QStringLiteral("data/a.dat")));
}
