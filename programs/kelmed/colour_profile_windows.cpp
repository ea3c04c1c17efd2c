// The colour profile windows.
#include "programs/kelmed/colour_profile_windows.h"

#include "core/archive/pak_stacks.h"
#include "core/diag/exception.h"
#include "editor/colour_profile_writer.h"
#include "editor/editor_state.h"
#include "pictures/palette_registry.h"
#include "platform/path.h"
#include "programs/kelmed/prompts.h"
#include "sail/compiler/driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <filesystem>

namespace kelm {

namespace {

// The order carries meaning: a name's place in the list plus one is the condition's typ, so
// "index", third here, is stored as 3. Reordering the names would change what TFEdConfCond writes.
const char* const kConditionNames[5] = {"type", "subtype", "index", "inident", "ident"};
// A name's place plus 21 is the action's typ: "Hue", at place 2, is stored as 23. The places must
// also agree with kActionKinds below.
const char* const kActionNames[6] = {"RGB",        "Brightness", "Hue",
                                     "Saturation", "Add color",  "Contrast"};
// Describes how the action dialog lays itself out for one kind of action. The first rows of the
// three value rows are shown, and min and max hold for each of them.
struct TActionKind {
    int rows;
    const char* labels[3];
    int32_t min, max;
    int32_t defaults[3];
};
// Looked up by the place of the action in ActCombo. The entry at 4, "Add color", has a single
// value row because its second row is taken by the colour button.
const TActionKind kActionKinds[6] = {
    {3, {"R:", "G:", "B:"}, 0, 300, {100, 100, 100}}, {1, {"Value:", "", ""}, 0, 300, {100, 0, 0}},
    {1, {"Value:", "", ""}, -360, 360, {0, 0, 0}},    {1, {"Value:", "", ""}, 0, 300, {100, 0, 0}},
    {1, {"Value:", "", ""}, 0, 300, {0, 0, 0}},       {1, {"Value:", "", ""}, 0, 300, {100, 0, 0}},
};

// The profile files are found whatever the case of their names on disk, as the missions' files
// are; a file about to be made keeps the name given.
bool file_exists(const std::string& path) {
    return platform::FileExists(path);
}

QString disk_name(const std::string& path) {
    return QString::fromStdString(platform::ResolvePath(path));
}

void delete_file(const std::string& path) {
    platform::DeleteFile(path);
}

// A colour value (red in the low byte) and back.
QColor colour_of(int32_t value) {
    // Unsigned arithmetic keeps the shifts plain for a negative value. 0x030201 gives red 1, green
    // 2 and blue 3; the top byte is dropped, so value_of returns it as zero.
    const auto v = uint32_t(value);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}
int32_t value_of(const QColor& c) {
    return int32_t(uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16);
}

// Hands the action grid's mouse to the window's drag.
class TActionDrag : public QObject {
public:
    // The window is also passed as the parent where the filter is made, so the filter is destroyed
    // along with it and the reference holds for as long as events can arrive.
    TActionDrag(TFConfigsInt& window, QObject* parent) : QObject(parent), window_(window) {}

protected:
    // Watches the grid without consuming anything. Positions are relative to the watched viewport,
    // which is what QTableWidget::rowAt expects in the window's drag methods.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton) window_.action_drag_press(e->position().toPoint());
        } else if (event->type() == QEvent::MouseMove) {
            auto* e = static_cast<QMouseEvent*>(event);
            // A move event reports no single button of its own, so the held buttons are tested
            // here, whereas the press tests the button that caused it.
            if (e->buttons() & Qt::LeftButton) window_.action_drag_move(e->position().toPoint());
        }
        // The grid still gets each event, so a press goes on selecting the row as usual.
        return false;
    }

private:
    TFConfigsInt& window_;
};

// Matches by address, not by name. The cache gives up its hold on the profile when the entry goes,
// so a caller must first clear whatever pointer it still keeps to it.
void remove_from_cache(const tcolorproc* profile) {
    std::erase_if(coldef_list, [profile](const auto& e) { return e.second.get() == profile; });
}

} // namespace

// ---- "Configs" ----

TFConfigs::TFConfigs(TEditorPrompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
    setWindowTitle("Configs");
    resize(529, 407);
    auto* column = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    EditGlobal = new QToolButton(this);
    EditGlobal->setText("Edit global profile");
    EditCurrent = new QToolButton(this);
    EditCurrent->setText("Edit profile for current mission");
    for (QToolButton* b : {EditGlobal, EditCurrent}) {
        b->setCheckable(true);
        b->setAutoExclusive(true);
        bar->addWidget(b);
    }
    SaveBt = new QPushButton("&Save", this);
    bar->addWidget(SaveBt);
    Sc = new QSlider(Qt::Horizontal, this);
    Sc->setTickPosition(QSlider::TicksBelow);
    // Paging moves a single version at a time, since each slider position is one entry of
    // versions.numbers.
    Sc->setPageStep(1);
    bar->addWidget(Sc, 1);
    DeleteBt = new QPushButton("Delete", this);
    bar->addWidget(DeleteBt);
    column->addLayout(bar);
    Memo = new QPlainTextEdit(this);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    column->addWidget(Memo, 1);
    connect(EditGlobal, &QToolButton::clicked, this, [this] { EditGlobalClick(); });
    connect(EditCurrent, &QToolButton::clicked, this, [this] { EditCurrentClick(); });
    connect(SaveBt, &QPushButton::clicked, this, [this] { SaveBtClick(); });
    connect(DeleteBt, &QPushButton::clicked, this, [this] { DeleteBtClick(); });
    connect(Sc, &QSlider::valueChanged, this, [this] {
        // setting_ is raised while the code itself moves the slider. Without the test, merely
        // listing the versions would run ScChange, which overwrites colors.txt.
        if (!setting_) ScChange();
    });
    EditCurrent->setChecked(true);
    // setChecked does not emit clicked, so the handler is called by hand to fill the slider and
    // the text for the first time.
    EditCurrentClick();
}

void TFConfigs::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The flag follows this window's activation: true while it is the active window, false again
    // as soon as another one takes over, so typing in the text is told apart from shortcuts.
    if (event->type() == QEvent::ActivationChange) shortcuts_blocked = isActiveWindow();
}

