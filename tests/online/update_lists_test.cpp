// The update's file lists: formats 4 and 5 read into file records, which list of a package is used, lists
// that are refused, the files on disk compared, and the offer.
#include "update_fixture.h"

#include "core/settings.h"
#include "online/file_list_reader.h"
#include "platform/util.h"
#include "tests/support/qt_print.h"

#include <QFile>

using oc = clsOnlineConnection;

namespace {

const QString LIST_ADDRESS = QStringLiteral("http://h/lists/base.txt");

// Says where a list came from, which the reader needs to complete its records. The leading 1 comes
// back as ProgramIndex "1", and `program` is put straight before each relative target, with no
// separator added by the expectations.
file_list_origin origin(const QString& program, int32_t format) {
    return {1, program, QStringLiteral("base"), LIST_ADDRESS, format, QString()};
}

// Format 5 lines begin with a digest in this packed form, format 4 lines with the plain
// hexadecimal one. The reader unpacks it again, so the tests compare Md5 with digest_bytes and not
// with this string.
QString compressed(const QByteArray& content) { return oc::MD5Compress(digest_bytes(content)); }

} // namespace

// Tests the lists at two levels: the format tests hand text straight to read_file_list, while the
// package and offer tests serve signed lists and go through run_check, reading the outcome from
// the session and the view.
class update_lists : public update_test {
protected:
    // Reduces the reason for a refusal to yes or no; tests that care which reason it was call
    // read_file_list themselves. Declaring the name here hides any `read` of the base class within
    // this class.
    std::vector<UpdateFileRecord> read(const QString& data, int32_t format, bool* refused = nullptr) {
        list_refusal r = list_refusal::none;
        std::vector<UpdateFileRecord> files = read_file_list(data, origin(program, format), r);
        // Written on success too, so a flag left true by an earlier call is set back.
        if (refused)
            *refused = r != list_refusal::none;
        return files;
    }
    // Keeps the order of session->packages, which matters because taking a package out rearranges
    // the rest.
    QStringList offered_names() const {
        QStringList names;
        for (const UpdatePackageRecord& p : session->packages)
            names << p.PackageName;
        return names;
    }
};

