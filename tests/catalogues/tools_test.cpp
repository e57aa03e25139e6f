// catsign and catcheck as programs: signing a small world in place, then checking it and damaged copies, masks too.
#include "catalogue_fixture.h"

#include <QImage>
#include <QProcess>

namespace {

// The macro is a string literal that the compiler joins with the rest of the path. Each tool is
// expected in a directory of its own name, and cleanPath resolves the two steps up.
QString tool(const char* name) {
    return QDir::cleanPath(QStringLiteral(TWK_BIN_DIR "/../../tools/%1/%1").arg(QLatin1String(name)));
}

struct run_result {
    int exit_code = -1;
    QString output;
};

// Only the directory of settings_file is used, and the tool looks for its own settings file below
// it.
run_result run(const QString& program, const QStringList& args, const QString& settings_file) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The tools read the salt from the user's settings; point them at the test's own (empty) file.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QFileInfo(settings_file).path());
    env.insert(QStringLiteral("HOME"), QFileInfo(settings_file).path());
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(60000);
    // Standard output comes first and the error output after it, not mixed in order of time. That
    // is why a test may check how the output starts.
    return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError())};
}

// An all-water mask picture of that size (one bit a pixel, so even a large one is small).
void write_mask(const QString& path, int width, int height) {
    QImage mask(width, height, QImage::Format_Mono);
    // A new QImage has undefined pixels, so the fill is needed to get the same mask each time.
    mask.fill(0);
    QDir().mkpath(QFileInfo(path).path());
    // A failed ASSERT leaves only this function and the calling test goes on. It also requires the
    // function to return void.
    ASSERT_TRUE(mask.save(path, "PNG"));
}

} // namespace

TEST_F(catalogue_test, catsign_then_catcheck_on_a_small_world) {
    if (!QFileInfo(tool("catsign")).isExecutable() || !QFileInfo(tool("catcheck")).isExecutable())
        GTEST_SKIP() << "tools not built";
    const QString world = temp.filePath("clean");
    // Ballast takes kind 0, which goods lists do not match, so that Coal gets index 1 and Kiel's
    // entry can be found. The CR LF line ends are checked again after signing.
    write_bytes(world + "/harbors/good/good0.xml",
                "<goods>\r\n<good><warenname>Ballast</warenname></good>\r\n<good><warenname>Coal</warenname></good>\r\n</goods>\r\n");
    write_bytes(world + "/harbors/town/town0.xml", "<towns>\n<town><name>Kiel</name><fracht>Coal,100</fracht></town>\n</towns>\n");
    write_bytes(world + "/ships/ship/ship0.xml", "<ship><schiffsname>Tug</schiffsname></ship>");
    write_mask(world + "/images/map3mask.png", 720, 360);
    write_mask(world + "/images/map4mask.png", 720, 360);
    write_mask(world + "/images/map5mask.png", 720, 360);
    const QString settings = temp.filePath("settings.ini");

    run_result r = run(tool("catcheck"), {world}, settings);
    EXPECT_EQ(r.exit_code, 1) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains("good0.xml: NOT SIGNED, 2 records")) << r.output.toStdString();

    r = run(tool("catsign"), {"--timestamp", "2021-06-01", world + "/harbors/good/good0.xml",
                              world + "/harbors/town/town0.xml", world + "/ships/ship/ship0.xml"}, settings);
    ASSERT_EQ(r.exit_code, 0) << r.output.toStdString();
    // The two added lines use the CR LF of this file and stand before its first record.
    EXPECT_TRUE(read_bytes(world + "/harbors/good/good0.xml").startsWith("<goods>\r\n<timestamp>2021-06-01</timestamp>\r\n<signature>"));

    r = run(tool("catcheck"), {world}, settings);
    EXPECT_EQ(r.exit_code, 0) << r.output.toStdString();
    EXPECT_TRUE(r.output.startsWith("goods: 2\nship types: 1\nharbours: 1\n")) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains("ship0.xml: signed, 1 records")) << r.output.toStdString();

    // A mask the route search cannot use is a problem of the data set, named once.
    write_mask(world + "/images/map4mask.png", 7200, 3600);
    r = run(tool("catcheck"), {world}, settings);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(r.output.contains("The sea mask " + world + "/images/map4mask.png is 7200 x 3600 pixels, not 720 x 360: "
                                  "no sea routes can be found with it.\nproblems found"))
        << r.output.toStdString();
    // The right mask is put back so that the next exit code 1 comes from the missing ship file
    // alone.
    write_mask(world + "/images/map4mask.png", 720, 360);

    QFile::remove(world + "/ships/ship/ship0.xml");
    r = run(tool("catcheck"), {world, "--addons"}, settings);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(r.output.contains("ship0.xml: MISSING, 0 records")) << r.output.toStdString();

    // Without arguments the tools end with 2, which a caller can tell from 1, the code for
    // problems found.
    EXPECT_EQ(run(tool("catcheck"), {}, settings).exit_code, 2);
    EXPECT_EQ(run(tool("catsign"), {}, settings).exit_code, 2);
}

TEST_F(catalogue_test, catcheck_lists_every_problem_of_the_loaders) {
    if (!QFileInfo(tool("catcheck")).isExecutable())
        GTEST_SKIP() << "tools not built";
    const run_result r = run(tool("catcheck"), {fixture_world(), "--addons"}, temp.filePath("settings.ini"));
    EXPECT_EQ(r.exit_code, 1);
    // With add-ons the counts are 8 + 2 goods, 4 + 1 ship types and 5 + 1 harbours. Records are
    // counted from 1 in the messages, so record 4 is the ship type in slot 3, whose TEU stays 0.
    for (const char* line : {"goods: 10\nship types: 5\nharbours: 6\n", "A.xml: signed, 1 records",
                             "  Problem: freight:Chalk not found, used in Santos please check user_addons for goods",
                             "  record 4, field TEU: 99999999999 is outside the range of a Long field"})
        EXPECT_TRUE(r.output.contains(QString::fromUtf8(line))) << line << "\n" << r.output.toStdString();
}
