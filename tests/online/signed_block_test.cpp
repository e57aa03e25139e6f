// The signed text block: cutting it, checking its signature against the key setting, and updsign.
#include "online_fixture.h"

#include "core/settings.h"
#include "online/online_connection.h"
#include "online/signed_block.h"
#include "platform/signature.h"
#include "tests/support/qt_print.h"
#include "tools/updsign/block_signing.h"

#include <QProcess>

using oc = clsOnlineConnection;

namespace {

struct cut {
    QString data, signature;
};

// CutBlocks writes to the separator variable it is given, so each call here passes a new text. A
// block that is not found comes back empty.
cut cut_blocks(const QString& text) {
    cut c;
    oc::CutBlocks(text, QStringLiteral("---"), c.data, c.signature);
    return c;
}

} // namespace

class signed_block : public online_test {
protected:
    // The base class goes first: it points the settings at the temporary folder, where use_key
    // then stores the public half. Each test gets a new pair, and without a private key there is
    // nothing to sign with, so the test stops.
    void SetUp() override {
        online_test::SetUp();
        key = make_test_key();
        ASSERT_FALSE(key.private_pem.isEmpty());
        use_key(key.public_text);
    }
    // VerifySignature goes by this setting at the time of the call, so a test can change keys
    // between two checks.
    void use_key(const QString& public_text) {
        save_setting(QStringLiteral("Twk Update"), QStringLiteral("1"), SIGNATURE_KEY_SETTING, public_text);
    }
    // Signs the text in the form in which VerifySignature will get it, outer line ends included.
    // The signer is a parameter so that a test can also use a pair whose public half is not in the
    // settings.
    QString sign(const QString& handed_over, const test_key& by) {
        QString error;
        const QString signature = sign_bytes(signed_bytes(handed_over), by.private_pem, error);
        EXPECT_FALSE(signature.isEmpty()) << error.toStdString();
        return signature;
    }
    // VerifySignature's verdict: the block as it comes back, and the signature variable afterwards.
    QString verify(const QString& block, const QString& signature, QString* signature_after = nullptr) {
        // VerifySignature changes both arguments: a refused block comes back empty, and the
        // signature is emptied whether the block passes or not. The copies keep the caller's texts
        // for its comparisons.
        QString b = block;
        QString s = signature;
        oc::VerifySignature(b, s);
        if (signature_after)
            *signature_after = s;
        return b;
    }

    test_key key;
};

TEST_F(signed_block, cuts_the_same_blocks_whatever_the_line_ends) {
    // The line of two blanks has to survive, for it is part of the signed data, while the empty
    // lines that the last variant puts between the lines have to go.
    const QString lf = QStringLiteral("header\n---\nline 1\n  \nline 2\n---\nSIG\n---\ntrailer\n");
    for (QString text : {lf, QString(lf).replace(QLatin1Char('\n'), QStringLiteral("\r\n")),
                         QString(lf).replace(QLatin1Char('\n'), QLatin1Char('\r')),
                         QString(lf).replace(QLatin1Char('\n'), QStringLiteral("\n\r\n\n"))}) {
        const cut c = cut_blocks(text);
        EXPECT_EQ(c.data, QStringLiteral("line 1\n  \nline 2")) << text.toStdString();
        EXPECT_EQ(c.signature, QStringLiteral("SIG")) << text.toStdString();
    }
}

TEST_F(signed_block, separator_lines_as_the_reader_sees_them) {
    // A separator is matched together with the line end on either side. In the fifth case the
    // first match uses up the line end before the second "---", which then cannot match and stays
    // in the data as "---\nx". The second case shows that the closing separator needs no line end
    // of its own in the text.
    const struct {
        const char* text;
        const char* data;
        const char* signature;
    } cases[] = {
        {"a\n--- \nb\n---\n", "", ""},                       // "---" never alone on a line
        {"---\na\n ---\nb\n---\nS\n---", "a\n ---\nb", "S"}, // a blank before the dashes: no separator
        {"---\na\n---\nS", "a", ""},                         // only two separators: no signature block
        {"---\nonly", "", ""},
        {"---\n---\nx\n---\nS\n---", "---\nx", "S"},         // the second "---" opens the data
        {"x\ny\n---\nd1\nd2\n---\ns1\ns2\n---\nz\n---\n", "d1\nd2", "s1\ns2"},
        {"----\na\n---\nS\n---\n", "S", ""},                 // "----" is no separator line either
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const cut got = cut_blocks(QString::fromLatin1(c.text));
        EXPECT_EQ(got.data, QString::fromLatin1(c.data)) << c.text;
        EXPECT_EQ(got.signature, QString::fromLatin1(c.signature)) << c.text;
    }

    // The separator variable keeps its line ends: a second cut with it finds nothing.
    QString separator = QStringLiteral("---");
    QString data, signature;
    const QString text = QStringLiteral("---\na\n---\nS\n---\n");
    oc::CutBlocks(text, separator, data, signature);
    EXPECT_EQ(separator, QStringLiteral("\n---\n"));
    EXPECT_EQ(data, QStringLiteral("a"));
    // data and signature still hold "a" and "S" here, so the empty results below also show that a
    // cut without a match clears them.
    oc::CutBlocks(text, separator, data, signature);
    EXPECT_EQ(data, QString());
    EXPECT_EQ(signature, QString());
}

