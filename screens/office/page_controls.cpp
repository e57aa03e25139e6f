// The controls of the office's pages.
#include "screens/office/page_controls.h"

#include "screens/kit/named_control.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QColor OPTION_BACK(241, 241, 242);

// Makes and places a control in one step. font_label() does not go through it, so a label from
// there still has to be placed by its caller.
template <typename Control> Control* make(QWidget* page, const char* name, const control_rect& r) {
    auto* c = kit_controls::make<Control>(page, name);
    place_control_inner(c, r.x, r.y, r.w, r.h);
    return c;
}

} // namespace

// Pass the horizontal alignment alone, as the top is added here. Wrapping depends on an exact
// match with Qt::AlignLeft: right-aligned text keeps its lines whole, and so would Qt::AlignLeft |
// Qt::AlignTop.
QLabel* page_label(QWidget* page, const char* name, const control_rect& r, Qt::Alignment alignment) {
    auto* l = make<QLabel>(page, name, r);
    l->setAlignment(alignment | Qt::AlignTop);
    l->setWordWrap(alignment == Qt::AlignLeft);
    return l;
}

QLabel* font_label(QWidget* parent, const char* name, double points, bool bold, const QColor& fore) {
    auto* l = kit_controls::make<QLabel>(parent, name);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, fore);
    l->setPalette(p);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

QPushButton* page_button(QWidget* page, const char* name, const control_rect& r, const QString& caption) {
    auto* b = make<QPushButton>(page, name, r);
    b->setText(caption);
    return b;
}

QLineEdit* page_text_box(QWidget* page, const char* name, const control_rect& r, const QString& text) {
    auto* t = make<QLineEdit>(page, name, r);
    t->setText(text);
    return t;
}

QListWidget* page_list(QWidget* page, const char* name, const control_rect& r, bool sorted) {
    auto* l = make<QListWidget>(page, name, r);
    // With sorting on, an added entry goes to its alphabetical place, so row numbers do not follow
    // the order of adding. Without it the entries stay as added.
    l->setSortingEnabled(sorted);
    return l;
}

QRadioButton* page_option(QWidget* page, const char* name, const control_rect& r) {
    auto* o = make<QRadioButton>(page, name, r);
    QPalette p = o->palette();
    p.setColor(QPalette::Window, OPTION_BACK);
    o->setPalette(p);
    // The palette's Window colour is painted only with this switched on.
    o->setAutoFillBackground(true);
    return o;
}

// The order of the array counts: titles at 0, amounts at 1. Both labels must exist, and their
// former texts are replaced.
void show_columns(const std::array<QLabel*, 2>& labels, const two_columns& page) {
    labels[0]->setText(page.titles);
    labels[1]->setText(page.amounts);
}