TEST_F(update_lists, format_5_reads_compressed_digests_hexadecimal_sizes_and_the_prefix) {
    const QString x = compressed("x");
    // A line is the packed digest, the size in hexadecimal, optionally "-" with the transferred
    // size and "/" with the archive's digest, then "=" number, "|" kind and the target directly
    // after the kind. This first line is well formed and would count as a file if it stood after
    // the prefix.
    const QString data = x + QStringLiteral("1a2b=12|0data\\early.dat\n") + // before the prefix: no file
                         QStringLiteral("#application = Twk QZT\n# PREFIX = upd_ \n#Version= 2.1.5\n#date=2026-12-01\n") +
                         x + QStringLiteral("1a2b=12|0 data\\x.dat \n") +
                         x + QStringLiteral("1a2b-ff/") + compressed("archive") + QStringLiteral("=13|7data\\y.dat\n") +
                         x + QStringLiteral("10-0=3|9\n") +
                         QStringLiteral("too short for a file\n");
    // Starts at a refusal on purpose: the check for `none` below passes only if the reader resets
    // the value itself.
    list_refusal refused = list_refusal::path;
    file_list_header header;
    const std::vector<UpdateFileRecord> files = read_file_list(data, origin(program, LIST_FORMAT_5), refused, &header);
    EXPECT_EQ(refused, list_refusal::none);
    EXPECT_EQ(header.application, QStringLiteral("Twk QZT"));
    // The list has no line for its package, and the name "base" from the origin is not filled in
    // instead.
    EXPECT_EQ(header.package, QString());
    EXPECT_EQ(header.version, QStringLiteral("2.1.5"));
    EXPECT_EQ(header.date, QStringLiteral("2026-12-01"));
    // Of the five lines that are not headers, the one before the prefix and the one too short for
    // a file are dropped without refusing the list.
    ASSERT_EQ(files.size(), 3u);
    // Unpacking may give upper-case digits, so the case is levelled before comparing.
    EXPECT_EQ(files[0].Md5.toLower(), digest_bytes("x"));
    // Hexadecimal 1a2b is 4096 + 2560 + 32 + 11 = 6699. With no "-" part the transferred size is
    // the same.
    EXPECT_EQ(files[0].TargetSize, 6699);
    EXPECT_EQ(files[0].DownloadSize, 6699);
    EXPECT_EQ(files[0].FileNumber, 12);
    EXPECT_EQ(files[0].Kind, KIND_MOVE);
    EXPECT_EQ(files[0].TargetPath, program + QStringLiteral("data\\x.dat"));
    // The name is the prefix with its surrounding spaces removed, the number padded to seven
    // digits and ".bin": "upd_" and 12 give upd_0000012.bin, used both for the address and in the
    // download folder.
    EXPECT_EQ(files[0].Url, QStringLiteral("http://h/lists/upd_0000012.bin"));
    EXPECT_EQ(files[0].DownloadPath, program + QStringLiteral("download\\upd_0000012.bin"));
    EXPECT_EQ(files[0].ProgramIndex, QStringLiteral("1"));
    EXPECT_EQ(files[1].TargetSize, 6699);
    EXPECT_EQ(files[1].DownloadSize, 255);
    EXPECT_EQ(files[1].ArchiveMd5.toLower(), digest_bytes("archive"));
    EXPECT_EQ(files[1].Kind, KIND_LATE_MOVE);
    EXPECT_EQ(files[0].ArchiveMd5, QString());
    // The line says 10-0: hexadecimal 10 is 16, and the 0 is replaced by it.
    EXPECT_EQ(files[2].DownloadSize, 16) << "a transferred size below 1 is the size";
    EXPECT_EQ(files[2].TargetPath, QString());

    // A packed file that names no digest of its archive could only be checked after unpacking it.
    read_file_list(QStringLiteral("#prefix=p\n") + x + QStringLiteral("1a2b-ff=13|0y.dat\n"), origin(program, LIST_FORMAT_5),
                   refused);
    EXPECT_EQ(refused, list_refusal::unpackable);
    // The same rule in format 4: "packed" has 6 bytes but 2 are transferred, so it counts as an
    // archive, and no archive digest is given.
    read_file_list(line4("packed", 0, 1, QStringLiteral("y.dat"), QStringLiteral("y"), 2), origin(program, LIST_FORMAT_4), refused);
    EXPECT_EQ(refused, list_refusal::unpackable);

    EXPECT_EQ(list_hex_size(QStringLiteral("1A2b")), 6699);
    // Reading ends at the first character that is no hexadecimal digit and keeps what came before;
    // with no digit at all, as in "zz", the size is 0.
    EXPECT_EQ(list_hex_size(QStringLiteral("ffzz")), 255);
    EXPECT_EQ(list_hex_size(QStringLiteral("zz")), 0);
    EXPECT_EQ(list_hex_size(QStringLiteral("123456789")), 0) << "beyond 32 bits";
}

// Format 4 separates its fields with ":". The blank line and the one starting with ":" are
// skipped, which leaves four files from six lines.
TEST_F(update_lists, format_4_fields_and_addresses) {
    const QString data = QStringLiteral("\n:comment\n") +
                         line4("abc", 0, 1, QStringLiteral(" data\\a.dat "), QStringLiteral("a.dat  ")) +
                         line4("abc", 5, 2, QStringLiteral("b.dat"), QStringLiteral("files/b.dat"), 2, "archive") +
                         line4("abc", 9, 3, QString(), QStringLiteral("HTTP://other/c.exe")) +
                         QStringLiteral("0123:7:0:0:4:d.dat:https://x/y:z\n");
    const std::vector<UpdateFileRecord> files = read(data, LIST_FORMAT_4);
    ASSERT_EQ(files.size(), 4u);
    // The spaces around the address and the target are removed before use; left in, they would end
    // up in the request and in the file name.
    EXPECT_EQ(files[0].Url, QStringLiteral("http://h/lists/a.dat"));
    EXPECT_EQ(files[0].TargetPath, program + QStringLiteral("data\\a.dat"));
    EXPECT_EQ(files[0].TargetSize, 3);
    EXPECT_EQ(files[0].DownloadSize, 3);
    // Format 4 has no prefix, so the name in the download folder is "f", the number in seven
    // digits and ".tmp".
    EXPECT_EQ(files[0].DownloadPath, program + QStringLiteral("download\\f0000001.tmp"));
    EXPECT_EQ(files[1].Url, QStringLiteral("files/b.dat")) << "an address with a \"/\" stays";
    EXPECT_EQ(files[1].DownloadSize, 2);
    EXPECT_EQ(files[1].ArchiveMd5, digest_bytes("archive"));
    EXPECT_EQ(files[1].Kind, KIND_AT_ONCE);
    EXPECT_EQ(files[2].Url, QStringLiteral("HTTP://other/c.exe"));
    EXPECT_EQ(files[2].TargetPath, QString());
    EXPECT_EQ(files[3].Url, QStringLiteral("https://x/y:z")) << "the address keeps its \":\"";
    EXPECT_EQ(files[3].Md5, QStringLiteral("0123"));
}

