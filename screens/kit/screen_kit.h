// Installs the screen kit's answers to the engine's hooks: the message log, the news and the dialogs.
#pragma once

// Fills add_message, add_message_popup, show_news, show_message, ask_yes_no, ask_smuggling_offer, show_warning and
// beep of g_hooks, and sends the language loader's messages to a plain message box.
void install_screen_kit_hooks();