void TFConfigs::EditGlobalClick() {
    // The folder and archive name go first because list_versions and load_colours read them, as do
    // later saves and deletions. Switching profile replaces the text in the memo without asking.
    folder = global_profile_folder();
    archive_name = GlobalColorProfileName;
    list_versions();
    load_colours();
}

void TFConfigs::EditCurrentClick() {
    folder = mission_profile_folder(mission_name);
    archive_name = mission_profile_name(mission_name, "colors.txt");
    list_versions();
    load_colours();
}

// Reads the saved versions in the folder again and fits the slider to them. With none the slider
// is hidden, with one it is shown but disabled, and with three it runs from 0 to 2.
void TFConfigs::list_versions() {
    versions = list_colour_versions(folder);
    // Lowering the maximum can itself change the slider's value and emit valueChanged, so the
    // guard is raised before the range is touched and not only around setValue.
    setting_ = true;
    const auto count = int32_t(versions.numbers.size());
    Sc->setVisible(count > 0);
    Sc->setEnabled(count >= 2);
    Sc->setMaximum(std::max(count - 1, 0));
    // A negative current means no entry is to be picked; the slider then stays where the new range
    // leaves it.
    if (versions.current >= 0) Sc->setValue(versions.current);
    setting_ = false;
}

// The file on disk wins over the copy in the game archives, and if neither can be read the text is
// emptied. The slider is not consulted, so this shows the profile itself and not one of its
// versions.
void TFConfigs::load_colours() {
    QFile f(disk_name(folder + "colors.txt"));
    if (f.open(QIODevice::ReadOnly)) {
        Memo->setPlainText(QString::fromUtf8(f.readAll()));
    } else if (const auto bytes = GamePakGetMemAndReadFile(archive_name)) {
        Memo->setPlainText(QString::fromUtf8(reinterpret_cast<const char*>(bytes->data()),
                                             qsizetype(bytes->size())));
    } else {
        Memo->clear();
    }
}

// Writes the memo's text under the given name and throws when that fails, leaving the message to
// the caller. Nothing replaces the old file until commit succeeds.
void TFConfigs::save_memo(const std::string& file) {
    std::error_code ignored;
    // An error here is dropped on purpose of the next step: if the folder cannot be made, opening
    // the file in it fails and that is what gets reported.
    std::filesystem::create_directories(folder, ignored);
    // Written whole or not at all.
    QSaveFile f(disk_name(file));
    if (!f.open(QIODevice::WriteOnly)) throw Exception("Cannot create " + file);
    QString text = Memo->toPlainText();
    // The memo separates lines with a bare line feed, and the file is opened without text
    // translation, so the carriage returns are added here. "a" and "b" on two lines become
    // "a\r\nb\r\n"; an empty text stays an empty file.
    text.replace("\n", "\r\n");
    if (!text.isEmpty() && !text.endsWith("\r\n")) text += "\r\n";
    if (f.write(text.toUtf8()) < 0 || !f.commit()) throw Exception("Cannot write " + file);
}

// Reads the current mission's profile again and recolours with it. The mission's name is used even
// while the global profile is being edited, so this does not depend on folder or archive_name.
void TFConfigs::apply() {
    try {
        read_coldefs(mission_profile_name(mission_name, "colors.txt"), true, false);
        apply_colour_profiles();
    } catch (const std::exception& e) {
        prompts_.message("Error", e.what());
    }
}

void TFConfigs::SaveBtClick() {
    try {
        // The text is kept first as a new version, numbered one above the highest known (5 after
        // 4), and then as the profile in use. If the first write fails, colors.txt is left as it
        // was.
        save_memo(folder + colour_version_file(versions.highest + 1));
        save_memo(folder + "colors.txt");
    } catch (const std::exception& e) {
        prompts_.message("Error", e.what());
        return;
    }
    list_versions();
    setting_ = true;
    // Puts the slider on the last entry after the list has grown. The guard is needed because the
    // text was just saved, and ScChange would load a file and write colors.txt once more.
    Sc->setValue(Sc->maximum());
    setting_ = false;
    apply();
}

// Moving the slider does more than show a version: its text replaces the memo's, is written to
// colors.txt and is applied at once. Edits in the memo that were not saved are lost.
void TFConfigs::ScChange() {
    const int32_t at = Sc->value();
    const std::string version = at >= 0 && at < int32_t(versions.numbers.size())
                                    ? folder + colour_version_file(versions.numbers[size_t(at)])
                                    : std::string();
    // With no versions, or when the chosen file has vanished from disk, the profile itself is
    // shown and nothing is written.
    if (version.empty() || !file_exists(version)) {
        load_colours();
        return;
    }
    // setPlainText sends the caret and the scroll position back to the start, so both are
    // remembered. That lets one place in the text be compared across versions while sliding.
    const int caret = Memo->textCursor().position();
    const int top = Memo->verticalScrollBar()->value();
    QFile f(disk_name(version));
    if (!f.open(QIODevice::ReadOnly)) return;
    Memo->setPlainText(QString::fromUtf8(f.readAll()));
    QTextCursor cursor = Memo->textCursor();
    // The new text may be shorter. characterCount includes the closing paragraph mark: for "abc"
    // it is 4, and the last valid caret position is 3.
    cursor.setPosition(std::min(caret, Memo->document()->characterCount() - 1));
    Memo->setTextCursor(cursor);
    Memo->verticalScrollBar()->setValue(top);
    try {
        save_memo(folder + "colors.txt");
        std::error_code ec;
        // Gives colors.txt the same modification time as the version it was copied from. It has to
        // follow save_memo, since writing the file stamps it with the present time.
        std::filesystem::last_write_time(
            platform::ResolvePath(folder + "colors.txt"),
            std::filesystem::last_write_time(platform::ResolvePath(version), ec), ec);
    } catch (const std::exception& e) {
        prompts_.message("Error", e.what());
        return;
    }
    apply();
}

// Deletes the version under the slider without asking; colors.txt is not deleted.
void TFConfigs::DeleteBtClick() {
    const int32_t at = Sc->value();
    if (at >= 0 && at < int32_t(versions.numbers.size())) {
        delete_file(folder + colour_version_file(versions.numbers[size_t(at)]));
    }
    list_versions();
    // list_versions moves the slider silently, so ScChange is called by hand to load and apply the
    // version it now stands on. When the last version has gone, it falls back to load_colours.
    ScChange();
}

