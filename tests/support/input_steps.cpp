// What a player's hands send, through QTest's mouse and key events.
#include "tests/support/input_steps.h"

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

namespace {

QPoint item_centre(QAbstractItemView* view, int row, int col) {
    const QModelIndex index = view->model()->index(row, col);
    view->scrollTo(index);
    return view->visualRect(index).center();
}

} // namespace

void click_item(QAbstractItemView* view, int row, int col) {
    const QPoint at = item_centre(view, row, col);
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void double_click_item(QAbstractItemView* view, int row, int col) {
    const QPoint at = item_centre(view, row, col);
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // QTest keeps releases apart as two single clicks: the double click proper is sent as such.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void press_keys(QWidget* to, std::initializer_list<Qt::Key> keys, Qt::KeyboardModifiers modifiers) {
    for (const Qt::Key key : keys)
        QTest::keyClick(to, key, modifiers);
}

void press_keys_to_focus(std::initializer_list<Qt::Key> keys) {
    for (const Qt::Key key : keys)
        if (QWindow* window = QGuiApplication::focusWindow())
            QTest::keyClick(window, key);
}

void type_text(QWidget* to, const char* text) {
    QTest::keyClick(to, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(to, Qt::Key_Delete);
    QTest::keyClicks(to, QString::fromLatin1(text));
}
