// A control made with the name the game knows it by (and a caption for the controls that show text), which the
// screens' tests and layout tables look it up by. Every screen makes its labels here.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <type_traits>

namespace kit_controls {

// The labels, as "form/control", whose own fixed texts are written in rich text; their forms set the format
// after making them. None of the game's texts needs it so far.
inline const QStringList RICH_TEXT_LABELS = {};

template <typename Control> Control* make(QWidget* parent, const QString& name, const QString& caption = {}) {
    auto* c = new Control(parent);
    c->setObjectName(name);
    // Names and lines from other computers, saved games and the update server reach labels: shown as written,
    // markup in them never lays out text nor loads a picture or a file.
    if constexpr (std::is_same_v<Control, QLabel>)
        c->setTextFormat(Qt::PlainText);
    if constexpr (std::is_same_v<Control, QLabel> || std::is_same_v<Control, QPushButton> ||
                  std::is_same_v<Control, QCheckBox>)
        c->setText(caption);
    return c;
}

template <typename Control> Control* make(QWidget* parent, const char* name, const QString& caption = {}) {
    return make<Control>(parent, QString::fromLatin1(name), caption);
}

} // namespace kit_controls
