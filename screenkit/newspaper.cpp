// The newspaper banner above the world map.
#include "screenkit/newspaper.h"

#include "core/globals.h"
#include "core/paths.h"
#include "platform/picbuf.h"

namespace {

// Builds the banner in two steps: compose_newspaper writes both texts onto the loaded picture at
// its own size, then show_newspaper scales the result into the band. The text boxes are in picture
// pixels, so writing must come before scaling.
constexpr double NEWS_POINTS = 12;

} // namespace

text_style news_text_style() {
    text_style style;
    style.font = QStringLiteral("DejaVu Serif");
    style.size = NEWS_POINTS;
    style.bold = true;
    style.colour = COLOUR_BLACK;
    style.alignment = text_alignment::left;
    style.wrap = true;
    return style;
}

QString newspaper_file() { return game_path(g_app_path + QStringLiteral("images\\show_news.png")); }

bool compose_newspaper(picbuf& paper, const QString& headline, const QString& paper_text) {
    if (!paper.load(newspaper_file()))
        return false;
    const text_style style = news_text_style();
    paper.draw_text(headline, NEWS_HEADLINE_BOX, style);
    paper.draw_text(paper_text, NEWS_TEXT_BOX, style);
    return true;
}

bool show_newspaper(picbuf& shown, const picbuf& paper, QSize band) {
    // A failed blank returns false before anything is copied.
    if (!shown.create_blank(band.width(), band.height(), COLOUR_WHITE))
        return false;
    return shown.copy_scaled_from(paper);
}