TEST_F(update_lists, lists_that_would_leave_the_program_folder_are_refused) {
    const struct {
        const char* target;
        bool refused;
    } targets[] = {
        {"data\\x.dat", false}, {"a/b/c", false},   {"..\\x", true},      {"data\\..\\..\\x", true},
        {"/etc/passwd", true},   {"\\x", true},      {"c:\\windows\\x", true}, {"a:stream", true},
        {".", true},
    };
    // Each target is tried with either slash, since the lists use "\" while "/" separates folders
    // too. A folder inside the program folder is fine; a step up, a leading slash, a drive or
    // stream colon and a bare "." are not.
    for (const auto& t : targets) {
        bool refused = false;
        // A format 4 target ends at a ":", so a drive never reaches it there.
        if (!QByteArray(t.target).contains(':')) {
            read(line4("x", 0, 1, QString::fromLatin1(t.target), QStringLiteral("x")), LIST_FORMAT_4, &refused);
            EXPECT_EQ(refused, t.refused) << "format 4 " << t.target;
        }
        // The prefix line is needed, as no file is read before it. The file line has no line break
        // at its end and is read all the same.
        read(QStringLiteral("#prefix=p\n") + compressed("x") + QStringLiteral("1=1|0") + QString::fromLatin1(t.target),
             LIST_FORMAT_5, &refused);
        EXPECT_EQ(refused, t.refused) << "format 5 " << t.target;
    }
    // The prefix becomes the start of a file name in the download folder, so a separator, ".." or
    // a colon in it could lead elsewhere. The list is refused for the prefix alone, before any
    // file line.
    for (const char* prefix : {"../", "a/b", "a\\b", "..", "c:"}) {
        bool refused = false;
        read(QStringLiteral("#prefix=") + QString::fromLatin1(prefix) + QLatin1Char('\n'), LIST_FORMAT_5, &refused);
        EXPECT_TRUE(refused) << prefix;
    }
}

