// Every floor of the broker's building, in every shipped language, shows its texts whole: the elevator, each
// offer floor with a pick, the invoice with a long name, the sale and the equipment floors.
#include "broker_screen_fixture.h"

#include "core/language.h"
#include "core/ship_type_catalogue.h"
#include "tests/support/text_fit.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

class broker_fit : public broker_screen {
protected:
    void check(const QString& step) {
        const QStringList found = crowded_texts(*form);
        EXPECT_TRUE(found.isEmpty()) << crowded_report(step, found);
    }
    // Back to the elevator by the floor's own way out.
    void leave_floor() {
        if (form->Frame5->isVisible())
            form->Command2->click();
        else if (form->Frame_equip->isVisible())
            form->Command1->click();
        else if (form->Frame4->isVisible())
            form->Command3->click();
        else if (form->kara_mode != KARA_ELEVATOR)
            press_elevator_button();
    }
};

} // namespace

TEST_F(broker_fit, every_floor_and_the_invoice_show_their_texts_whole) {
    // The catalogue's own types on their floors, and an own ship with a long name to sell and equip.
    load_ship_types(0);
    ASSERT_GT(g_shiptypes.size(), 10u);
    add_own_ship(QStringLiteral("Northern Star of Rotterdam"), 0, 0, 5000000);
    const QString english = QStringLiteral(TWK_SOURCE_DIR "/data/language/lcode0.txt");
    for (const QString& language : shipped_language_files()) {
        load_language_texts(language, english);
        const QString in = QFileInfo(language).baseName() + QStringLiteral(", ");
        enter();
        check(in + QStringLiteral("elevator"));
        for (int16_t floor = 201; floor <= 209; ++floor) {
            ride_to(floor);
            const QString at = in + QStringLiteral("floor %1").arg(floor);
            check(at);
            if (form->kara_mode == KARA_OFFER && form->List1->count() > 0) {
                form->List1->setCurrentRow(0);
                check(at + QStringLiteral(", offer"));
                press_buy();
                if (form->kara_mode == KARA_INVOICE) {
                    form->Text_sname->setText(QStringLiteral("Northern Star of Rotterdam"));
                    check(at + QStringLiteral(", invoice"));
                    keep_photo(*form, QStringLiteral("broker_%1_invoice").arg(floor));
                    press_cancel();
                }
            }
            if (floor == 209 && form->List_shipsell->count() > 0) {
                form->List_shipsell->setCurrentRow(0);
                check(at + QStringLiteral(", sale"));
            }
            if (floor == 208 && form->List_eqship->count() > 0) {
                form->List_eqship->setCurrentRow(0);
                check(at + QStringLiteral(", equipment"));
            }
            keep_photo(*form, QStringLiteral("broker_%1").arg(floor));
            leave_floor();
        }
    }
}
