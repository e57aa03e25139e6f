// The language text table: file versions, records, the overlay of the chosen language, the loader's
// messages for damaged files, and placeholders.
#include "core/language.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <sys/stat.h>

#include "tests/support/qt_print.h"

namespace {

class language : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        set_language_message_sink([this](const QString& m) { messages << m; });
    }
    void TearDown() override {
        set_language_message_sink({});
        reset_text_table();
    }

    // A language file with lines joined by CR LF, in Windows-1252.
    QString file(const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    static QByteArray lines(std::initializer_list<const char*> list) {
        QByteArray bytes;
        for (const char* line : list)
            bytes += QByteArray(line) + "\r\n";
        return bytes;
    }

    QTemporaryDir dir;
    QStringList messages;
};

const QString CRLF = QStringLiteral("\r\n");

} // namespace

TEST_F(language, records_of_each_version_are_read) {
    const QString v100 = file("v100.txt", lines({"English", "100", "one", "1", "One", "#two", "2", "a", "b",
                                                 "gap", "", "1", "x", "field", "1,rest", "neg", "-1"}));
    load_language_texts(v100, v100);
    EXPECT_EQ(get_text(QStringLiteral("one")), QStringLiteral("One"));
    EXPECT_EQ(get_text(QStringLiteral("#two")), QStringLiteral("a") + CRLF + QStringLiteral("b"));
    EXPECT_EQ(get_text(QStringLiteral("gap")), QStringLiteral("x"));
    EXPECT_EQ(get_text(QStringLiteral("field")), QStringLiteral("rest")); // the count is a field of its line
    EXPECT_EQ(get_text(QStringLiteral("neg")), QString());                // a count below 0 reads no lines

    // From 101 on the count is a line, with one blank line before it allowed.
    const QString v101 = file("v101.txt", lines({"English", "101", "three", "3", "a", "b", "c", "gap", "", "1", "x",
                                                 "neg", "-1", "-1", "empty", "1", "", "", "1", "dropped", "last", "1", "z"}));
    load_language_texts(v101, v101);
    EXPECT_EQ(get_text(QStringLiteral("three")), QStringLiteral("a") + CRLF + QStringLiteral("b") + CRLF + QStringLiteral("c"));
    EXPECT_EQ(get_text(QStringLiteral("gap")), QStringLiteral("x"));
    EXPECT_EQ(get_text(QStringLiteral("neg")), QString()); // the line and the field after it below 0
    EXPECT_EQ(get_text(QStringLiteral("empty")), QString());
    EXPECT_EQ(get_text(QStringLiteral("last")), QStringLiteral("z"));
    EXPECT_EQ(g_text_table.size(), 6u); // the record without a key is dropped
    EXPECT_TRUE(messages.isEmpty());

    // From 102 on "#" lines after the version are header lines; later ones are ordinary lines.
    const QString v102 = file("v102.txt", lines({"Deutsch", "102", "# Contributor = Anna", "#note", "key", "1",
                                                 "#not a header", "#k", "1", "\xe4\x80"}));
    load_language_texts(v102, v102);
    EXPECT_EQ(get_text(QStringLiteral("key")), QStringLiteral("#not a header"));
    EXPECT_EQ(get_text(QStringLiteral("#k")), QStringLiteral("\u00e4\u20ac")); // Windows-1252
    EXPECT_EQ(get_text(QStringLiteral("#note")), QStringLiteral("?=#note"));
}

TEST_F(language, title_version_and_contributor_list_a_file) {
    const struct { QByteArray bytes; double version; const char* contributor; } cases[] = {
        {lines({"English", "102", "# Contributor = Anna Berg", "k", "1", "t"}), 102, "Anna Berg"},
        {lines({"English", "103", "#Contributor Ben", "k"}), 103, "Ben"},
        {lines({"English", "102", "#  Contributor   =no blank", "k"}), 102, "no blank"},
        {lines({"English", "101", "# Contributor = Anna", "1", "t"}), 101, "Unknown"},
        {lines({"English", "102"}), 102, "Unknown"},
    };
    for (const auto& c : cases) {
        language_file_info info;
        ASSERT_TRUE(read_language_file_info(file("info.txt", c.bytes), info));
        EXPECT_EQ(info.title, QStringLiteral("English"));
        EXPECT_EQ(info.version, c.version);
        EXPECT_EQ(info.contributor, QString::fromUtf8(c.contributor));
    }
    language_file_info info;
    EXPECT_FALSE(read_language_file_info(dir.filePath(QStringLiteral("missing.txt")), info));
}

