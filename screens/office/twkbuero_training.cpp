// The office's training page: ship types and scenes, the seven exercises and their reports, the two switches.
#include "screens/office/twkbuero.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "core/language.h"
#include "office/training.h"
#include "platform/event_loop.h"
#include "screens/kit/named_control.h"
#include "screens/office/list_boxes.h"
#include "screens/office/page_controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// Places inside the training page (289 x 281) and inside its exercise frame.
namespace training_layout {
constexpr control_rect List_train{8, 20, 130, 140};
constexpr control_rect Label_train{8, 164, 130, 80};
constexpr control_rect Command27{8, 250, 97, 25};
constexpr control_rect Frame_f1{144, 14, 138, 262};
constexpr control_rect list_train2{5, 18, 128, 56};
// Button i starts at 78 + 21 * i, so the seventh (i = 6) runs from 204 to 224, just above
// Check_berth at 226. An eighth would start at 225 and cover both check boxes, so those would have
// to move first.
constexpr int32_t EXERCISE_TOP = 78;
constexpr int32_t EXERCISE_STEP = 21;
constexpr control_rect exercise{5, EXERCISE_TOP, 128, 20};
constexpr control_rect Check_berth{5, 226, 128, 17};
constexpr control_rect Check_koll{5, 243, 128, 17};
constexpr double CHECK_POINTS = 8;
} // namespace training_layout

// Indexed by the same number as EXERCISE_NAMES, Command_train and the Index handed to
// run_training, so the order must agree in all of them. An entry left out still compiles: the last
// place then holds a null pointer.
constexpr std::array<const char*, EXERCISE_COUNT> EXERCISE_CAPTIONS = {
    "bu_train3a", "bu_train3b", "bu_train3c", "bu_train3d", "bu_train3e", "bu_train3f", "bu_train3g"};
// The design captions, until the page's first opening puts the language's in.
constexpr std::array<const char*, EXERCISE_COUNT> EXERCISE_NAMES = {
    "enter harbor", "leave harbor", "icebergs", "save the raft", "radar trainer", "reef", "shallows"};
const QString NO_TYPE_CHOSEN = QStringLiteral("Click on a ship to be trained on first");
const QString MAIN_SCREEN = QStringLiteral("twkmain");

QString text(const char* key) { return get_text(QString::fromLatin1(key)); }

void place(QWidget* control, const control_rect& r) { place_control_inner(control, r.x, r.y, r.w, r.h); }

} // namespace

// Creates the page's controls inside Frame_training, which must exist by then.
// connect_training_page and the click handlers use the pointers set here without testing them, so
// this has to run first.
void twkbuero::build_training_page() {
    using namespace training_layout;
    // The rectangles bear the names of the members they place. Inside a member function the plain
    // name finds the member, so the rectangle needs its namespace in front; exercise and
    // EXERCISE_TOP have no such twin and come through the using directive.
    List_train = page_list(Frame_training, "List_train", training_layout::List_train, true);
    List_train->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The catalogue's type names ("Heavy-Lift Semi-Submersible 50000") are wider than the list: they wrap whole.
    List_train->setWordWrap(true);
    Label_train = page_label(Frame_training, "Label_train", training_layout::Label_train, Qt::AlignLeft);
    Command27 = page_button(Frame_training, "Command27", training_layout::Command27);
    Frame_f1 = kit_controls::make<QGroupBox>(Frame_training, "Frame_f1");
    place(Frame_f1, training_layout::Frame_f1);
    list_train2 = page_list(Frame_f1, "list_train2", training_layout::list_train2, true);
    list_train2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_train2->setWordWrap(true);
    for (int i = 0; i < EXERCISE_COUNT; ++i) {
        control_rect r = exercise;
        r.y = EXERCISE_TOP + i * EXERCISE_STEP;
        Command_train.at(std::size_t(i)) = page_button(Frame_f1, "Command_train", r, QString::fromLatin1(EXERCISE_NAMES.at(std::size_t(i))));
        // All the buttons are made under one name; the index added here gives each its own, from
        // Command_train(0) upwards.
        Command_train.at(std::size_t(i))->setObjectName(QStringLiteral("Command_train(%1)").arg(i));
    }
    Check_berth = kit_controls::make<QCheckBox>(Frame_f1, "Check_berth", QStringLiteral("fill all berths "));
    place(Check_berth, training_layout::Check_berth);
    Check_koll = kit_controls::make<QCheckBox>(Frame_f1, "Check_koll", QStringLiteral("ship contour TEST"));
    place(Check_koll, training_layout::Check_koll);
    // The frame is 138 pixels wide: the two check boxes' captions fit it in the smaller type.
    for (QCheckBox* box : {Check_berth, Check_koll}) {
        // Works on a copy of the box's own font, so only the size changes and the family and style
        // stay.
        QFont small = box->font();
        small.setPointSizeF(training_layout::CHECK_POINTS);
        box->setFont(small);
    }
}