TEST_F(signed_block, a_block_signed_with_the_key_passes_and_every_change_refuses) {
    const QString data = QStringLiteral("file1.bin=12|0velrout2.dll\nfile2.bin=20|0images\\x.png");
    const QString good = sign(data, key);
    // The marker text tells an emptied signature from one that was never touched.
    QString after = QStringLiteral("unchanged");
    EXPECT_EQ(verify(data, good, &after), data);
    EXPECT_EQ(after, QString());
    EXPECT_EQ(verify(data, QStringLiteral("  ") + good + QStringLiteral(" \n")), data); // blanks around it

    QString changed = data;
    // Index 5 is the dot of "file1.bin", so the first name becomes "file12bin".
    changed[5] = QLatin1Char('2');
    QString one_more = good;
    // A and B are both base64 letters, so the text can still be decoded and the refusal has to
    // come from the check itself. Choosing between them makes sure that the character really
    // changes.
    one_more[3] = one_more[3] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    // The shortened signature loses a whole group of four characters: 64 bytes take 88 characters
    // of base64, so 84 are left, well formed but one byte short. The last case puts a line feed
    // before and after the data, and the signature was made without them.
    const struct {
        const char* what;
        QString block, signature;
    } refused[] = {
        {"one changed byte of the data", changed, good},
        {"one changed character of the signature", data, one_more},
        {"signed by another key", data, sign(data, make_test_key())},
        {"truncated signature", data, good.left(good.size() - 4)},
        {"no signature", data, QString()},
        {"not base64", data, QString(good).replace(0, 2, QStringLiteral("**"))},
        {"the data as the hall of fame hands it over", oc::CrLfToLf(data), good},
    };
    for (const auto& r : refused) {
        // Set again for each case, or the empty text left by the one before would hide a signature
        // that was not cleared.
        after = QStringLiteral("unchanged");
        EXPECT_EQ(verify(r.block, r.signature, &after), QString()) << r.what;
        EXPECT_EQ(after, QString()) << r.what;
    }
}

TEST_F(signed_block, a_check_that_cannot_run_or_a_bad_key_refuses) {
    const QString data = QStringLiteral("fame\nlist");
    const QString good = sign(data, key);

    // Key and signature are both good here, so the refusal can come from the checker's answer
    // alone.
    set_signature_checker([](const QByteArray&, const QString&, const QString&) { return signature_check::cannot_run; });
    QString after = QStringLiteral("unchanged");
    EXPECT_EQ(verify(data, good, &after), QString()); // no verifier: refused, not waved through
    EXPECT_EQ(after, QString());
    set_signature_checker({});
    // The same block passes once the regular checker is back, which rules out the data and the key
    // as the cause above.
    EXPECT_EQ(verify(data, good), data);

    // No key, a text that is none, a key cut to 20 of its 44 characters, and a well-formed key of
    // another pair. The last one can be used for a check, but the signature does not match it.
    for (const QString& bad_key : {QString(), QStringLiteral("not a key"), key.public_text.left(20),
                                   make_test_key().public_text}) {
        use_key(bad_key);
        EXPECT_EQ(verify(data, good), QString()) << bad_key.toStdString();
    }
    // The built-in key is not the test key.
    set_settings_file(folder.filePath(QStringLiteral("fresh.ini")));
    // fresh.ini has no key setting, so nothing that use_key saved reaches this check.
    EXPECT_EQ(verify(data, good), QString());
}

