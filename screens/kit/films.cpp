// The game's looping films.
#include "screens/kit/films.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/paths.h"
#include "platform/event_loop.h"
#include "platform/widgets/mci_player.h"

#include <QWidget>

namespace {

// The screen holding the control was left while the film opened (a dialog answered during the yield): a film
// played now would run on behind it, its decoders with it, until the screen's next showing.
bool screen_left(const mci_player& player) {
    const auto* screen = qobject_cast<const QWidget*>(player.parent());
    return screen && !screen->isVisible();
}

} // namespace

void play_media_file(mci_player& player, QWidget* display, const QString& device_type, const QString& path) {
    player.set_display(display);
    player.set_notify(true);
    player.set_device_type(device_type);
    if (!player.file_name().isEmpty())
        player.command(QStringLiteral("Close"));
    player.set_file_name(game_path(path));
    player.command(QStringLiteral("Open"));
    do_events();
    player.command(screen_left(player) ? QStringLiteral("Close") : QStringLiteral("Play"));
}

void play_film(mci_player& player, QWidget* display, const QString& name) {
    play_media_file(player, display, QStringLiteral("AVIVideo"),
                    g_app_path + QStringLiteral("anim2021\\") + name + QStringLiteral(".avi"));
}

void loop_film(mci_player& player, int16_t notify_code) {
    if (notify_code != MCI_NOTIFY_SUCCESSFUL)
        return;
    player.command(QStringLiteral("Prev"));
    do_events();
    player.command(QStringLiteral("Play"));
}
