// The controls of the office's pages, made inside a page at their places on it.
#pragma once

#include "screens/kit/placement.h"

#include "office/office_accounts.h"

#include <QString>

#include <array>

class QLabel;
class QLineEdit;
class QColor;
class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;

// Places inside a page (289 x 281 pixels) that several pages share.
namespace page_layout {
constexpr control_rect titles{10, 22, 150, 220};
constexpr control_rect amounts{138, 22, 141, 220};
constexpr control_rect conditions{10, 22, 269, 150};
constexpr control_rect amount_place{10, 190, 160, 21};
constexpr control_rect action_place{10, 246, 113, 25};
constexpr control_rect close_place{182, 246, 97, 25};
} // namespace page_layout

// A label with its text at the top; left-aligned labels wrap their words.
QLabel* page_label(QWidget* page, const char* name, const control_rect& r, Qt::Alignment alignment);
QPushButton* page_button(QWidget* page, const char* name, const control_rect& r, const QString& caption = {});
QLineEdit* page_text_box(QWidget* page, const char* name, const control_rect& r, const QString& text = {});
// A list of ships by name; `sorted` keeps its entries in alphabetical order.
QListWidget* page_list(QWidget* page, const char* name, const control_rect& r, bool sorted);
// An option button on the pages' light background.
QRadioButton* page_option(QWidget* page, const char* name, const control_rect& r);
// A label in Arial of the given size and weight, text colour `fore`, its text at the top left.
QLabel* font_label(QWidget* parent, const char* name, double points, bool bold, const QColor& fore);

// Titles into the first label, amounts into the second.
void show_columns(const std::array<QLabel*, 2>& labels, const two_columns& page);
