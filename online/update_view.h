// What an update run asks of its screen: the two progress bars, the offer, the changelog page, the end
// button, its boxes, a refusal's words and its unloading.
#pragma once

#include "platform/colour.h"

#include <QString>

#include <vector>

// One line of the offer.
struct offer_line {
    QString text;
    bool checked = false;
};

class update_view {
public:
    virtual ~update_view() = default;

    // The upper bar at `percent` (clamped to 0..100), dark blue or `colour`; a text that is not empty goes
    // onto the upper status line.
    virtual void ShowProgress(double percent, const QString& text, bool use_colour = false,
                              game_colour colour = COLOUR_BLACK) = 0;
    // The lower bar, hidden or shown; its status line takes the text, an empty one included.
    virtual void ShowFileProgress(double percent, const QString& text, bool hide = false) = 0;
    // The package list shown with these lines, the download button shown, enabled and focused, and the
    // buttons set as a change of the ticks sets them.
    virtual void show_offer(const std::vector<offer_line>& lines) = 0;
    // The changelog text; its page is shown beside the others when `show`.
    virtual void show_changelog(const QString& text, bool show) = 0;
    virtual void enable_end_button(bool enabled) = 0;
    // The end button becomes the OK button; with `focus` it is also enabled and takes the focus.
    virtual void end_button_as_ok(bool focus) = 0;
    // A box with the critical-error icon.
    virtual void show_failure(const QString& title, const QString& text) = 0;
    // A box with an OK button.
    virtual void show_notice(const QString& text) = 0;
    // Why the run was refused, on the upper status line in dark red, in place of both bars: a sentence
    // the player can act on, distinct from every other status.
    virtual void show_refusal(const QString& text) = 0;
    // The screen goes; the run does nothing more.
    virtual void unload() = 0;
};