TEST_F(language, unknown_version_gives_the_message_and_no_texts) {
    const QString v99 = file("v99.txt", lines({"Old", "99", "key", "1", "text"}));
    const QString chosen = file("chosen.txt", lines({"Other", "101", "key", "1", "other"}));
    load_language_texts(chosen, v99);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Language file corrupt or unknown version")});
    EXPECT_EQ(get_text(QStringLiteral("key")), QStringLiteral("?=key"));
    EXPECT_EQ(g_text_table.size(), 201u);

    messages.clear();
    const QString good = file("good.txt", lines({"English", "101", "key", "1", "text"}));
    const QString garbage = file("garbage.txt", lines({"Broken", "abc", "key", "1", "text"}));
    load_language_texts(garbage, good);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Language file corrupt or unknown version")});
    EXPECT_EQ(get_text(QStringLiteral("key")), QStringLiteral("text"));
}

TEST_F(language, count_of_zero_names_the_file_and_the_last_key) {
    const QString bad = file("bad.txt", lines({"English", "101", "first", "1", "a", "second", "1", "b", "third",
                                               "0", "c", "fourth", "1", "d"}));
    const QString chosen = file("chosen.txt", lines({"Other", "101", "first", "1", "other"}));
    load_language_texts(chosen, bad);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Sorry, error in ") + bad +
                                    QStringLiteral(": counter wrong, check last key: second")});
    EXPECT_EQ(get_text(QStringLiteral("second")), QStringLiteral("b"));
    EXPECT_EQ(get_text(QStringLiteral("first")), QStringLiteral("a")); // no overlay after the message
    EXPECT_EQ(get_text(QStringLiteral("fourth")), QStringLiteral("?=fourth"));

    // In the chosen file the message names that file; its texts so far stay.
    messages.clear();
    const QString good = file("good.txt", lines({"English", "101", "one", "1", "1", "two", "1", "2"}));
    const QString miscounted = file("miscounted.txt", lines({"Other", "101", "one", "2", "eins", "two", "zwei",
                                                             "three", "drei"}));
    load_language_texts(miscounted, good);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Sorry, error in ") + miscounted +
                                    QStringLiteral(": counter wrong, check last key: one")});
    EXPECT_EQ(get_text(QStringLiteral("one")), QStringLiteral("eins") + CRLF + QStringLiteral("two"));
    EXPECT_EQ(get_text(QStringLiteral("two")), QStringLiteral("2"));

    // A count that rounds to 0 is 0; the first record has no last key yet.
    messages.clear();
    const QString tiny = file("tiny.txt", lines({"English", "101", "k", "0.4", "t"}));
    load_language_texts(tiny, tiny);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Sorry, error in ") + tiny +
                                    QStringLiteral(": counter wrong, check last key: ")});
}

