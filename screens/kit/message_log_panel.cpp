// The message log and the newspaper on the main screen.
#include "screens/kit/message_log_panel.h"

#include "core/hooks.h"
#include "platform/twips.h"
#include "platform/widgets/picbuf_widget.h"
#include "screenkit/message_log.h"
#include "screenkit/newspaper.h"

#include <QPlainTextEdit>
#include <QPointer>

namespace {

// The side panel: 4 pixels from the form's left edge up to 5 pixels before the map, the form's full inner height.
constexpr int LOG_PANEL_LEFT = 4;
constexpr int LOG_PANEL_GAP = 5;

// Each part is held by a QPointer, so one destroyed with its screen reads as null here, and the
// functions below test for that before they draw or lay out.
struct attached_parts {
    QPointer<QWidget> form;
    QPointer<QPlainTextEdit> text1;
    QPointer<QWidget> image_main;
    QPointer<picbuf_widget> picbuf_news;
    QPointer<picbuf> picbuf_news_bk;
};

attached_parts& main_parts() {
    static attached_parts parts;
    return parts;
}

int32_t twips(int pixels) { return int32_t(pixels_to_twips(pixels)); }

// Without a form this is false, so entries are treated as on a narrow window.
bool main_is_wide() {
    const attached_parts& m = main_parts();
    return m.form && window_is_wide(twips(m.form->frameGeometry().width()));
}

bool main_fits_news() {
    const attached_parts& m = main_parts();
    return m.form && window_fits_news(twips(m.form->frameGeometry().height()));
}

// Text1 shows the log, newest entry in view.
void show_log_text() {
    QPlainTextEdit* text1 = main_parts().text1;
    if (!text1)
        return;
    // The line ends are replaced in a copy, so the stored log keeps its CR LF.
    QString shown = message_log();
    text1->setPlainText(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    text1->moveCursor(QTextCursor::Start);
}

// Reads the form's height without testing the form: call it only after main_is_wide() returned
// true, which proves that there is one.
void lay_out_side_panel() {
    const attached_parts& m = main_parts();
    if (!m.text1 || !m.image_main)
        return;
    // With the map at x = 200 the width is 195: the panel covers columns 4 to 198 and leaves
    // column 199 free.
    const int width = m.image_main->x() - LOG_PANEL_GAP;
    if (width <= 0)
        return; // the map leaves no room beside it
    m.text1->setGeometry(LOG_PANEL_LEFT, 0, width, m.form->height());
    m.text1->show();
}

// The entry is stored before any widget is touched, so it is kept even with no screen attached.
void add_entry(const QString& text, int32_t company, bool popup) {
    add_log_entry(text);
    show_log_text();
    const bool wide = main_is_wide();
    if (wide)
        lay_out_side_panel();
    if (entry_needs_box(popup, wide, company))
        call_hook(g_hooks.kit.show_message, QStringLiteral("twkmain"), text);
}

bool draw_newspaper(const QString& headline, const QString& paper_text) {
    const attached_parts& m = main_parts();
    if (!m.image_main || !m.picbuf_news || !m.picbuf_news_bk)
        return false;
    // The banner runs from the top down over the map's first NEWS_MAP_OVERLAP_PIXELS rows. Its
    // place is set first because show_newspaper below is given the resulting size.
    m.picbuf_news->setGeometry(m.image_main->x(), 0, m.image_main->width(),
                               m.image_main->y() + NEWS_MAP_OVERLAP_PIXELS);
    if (!compose_newspaper(*m.picbuf_news_bk, headline, paper_text))
        return false;
    show_newspaper(m.picbuf_news->buffer(), *m.picbuf_news_bk, m.picbuf_news->size());
    m.picbuf_news->show();
    // The banner overlaps the map, which could otherwise cover its lower edge.
    m.picbuf_news->raise();
    return true;
}

} // namespace

void attach_main_screen(const main_screen_parts& parts) {
    main_parts() = {parts.form, parts.text1, parts.image_main, parts.picbuf_news, parts.picbuf_news_bk};
    if (parts.text1)
        parts.text1->setReadOnly(true);
}

void add_message(const QString& text, int32_t company) { add_entry(text, company, false); }

void add_message_popup(const QString& text, int32_t company) { add_entry(text, company, true); }

void show_news(const QString& headline, const QString& log_text, const QString& paper_text) {
    // The result is ignored on purpose: a banner that can't be drawn must not cost the player the
    // log entry.
    if (main_fits_news())
        draw_newspaper(headline, paper_text);
    add_message(headline + QStringLiteral("\r\n") + log_text, NO_COMPANY);
}

void clear_log_and_news() {
    clear_message_log();
    // Must follow the clearing, since the panel is refilled from the log.
    show_log_text();
    if (QWidget* news = main_parts().picbuf_news)
        news->hide();
}
