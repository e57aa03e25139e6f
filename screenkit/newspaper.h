// The newspaper banner above the world map: images\show_news.png with a headline and a paper text on it.
#pragma once

#include "platform/picbuf_drawing.h"

#include <QRect>
#include <QSize>
#include <QString>

class picbuf;

// Where the texts go on the newspaper picture, in its pixels.
constexpr QRect NEWS_HEADLINE_BOX(103, 36, 604, 30);
constexpr QRect NEWS_TEXT_BOX(103, 67, 604, 118);
// The banner covers the band above the map and this much of the map's top.
constexpr int NEWS_MAP_OVERLAP_PIXELS = 10;

// The one style of both texts: black, bold, left-aligned, wrapped in its box.
text_style news_text_style();
// The newspaper picture below the data folder; no override folder is searched for it.
QString newspaper_file();

// Loads the newspaper picture into `paper` and writes the headline and the paper text on it; false when
// the picture cannot be loaded (nothing is written then).
bool compose_newspaper(picbuf& paper, const QString& headline, const QString& paper_text);
// Makes `shown` a white picture of `band` pixels and copies the composed paper over it, scaled to fill.
bool show_newspaper(picbuf& shown, const picbuf& paper, QSize band);