TEST_F(language, chosen_file_overrides_in_the_default_order) {
    const QString base = file("lcode0.txt", lines({"English", "101", "a", "1", "A", "b", "1", "B", "c", "1", "C",
                                                   "d", "1", "D", "e", "1", "E"}));
    const QString chosen = file("lcode1.txt", lines({"Deutsch", "101", "c", "1", "C2", "a", "1", "A2", "d", "1",
                                                     "D2", "x", "1", "X2", "e", "1", "E2"}));
    load_language_texts(chosen, base);
    EXPECT_EQ(get_text(QStringLiteral("a")), QStringLiteral("A")); // lies before the last match: dropped
    EXPECT_EQ(get_text(QStringLiteral("b")), QStringLiteral("B"));
    EXPECT_EQ(get_text(QStringLiteral("c")), QStringLiteral("C2"));
    EXPECT_EQ(get_text(QStringLiteral("d")), QStringLiteral("D2"));
    EXPECT_EQ(get_text(QStringLiteral("e")), QStringLiteral("E2"));
    EXPECT_EQ(get_text(QStringLiteral("x")), QStringLiteral("?=x")); // only the default's keys exist
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(language, unreadable_files_keep_what_was_read_silently) {
    const QString base = file("base.txt", lines({"English", "101", "a", "1", "A", "b", "1", "B"}));
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    load_language_texts(missing, base);
    EXPECT_EQ(get_text(QStringLiteral("b")), QStringLiteral("B"));

    // A chosen file ending inside a record keeps the texts it gave before.
    const QString chosen_cut = file("chosen_cut.txt", QByteArray("Deutsch\r\n101\r\na\r\n1\r\nA2\r\nb\r\n2\r\nB2"));
    load_language_texts(chosen_cut, base);
    EXPECT_EQ(get_text(QStringLiteral("a")), QStringLiteral("A2"));
    EXPECT_EQ(get_text(QStringLiteral("b")), QStringLiteral("B"));

    load_language_texts(missing, missing);
    EXPECT_EQ(g_text_table.size(), 1u);
    EXPECT_EQ(get_text(QStringLiteral("a")), QStringLiteral("?=a"));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(language, lines_may_end_with_cr_or_lf_alone) {
    const QString mixed = file("mixed.txt", QByteArray("English\n101\ra\n2\r\nx\ry\nb\r1\rz"));
    load_language_texts(mixed, mixed);
    EXPECT_EQ(get_text(QStringLiteral("a")), QStringLiteral("x") + CRLF + QStringLiteral("y"));
    EXPECT_EQ(get_text(QStringLiteral("b")), QStringLiteral("z"));
}

TEST_F(language, lookups_are_exact_and_never_match_entry_zero) {
    EXPECT_EQ(get_text(QStringLiteral("anything")), QStringLiteral("?=anything"));
    EXPECT_EQ(get_text(QString()), QStringLiteral("?="));
    const QString base = file("base.txt", lines({"English", "101", "Key", "1", "text"}));
    load_language_texts(base, base);
    EXPECT_EQ(get_text(QStringLiteral("Key")), QStringLiteral("text"));
    EXPECT_EQ(get_text(QStringLiteral("key")), QStringLiteral("?=key"));
    EXPECT_EQ(get_text(QStringLiteral("Key ")), QStringLiteral("?=Key "));
    EXPECT_EQ(get_text(QString()), QStringLiteral("?="));
    reset_text_table();
    EXPECT_EQ(get_text(QStringLiteral("Key")), QStringLiteral("?=Key"));
}

TEST_F(language, placeholders_are_replaced_as_whole_tokens) {
    const QString base = file("base.txt", lines({"English", "101", "two", "1", "%0 and then %1", "ten", "1",
                                                 "%0%1%2%3%4%5%6%7%8%9|%10|%11", "repeat", "1", "%0 %0 %2",
                                                 "inner", "1", "<%0>", "order", "1", "%10 %1"}));
    load_language_texts(base, base);
    const QString two = QStringLiteral("two");
    EXPECT_EQ(get_text(two, QStringLiteral("A"), QStringLiteral("B")), QStringLiteral("A and then B"));
    EXPECT_EQ(get_text(two), QStringLiteral("%0 and then %1"));
    EXPECT_EQ(get_text(two, QStringList{}), QStringLiteral("%0 and then %1"));
    EXPECT_EQ(get_text(two, 5, -2.5), QStringLiteral("5 and then -2.5"));
    EXPECT_EQ(get_text(two, "x", int16_t(7)), QStringLiteral("x and then 7"));

    // %1 never matches the start of %10: ten arguments fill %0..%9, the rest stays.
    EXPECT_EQ(get_text(QStringLiteral("ten"), 0, 1, 2, 3, 4, 5, 6, 7, 8, 9), QStringLiteral("0123456789|%10|%11"));
    EXPECT_EQ(get_text(QStringLiteral("ten"), 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11),
              QStringLiteral("0123456789|10|11"));
    EXPECT_EQ(get_text(QStringLiteral("ten"), QStringLiteral("a"), QStringLiteral("b")),
              QStringLiteral("ab%2%3%4%5%6%7%8%9|%10|%11"));

    // Only the first occurrence is replaced; a placeholder without an argument stays.
    EXPECT_EQ(get_text(QStringLiteral("repeat"), QStringLiteral("x")), QStringLiteral("x %0 %2"));
    // A placeholder brought in by an earlier argument is replaced too.
    EXPECT_EQ(get_text(QStringLiteral("inner"), QStringLiteral("%1"), QStringLiteral("y")), QStringLiteral("<y>"));
    EXPECT_EQ(get_text(QStringLiteral("order"), QStringLiteral("A"), QStringLiteral("B")), QStringLiteral("%10 B"));
    EXPECT_EQ(get_text(QStringLiteral("missing"), 1), QStringLiteral("?=missing"));
}

TEST_F(language, english_file_holds_every_key_the_code_asks_for) {
    const QString english = QStringLiteral(TWK_SOURCE_DIR "/data/language/lcode0.txt");
    load_language_texts(english, english);
    EXPECT_TRUE(messages.isEmpty());
    language_file_info info;
    ASSERT_TRUE(read_language_file_info(english, info));
    EXPECT_EQ(info.title, QStringLiteral("English"));
    EXPECT_GE(info.version, LANGUAGE_FILE_HEADER_VERSION);

    // Every literal key handed to get_text in the sources, directly or through the engine's log-text helpers.
    const QRegularExpression call(QStringLiteral(
        R"re(\b(?:get_text|text_of|text_line)\(\s*(?:QStringLiteral\(|QString\(|u)?"([^"\\]+)")re"));
    QStringList missing;
    for (const char* folder : {"core", "platform", "screens", "simulation", "broker", "harbour", "events", "savegame", "stock",
                               "network", "online", "simulators"}) {
        QDirIterator it(QStringLiteral(TWK_SOURCE_DIR "/") + QString::fromLatin1(folder),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile source(it.next());
            ASSERT_TRUE(source.open(QIODevice::ReadOnly));
            const QString code = QString::fromUtf8(source.readAll());
            for (auto m = call.globalMatch(code); m.hasNext();) {
                const QString key = m.next().captured(1);
                if (get_text(key).startsWith(QStringLiteral("?=")))
                    missing << key + QStringLiteral(" (") + it.fileName() + QLatin1Char(')');
            }
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
    for (const char* key : {"quit_msg", "go_tourl1", "intro_jn11"})
        EXPECT_FALSE(get_text(QString::fromLatin1(key)).startsWith(QStringLiteral("?="))) << key;
}

// A default file ending inside a record keeps its complete records and still takes the overlay, and says
// once that it is damaged: else a count running past the end of the first record left every text "?=key"
// without a word.
TEST_F(language, a_default_file_ending_inside_a_record_is_reported_once) {
    const QString cut = file("cut.txt", QByteArray("English\r\n101\r\na\r\n1\r\nA\r\nb\r\n3\r\nB\r\n"));
    const QString chosen = file("chosen.txt", lines({"Deutsch", "101", "a", "1", "A2"}));
    load_language_texts(chosen, cut);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Language file corrupt or unknown version")});
    EXPECT_EQ(get_text(QStringLiteral("a")), QStringLiteral("A2"));
    EXPECT_EQ(get_text(QStringLiteral("b")), QStringLiteral("?=b"));
    EXPECT_EQ(g_text_table.size(), 2u);

    messages.clear();
    const QString first_runs_over = file("first.txt", lines({"English", "102", "# Contributor = x", "a", "40", "A", "b"}));
    load_language_texts(first_runs_over, first_runs_over);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Language file corrupt or unknown version")});
    EXPECT_EQ(g_text_table.size(), 1u);

    // A count too large for a whole number is damage too.
    messages.clear();
    const QString huge = file("huge.txt", lines({"English", "101", "a", "1e30", "A"}));
    load_language_texts(huge, huge);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Language file corrupt or unknown version")});
}

// Only regular files of a sane size are read: a FIFO would block the start for ever, and /dev/zero would
// be read until memory ran out. Both count as missing files.
TEST_F(language, a_fifo_or_a_device_as_a_language_file_counts_as_missing) {
    const QString fifo = dir.filePath(QStringLiteral("fifo.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString base = file("base.txt", lines({"English", "101", "a", "1", "A"}));
    for (const QString& odd : {fifo, QStringLiteral("/dev/zero"), dir.path()}) {
        load_language_texts(odd, odd);
        EXPECT_EQ(get_text(QStringLiteral("a")), QStringLiteral("?=a")) << odd.toStdString();
        load_language_texts(odd, base);
        EXPECT_EQ(get_text(QStringLiteral("a")), QStringLiteral("A")) << odd.toStdString();
        language_file_info info;
        EXPECT_FALSE(read_language_file_info(odd, info)) << odd.toStdString();
    }
    EXPECT_TRUE(messages.isEmpty());
}

// Lookups go through an index of the keys: whatever replaces the table, a lookup sees the table as it is
// now, never a position or a key remembered from the table before.
TEST_F(language, lookups_follow_the_table_whenever_it_changes) {
    const QString first = file("first.txt", lines({"English", "101", "a", "1", "A", "b", "1", "B", "a", "1", "A2"}));
    const QString moved = file("moved.txt", lines({"English", "101", "b", "1", "B1", "c", "1", "C1", "a", "1", "A1"}));
    load_language_texts(first, first);
    EXPECT_EQ(get_text(QStringLiteral("a")), QStringLiteral("A")); // the first of two entries counts
    EXPECT_EQ(get_text(QStringLiteral("c")), QStringLiteral("?=c"));
    // Loaded again: same size, the keys at other places.
    load_language_texts(moved, moved);
    EXPECT_EQ(get_text(QStringLiteral("a")), QStringLiteral("A1"));
    EXPECT_EQ(get_text(QStringLiteral("b")), QStringLiteral("B1"));
    EXPECT_EQ(get_text(QStringLiteral("c")), QStringLiteral("C1"));

    // Entries written in place, by key and by text, with the table's size and storage unchanged.
    g_text_table[1].key = QStringLiteral("d");
    g_text_table[3].text = QStringLiteral("A3");
    EXPECT_EQ(get_text(QStringLiteral("b")), QStringLiteral("?=b"));
    EXPECT_EQ(get_text(QStringLiteral("d")), QStringLiteral("B1"));
    EXPECT_EQ(get_text(QStringLiteral("a")), QStringLiteral("A3"));

    // The whole table assigned, as a screen's test sets its texts.
    g_text_table = {{}, {QStringLiteral("a"), QStringLiteral("only")}};
    EXPECT_EQ(get_text(QStringLiteral("a")), QStringLiteral("only"));
    EXPECT_EQ(get_text(QStringLiteral("d")), QStringLiteral("?=d"));
    reset_text_table();
    EXPECT_EQ(get_text(QStringLiteral("a")), QStringLiteral("?=a"));
}

// A kept text answers as get_text does through every change of the table: loads with the key elsewhere,
// entries written in place (key or text), the whole table assigned, a duplicate earlier, a reset.
TEST_F(language, kept_texts_answer_as_lookups_whatever_changed) {
    const QString first = file("first.txt", lines({"English", "101", "a", "1", "A", "b", "1", "B", "a", "1", "A2"}));
    const QString moved = file("moved.txt", lines({"English", "101", "b", "1", "B1", "c", "1", "C1", "a", "1", "A1"}));
    kept_text a("a"), b("b"), c("c");
    const auto same = [&](const char* step) {
        EXPECT_EQ(a.get(), get_text(QStringLiteral("a"))) << step;
        EXPECT_EQ(b.get(), get_text(QStringLiteral("b"))) << step;
        EXPECT_EQ(c.get(), get_text(QStringLiteral("c"))) << step;
    };
    same("empty table");
    load_language_texts(first, first);
    same("loaded");
    EXPECT_EQ(a.get(), QStringLiteral("A"));
    same("read again");
    load_language_texts(moved, moved);
    same("loaded again, the keys elsewhere");
    EXPECT_EQ(c.get(), QStringLiteral("C1"));

    struct edit_case {
        const char* name;
        std::function<void()> edit;
    };
    const std::vector<edit_case> edits{
        {"a text written in place", [] { g_text_table[3].text = QStringLiteral("A3"); }},
        {"a text made longer in place", [] { g_text_table[3].text += QStringLiteral("+"); }},
        {"a key written in place", [] { g_text_table[1].key = QStringLiteral("d"); }},
        {"a key taken over", [] { g_text_table[2].key = QStringLiteral("b"); }},
        {"an earlier entry of the same key, the table grown",
         [] { g_text_table.insert(g_text_table.begin() + 1, text_entry{QStringLiteral("a"), QStringLiteral("A0")}); }},
        {"the whole table assigned", [] { g_text_table = {{}, {QStringLiteral("a"), QStringLiteral("only")}}; }},
        {"reset", [] { reset_text_table(); }},
    };
    for (const edit_case& e : edits) {
        e.edit();
        same(e.name);
    }
}
