// Measures the shown texts of a form against their boxes with the fonts they are drawn in.
#include "tests/support/text_fit.h"
#include "platform/event_loop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QCheckBox>
#include <QGroupBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The rectangle a label's text takes inside the label, in the label's coordinates; room is the space it has.
QRect label_text_rect(const QLabel& label, QRect& room) {
    room = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
    const QFontMetrics fm(label.font());
    const QString text = QString(label.text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    int flags = int(label.alignment());
    if (label.wordWrap())
        flags |= Qt::TextWordWrap;
    const QRect needed = fm.boundingRect(QRect(room.topLeft(), QSize(room.width(), 100000)), flags, text);
    return QStyle::alignedRect(label.layoutDirection(), label.alignment(), needed.size(), room);
}

QString without_mnemonic(QString text) { return text.remove(QRegularExpression(QStringLiteral("&(?!&)"))); }

QString name_of(const QWidget& form, const QWidget& w) {
    QString path = w.objectName();
    for (const QWidget* p = w.parentWidget(); p && p != &form; p = p->parentWidget())
        if (!p->objectName().isEmpty())
            path = p->objectName() + QLatin1Char('.') + path;
    return form.objectName() + QLatin1Char('.') + path;
}

// The width a button's text and decoration need; 0 for a kind that is not measured.
int button_needs(const QAbstractButton& button) {
    if (qobject_cast<const QCheckBox*>(&button) || qobject_cast<const QRadioButton*>(&button))
        return button.sizeHint().width(); // indicator, spacing and text
    if (qobject_cast<const QPushButton*>(&button))
        return QFontMetrics(button.font()).horizontalAdvance(without_mnemonic(button.text())) +
               2 * button.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    return 0;
}

// What of a later sibling hides what lies beneath: a label without its own background only its text, an empty one
// nothing; any other control its whole box.
QRect covering_part(const QWidget& s) {
    const auto* label = qobject_cast<const QLabel*>(&s);
    if (!label || label->autoFillBackground() || !label->pixmap().isNull())
        return s.geometry();
    if (label->text().isEmpty())
        return {};
    QRect room;
    return label_text_rect(*label, room).intersected(room).translated(label->pos());
}

// Whether a page shown over the control (a later sibling of it or of one of its panels) hides it whole: a text
// nobody sees is not measured.
bool hidden_under_a_page(const QWidget& form, const QWidget& w) {
    QRect box = w.rect();
    for (const QWidget* a = &w; a && a != &form; a = a->parentWidget()) {
        box.translate(a->pos());
        const QWidget* parent = a->parentWidget();
        if (!parent)
            break;
        const QObjectList& siblings = parent->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(a)) + 1; i < siblings.size(); ++i) {
            const auto* s = qobject_cast<const QWidget*>(siblings[i]);
            if (s && !s->isWindow() && s->isVisibleTo(&form) && covering_part(*s).contains(box))
                return true;
        }
    }
    return false;
}

// A later sibling shown over part of the text: the text reads only in part. A sibling that covers the whole
// control is a page laid over it on purpose.
void find_covering_sibling(const QWidget& form, const QWidget& w, const QRect& text_in_parent, QStringList& found) {
    const QWidget* parent = w.parentWidget();
    if (!parent || text_in_parent.isEmpty())
        return;
    const QObjectList& siblings = parent->children();
    for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(&w)) + 1; i < siblings.size(); ++i) {
        const auto* s = qobject_cast<const QWidget*>(siblings[i]);
        if (!s || s->isWindow() || !s->isVisibleTo(&form) || s->geometry().contains(w.geometry()))
            continue;
        if (covering_part(*s).intersects(text_in_parent))
            found << QStringLiteral("%1 \"%2\" lies under %3").arg(name_of(form, w), w.property("text").toString().left(40),
                                                                    s->objectName());
    }
}

// The entries of a list wider than the list shows: their ends (often the unit) are cut at the right. A list that
// wraps its entries is cut only by a word wider than the list.
void find_cut_entries(const QWidget& form, const QListWidget& list, QStringList& found) {
    const QFontMetrics fm(list.font());
    int room = list.viewport()->width();
    if (list.verticalScrollBar()->isVisibleTo(&list) || list.count() * fm.height() > list.viewport()->height())
        room = list.width() - 2 * list.frameWidth() - list.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The item view's own margins on either side of an entry's text.
    room -= 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
    for (int i = 0; i < list.count(); ++i) {
        const QString text = list.item(i)->text();
        const int needed = list.wordWrap() ? fm.boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap, text).width()
                                           : fm.horizontalAdvance(text);
        if (needed > room) {
            found << QStringLiteral("%1 entry \"%2\": needs %3, has %4").arg(name_of(form, list), text).arg(needed).arg(room);
            return;
        }
    }
}