// ---- "Condition" ----

TFEdConfCond::TFEdConfCond(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Condition");
    resize(507, 157);
    auto* row = new QHBoxLayout(this);
    auto* left = new QGridLayout;
    NotCheck = new QCheckBox("not", this);
    left->addWidget(NotCheck, 0, 0);
    left->addWidget(new QLabel("Condition", this), 1, 0);
    CondCombo = new QComboBox(this);
    for (const char* n : kConditionNames)
        CondCombo->addItem(n);
    left->addWidget(CondCombo, 1, 1);
    TypeCombo = new QComboBox(this);
    // Names are taken from entry 1 on, so combo row 0 stands for type 1; fill_from and entry shift
    // by one to match.
    for (int32_t i = 1; i <= 10; ++i)
        TypeCombo->addItem(paltypename[i]);
    SpinValue = new QSpinBox(this);
    // The full int range lets whatever number a profile holds be shown without being clamped.
    SpinValue->setRange(INT_MIN, INT_MAX);
    EditValue = new QLineEdit(this);
    // The three value editors share one grid cell, and kind_changed leaves visible just the one
    // that suits the condition.
    left->addWidget(TypeCombo, 2, 1);
    left->addWidget(SpinValue, 2, 1);
    left->addWidget(EditValue, 2, 1);
    auto* buttons = new QHBoxLayout;
    BtnOk = new QPushButton("Ok", this);
    BtnOk->setDefault(true);
    BtnCancel = new QPushButton("Cancel", this);
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    left->addLayout(buttons, 3, 0, 1, 2);
    row->addLayout(left);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel("Possible palette idents:", this));
    IdentList = new QListWidget(this);
    IdentList->setSortingEnabled(true);
    right->addWidget(IdentList);
    row->addLayout(right);
    connect(CondCombo, &QComboBox::currentIndexChanged, this, [this] { kind_changed(); });
    connect(IdentList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { EditValue->setText(item->text()); });
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The combo was filled before its signal was connected, so the first layout has to be asked
    // for.
    kind_changed();
}

// Shows the editor that fits the chosen condition. The ident list stays visible but is enabled
// only for the two kinds that compare text, because a click in it fills EditValue.
void TFEdConfCond::kind_changed() {
    const int kind = CondCombo->currentIndex() + 1;
    TypeCombo->setVisible(kind == CC_TYPE);
    SpinValue->setVisible(kind == CC_SUBTYPE || kind == CC_INDEX);
    EditValue->setVisible(kind == CC_INIDENT || kind == CC_IDENT);
    IdentList->setEnabled(kind == CC_INIDENT || kind == CC_IDENT);
}

void TFEdConfCond::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    kind_changed();
    // The list is built anew each time the window is shown, so it follows the palettes registered
    // at that moment. Idents containing "Grass", in exactly that case, are left out; with no
    // registry the list stays empty.
    IdentList->clear();
    if (palregs)
        for (const auto& reg : *palregs)
            if (reg && reg->ident.find("Grass") == std::string::npos)
                IdentList->addItem(QString::fromStdString(reg->ident));
}

// Loads a condition for editing. A typ outside 1 to 5 is clamped to the nearest row, so the combo
// has a selection in any case. Editors of the other kinds keep their earlier contents, which entry
// ignores.
void TFEdConfCond::fill_from(const tcolorcom& c) {
    CondCombo->setCurrentIndex(std::clamp(int(c.typ) - 1, 0, 4));
    NotCheck->setChecked(c.neg);
    if (c.typ == CC_TYPE) TypeCombo->setCurrentIndex(std::clamp(c.param1 - 1, 0, 9));
    if (c.typ == CC_SUBTYPE || c.typ == CC_INDEX) SpinValue->setValue(c.param1);
    if (c.typ == CC_INIDENT || c.typ == CC_IDENT)
        EditValue->setText(QString::fromStdString(c.params1));
    kind_changed();
}

// The reverse of fill_from: only the parameter belonging to the chosen kind is set, and the others
// keep the defaults of a new tcolorcom.
tcolorcom TFEdConfCond::entry() const {
    tcolorcom c;
    c.typ = uint8_t(CondCombo->currentIndex() + 1);
    c.neg = NotCheck->isChecked();
    if (c.typ == CC_TYPE) c.param1 = TypeCombo->currentIndex() + 1;
    if (c.typ == CC_SUBTYPE || c.typ == CC_INDEX) c.param1 = SpinValue->value();
    if (c.typ == CC_INIDENT || c.typ == CC_IDENT) c.params1 = EditValue->text().toStdString();
    return c;
}

// ---- "Action" ----

TFEdConfAct::TFEdConfAct(TEditorPrompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
    setWindowTitle("Action");
    resize(406, 117);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Action:", this), 0, 0);
    ActCombo = new QComboBox(this);
    for (const char* n : kActionNames)
        ActCombo->addItem(n);
    grid->addWidget(ActCombo, 0, 1, 1, 2);
    for (size_t i = 0; i < 3; ++i) {
        labels[i] = new QLabel(this);
        bars[i] = new QScrollBar(Qt::Horizontal, this);
        spins[i] = new QSpinBox(this);
        grid->addWidget(labels[i], int(i) + 1, 0);
        grid->addWidget(bars[i], int(i) + 1, 1);
        grid->addWidget(spins[i], int(i) + 1, 2);
        // Bar and spin box drive each other. This does not loop, because setValue emits nothing
        // when the value is already the same. The rest of the class can therefore read and set the
        // bars alone.
        connect(bars[i], &QScrollBar::valueChanged, spins[i], &QSpinBox::setValue);
        connect(spins[i], &QSpinBox::valueChanged, bars[i], &QScrollBar::setValue);
    }
    ColorPanel = new QPushButton(this);
    ColorPanel->setFlat(true);
    ColorPanel->setAutoFillBackground(true);
    // The colour button lies over the cells of the second bar and spin box. They are never shown
    // together: the button appears only for "Add color", which has one value row.
    grid->addWidget(ColorPanel, 2, 1, 1, 2);
    BtnDefault = new QPushButton("Default", this);
    BtnOk = new QPushButton("Ok", this);
    BtnOk->setDefault(true);
    BtnCancel = new QPushButton("Cancel", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnDefault);
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    grid->addLayout(buttons, 4, 0, 1, 3);
    connect(ActCombo, &QComboBox::currentIndexChanged, this, [this] { kind_changed(); });
    connect(BtnDefault, &QPushButton::clicked, this, [this] { default_click(); });
    connect(ColorPanel, &QPushButton::clicked, this, [this] { colour_click(); });
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // kind_changed has to run before default_click, as it sets the ranges and fills the defaults
    // that default_click copies into the bars.
    kind_changed();
    default_click();
}

