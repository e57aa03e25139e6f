// The game's looping films.
#include "core/widgets/films.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/paths.h"
#include "platform/widgets/mci_player.h"

void play_film(mci_player& player, QWidget* display, const QString& name) {
    player.set_display(display);
    player.set_notify(true);
    player.set_device_type(QStringLiteral("AVIVideo"));
    // A film loaded earlier is closed before the player is given the new name; on first use the
    // name is empty and there is nothing to close.
    if (!player.file_name().isEmpty())
        player.command(QStringLiteral("Close"));
    player.set_file_name(game_path(g_app_path + QStringLiteral("anim2021\\") + name + QStringLiteral(".avi")));
    player.command(QStringLiteral("Open"));
    do_events();
    player.command(QStringLiteral("Play"));
}

void loop_film(mci_player& player, int16_t notify_code) {
    if (notify_code != MCI_NOTIFY_SUCCESSFUL)
        return;
    // After a finished run the position is at the end, so Prev goes back to the start before Play.
    player.command(QStringLiteral("Prev"));
    do_events();
    player.command(QStringLiteral("Play"));
}
