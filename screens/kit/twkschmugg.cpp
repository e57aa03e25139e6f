// twkschmugg: the customs officer's offer, four fixed answers.
#include "screens/kit/twkschmugg.h"

#include "core/globals.h"
#include "screenkit/dialog_protocol.h"

#include <QPushButton>

namespace {

// The smuggling offer in the game's screen units: four buttons 1815 x 375 at left 1440, in an inner area of
// 4740 x 3525.
constexpr int SMUGGLING_BUTTON_LEFT = 1440;
// Each top belongs to the caption with the same index. The tops are 720 apart, which leaves 345
// between buttons 375 high, and the last button ends at 2640 + 375 = 3015, inside the height of
// 3525.
constexpr std::array<int, 4> SMUGGLING_BUTTON_TOPS = {480, 1200, 1920, 2640};
constexpr QSize SMUGGLING_BUTTON_TWIPS(1815, 375);
constexpr QSize SMUGGLING_FORM_TWIPS(4740, 3525);
const std::array<QString, 4> SMUGGLING_CAPTIONS = {QStringLiteral("5,000,000 USD"), QStringLiteral("1,500,000 USD"),
                                                   QStringLiteral("200,000 USD"), QStringLiteral("Reject")};

} // namespace

twkschmugg::twkschmugg(QWidget* parent) : game_dialog(QStringLiteral("twkschmugg"), parent) {
    setWindowTitle(g_game_title);
    setFixedSize(dialog_pixels(SMUGGLING_FORM_TWIPS.width()), dialog_pixels(SMUGGLING_FORM_TWIPS.height()));
    for (std::size_t i = 0; i < Command1.size(); ++i) {
        Command1[i] = dialog_button(this, "Command1", SMUGGLING_CAPTIONS[i]);
        Command1[i]->setGeometry(dialog_pixels(SMUGGLING_BUTTON_LEFT), dialog_pixels(SMUGGLING_BUTTON_TOPS[i]),
                                 dialog_pixels(SMUGGLING_BUTTON_TWIPS.width()), dialog_pixels(SMUGGLING_BUTTON_TWIPS.height()));
        // The index is captured by value because the click comes long after the loop variable has
        // gone.
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(int(i)); });
    }
}

void twkschmugg::present(dialog_session& session) {
    take_session(session);
    centre_on(dialog_screen_area());
    show_on_top(false);
}

// Indexes start at 0 but answers at 1: "5,000,000 USD" has index 0 and gives answer 1, "Reject"
// has index 3 and gives answer 4.
void twkschmugg::Command1_Click(int index) { answer(int16_t(index + 1)); }
