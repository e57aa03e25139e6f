// The settings' lock: each copy of the game's turn at it, what no running copy holds cleared out of its way, and
// what a killed rewrite left beside it.
#pragma once

#include <QString>

// A copy of the game's turn at the lock Qt takes to rewrite the settings file `file` ("<file>.lock"), from before the
// lock is looked at until the write that takes it is done. Every copy takes its turn, an flock on the settings'
// folder, which the system lets go when a copy dies: so no copy looks at the lock while another makes, takes or lets
// go of it, however long that copy stalls, and in its turn a lock no process holds is one left over. A turn taken
// inside another is the same turn. Where the folder is not there yet or cannot be locked, the turn is this copy's
// alone, and a lock made a moment ago is left to its maker.
class settings_lock_turn {
public:
    explicit settings_lock_turn(const QString& file);
    ~settings_lock_turn();
    settings_lock_turn(const settings_lock_turn&) = delete;
    settings_lock_turn& operator=(const settings_lock_turn&) = delete;

    // Clears the way to the lock, where Qt would wait without end or for half a minute: whatever no running process
    // holds there goes (a lock a killed copy left, empty or written, this user's or another's; a folder with nothing in
    // it, a FIFO, a link, never what the link leads to). Empty when Qt can take the lock, or wait for the running
    // process that holds it; else the words saying why what is there cannot go.
    QString clear_the_lock() const;

private:
    QString lock_;
    int folder_ = -1;
};

// Removes the new copies Qt's rewrite of the settings file `file` left beside it when it was killed, told by the
// lock it left and their times, once a run for each file; in this copy's turn, before the way to the lock is cleared.
void remove_rewrite_leftovers(const QString& file);