// A kind the update does not install would be fetched and left lying while the run reports it done; a target
// named twice with other contents leaves unclear which file is meant. Either refuses the whole list, in both
// formats; a line that repeats an earlier file exactly is read once.
TEST_F(update_lists, unknown_kinds_and_targets_listed_twice_refuse_the_list) {
    // Starts at true so that an accepted list has to clear it.
    for (const int32_t kind : {KIND_MOVE, KIND_AT_ONCE, KIND_LATE_MOVE, KIND_LATE_MOVE_START, KIND_START}) {
        bool refused = true;
        read(line4("x", kind, 1, QStringLiteral("x.dat"), QStringLiteral("x")), LIST_FORMAT_4, &refused);
        EXPECT_FALSE(refused) << "kind " << kind;
    }
    // The first file of each list is valid, which shows that one unknown kind refuses the list as
    // a whole and not just its own line.
    for (const int32_t kind : {1, 2, 3, 4, 6, 10, -1}) {
        list_refusal refused = list_refusal::none;
        read_file_list(line4("ok", KIND_MOVE, 1, QStringLiteral("ok.dat"), QStringLiteral("ok")) +
                           line4("x", kind, 2, QStringLiteral("x.dat"), QStringLiteral("x")),
                       origin(program, LIST_FORMAT_4), refused);
        EXPECT_EQ(refused, list_refusal::unknown_kind) << "format 4 kind " << kind;
    }
    for (const char* kind : {"1", "2", "3", "4", "6"}) {
        list_refusal refused = list_refusal::none;
        read_file_list(QStringLiteral("#prefix=p\n") + compressed("x") + QStringLiteral("1=1|") + QString::fromLatin1(kind) +
                           QStringLiteral("x.dat"),
                       origin(program, LIST_FORMAT_5), refused);
        EXPECT_EQ(refused, list_refusal::unknown_kind) << "format 5 kind " << kind;
    }

    // Each second line below is set against this one: the first three cases change a single field
    // of it, and the target stays the same.
    const QString first = line4("first", KIND_MOVE, 1, QStringLiteral("data\\x.dat"), QStringLiteral("x1"));
    const struct {
        const char* name;
        QString second;
        list_refusal refused;
        // A refused list still returns the files read before the offending line, here 1, so a
        // caller must look at the refusal and not at whether the result is empty.
        std::size_t files;
    } cases[] = {
        {"another number", line4("first", KIND_MOVE, 2, QStringLiteral("data\\x.dat"), QStringLiteral("x1")), list_refusal::doubled_target, 1},
        {"other contents", line4("second", KIND_MOVE, 1, QStringLiteral("data\\x.dat"), QStringLiteral("x1")), list_refusal::doubled_target, 1},
        {"another kind", line4("first", KIND_AT_ONCE, 1, QStringLiteral("data\\x.dat"), QStringLiteral("x1")), list_refusal::doubled_target, 1},
        {"spelled otherwise", line4("second", KIND_MOVE, 2, QStringLiteral("DATA/.\\X.dat"), QStringLiteral("x2")), list_refusal::doubled_target, 1},
        {"the same line again", first, list_refusal::none, 1},
        {"another target", line4("second", KIND_MOVE, 2, QStringLiteral("data\\y.dat"), QStringLiteral("x2")), list_refusal::none, 2},
    };
    for (const auto& c : cases) {
        list_refusal refused = list_refusal::none;
        // Targets are compared as paths, not as text: "DATA/.\X.dat" names the same file as
        // "data\x.dat", because case, the kind of slash and a "." step make no difference.
        const std::vector<UpdateFileRecord> files = read_file_list(first + c.second, origin(program, LIST_FORMAT_4), refused);
        EXPECT_EQ(refused, c.refused) << c.name;
        EXPECT_EQ(files.size(), c.files) << c.name;
    }
    const QString line5 = compressed("x") + QStringLiteral("1=1|0data\\x.dat\n");
    list_refusal refused = list_refusal::none;
    read_file_list(QStringLiteral("#prefix=p\n") + line5 + compressed("y") + QStringLiteral("1=2|0data\\x.dat\n"),
                   origin(program, LIST_FORMAT_5), refused);
    EXPECT_EQ(refused, list_refusal::doubled_target) << "format 5";
    // `refused` still holds doubled_target from the call before, so the next check also shows that
    // a good list resets it.
    EXPECT_EQ(read_file_list(QStringLiteral("#prefix=p\n") + line5 + line5, origin(program, LIST_FORMAT_5), refused).size(), 1u);
    EXPECT_EQ(refused, list_refusal::none) << "format 5, the same line again";
}

TEST_F(update_lists, the_first_list_in_a_known_format_is_used) {
    register_game();
    const QString list = signed_list(QStringLiteral("a"), QStringLiteral("1.0.0"), line4("new", 0, 1, QStringLiteral("a.dat"), QStringLiteral("a.dat")));
    serve_file(QStringLiteral("/lists/four.txt"), list.toLatin1());
    const QString six = QStringLiteral("<filelist version=\"6\" src=\"%1\" />").arg(server.url(QStringLiteral("/lists/six.txt")));
    // Package a names its format 6 list first, so the reader has to pass over it to reach format
    // 4; package b has nothing else and drops out.
    serve_manifest(manifest(package(QStringLiteral("a"), QStringLiteral("1.0.0"), six + with_list(QStringLiteral("/lists/four.txt"))) +
                            package(QStringLiteral("b"), QStringLiteral("1.0.0"), six)));
    ASSERT_TRUE(run_check());
    EXPECT_EQ(offered_names(), QStringList{QStringLiteral("a")});
    // The exact list of requests shows that six.txt was never asked for: the format is judged from
    // the manifest, before fetching.
    EXPECT_EQ(server.paths(), (QStringList{QStringLiteral("/onlineupdate.php"), QStringLiteral("/lists/four.txt")}));
    ASSERT_EQ(session->files.size(), 1u);
    EXPECT_EQ(session->files[0].Url, server.url(QStringLiteral("/lists/a.dat")));
}

