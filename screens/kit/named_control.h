// A control made with the name the game knows it by (and a caption for the controls that show text), which the
// screens' tests and layout tables look it up by.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <type_traits>

namespace kit_controls {

template <typename Control> Control* make(QWidget* parent, const QString& name, const QString& caption = {}) {
    auto* c = new Control(parent);
    c->setObjectName(name);
    if constexpr (std::is_same_v<Control, QLabel> || std::is_same_v<Control, QPushButton> ||
                  std::is_same_v<Control, QCheckBox>)
        c->setText(caption);
    return c;
}

template <typename Control> Control* make(QWidget* parent, const char* name, const QString& caption = {}) {
    return make<Control>(parent, QString::fromLatin1(name), caption);
}

} // namespace kit_controls