// A line edit's text wider than the box scrolls: its start is cut at the left. The room and the need are the
// line edit's own: the style's contents rectangle less the text margins and two pixels a side, against the text
// and a pixel for the cursor.
void find_cut_line_edit(const QWidget& form, const QLineEdit& edit, QStringList& found) {
    if (edit.text().isEmpty() || edit.echoMode() != QLineEdit::Normal)
        return;
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.contentsRect();
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents =
        edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit).marginsRemoved(edit.textMargins());
    const int room = contents.width() - 2 * 2;
    const int needed = QFontMetrics(edit.font()).horizontalAdvance(edit.text()) + 1;
    if (needed > room)
        found << QStringLiteral("%1 text \"%2\": needs %3, has %4").arg(name_of(form, edit), edit.text()).arg(needed).arg(room);
}

// A control that reaches beyond its panel is cut where the panel ends.
// A label only where its text lies.
void find_cut_by_panel(const QWidget& form, const QWidget& w, QStringList& found) {
    const QWidget* panel = w.parentWidget();
    if (!panel || w.isWindow())
        return;
    const auto* label = qobject_cast<const QLabel*>(&w);
    const QRect box = label && label->pixmap().isNull() ? covering_part(w) : w.geometry();
    // A control parked wholly outside its panel (a key catcher) is out of sight on purpose.
    if (box.isEmpty() || panel->rect().contains(box) || !panel->rect().intersects(box))
        return;
    const bool holds_text = qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QListWidget*>(&w) ||
                            qobject_cast<const QComboBox*>(&w) || qobject_cast<const QAbstractButton*>(&w) ||
                            (label && !label->text().isEmpty());
    if (holds_text)
        found << QStringLiteral("%1 is cut by its panel %2: %3,%4 %5 x %6 in %7 x %8")
                     .arg(name_of(form, w), panel->objectName())
                     .arg(w.x())
                     .arg(w.y())
                     .arg(w.width())
                     .arg(w.height())
                     .arg(panel->width())
                     .arg(panel->height());
}

bool column_holds_text(const QAbstractItemModel& model, int c) {
    for (int r = 0; r < model.rowCount(); ++r)
        if (!model.data(model.index(r, c)).toString().trimmed().isEmpty())
            return true;
    return false;
}

} // namespace

QStringList crowded_texts(const QWidget& form) {
    QStringList found;
    std::vector<std::pair<const QLabel*, QRect>> shown_labels;
    for (const QWidget* w : form.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&form) || w->width() <= 0 || w->isWindow() || hidden_under_a_page(form, *w))
            continue;
        const QString where = name_of(form, *w);
        find_cut_by_panel(form, *w, found);
        if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
            find_cut_line_edit(form, *edit, found);
            continue;
        }
        if (const auto* list = qobject_cast<const QListWidget*>(w)) {
            find_cut_entries(form, *list, found);
            continue;
        }
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            if (label->text().isEmpty() || !label->pixmap().isNull() || Qt::mightBeRichText(label->text()))
                continue;
            QRect room;
            const QRect text = label_text_rect(*label, room);
            if (text.width() > room.width() || text.height() > room.height())
                found << QStringLiteral("%1 \"%2\": needs %3 x %4, has %5 x %6")
                             .arg(where, label->text().left(40))
                             .arg(text.width())
                             .arg(text.height())
                             .arg(room.width())
                             .arg(room.height());
            const QRect shown = text.intersected(room);
            shown_labels.emplace_back(label, shown.translated(label->mapTo(&form, QPoint(0, 0))));
            find_covering_sibling(form, *label, shown.translated(label->pos()), found);
            continue;
        }
        if (const auto* box = qobject_cast<const QGroupBox*>(w)) {
            const int needed = QFontMetrics(box->font()).horizontalAdvance(box->title()) + 16;
            if (!box->title().isEmpty() && needed > box->width())
                found << QStringLiteral("%1 title \"%2\": needs %3, has %4").arg(where, box->title()).arg(needed).arg(box->width());
            continue;
        }
        const auto* button = qobject_cast<const QAbstractButton*>(w);
        if (!button || button->text().trimmed().isEmpty())
            continue;
        const int needed = button_needs(*button);
        if (needed > w->width())
            found << QStringLiteral("%1 \"%2\": needs %3, has %4").arg(where, button->text()).arg(needed).arg(w->width());
        if (needed > 0) {
            // The caption's line, centred in the button's height.
            const int line = QFontMetrics(button->font()).height();
            const QRect caption(w->x(), w->y() + (w->height() - line) / 2, std::min(needed, w->width()), line);
            find_covering_sibling(form, *w, caption, found);
        }
    }
    // Texts closer than a blank's width read as one ("1Milo Reef Lines").
    for (std::size_t i = 0; i < shown_labels.size(); ++i)
        for (std::size_t j = i + 1; j < shown_labels.size(); ++j)
            if (shown_labels[i].second.adjusted(-2, 0, 2, 0).intersects(shown_labels[j].second))
                found << QStringLiteral("%1 and %2 run into each other")
                             .arg(name_of(form, *shown_labels[i].first), name_of(form, *shown_labels[j].first));
    return found;
}