// A refused list takes its package out; the last package moves into its place.
TEST_F(update_lists, packages_without_a_usable_list_leave_the_offer) {
    register_game();
    // A second key that the update does not know. Only B's list is signed with it; the others get
    // the fixture's own key.
    const test_key stranger = make_test_key();
    QString packages;
    for (const char* name : {"A", "B", "C", "D"}) {
        const QString path = QStringLiteral("/lists/%1.txt").arg(QString::fromLatin1(name));
        const QString lines = line4(name, 0, 1, QStringLiteral("%1.dat").arg(QString::fromLatin1(name)), QStringLiteral("x"));
        serve_file(path, signed_list(QString::fromLatin1(name), QStringLiteral("1.0.0"), lines,
                                     QByteArray(name) == "B" ? &stranger : nullptr).toLatin1());
        packages += package(QString::fromLatin1(name), QStringLiteral("1.0.0"), with_list(path));
    }
    serve_manifest(manifest(packages));
    ASSERT_TRUE(run_check());
    // From A, B, C, D, taking out index 1 moves D there and leaves C at index 2. D must still have
    // its own list read after the move, which its size in the offer below shows.
    EXPECT_EQ(offered_names(), (QStringList{QStringLiteral("A"), QStringLiteral("D"), QStringLiteral("C")}));
    ASSERT_EQ(view.offer.size(), 3u);
    EXPECT_EQ(view.offer[1].text, QStringLiteral("D - 1 Bytes"));

    // Tampered data, an empty data block and a path out of the folder refuse a list just the same; with
    // nothing left the player reads why (the first refusal), not "no updates".
    new_session();
    register_game();
    const QString good = signed_list(QStringLiteral("E"), QStringLiteral("1.0.0"), line4("e", 0, 1, QStringLiteral("e.dat"), QStringLiteral("x")));
    QString tampered = good;
    // Changed after signing, so the signature no longer covers the text, although the list is
    // still well formed.
    tampered.replace(QStringLiteral("e.dat"), QStringLiteral("f.dat"));
    serve_file(QStringLiteral("/lists/E.txt"), tampered.toLatin1());
    serve_file(QStringLiteral("/lists/F.txt"), "---\n---\nsig\n---\n");
    serve_file(QStringLiteral("/lists/G.txt"),
               signed_list(QStringLiteral("G"), QStringLiteral("1.0.0"), line4("g", 0, 1, QStringLiteral("..\\..\\g.dat"), QStringLiteral("x"))).toLatin1());
    serve_manifest(manifest(package(QStringLiteral("E"), QStringLiteral("1.0.0"), with_list(QStringLiteral("/lists/E.txt"))) +
                            package(QStringLiteral("F"), QStringLiteral("1.0.0"), with_list(QStringLiteral("/lists/F.txt"))) +
                            package(QStringLiteral("G"), QStringLiteral("1.0.0"), with_list(QStringLiteral("/lists/G.txt")))));
    ASSERT_TRUE(run_check());
    // E fails on its signature and G on its path. The message is E's, since the first refusal is
    // kept and later ones do not replace it.
    EXPECT_EQ(view.status, QStringLiteral("The update server's list could not be verified; nothing was installed."));
    EXPECT_EQ(view.upper_colour, STATUS_FAILED);
    EXPECT_TRUE(session->files.empty());
}

