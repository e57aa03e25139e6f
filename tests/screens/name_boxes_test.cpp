// Every box where the player types a name that goes into save games and network lines refuses the control
// characters DEL (U+007F) and U+0080 to U+009F, typed or pasted, as it refuses line breaks and tabs.
#include "tests/screens/every_form.h"
#include "tests/support/input_steps.h"
#include "tests/support/qt_print.h"

#include <QLineEdit>

namespace {

using name_boxes = every_form_test;

} // namespace

TEST_F(name_boxes, no_name_box_takes_del_or_the_c1_control_characters) {
    struct name_box {
        const char* name;
        QLineEdit* box;
    };
    const name_box boxes[] = {
        {"owner", userentry_form().Text1[0]},        {"company", userentry_form().Text1[1]},
        {"new ship", broker_form().Text_sname},      {"ship renamed", buero_form().Text_shipname},
        {"saved game", saveload_form().Text1},       {"autosave", saveload_form().Text_auto},
    };
    QList<QChar> refused{QChar(0x7F)};
    for (char16_t c = 0x80; c <= 0x9F; ++c)
        refused << QChar(c);
    for (const name_box& b : boxes) {
        SCOPED_TRACE(b.name);
        ASSERT_NE(b.box, nullptr);
        b.box->window()->show();
        b.box->setFocus();
        b.box->clear();
        type_text(b.box, "Ann");
        ASSERT_EQ(b.box->text(), QStringLiteral("Ann"));
        for (const QChar c : refused) {
            const QString one(c);
            SCOPED_TRACE(testing::Message() << "U+" << std::hex << int(c.unicode()));
            // DEL is the Delete key's text on some keyboards; the others come from no key of their own.
            send_key(b.box, c.unicode() == 0x7F ? Qt::Key_Delete : Qt::Key_unknown, Qt::NoModifier, one);
            EXPECT_EQ(b.box->text(), QStringLiteral("Ann"));
            paste_text(b.box, one);
            EXPECT_EQ(b.box->text(), QStringLiteral("Ann"));
            paste_text(b.box, QStringLiteral("Li") + one + QStringLiteral("ne"));
            EXPECT_EQ(b.box->text(), QStringLiteral("Ann")) << "a name holding one is refused whole";
        }
        // Letters of any script, and the no-break space that follows the control characters, still go in.
        paste_text(b.box, QString::fromUtf8(" \xc3\xa9\xc2\xa0\xc5\x81"));
        EXPECT_EQ(b.box->text(), QString::fromUtf8("Ann \xc3\xa9\xc2\xa0\xc5\x81"));
        b.box->window()->hide();
    }
}
