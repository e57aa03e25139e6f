// A screen the game hides gives back its native window, its drawing buffer and its pictures, and draws the
// same pixels at the same place when it is shown again.
#include "platform/event_loop.h"
#include "platform/widgets/picbuf_widget.h"
#include "screens/kit/hidden_windows.h"
#include "screens/kit/placement.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QVideoWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// A screen with a background picture from a file, a line drawn over part of a second picture, and a button
// that hides the screen as the game's back buttons do.
struct small_screen {
    explicit small_screen(const QString& folder) {
        QImage art(120, 80, QImage::Format_RGB32);
        for (int y = 0; y < art.height(); ++y)
            for (int x = 0; x < art.width(); ++x)
                art.setPixelColor(x, y, QColor(2 * x, 3 * y, 90));
        const QString file = folder + QStringLiteral("/back.png");
        EXPECT_TRUE(art.save(file));
        form.setGeometry(40, 30, 200, 150);
        back->setGeometry(0, 0, 120, 80);
        EXPECT_TRUE(back->buffer().load(file));
        drawn->setGeometry(120, 0, 80, 80);
        EXPECT_TRUE(drawn->buffer().load(file));
        EXPECT_TRUE(drawn->buffer().draw_line(QPoint(0, 0), QPoint(79, 79), pen_style{game_rgb(255, 255, 0), 3}));
        // A label's background, as most screens have theirs, over the part the pictures leave.
        label->setGeometry(120, 80, 80, 70);
        label->lower();
        EXPECT_EQ(load_picture_file(label, file), -1);
        close->setGeometry(10, 100, 80, 30);
        QObject::connect(close, &QPushButton::clicked, &form, &QWidget::hide);
    }
    QImage on_screen() {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        do_events();
        return form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    void close_by_button() {
        QTest::mouseClick(close, Qt::LeftButton);
        do_events();
    }
    QWidget form;
    picbuf_widget* back = new picbuf_widget(&form);
    picbuf_widget* drawn = new picbuf_widget(&form);
    QLabel* label = new QLabel(&form);
    QPushButton* close = new QPushButton(QStringLiteral("Back"), &form);
};

} // namespace

TEST(hidden_windows, a_screen_closed_by_its_button_gives_back_its_buffers_and_draws_the_same_when_shown_again) {
    release_hidden_windows();
    QTemporaryDir dir;
    small_screen s(dir.path());
    s.form.show();
    const QImage first = s.on_screen();
    const QRect place = s.form.geometry();
    ASSERT_TRUE(holds_native_window(s.form));
    ASSERT_TRUE(s.back->holds_screen_copy());

    s.close_by_button();
    EXPECT_FALSE(s.form.isVisible());
    EXPECT_FALSE(holds_native_window(s.form));
    EXPECT_EQ(s.form.windowHandle(), nullptr);
    EXPECT_EQ(s.form.backingStore(), nullptr);
    EXPECT_TRUE(s.back->buffer().parked());
    EXPECT_FALSE(s.drawn->buffer().parked()); // what was drawn on it cannot be read again from the file
    EXPECT_FALSE(s.back->holds_screen_copy());
    EXPECT_FALSE(s.drawn->holds_screen_copy());
    EXPECT_EQ(s.label->pixmap().size(), QSize(1, 1)); // a stand-in for the background

    for (int showing = 2; showing <= 3; ++showing) {
        s.form.show();
        EXPECT_EQ(s.on_screen(), first) << "showing " << showing;
        EXPECT_EQ(s.form.geometry(), place) << "showing " << showing;
        EXPECT_TRUE(s.close->isVisible());
        s.close_by_button();
        EXPECT_FALSE(holds_native_window(s.form)) << "showing " << showing;
    }
    // A picture the game gives the label while it is hidden is the one it shows.
    QPixmap other(80, 70);
    other.fill(Qt::red);
    s.label->setPixmap(other);
    s.form.show();
    s.on_screen();
    EXPECT_EQ(s.label->pixmap().cacheKey(), other.cacheKey());
}

// A screen hidden and shown again before the game looks at events keeps its window; so does a screen whose film
// still shows, as its video widget's own window is a child of the screen's. A hidden video widget waits outside.
TEST(hidden_windows, what_a_screen_keeps_its_window_for) {
    release_hidden_windows();
    QTemporaryDir dir;
    small_screen s(dir.path());
    s.form.show();
    s.on_screen();
    s.form.hide();
    s.form.show();
    do_events();
    EXPECT_TRUE(holds_native_window(s.form));

    QPointer<QVideoWidget> video = new QVideoWidget(&s.form);
    video->setGeometry(0, 0, 40, 30);
    video->show();
    s.on_screen();
    s.close_by_button();
    EXPECT_TRUE(holds_native_window(s.form)) << "a film on screen";

    s.form.show();
    s.on_screen();
    video->hide();
    s.close_by_button();
    EXPECT_FALSE(holds_native_window(s.form));
    ASSERT_FALSE(video.isNull());
    EXPECT_FALSE(s.form.isAncestorOf(video));
    video->setParent(&s.form); // as its player takes it back for the next film
    video->show();
    s.form.show();
    EXPECT_FALSE(s.on_screen().isNull());
    EXPECT_TRUE(video->isVisible());
    delete video;
}