TEST_F(update_lists, files_are_compared_with_the_disk_and_the_offer_shows_what_is_left) {
    // The last argument is the repair mode, off for this first check and on for the second one
    // below.
    register_game(2, 1, 2, false);
    const QByteArray kept(1024, 'k'), fresh(2048, 'f'), cached(100, 'c'), starter(10, 's');
    // The state on disk decides the outcome: kept.dat matches its digest, cached.dat has other
    // contents, fresh.dat is absent, and a finished copy of number 3 lies in the download folder.
    write(QStringLiteral("data/kept.dat"), kept);
    write(QStringLiteral("data/cached.dat"), "old");
    write(QStringLiteral("download/f0000003.tmp"), cached);
    const QString a = line4(kept, 0, 1, QStringLiteral("data\\kept.dat"), QStringLiteral("k")) +
                      line4(fresh, 0, 2, QStringLiteral("data\\fresh.dat"), QStringLiteral("f")) +
                      line4(cached, 0, 3, QStringLiteral("data\\cached.dat"), QStringLiteral("c")) +
                      line4(starter, 9, 4, QString(), QStringLiteral("s")) +
                      line4(fresh, 0, 0, QStringLiteral("data\\numberless.dat"), QStringLiteral("n")) +
                      line4(fresh, 0, 6, QString(), QStringLiteral("t"));
    serve_file(QStringLiteral("/lists/a.txt"), signed_list(QStringLiteral("a"), QStringLiteral("3.0.0"), a).toLatin1());
    // Package b lists the same target as package a. That is no doubled target, as the rule applies
    // within a single list.
    serve_file(QStringLiteral("/lists/b.txt"), signed_list(QStringLiteral("b"), QStringLiteral("1.0.0"), line4(kept, 0, 1, QStringLiteral("data\\kept.dat"), QStringLiteral("k"))).toLatin1());
    serve_manifest(manifest(package(QStringLiteral("a"), QStringLiteral("3.0.0"), with_list(QStringLiteral("/lists/a.txt")), QStringLiteral("Base")) +
                            package(QStringLiteral("b"), QStringLiteral("1.0.0"), with_list(QStringLiteral("/lists/b.txt")), QStringLiteral("Maps"))));
    ASSERT_TRUE(run_check());
    ASSERT_EQ(session->files.size(), 7u);
    // In list order: kept is up to date; fresh, cached and the starter are needed. The file
    // numbered 0 and the move without a target are passed over although their contents are not on
    // disk, and b's copy of kept needs nothing.
    const struct {
        bool download, install;
    } expected[] = {{false, false}, {true, true}, {true, true}, {true, true}, {false, false}, {false, false}, {false, false}};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(session->files[i].NeedsDownload, expected[i].download) << i;
        EXPECT_EQ(session->files[i].NeedsInstall, expected[i].install) << i;
    }
    EXPECT_EQ(view.status, oc_text("updateavailable"));
    EXPECT_EQ(view.upper_colour, STATUS_AVAILABLE);
    ASSERT_EQ(view.offer.size(), 2u);
    // A copy an earlier run left in the download folder is cleared with the rest, and fetched again.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("download/f0000003.tmp"))));
    // 2048 + 100 + 10 = 2158 bytes, and 2158 / 1024 is 2.1. The two passed-over files, 2048 bytes
    // each, are not counted.
    EXPECT_EQ(view.offer[0].text, QStringLiteral("Base - 2.1 KB")) << "fresh, cached and the starter: 2158 bytes";
    EXPECT_FALSE(view.offer[0].checked);
    // With nothing to transfer the text is the description alone, without a size.
    EXPECT_EQ(view.offer[1].text, QStringLiteral("Maps"));
    EXPECT_TRUE(view.offer[1].checked) << "nothing to download";

    // In repair mode the lines say so.
    new_session();
    // Nothing was installed in between, so b is still up to date and its line differs only through
    // the mode.
    register_game(2, 1, 2, true);
    ASSERT_TRUE(run_check());
    ASSERT_EQ(view.offer.size(), 2u);
    EXPECT_EQ(view.offer[1].text, QStringLiteral("Maps - Recovery"));
}

// A list that fails its checks only costs its package; one that the server does not deliver ends
// the run. run_check still returns true, so the failure shows in the status and the empty offer.
TEST_F(update_lists, a_list_that_cannot_be_fetched_stops_the_run) {
    register_game();
    serve_manifest(manifest(package(QStringLiteral("a"), QStringLiteral("1.0.0"), with_list(QStringLiteral("/lists/missing.txt")))));
    ASSERT_TRUE(run_check());
    // The server's answer, with the list it does not have.
    EXPECT_EQ(view.status, QStringLiteral("The update server has no file ") + server.url(QStringLiteral("/lists/missing.txt")) +
                               QStringLiteral("; nothing was installed."));
    EXPECT_TRUE(view.offer.empty());
}