// Fits rows, labels, ranges and defaults to the chosen action without resetting the values. An
// empty selection, index -1, is treated as the first kind.
void TFEdConfAct::kind_changed() {
    const int kind = std::clamp(ActCombo->currentIndex(), 0, 5);
    const TActionKind& k = kActionKinds[kind];
    const bool add = kind == 4;
    for (size_t i = 0; i < 3; ++i) {
        const bool shown = int(i) < k.rows;
        labels[i]->setVisible(shown || (add && i == 1));
        labels[i]->setText(add && i == 1 ? "Color:" : k.labels[i]);
        bars[i]->setVisible(shown);
        spins[i]->setVisible(shown);
        // A value outside the new range is clamped: going from "Hue" at -200 to "Brightness"
        // leaves 0, while 50 would stay 50.
        bars[i]->setRange(k.min, k.max);
        spins[i]->setRange(k.min, k.max);
        defaults[i] = k.defaults[i];
    }
    ColorPanel->setVisible(add);
}

// Only the bars are set, and the spin boxes follow through their connection. The chosen colour is
// not touched.
void TFEdConfAct::default_click() {
    for (size_t i = 0; i < 3; ++i)
        bars[i]->setValue(defaults[i]);
}

void TFEdConfAct::show_colour() {
    ColorPanel->setText(QString::fromStdString(color_to_hex6(uint32_t(value_of(colour)))));
    QPalette p = ColorPanel->palette();
    p.setColor(QPalette::Button, colour);
    // The text takes the inverse of the panel's colour: on (255, 200, 0) it is written in (0, 55,
    // 255).
    p.setColor(QPalette::ButtonText,
               QColor(255 - colour.red(), 255 - colour.green(), 255 - colour.blue()));
    ColorPanel->setPalette(p);
}

void TFEdConfAct::colour_click() {
    // The picker works on a copy, so the old colour survives when the choice is cancelled.
    QColor c = colour;
    if (prompts_.choose_color(c)) colour = c;
    show_colour();
}

void TFEdConfAct::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The values are read before the layout is redone and put back after it, so what fill_from or
    // default_click prepared before the window opened is what the user sees.
    const std::array<int, 3> values{bars[0]->value(), bars[1]->value(), bars[2]->value()};
    kind_changed();
    for (size_t i = 0; i < 3; ++i)
        bars[i]->setValue(values[i]);
    // fill_from changes the colour without painting it, so the panel is brought up to date here.
    show_colour();
}

// Loads an action for editing. Typ 21 to 26 select rows 0 to 5, and anything outside is clamped to
// the nearest end.
void TFEdConfAct::fill_from(const tcolorcom& c) {
    ActCombo->setCurrentIndex(std::clamp(int(c.typ) - 21, 0, 5));
    // Called directly because the combo emits nothing when the row stays the same. The range must
    // be in place before the values: a hue of -120 set under a range of 0 to 300 would end up as
    // 0.
    kind_changed();
    bars[0]->setValue(c.param1);
    if (c.typ == CC_RGB) {
        bars[1]->setValue(c.param2);
        bars[2]->setValue(c.param3);
    }
    // For this kind param1 is the amount in the first row and param2 the packed colour, red in the
    // low byte.
    if (c.typ == CC_ADD) colour = colour_of(c.param2);
    edit_mode = true;
}

// The reverse of fill_from. Parameters the chosen kind does not use are left at their defaults,
// even if a hidden bar holds a number.
tcolorcom TFEdConfAct::entry() const {
    tcolorcom c;
    c.typ = uint8_t(ActCombo->currentIndex() + 21);
    c.param1 = bars[0]->value();
    if (c.typ == CC_RGB) {
        c.param2 = bars[1]->value();
        c.param3 = bars[2]->value();
    }
    if (c.typ == CC_ADD) c.param2 = value_of(colour);
    return c;
}

// ---- "Local configs" ----

