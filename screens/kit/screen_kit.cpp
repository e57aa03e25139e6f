// Installs the screen kit's answers to the engine's hooks.
#include "screens/kit/screen_kit.h"

#include "core/hooks.h"
#include "core/language.h"
#include "screens/kit/dialogs.h"
#include "screens/kit/message_log_panel.h"

#include <QApplication>

// Assigns the kit's functions to the shared hook table; calling it again just sets the same ones.
void install_screen_kit_hooks() {
    g_hooks.kit.add_message = add_message;
    g_hooks.kit.add_message_popup = add_message_popup;
    g_hooks.kit.show_news = show_news;
    // The owner comes as a name and is looked up at each call, so the form need not exist yet at
    // installation.
    g_hooks.kit.show_message = [](const QString& owner, const QString& text) { show_message(find_form(owner), text); };
    g_hooks.kit.ask_yes_no = ask_yes_no;
    g_hooks.kit.ask_smuggling_offer = ask_smuggling_offer;
    g_hooks.kit.show_warning = show_warning;
    g_hooks.kit.beep = [] { QApplication::beep(); };
    set_language_message_sink(show_plain_message);
}
