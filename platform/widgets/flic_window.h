// The borderless window above all others in which a FLIC animation plays, and the hooks that make it.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <cstdint>

class flic_window : public QWidget {
    Q_OBJECT
public:
    flic_window();
    // Shows the frames of the animation with that handle as they fall due.
    void play(int32_t handle);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void show_due_frame();

    QTimer ticks_;
    int32_t handle_ = 0;
    QImage shown_;
};

// Installs the hooks through which the engine creates, places, fills and destroys animation windows.
void install_flic_window_hooks();

// The window with that id, or nullptr (for tests and for the screens that stack windows).
flic_window* find_flic_window(intptr_t window);
