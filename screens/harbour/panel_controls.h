// What the harbour screen's panels share: controls made by name, placed inside their panel, steps that skip a failure.
#pragma once

#include "core/guard.h"
#include "screens/kit/named_control.h"
#include "screens/kit/placement.h"
#include "screenkit/screen_layout.h"

#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <type_traits>
#include <utility>

namespace panel_controls {

// Gives the harbour panels their common building blocks: hidden picture labels that serve as
// panels, wrapped text labels in one dark colour, placement by rectangle, and a wrapper for steps
// that may fail.
inline const QColor PANEL_TEXT(20, 24, 32);
constexpr int GRID_ROW_HEIGHT = 18;

using kit_controls::make;

inline QLabel* panel(QWidget* parent, const char* name) {
    auto* p = make<QLabel>(parent, name);
    p->setScaledContents(true);
    p->hide();
    return p;
}

inline QLabel* text_label(QWidget* parent, const char* name) {
    auto* l = make<QLabel>(parent, name);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, PANEL_TEXT);
    l->setPalette(p);
    return l;
}

inline void inner(QWidget* control, const control_rect& r) { place_control_inner(control, r.x, r.y, r.w, r.h); }

// The failure lands in a local record that nobody reads, so the caller simply goes on with its
// next step; whatever the step changed before failing stays changed.
template <typename Step> void step(const char* name, Step&& s) {
    failure_record ignored;
    guarded(ignored, name, std::forward<Step>(s));
}

} // namespace panel_controls
