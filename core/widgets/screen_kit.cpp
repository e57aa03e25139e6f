// Installs the screen kit's answers to the engine's hooks.
#include "core/widgets/screen_kit.h"

#include "core/hooks.h"
#include "core/language.h"
#include "core/widgets/dialogs.h"
#include "core/widgets/message_log_panel.h"

#include <QApplication>

// Each assignment replaces what the hook held before, so a call through g_hooks reaches these
// functions only once this has run.
void install_screen_kit_hooks() {
    g_hooks.add_message = add_message;
    g_hooks.add_message_popup = add_message_popup;
    g_hooks.show_news = show_news;
    // The hook names its owner by text; the form is looked up at each call, not at installation.
    g_hooks.show_message = [](const QString& owner, const QString& text) { show_message(find_form(owner), text); };
    g_hooks.ask_yes_no = ask_yes_no;
    g_hooks.ask_smuggling_offer = ask_smuggling_offer;
    g_hooks.show_warning = show_warning;
    g_hooks.beep = [] { QApplication::beep(); };
    set_language_message_sink(show_plain_message);
}