TEST_F(signed_block, updsign_writes_blocks_that_both_readers_accept) {
    const QString key_file = write(QStringLiteral("keys/private.pem"), key.private_pem);
    // Two-character line ends, empty lines at the start and in the middle, and the single byte
    // 0xE9: the tool has to turn these into the very lines that the readers will verify.
    const QString list = write(QStringLiteral("list.txt"), "\r\nfile1=1|0a.dll\r\n\r\nfile2=2|0b\xe9.dll\r\n");
    const QString updsign = QStringLiteral(TWK_TOOLS_DIR "/updsign/updsign");

    // An update list's header names whose list it is; the signature covers it.
    QProcess run;
    run.start(updsign, {QStringLiteral("--key"), key_file, QStringLiteral("--application"), QStringLiteral("Twk QZT"),
                        QStringLiteral("--package"), QStringLiteral("base"), QStringLiteral("--version"),
                        QStringLiteral("2.1.5"), QStringLiteral("--date"), QStringLiteral("2026-12-01"), list});
    // The exit code and the output mean nothing until the process has ended, so the test stops
    // here on a timeout, and also if the tool did not start.
    ASSERT_TRUE(run.waitForFinished(30000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    cut c = cut_blocks(QString::fromLatin1(run.readAllStandardOutput()));
    // The header stands in front, the empty lines are gone, and 0xE9 has come through as one
    // Latin-1 character.
    EXPECT_EQ(c.data, QStringLiteral("#application=Twk QZT\n#package=base\n#version=2.1.5\n#date=2026-12-01\nfile1=1|0a.dll\nfile2=2|0b\u00e9.dll"));
    QString block = c.data;
    // The call overwrites both arguments; c.data stays untouched as the text to compare with.
    oc::VerifySignature(block, c.signature); // as the update lists hand it over
    EXPECT_EQ(block, c.data);

    run.start(updsign, {QStringLiteral("--key"), key_file, QStringLiteral("--fame"), list});
    ASSERT_TRUE(run.waitForFinished(30000));
    ASSERT_EQ(run.exitCode(), 0);
    c = cut_blocks(QString::fromLatin1(run.readAllStandardOutput()));
    // CrLfToLf puts a line feed before and after the block. With --fame the signature covers this
    // wrapped form, whereas an update list is signed bare, so the two kinds of signature cannot
    // stand in for each other.
    block = oc::CrLfToLf(c.data); // as the hall of fame hands it over
    oc::VerifySignature(block, c.signature);
    EXPECT_EQ(block, QLatin1Char('\n') + c.data + QLatin1Char('\n'));

    run.start(updsign, {QStringLiteral("--key"), key_file, QStringLiteral("--public")});
    ASSERT_TRUE(run.waitForFinished(30000));
    // The tool works the public half out from the private key file, and it has to be the same text
    // that make_test_key gave.
    EXPECT_EQ(QString::fromLatin1(run.readAllStandardOutput()).trimmed(), key.public_text);

    // A text with a separator line of its own, or a key that is none, is refused.
    const QString torn = write(QStringLiteral("torn.txt"), "a\n---\nb\n");
    // So is an update list that does not say whose it is (its program too), or says it with a date that is none.
    const QStringList unnamed{QStringLiteral("--package"), QStringLiteral("base"), QStringLiteral("--version"),
                              QStringLiteral("2.1.5")};
    // A complete header, so that the cases using it fail for their other argument: the torn list,
    // the key file that is no key, or the date written day first.
    const QStringList named = unnamed + QStringList{QStringLiteral("--application"), QStringLiteral("Twk QZT")};
    for (const QStringList& args : {QStringList{QStringLiteral("--key"), key_file, torn} + named,
                                    QStringList{QStringLiteral("--key"), list, list} + named, QStringList{list},
                                    QStringList{QStringLiteral("--key"), key_file, list},
                                    QStringList{QStringLiteral("--key"), key_file, list} + unnamed,
                                    QStringList{QStringLiteral("--key"), key_file, QStringLiteral("--date"),
                                                QStringLiteral("13.12.2026"), list} + named}) {
        run.start(updsign, args);
        ASSERT_TRUE(run.waitForFinished(30000));
        EXPECT_NE(run.exitCode(), 0) << args.join(QLatin1Char(' ')).toStdString();
        // A refusal leaves standard output empty, so output sent to a file cannot be taken for a
        // signed block.
        EXPECT_TRUE(run.readAllStandardOutput().isEmpty());
    }
}
