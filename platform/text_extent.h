// Where a picture buffer's text object lands inside its box, measured as it is painted.
#pragma once

#include "platform/picbuf_drawing.h"

QRect text_extent(const QString& text, const QRect& box, const text_style& style);