TFConfigsInt::TFConfigsInt(TEditorPrompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
    resize(601, 459);
    set_caption({});
    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* commands = new QGroupBox(" Commands ", this);
    auto* cl = new QVBoxLayout(commands);
    LBCommands = new QListWidget(commands);
    cl->addWidget(LBCommands);
    auto* cb = new QHBoxLayout;
    BtnComAdd = new QPushButton("Add", commands);
    BtnComDel = new QPushButton("Delete", commands);
    BtnComUp = new QPushButton("Up", commands);
    BtnComDown = new QPushButton("Down", commands);
    // The rule buttons for moving up and down are hidden, yet they stay connected, and refresh
    // goes on enabling and disabling them.
    BtnComUp->hide();
    BtnComDown->hide();
    for (QPushButton* b : {BtnComAdd, BtnComDel, BtnComUp, BtnComDown})
        cb->addWidget(b);
    cl->addLayout(cb);
    top->addWidget(commands);
    auto* right = new QVBoxLayout;
    auto* conditions = new QGroupBox(" Conditions ", this);
    auto* gl = new QVBoxLayout(conditions);
    SGCond = new QTableWidget(0, 3, conditions);
    SGCond->setHorizontalHeaderLabels({"", "Condition", "Value"});
    SGCond->setColumnWidth(0, 20);
    SGCond->setColumnWidth(1, 65);
    SGCond->setColumnWidth(2, 100);
    gl->addWidget(SGCond);
    auto* gb = new QHBoxLayout;
    BtnCondAdd = new QPushButton("Add", conditions);
    BtnCondEdit = new QPushButton("Edit", conditions);
    BtnCondDel = new QPushButton("Delete", conditions);
    for (QPushButton* b : {BtnCondAdd, BtnCondEdit, BtnCondDel})
        gb->addWidget(b);
    gl->addLayout(gb);
    right->addWidget(conditions);
    auto* actions = new QGroupBox(" Actions ", this);
    auto* al = new QVBoxLayout(actions);
    SGAction = new QTableWidget(0, 2, actions);
    SGAction->setHorizontalHeaderLabels({"Action", "Value"});
    SGAction->setColumnWidth(0, 65);
    SGAction->setColumnWidth(1, 100);
    al->addWidget(SGAction);
    auto* ab = new QHBoxLayout;
    BtnActAdd = new QPushButton("Add", actions);
    BtnActEdit = new QPushButton("Edit", actions);
    BtnActDel = new QPushButton("Delete", actions);
    BtnActUp = new QPushButton("Up", actions);
    BtnActDown = new QPushButton("Down", actions);
    for (QPushButton* b : {BtnActAdd, BtnActEdit, BtnActDel, BtnActUp, BtnActDown})
        ab->addWidget(b);
    al->addLayout(ab);
    right->addWidget(actions);
    top->addLayout(right);
    column->addLayout(top, 1);
    // Both grids only display the rule: whole rows are selected, one at a time, and cells cannot
    // be typed in, so changes go through the two dialogs and end in refresh.
    for (QTableWidget* t : {SGCond, SGAction}) {
        t->setSelectionBehavior(QAbstractItemView::SelectRows);
        t->setSelectionMode(QAbstractItemView::SingleSelection);
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->verticalHeader()->hide();
    }
    auto* bottom = new QHBoxLayout;
    SBPreview = new QToolButton(this);
    SBPreview->setText("Preview");
    SBPreview->setToolTip("Toggle preview of the local color profile");
    SBPreview->setCheckable(true);
    BtnSave = new QPushButton("Save && use", this);
    BtnSave->setToolTip("Save and use local color profile");
    BtnLoad = new QPushButton("Load", this);
    BtnDelete = new QPushButton("Delete", this);
    BtnDelete->setToolTip("Delete local color profile");
    BtnCancel = new QPushButton("Close", this);
    bottom->addWidget(SBPreview);
    for (QPushButton* b : {BtnSave, BtnLoad, BtnDelete, BtnCancel})
        bottom->addWidget(b);
    column->addLayout(bottom);
    auto* save_slots = new QGroupBox(" Saved color profiles ", this);
    save_slots->setMinimumHeight(70);
    // Slots are numbered from 1, and the number serves directly as the index into SaveSlots and
    // the names, so element 0 is not used here.
    for (int32_t n = 1; n <= 10; ++n) {
        auto* box = new QLineEdit(save_slots);
        box->setObjectName(QString("SaveSlots%1").arg(n));
        box->setToolTip(QString("Profile %1").arg(n));
        box->setReadOnly(true);
        // Two rows of five boxes. Slots 1 and 6 both start at x = 8 (115 - 107 and 690 - 682),
        // slots 5 and 10 at 468, so the last one ends at 578, within the minimum width of 585 set
        // below.
        box->setGeometry(n <= 5 ? 115 * n - 107 : 115 * n - 682, n <= 5 ? 16 : 42, 110, 21);
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(box, &QLineEdit::customContextMenuRequested, this, [this, n, box](QPoint at) {
            QMenu menu;
            const auto enabled = slot_menu_enabled(n);
            const char* const items[4] = {"Load", "Save", "Delete", "Edit name"};
            QAction* chosen[4] = {};
            for (size_t i = 0; i < 4; ++i) {
                chosen[i] = menu.addAction(items[i]);
                chosen[i]->setEnabled(enabled[i]);
            }
            // Dismissing the menu returns null, which equals none of the four actions, so nothing
            // happens.
            QAction* a = menu.exec(box->mapToGlobal(at));
            if (a == chosen[0]) SlotLoad(n);
            if (a == chosen[1]) SlotSave(n);
            if (a == chosen[2]) SlotDelete(n);
            if (a == chosen[3]) SlotEditName(n);
        });
        SaveSlots[size_t(n)] = box;
    }
    save_slots->setMinimumWidth(115 * 5 + 10);
    column->addWidget(save_slots);
    // The filter goes on the viewport because a scrolling view receives its mouse events there and
    // not on the table itself.
    SGAction->viewport()->installEventFilter(new TActionDrag(*this, this));
    FEdConfCond = new TFEdConfCond(this);
    FEdConfAct = new TFEdConfAct(prompts, this);

    connect(LBCommands, &QListWidget::currentRowChanged, this, [this] {
        if (!LBCommands->signalsBlocked()) refresh();
    });
    connect(BtnComAdd, &QPushButton::clicked, this, [this] { ComAddClick(); });
    connect(BtnComDel, &QPushButton::clicked, this, [this] { ComDelClick(); });
    connect(BtnComUp, &QPushButton::clicked, this, [this] { ComMove(-1); });
    connect(BtnComDown, &QPushButton::clicked, this, [this] { ComMove(1); });
    connect(BtnCondAdd, &QPushButton::clicked, this, [this] { CondAddClick(); });
    connect(BtnCondEdit, &QPushButton::clicked, this, [this] { CondEditClick(); });
    connect(BtnCondDel, &QPushButton::clicked, this, [this] { CondDelClick(); });
    connect(BtnActAdd, &QPushButton::clicked, this, [this] { ActAddClick(); });
    connect(BtnActEdit, &QPushButton::clicked, this, [this] { ActEditClick(); });
    connect(BtnActDel, &QPushButton::clicked, this, [this] { ActDelClick(); });
    connect(BtnActUp, &QPushButton::clicked, this, [this] { ActMove(-1); });
    connect(BtnActDown, &QPushButton::clicked, this, [this] { ActMove(1); });
    connect(SGCond, &QTableWidget::cellDoubleClicked, this, [this] {
        // A double click calls the handler directly, so the button's enabled state is checked here
        // to hold both ways in to the same rule.
        if (BtnCondEdit->isEnabled()) CondEditClick();
    });
    connect(SGAction, &QTableWidget::cellDoubleClicked, this, [this] {
        if (BtnActEdit->isEnabled()) ActEditClick();
    });
    // toggled fires for setChecked as well as for a click, which is why preview_off has to block
    // the button's signals.
    connect(SBPreview, &QToolButton::toggled, this, [this](bool on) { PreviewClick(on); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(BtnLoad, &QPushButton::clicked, this, [this] { LoadClick(); });
    connect(BtnDelete, &QPushButton::clicked, this, [this] { DeleteClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// During a preview the global colorproc_local points into this window's own profile. It must be
// restored before that profile is destroyed along with the window.
TFConfigsInt::~TFConfigsInt() {
    preview_off();
}

std::string TFConfigsInt::disk_file(const std::string& name) const {
    return mission_profile_folder(mission_name) + name;
}

void TFConfigsInt::set_caption(const QString& name) {
    setWindowTitle(name.isEmpty() ? QString("Local configs") : "Local configs: " + name);
}

int32_t TFConfigsInt::selected_rule() const {
    return LBCommands->currentRow();
}

// Returns the selected rule of the edited profile, or null without a profile or a valid selection.
// The pointer leads into the rules vector, so adding or erasing rules makes it invalid.
tcolorrule* TFConfigsInt::rule() {
    const int32_t r = selected_rule();
    if (!colorproc_edited || r < 0 || r >= int32_t(colorproc_edited->rules.size())) return nullptr;
    return &colorproc_edited->rules[size_t(r)];
}

// Rebuilds the list, both grids and the buttons from colorproc_edited. Handlers change the profile
// first and then call this, so the widgets never hold data of their own.
void TFConfigsInt::refresh() {
    const int32_t keep = selected_rule();
    const size_t rules = colorproc_edited ? colorproc_edited->rules.size() : 0;
    // Clearing and refilling the list changes its current row, which would otherwise call refresh
    // again from inside itself.
    LBCommands->blockSignals(true);
    LBCommands->clear();
    for (size_t r = 0; r < rules; ++r)
        LBCommands->addItem(QString::fromStdString(rule_list_text(colorproc_edited->rules[r])));
    // The row number is kept, not the rule. After deleting the second of three rules, the next one
    // moves up and is selected; after deleting the last of three, row 2 no longer exists and
    // nothing is selected.
    LBCommands->setCurrentRow(keep < int32_t(rules) ? keep : -1);
    LBCommands->blockSignals(false);
    BtnComDel->setEnabled(rules > 0);
    BtnComUp->setEnabled(rules > 0);
    BtnComDown->setEnabled(rules > 0);
    const tcolorrule* r = rule();
    // With no rule selected both counts are zero, which empties and hides the grids and disables
    // their edit and delete buttons.
    const auto conditions = int32_t(r ? r->conditions.size() : 0);
    const auto actions = int32_t(r ? r->commands.size() : 0);
    SGCond->setRowCount(conditions);
    for (int32_t i = 0; i < conditions; ++i) {
        const tcolorcom& c = r->conditions[size_t(i)];
        SGCond->setItem(i, 0, new QTableWidgetItem(c.neg ? "not" : ""));
        SGCond->setItem(i, 1, new QTableWidgetItem(QString::fromStdString(ccomdescr(c.typ))));
        SGCond->setItem(i, 2,
                        new QTableWidgetItem(QString::fromStdString(condition_value_text(c))));
    }
    SGAction->setRowCount(actions);
    for (int32_t i = 0; i < actions; ++i) {
        const tcolorcom& c = r->commands[size_t(i)];
        SGAction->setItem(i, 0, new QTableWidgetItem(QString::fromStdString(ccomdescr(c.typ))));
        SGAction->setItem(i, 1, new QTableWidgetItem(QString::fromStdString(action_value_text(c))));
    }
    SGCond->setVisible(conditions > 0);
    SGAction->setVisible(actions > 0);
    BtnCondEdit->setEnabled(conditions > 0);
    BtnCondDel->setEnabled(conditions > 0);
    BtnActEdit->setEnabled(actions > 0);
    BtnActDel->setEnabled(actions > 0);
    BtnActUp->setEnabled(actions > 1);
    BtnActDown->setEnabled(actions > 1);
    // While previewing, the edited profile is the active one, so each change shows in the colours
    // straight away.
    if (preview) apply_colour_profiles();
}

// Brings the slot boxes and the buttons that need colors.txt into line with the disk. If the names
// cannot be read, a message is shown and the slots go on with empty names.
void TFConfigsInt::refresh_slots() {
    const bool exists = file_exists(disk_file("colors.txt"));
    BtnLoad->setEnabled(exists);
    BtnDelete->setEnabled(exists);
    const TProfileNames names = [this] {
        try {
            return load_profile_names(disk_file("colors_profile_names.txt"));
        } catch (const std::exception& e) {
            prompts_.message("Error", e.what());
            return TProfileNames{};
        }
    }();
    for (int32_t n = 1; n <= 10; ++n) {
        QLineEdit* box = SaveSlots[size_t(n)];
        QPalette p = box->palette();
        // The background tells whether the slot has a file: the window's own colour if it does,
        // the inactive mid tone if not. The name says nothing about that, since an empty slot can
        // have one.
        p.setColor(QPalette::Base, file_exists(disk_file(profile_slot_file(n)))
                                       ? palette().color(QPalette::Window)
                                       : palette().color(QPalette::Inactive, QPalette::Mid));
        box->setPalette(p);
        box->setText(QString::fromStdString(names[size_t(n)]));
    }
}

// The order must match the menu's items: load, save, delete, edit name. Loading and deleting need
// a file in the slot; saving and naming do not.
std::array<bool, 4> TFConfigsInt::slot_menu_enabled(int32_t n) const {
    const bool exists = file_exists(disk_file(profile_slot_file(n)));
    return {exists, true, exists, true};
}

void TFConfigsInt::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    preview = false;
    // Editing works on a copy, so the active profile stays as it is until a preview or a save.
    // Without a local profile, editing starts from an empty one.
    colorproc_edited = copy_coldef(colorproc_local);
    if (!colorproc_edited) colorproc_edited = std::make_unique<tcolorproc>();
    LBCommands->setCurrentRow(colorproc_edited->rules.empty() ? -1 : 0);
    refresh();
    if (!colorproc_edited->rules.empty()) {
        // On the first showing the list was still empty when row 0 was asked for above, so the
        // selection is made again now that refresh has filled it, and the grids are then filled
        // for that rule.
        LBCommands->setCurrentRow(0);
        refresh();
    }
    refresh_slots();
    set_caption("default");
}

void TFConfigsInt::hideEvent(QHideEvent* event) {
    // Must come before the reset: with a preview running, colorproc_local still points at the
    // profile about to be freed.
    preview_off();
    colorproc_edited.reset();
    QDialog::hideEvent(event);
}

// Ends a preview if one is running. The button is released with its signals blocked and
// PreviewClick is called directly, so the active profile is put back at one known point.
void TFConfigsInt::preview_off() {
    if (!preview) return;
    SBPreview->blockSignals(true);
    SBPreview->setChecked(false);
    SBPreview->blockSignals(false);
    PreviewClick(false);
}

// Swaps the global active profile for the edited one and back, keeping the real one in
// colorproc_stored. The pointer is borrowed, so code that replaces colorproc_edited during a
// preview must also update colorproc_local.
void TFConfigsInt::PreviewClick(bool on) {
    // Turning the preview on twice would store the edited profile as the real one, and the real
    // one would be lost.
    if (on == preview) return;
    if (on) {
        colorproc_stored = colorproc_local;
        colorproc_local = colorproc_edited.get();
    } else {
        colorproc_local = colorproc_stored;
        colorproc_stored = nullptr;
    }
    preview = on;
    apply_colour_profiles();
}

void TFConfigsInt::ComAddClick() {
    if (!colorproc_edited) colorproc_edited = std::make_unique<tcolorproc>();
    // The new rule is empty and goes to the end. The selection stays on the row it had, so the new
    // rule still has to be picked before it is edited, unless it is the only one and nothing is
    // selected.
    colorproc_edited->rules.emplace_back();
    refresh();
}

void TFConfigsInt::ComDelClick() {
    // The selection is tested first, so no question is asked when there is nothing to delete.
    if (!rule() || !prompts_.confirm("Confirm", "Really delete ?")) return;
    colorproc_edited->rules.erase(colorproc_edited->rules.begin() + selected_rule());
    refresh();
}

void TFConfigsInt::ComMove(int32_t by) {
    const int32_t r = selected_rule();
    const int32_t to = r + by;
    // The ends do not wrap: moving row 0 by -1 gives -1 and is ignored, as is moving the last row
    // down.
    if (!rule() || to < 0 || to >= int32_t(colorproc_edited->rules.size())) return;
    std::swap(colorproc_edited->rules[size_t(r)], colorproc_edited->rules[size_t(to)]);
    LBCommands->setCurrentRow(to);
    refresh();
}

void TFConfigsInt::CondAddClick() {
    if (!colorproc_edited || colorproc_edited->rules.empty()) {
        prompts_.message("Error", "Cannot specify a condition for no commands !");
        return;
    }
    // Rules exist at this point, so selecting the first one makes sure that rule() below has
    // something to return.
    if (selected_rule() < 0) LBCommands->setCurrentRow(0);
    if (prompts_.run_dialog(*FEdConfCond) != QDialog::Accepted) return;
    rule()->conditions.push_back(FEdConfCond->entry());
    refresh();
}

void TFConfigsInt::CondEditClick() {
    // The rule pointer and the row are held while the dialog runs, so the list of rules must not
    // change until it closes.
    tcolorrule* r = rule();
    const int32_t row = SGCond->currentRow();
    if (!r || row < 0 || row >= int32_t(r->conditions.size())) return;
    FEdConfCond->fill_from(r->conditions[size_t(row)]);
    // On cancel the condition is untouched, because the dialog holds its own values until entry is
    // called.
    if (prompts_.run_dialog(*FEdConfCond) != QDialog::Accepted) return;
    r->conditions[size_t(row)] = FEdConfCond->entry();
    refresh();
}

void TFConfigsInt::CondDelClick() {
    tcolorrule* r = rule();
    const int32_t row = SGCond->currentRow();
    if (!r || row < 0 || row >= int32_t(r->conditions.size())) return;
    if (!prompts_.confirm("Confirm", "Really delete ?")) return;
    r->conditions.erase(r->conditions.begin() + row);
    refresh();
}

void TFConfigsInt::ActAddClick() {
    if (!colorproc_edited || colorproc_edited->rules.empty()) {
        prompts_.message("Error", "Cannot specify an action for no commands !");
        return;
    }
    if (selected_rule() < 0) LBCommands->setCurrentRow(0);
    FEdConfAct->edit_mode = false;
    // The dialog is reused and keeps the last chosen kind. Its defaults are loaded first and then
    // copied to the bars, so a new action does not start with the numbers of the one edited
    // before.
    FEdConfAct->kind_changed();
    FEdConfAct->default_click();
    if (prompts_.run_dialog(*FEdConfAct) != QDialog::Accepted) return;
    rule()->commands.push_back(FEdConfAct->entry());
    refresh();
}

void TFConfigsInt::ActEditClick() {
    // As with conditions, the pointer and row must stay valid while the dialog runs.
    tcolorrule* r = rule();
    const int32_t row = SGAction->currentRow();
    if (!r || row < 0 || row >= int32_t(r->commands.size())) return;
    FEdConfAct->fill_from(r->commands[size_t(row)]);
    if (prompts_.run_dialog(*FEdConfAct) != QDialog::Accepted) return;
    r->commands[size_t(row)] = FEdConfAct->entry();
    refresh();
}

void TFConfigsInt::ActDelClick() {
    tcolorrule* r = rule();
    const int32_t row = SGAction->currentRow();
    if (!r || row < 0 || row >= int32_t(r->commands.size())) return;
    if (!prompts_.confirm("Confirm", "Really delete ?")) return;
    r->commands.erase(r->commands.begin() + row);
    refresh();
}

void TFConfigsInt::ActMove(int32_t by) {
    tcolorrule* r = rule();
    const int32_t row = SGAction->currentRow();
    const int32_t to = row + by;
    if (!r || row < 0 || to < 0 || to >= int32_t(r->commands.size())) return;
    swap_colorcom(&r->commands[size_t(row)], &r->commands[size_t(to)]);
    refresh();
    // The selection moves along with the action, so pressing the button again carries the same one
    // further.
    SGAction->selectRow(to);
}

void TFConfigsInt::action_drag_press(QPoint at) {
    drag_from_ = at;
    // rowAt gives -1 below the last row, which makes action_drag_move ignore the drag that
    // follows.
    drag_row_ = SGAction->rowAt(at.y());
}

// Reorders actions while the mouse is still moving. The pointer must be more than 2 pixels above
// or below the starting point: from y = 10, 12 does nothing and 13 counts.
void TFConfigsInt::action_drag_move(QPoint at) {
    tcolorrule* r = rule();
    if (!r || drag_row_ < 0 || std::abs(at.y() - drag_from_.y()) <= 2) return;
    const int32_t row = SGAction->rowAt(at.y());
    if (row < 0 || row == drag_row_ || row >= int32_t(r->commands.size()) ||
        drag_row_ >= int32_t(r->commands.size()))
        return;
    // The two rows trade places and those between them stay put: a jump from row 0 straight to row
    // 2 swaps 0 with 2.
    swap_colorcom(&r->commands[size_t(drag_row_)], &r->commands[size_t(row)]);
    refresh();
    SGAction->selectRow(row);
    // The drag starts afresh from the new row, so one long pull can carry an action past several
    // others, swap by swap.
    drag_row_ = row;
    drag_from_ = at;
}

// Gives up the active profile. The global pointer is cleared before the cache entry goes, so it
// never refers to a profile the cache has released; the local copy is used only for comparing
// addresses.
void TFConfigsInt::drop_active() {
    if (!colorproc_local) return;
    const tcolorproc* active = colorproc_local;
    colorproc_local = nullptr;
    remove_from_cache(active);
}

void TFConfigsInt::SaveClick() {
    if (!prompts_.confirm("Confirm", "Really save local color profile ?")) return;
    try {
        // Writing comes first: if it throws, the active profile, the cache and a running preview
        // all stay as they were.
        write_coldef(colorproc_edited.get(), disk_file("colors.txt"));
        // The preview has to end before drop_active. Otherwise colorproc_local would be the edited
        // copy, and the real profile would stay in the cache.
        preview_off();
        drop_active();
        // The profile just written is read afresh and kept by the profile cache.
        const std::string name = mission_profile_name(mission_name, "colors.txt");
        // Removes an entry still cached under this name, so a later lookup finds the profile just
        // written and not the older one.
        remove_from_cache(findcoldef(name));
        PColorProc read = read_coldef(name);
        // The raw pointer is taken before ownership moves into the cache; the profile itself stays
        // at the same address. If nothing was read, the active profile is null and nothing is
        // cached.
        colorproc_local = read.get();
        if (read) coldef_list.emplace_back(name, std::move(read));
        apply_colour_profiles();
    } catch (const std::exception& e) {
        prompts_.message("Error", e.what());
    }
    // The colours were applied above, so preview is lowered for this refresh to avoid applying
    // them again. It can still be on here if the write failed, hence the restoring afterwards.
    const bool was = preview;
    preview = false;
    refresh();
    preview = was;
    refresh_slots();
    set_caption("default");
}

// Replaces the edits with the mission's saved profile without asking. If reading throws, the edits
// are kept; if it yields nothing, an empty profile takes their place.
void TFConfigsInt::LoadClick() {
    try {
        colorproc_edited = read_coldef(mission_profile_name(mission_name, "colors.txt"));
    } catch (const std::exception& e) {
        prompts_.message("Error", e.what());
    }
    if (!colorproc_edited) colorproc_edited = std::make_unique<tcolorproc>();
    // Replacing the edited profile frees the one being previewed, so the active pointer is moved
    // to the new one before refresh applies the colours.
    if (preview) colorproc_local = colorproc_edited.get();
    refresh();
    set_caption("default");
}

void TFConfigsInt::DeleteClick() {
    if (!prompts_.confirm("Confirm", "Really delete local color profile ?")) return;
    delete_file(disk_file("colors.txt"));
    // The preview ends first so that drop_active gets the real profile and the edited one can be
    // replaced without being in use.
    preview_off();
    drop_active();
    colorproc_edited = std::make_unique<tcolorproc>();
    apply_colour_profiles();
    refresh();
    refresh_slots();
}

// Stores the edited profile in a slot. Neither colors.txt nor the active profile changes.
void TFConfigsInt::SlotSave(int32_t n) {
    if (!prompts_.confirm("Confirm", QString("Really save to  profile %1 ?").arg(n))) return;
    try {
        write_coldef(colorproc_edited.get(), disk_file(profile_slot_file(n)));
    } catch (const std::exception& e) {
        prompts_.message("Error", e.what());
    }
    refresh_slots();
}

// Brings a slot into the editor only; it becomes the mission's profile through "Save && use". As
// in LoadClick, a failed read keeps the present edits.
void TFConfigsInt::SlotLoad(int32_t n) {
    try {
        colorproc_edited = read_coldef(mission_profile_name(mission_name, profile_slot_file(n)));
    } catch (const std::exception& e) {
        prompts_.message("Error", e.what());
    }
    if (!colorproc_edited) colorproc_edited = std::make_unique<tcolorproc>();
    // The previous edited profile is gone by now, so a running preview must be pointed at its
    // successor before refresh.
    if (preview) colorproc_local = colorproc_edited.get();
    refresh();
    const QString name = SaveSlots[size_t(n)]->text();
    // Slot 3 named "Night" gives "Local configs: 3 (Night)"; without a name only the number
    // follows.
    set_caption(QString::number(n) + (name.isEmpty() ? QString() : " (" + name + ")"));
}

// Removes the slot's file but not its name, which is kept in a separate file and shows again after
// refresh_slots.
void TFConfigsInt::SlotDelete(int32_t n) {
    const QString name = SaveSlots[size_t(n)]->text();
    const QString text = QString("Really delete  profile %1").arg(n) +
                         (name.isEmpty() ? QString() : " (" + name + ")") + " ?";
    if (!prompts_.confirm("Confirm", text)) return;
    delete_file(disk_file(profile_slot_file(n)));
    refresh_slots();
}

void TFConfigsInt::SlotEditName(int32_t n) {
    const QString name =
        prompts_.query(QString("Name of profile %1").arg(n), "Name:", SaveSlots[size_t(n)]->text());
    // A cancelled query and an emptied name look alike here, so an existing name can be changed
    // but not cleared.
    if (name.isEmpty()) return;
    // The box is updated before the loop, which collects the names from the boxes: the ten are
    // written together, so changing one rewrites them all.
    SaveSlots[size_t(n)]->setText(name);
    TProfileNames names;
    for (int32_t i = 1; i <= 10; ++i)
        names[size_t(i)] = SaveSlots[size_t(i)]->text().toStdString();
    try {
        write_profile_names(disk_file("colors_profile_names.txt"), names);
    } catch (const std::exception& e) {
        prompts_.message("Error", e.what());
    }
}

} // namespace kelm
