// Whether the texts a form shows fit their boxes: labels (word wrap included), buttons, check boxes and radio
// buttons, line edits and list entries measured with their fonts against their geometry, and texts that run into or lie under
// another control.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// One line for each shown text of the form (and its shown children) that does not fit its box, that runs into
// another label's text, that lies partly under a later sibling or reaches beyond its panel; empty when every text
// reads whole.
QStringList crowded_texts(const QWidget& form);

// One line for each column of a shown grid (table view) of the form whose heading or a cell's text is wider than
// the column, or that the grid, as it opens unscrolled, cuts at its right edge (a scroll bar that reaches the rest
// does not count); empty when every column reads whole.
QStringList cut_grid_columns(const QWidget& form);

// The same for every shown top-level window, each line starting with the window's name.
QStringList crowded_texts_of_shown_windows();

// The language files the game ships (data/language/lcode*.txt), the default one first.
QStringList shipped_language_files();

// With TWK_SCREENSHOTS naming a folder, the form as drawn is kept there as <name>.png.
void keep_photo(QWidget& form, const QString& name);

// The strings to show when a check found something: the step and one finding a line.
std::string crowded_report(const QString& step, const QStringList& found);