QStringList cut_grid_columns(const QWidget& form) {
    QStringList found;
    for (const QTableView* view : form.findChildren<QTableView*>()) {
        if (!view->isVisibleTo(&form) || hidden_under_a_page(form, *view))
            continue;
        const QAbstractItemModel* model = view->model();
        const QHeaderView* header = view->horizontalHeader();
        const QFontMetrics heading_fm(header->font());
        const QFontMetrics cell_fm(view->font());
        const int heading_margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        // The item view's own margins on either side of a cell's text.
        const int cell_margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        const bool can_scroll = view->horizontalScrollBar()->isVisibleTo(view);
        const QString where = name_of(form, *view);
        for (int c = 0; c < model->columnCount(); ++c) {
            if (view->isColumnHidden(c))
                continue;
            const int width = view->columnWidth(c);
            const QString heading = model->headerData(c, Qt::Horizontal).toString().trimmed();
            if (!header->isHidden() && heading_fm.horizontalAdvance(heading) + heading_margin > width)
                found << QStringLiteral("%1 column %2 heading \"%3\": needs %4, has %5")
                             .arg(where).arg(c).arg(heading)
                             .arg(heading_fm.horizontalAdvance(heading) + heading_margin).arg(width);
            for (int r = 0; r < model->rowCount(); ++r) {
                const QString text = model->data(model->index(r, c)).toString();
                if (cell_fm.horizontalAdvance(text) + cell_margin > width) {
                    found << QStringLiteral("%1 column %2 cell \"%3\": needs %4, has %5")
                                 .arg(where).arg(c).arg(text)
                                 .arg(cell_fm.horizontalAdvance(text) + cell_margin).arg(width);
                    break;
                }
            }
            // The player reads the grid as it opens, without scrolling: a scroll bar that reaches the rest
            // does not make a cut heading or cell read whole. A column with nothing in it cuts nothing.
            const int right = header->sectionPosition(c) + width;
            const int edge = view->viewport()->width();
            if (right > edge && (!heading.isEmpty() || column_holds_text(*model, c)))
                found << QStringLiteral("%1 column %2 \"%3\" is cut at the grid's right edge%4: ends at %5 of %6")
                             .arg(where).arg(c).arg(heading)
                             .arg(can_scroll ? QStringLiteral(" unless scrolled") : QString())
                             .arg(right).arg(edge);
        }
    }
    return found;
}

QStringList crowded_texts_of_shown_windows() {
    QStringList found;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            found += crowded_texts(*w);
    return found;
}

QStringList shipped_language_files() {
    const QDir folder(QStringLiteral(TWK_SOURCE_DIR "/data/language"));
    QStringList files;
    for (const QString& name : folder.entryList({QStringLiteral("lcode*.txt")}, QDir::Files, QDir::Name))
        files << folder.filePath(name);
    return files;
}

// On a real X server the photo is what the server shows; offscreen it is the form drawn by itself.
void keep_photo(QWidget& form, const QString& name) {
    const QByteArray folder = qgetenv("TWK_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    do_events();
    const bool on_screen = QGuiApplication::platformName() == QLatin1String("xcb");
    const QPixmap photo = on_screen ? QGuiApplication::primaryScreen()->grabWindow(0) : form.grab();
    photo.save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

std::string crowded_report(const QString& step, const QStringList& found) {
    return (step + QStringLiteral(":\n  ") + found.join(QStringLiteral("\n  "))).toStdString();
}
