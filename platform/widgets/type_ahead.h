// Letters typed into a list or grid pick the row whose text begins with them, as Qt's lists do, timed by the
// player's typing rather than by when each key is handled: a key whose handling takes longer than the type-ahead
// moment (a destination's route worked out, a globe redrawn) would otherwise start every next letter anew.
#pragma once

#include <QElapsedTimer>
#include <QListWidget>
#include <QModelIndex>
#include <QString>

class QAbstractItemModel;
class QKeyEvent;

class type_ahead {
public:
    // The row `typed` picks in `column`, searching from `current` as Qt does (a new beginning, or one letter again
    // alone, goes on from the row after it); invalid where nothing begins so. `stamp` is the key event's time.
    QModelIndex pick(const QAbstractItemModel& model, const QModelIndex& current, const QString& typed, ulong stamp,
                     int column = 0);
    // Around the handling of each key: a key that comes while another is being handled, or within the moment
    // after that handling ended, goes on with its letters.
    void handling_starts() { ++handling_; }
    void handling_ends();

private:
    bool goes_on(ulong stamp) const;

    QString typed_;
    ulong last_stamp_ = 0;
    QElapsedTimer since_handled_;
    int handling_ = 0;
};

// A list whose type-ahead is timed as above (the player entry's home ports, whose globe turns with each pick).
class typed_list : public QListWidget {
public:
    using QListWidget::QListWidget;
    void keyboardSearch(const QString& search) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    type_ahead typing_;
    ulong key_stamp_ = 0;
};
