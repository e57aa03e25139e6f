#include "platform/widgets/type_ahead.h"

#include <QAbstractItemModel>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QStyleHints>

void type_ahead::handling_ends() {
    if (handling_ > 0)
        --handling_;
    since_handled_.start();
}

// Real keys carry the window system's time of the press: the gap the player left is read from them. Keys made
// up by the program carry none; then the time since the last key's handling ended stands in for it.
bool type_ahead::goes_on(ulong stamp) const {
    const int moment = QGuiApplication::styleHints()->keyboardInputInterval();
    if (typed_.isEmpty())
        return false;
    if (stamp != 0 && last_stamp_ != 0 && stamp >= last_stamp_)
        return stamp - last_stamp_ <= ulong(moment);
    if (handling_ > 1) // this key came while the one before it was still being handled
        return true;
    return since_handled_.isValid() && since_handled_.elapsed() <= moment;
}

QModelIndex type_ahead::pick(const QAbstractItemModel& model, const QModelIndex& current, const QString& typed,
                             ulong stamp, int column) {
    const int rows = model.rowCount();
    if (typed.isEmpty() || rows == 0)
        return {};
    bool skip_row = false;
    if (goes_on(stamp)) {
        typed_ += typed;
    } else {
        typed_ = typed;
        skip_row = current.isValid();
    }
    last_stamp_ = stamp;
    // One letter typed again and again goes on to the next row with it, as in Qt's lists.
    const bool same_key = typed_.size() > 1 && typed_.count(typed_.back()) == typed_.size();
    if (same_key)
        skip_row = true;
    int start = current.isValid() ? current.row() : 0;
    if (skip_row)
        start = (start + 1) % rows;
    const QModelIndexList found =
        model.match(model.index(start, column), Qt::DisplayRole, same_key ? QString(typed_.front()) : typed_, 1,
                    Qt::MatchStartsWith | Qt::MatchWrap);
    return found.value(0);
}

void typed_list::keyboardSearch(const QString& search) {
    const QModelIndex found = typing_.pick(*model(), currentIndex(), search, key_stamp_);
    if (found.isValid())
        setCurrentIndex(found);
}

void typed_list::keyPressEvent(QKeyEvent* event) {
    typing_.handling_starts();
    const auto ends = qScopeGuard([this] { typing_.handling_ends(); });
    key_stamp_ = event->timestamp();
    QListWidget::keyPressEvent(event);
}
