// A 2D simulator run watched from the caller's side.
#include "tests/support/sim2d_steps.h"

#include "core/globals.h"
#include "platform/widgets/picbuf_widget.h"
#include "screens/kit/form_size.h"
#include "screens/manoeuvre/twksim2d.h"
#include "tests/support/event_steps.h"

#include <QTest>
#include <QWindow>

// With ship_cnt at 0 the list stays empty, and taken() then says false as for a moment never
// taken.
game_moment game_moment::now() {
    game_moment m{startedate.date(), glob_hrs, {}};
    for (int32_t i = 0; i < ship_cnt; ++i)
        m.at.emplace_back(g_ships.at(std::size_t(i)).posx, g_ships.at(std::size_t(i)).posy);
    return m;
}

std::string game_moment::text() const {
    return date.toString(Qt::ISODate).toStdString() + " hour " + std::to_string(hour);
}

void give_up_once_running(int steer_ms, game_moment& opened, game_moment& ended) {
    // The slot is tested first, so sim2d_form() is called only when the slot holds a form.
    when([] { return kept_form_slot<twksim2d>() && sim2d_form().isVisible() && sim2d_form().Timer1->isActive(); },
         [&opened, &ended, steer_ms] {
             opened = game_moment::now();
             // The steps keep references, so the caller's `opened` and `ended` must live until the
             // run is over.
             later(steer_ms, [&ended] {
                 twksim2d& sim = sim2d_form();
                 // The click goes to the window, so the point is turned into the form's
                 // coordinates: an image_main at 10,20 gives 50,570.
                 const QPoint give_up = sim.image_main->mapTo(&sim, QPoint(40, 550));
                 QTest::mouseMove(sim.windowHandle(), give_up);
                 QTest::mouseClick(sim.windowHandle(), Qt::LeftButton, Qt::NoModifier, give_up);
                 when([] { return g_sim2d_busy == 0; }, [&ended] { ended = game_moment::now(); });
             });
         });
}