// Wires the controls once. Command26, which opens the page, is not made by build_training_page and
// must also exist already.
void twkbuero::connect_training_page() {
    connect(Command26, &QPushButton::clicked, this, &twkbuero::Command26_Click);
    connect(List_train, &QListWidget::itemSelectionChanged, this, &twkbuero::List_train_Click);
    // clicked comes from the user's action and not from setChecked, so ticking the box from code
    // would leave g_fill_all_berths as it was.
    connect(Check_berth, &QCheckBox::clicked, this, &twkbuero::Check_berth_Click);
    connect(Check_koll, &QCheckBox::clicked, this, &twkbuero::Check_koll_Click);
    // The lambda takes i by value: each button keeps its own index after the loop has ended.
    for (int i = 0; i < EXERCISE_COUNT; ++i)
        connect(Command_train.at(std::size_t(i)), &QPushButton::clicked, this,
                [this, i] { Command_train_Click(int16_t(i)); });
    connect(Command27, &QPushButton::clicked, this, &twkbuero::Command27_Click);
}

// Both lists are built anew at each opening: no type chosen, the first scene.
void twkbuero::Command26_Click() {
    // do_events follows at once so that the hourglass can appear before the lists are filled.
    set_hourglass(true);
    do_events();
    framesweg();
    // The captions are fetched again at each opening, so the page follows whatever language
    // get_text answers in at that time.
    guarded_statement([&] {
        Frame_training->setTitle(text("bu_train1"));
        Frame_f1->setTitle(text("bu_train2"));
        for (int i = 0; i < EXERCISE_COUNT; ++i)
            Command_train.at(std::size_t(i))->setText(text(EXERCISE_CAPTIONS.at(std::size_t(i))));
    });
    // The label is cleared after the list: emptying a list with a selected row can itself raise
    // itemSelectionChanged, and nothing List_train_Click writes then may stay behind.
    guarded_statement([&] {
        List_train->clear();
        Label_train->clear();
    });
    guarded_statement([&] { fill_list(List_train, training_type_entries()); });
    guarded_statement([&] { fill_list(list_train2, training_scene_entries()); });
    // With an empty scene list this selects nothing, and Command_train_Click falls back to
    // SCENE_EASY.
    guarded_statement([&] { list_train2->setCurrentRow(0); });
    set_hourglass(false);
    show_page(Frame_training);
}

// The value passed on is the one Command_train_Click later gives to run_training as the type. When
// chosen_data yields nothing, the label keeps its text.
void twkbuero::List_train_Click() {
    if (const std::optional<int16_t> type = chosen_data(List_train))
        guarded_statement([&] { Label_train->setText(training_type_description(*type)); });
}

// Qt has already toggled the box when clicked arrives, so isChecked gives the new state. The flag
// is global and stays set after Command27_Click hides the page.
void twkbuero::Check_berth_Click() { g_fill_all_berths = Check_berth->isChecked() ? 1 : 0; }

void twkbuero::Check_koll_Click() { g_contour_test = Check_koll->isChecked() ? 1 : 0; }

// The run waits inside; a second click meanwhile (over the radar trainer the office can still be reached) is
// dropped.
void twkbuero::Command_train_Click(int16_t Index) {
    if (training_running_)
        return;
    // A type has no default, so the exercise is refused without one; the scene has SCENE_EASY to
    // fall back on.
    const std::optional<int16_t> type = chosen_data(List_train);
    if (!type) {
        call_hook(g_hooks.kit.show_message, MAIN_SCREEN, NO_TYPE_CHOSEN);
        return;
    }
    const int32_t scene = chosen_data(list_train2).value_or(SCENE_EASY);
    // Raised only after the early returns, so a refused click cannot leave it set.
    training_running_ = true;
    QString report;
    // report stays empty unless run_training assigns it, and an empty report brings up no message.
    // The flag is lowered only once guarded_statement has returned; were that line skipped, every
    // later click would be dropped.
    guarded_statement([&] { report = run_training(Index, *type, scene, office_company); });
    training_running_ = false;
    // After the radar trainer the office is shown again and drawn before the report's message
    // comes up.
    if (Index == EXERCISE_RADAR) {
        show();
        do_events();
    }
    if (!report.isEmpty())
        call_hook(g_hooks.kit.show_message, objectName(), report);
}

void twkbuero::Command27_Click() { Frame_training->hide(); }
