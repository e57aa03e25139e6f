// What a player's hands send, as the platform delivers it: presses, releases, double clicks and keys through
// QTest, to the widget under the pointer or to the window that has the keys.
#pragma once

#include <Qt>

#include <initializer_list>

class QAbstractItemView;
class QWidget;

// A click (press, release) on a row of a list, or on a cell of a table view (0-based model row and column).
void click_item(QAbstractItemView* view, int row, int col = 0);
// A double click as a mouse sends it: press, release, double-click press, release, all on one item.
void double_click_item(QAbstractItemView* view, int row, int col = 0);
// Press and release of each key in turn at the widget (arrows, Tab, digits...).
void press_keys(QWidget* to, std::initializer_list<Qt::Key> keys, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The same keys sent to the window that has the keys now, reaching whatever widget it gives them to.
void press_keys_to_focus(std::initializer_list<Qt::Key> keys);
// Text typed into the widget that has the keys, after clearing it with select-all and delete.
void type_text(QWidget* to, const char* text);
