// Every label, box and tip the game's forms make shows its text as written: a name or line from outside the game
// holding markup never lays out text nor loads a file. Only the labels listed as the game's own rich texts differ.
#include "screens/kit/dialogs.h"
#include "screens/kit/named_control.h"
#include "tests/screens/every_form.h"
#include "tests/support/event_steps.h"
#include "tests/support/qt_print.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <functional>

namespace {

QString place_of(const QWidget* w) { return w->window()->objectName() + QLatin1Char('/') + w->objectName(); }

// A tip that Qt reads as rich text unless it is plain text escaped for it.
bool tip_reads_markup(const QString& tip) {
    if (tip.isEmpty() || !Qt::mightBeRichText(tip))
        return false;
    return Qt::convertFromPlainText(QTextDocumentFragment::fromHtml(tip).toPlainText()) != tip;
}

// What under `root` (itself included) would read markup: a label or box not in plain text but for the listed
// rich labels, a text editor that takes rich text, a tip of a control or of an entry of a list or grid.
QStringList reading_markup(QWidget* root) {
    QStringList found;
    QList<QWidget*> all = root->findChildren<QWidget*>();
    all.prepend(root);
    for (QWidget* w : all) {
        const QString where = place_of(w);
        if (const auto* label = qobject_cast<QLabel*>(w);
            label && label->textFormat() != Qt::PlainText && !kit_controls::RICH_TEXT_LABELS.contains(where))
            found << where + QStringLiteral(" label");
        if (const auto* box = qobject_cast<QMessageBox*>(w); box && box->textFormat() != Qt::PlainText)
            found << where + QStringLiteral(" box");
        if (qobject_cast<QTextEdit*>(w))
            found << where + QStringLiteral(" rich text editor");
        if (tip_reads_markup(w->toolTip()))
            found << where + QStringLiteral(" tip");
        if (const auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
            const QAbstractItemModel& m = *view->model();
            for (int r = 0; r < m.rowCount(); ++r)
                for (int c = 0; c < m.columnCount(); ++c)
                    if (tip_reads_markup(m.data(m.index(r, c), Qt::ToolTipRole).toString()))
                        found << where + QStringLiteral(" entry tip %1,%2").arg(r).arg(c);
        }
    }
    return found;
}

using plain_text = every_form_test;

// The box open now, once one is: walked, its text read, and closed by the Escape key as the player closes it.
struct open_box {
    QStringList markup;
    QString text;
    bool seen = false;
    void when_shown() {
        when([] { return QApplication::activeModalWidget() != nullptr; },
             [this] {
                 QWidget* box = QApplication::activeModalWidget();
                 seen = true;
                 markup = reading_markup(box);
                 for (const QLabel* l : box->findChildren<QLabel*>())
                     if (!l->text().isEmpty())
                         text += l->text();
                 QTest::keyClick(box, Qt::Key_Escape);
             });
    }
};

} // namespace

// Every form of the game, made as the game makes it: no label, box or tip on any of them reads markup.
TEST_F(plain_text, no_form_of_the_game_reads_markup_but_its_listed_rich_texts) {
    int labels = 0;
    for (const auto& make : every_form()) {
        QWidget* form = make();
        ASSERT_NE(form, nullptr);
        labels += int(form->findChildren<QLabel*>().size());
        EXPECT_EQ(reading_markup(form), QStringList()) << form->objectName().toStdString();
    }
    EXPECT_GT(labels, 100) << "the forms hold their labels";
}

// The platform's boxes and the line asked for show a text holding markup as written.
TEST_F(plain_text, the_boxes_show_markup_as_written) {
    const QString text = QStringLiteral("<h1>Bob</h1><img src=/nowhere/picture.png> &amp; <b>bold</b>");
    const std::function<void()> shows[] = {
        [&] { show_plain_message(text); },
        [&] { show_warning(QStringLiteral("Warning"), text); },
        [&] { show_plain_box(int(QMessageBox::Critical), QStringLiteral("Update"), text); },
        [&] { ask_plain_line(nullptr, QStringLiteral("Alias name"), text); },
    };
    for (const auto& show : shows) {
        open_box box;
        box.when_shown();
        show();
        ASSERT_TRUE(box.seen);
        EXPECT_EQ(box.markup, QStringList());
        EXPECT_EQ(box.text, text);
    }
}
