// The mission browser and the save-as target chooser.
#include "programs/kelmed/mission_dialogs.h"

#include "editor/mission_catalogue.h"
#include "editor/mission_preview.h"
#include "editor/mission_writer.h"
#include "programs/kelmed/prompts.h"
#include "programs/kelmed/qt_text.h"
#include "session/mission/mission_load.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

namespace kelm {

namespace {

// Two dialogs, one for opening and one for saving, share a mission list with two levels. Level 0
// shows the group folders and the loose missions; level 1 shows one group's missions under a
// \"..\" entry. The base class fills the list and keeps the level and the group, and after each
// refill it calls level_shown, where each dialog adjusts its own widgets. The constructors list
// nothing, so start_at has to run before a dialog is of use; the save dialog does this in prepare.
// A mission inside a group is named by the group, a backslash and the entry.
QStringList Utf8List(const std::vector<std::string>& names) {
    QStringList out;
    for (const std::string& n : names)
        out << Utf8Text(n);
    return out;
}

// \"Alpha\\One\" gives \"Alpha\". A loose mission has no backslash and gives an empty text, which
// start_at takes as level 0.
QString group_of(const QString& mission) {
    const qsizetype at = mission.indexOf('\\');
    return at < 0 ? QString() : mission.left(at);
}

// The entry of the list spelled as `name` in any letter case, or -1.
int find_entry(const QListWidget* list, const QString& name) {
    // Ignoring case matters for duplicates: where file names are case-insensitive, two names that
    // differ only in case are the same folder.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// A mission the archives hold has no folder to remove or copy; saying so beats an empty copy.
bool on_disk(TEditorPrompts& prompts, const QString& mission) {
    // Reports the refusal itself, so a caller only has to return on false.
    if (std::filesystem::is_directory(mission_folder(mission.toStdString()))) return true;
    prompts.message("Error", "The mission " + mission +
                                 " lies in the game's archives: open it and save it under a "
                                 "name of your own first");
    return false;
}

} // namespace

TMissionLevels::TMissionLevels(TEditorPrompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
    // Created here but laid out by the derived dialogs. Nothing is listed yet, because a refill
    // calls level_shown, and that needs the derived dialog's widgets.
    MissionList = new QListWidget(this);
}

void TMissionLevels::start_at(const QString& mission) {
    const QString group = group_of(mission);
    const TMissionCatalogue catalogue = mission_catalogue();
    for (const std::string& g : catalogue.groups)
        if (!group.isEmpty() && Utf8Text(g).compare(group, Qt::CaseInsensitive) == 0) {
            // Passes the catalogue's spelling on, not the caller's, so group_ holds the name as
            // the catalogue lists it.
            show_level1(Utf8Text(g));
            return;
        }
    show_level0();
}

void TMissionLevels::show_level0() {
    // Set before the list changes: clearing it can report a changed selection, and the open
    // dialog's handler reads the level.
    level_ = 0;
    const TMissionCatalogue catalogue = mission_catalogue();
    // Kept as a member because is_loose later tells a mission from a group by looking its name up
    // here.
    loose_ = Utf8List(catalogue.loose);
    MissionList->clear();
    MissionList->addItems(Utf8List(catalogue.groups));
    MissionList->addItems(loose_);
    // Group folders in the highlight colour tell them from missions.
    const QColor highlight = palette().color(QPalette::Highlight);
    for (int i = 0; i < MissionList->count(); ++i)
        if (!loose_.contains(MissionList->item(i)->text()))
            MissionList->item(i)->setForeground(highlight);
    // The group last entered is still remembered after going up, and its row is selected again. If
    // it is no longer listed, the row noted on entering it serves instead. Before a first visit
    // nothing is selected.
    if (!group_.isEmpty()) {
        const int row = find_entry(MissionList, group_);
        MissionList->setCurrentRow(row >= 0 ? row : level0_row_);
    } else {
        MissionList->setCurrentRow(-1);
    }
    level_shown();
}

void TMissionLevels::show_level1(const QString& group) {
    // Noted only when coming from level 0. A relist inside a group runs through here too and must
    // not overwrite the row with one from the group's own list.
    if (level_ == 0) level0_row_ = MissionList->currentRow();
    level_ = 1;
    group_ = group;
    MissionList->clear();
    MissionList->addItem("..");
    MissionList->addItems(Utf8List(missions_in_group(group.toStdString())));
    // A group opens with nothing selected, not even \"..\", so the buttons that need an entry
    // start disabled.
    MissionList->setCurrentRow(-1);
    MissionList->clearSelection();
    level_shown();
}

// Refills the current level after a change on disk. The name to select counts only inside a group.
void TMissionLevels::relist(const QString& select) {
    if (level_ == 0) {
        show_level0();
    } else {
        show_level1(group_);
        // A name that is not listed, as after a failed copy, gives row -1 and so no selection.
        if (!select.isEmpty()) MissionList->setCurrentRow(find_entry(MissionList, select));
    }
}

// An item can be the current one without being selected, so both are asked for; callers take an
// empty text as no choice.
QString TMissionLevels::selected() const {
    const QListWidgetItem* item = MissionList->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

// Loose missions do not count here, nor does \"..\", so what depends on this works only on
// missions inside a group.
bool TMissionLevels::on_mission() const {
    return level_ == 1 && !selected().isEmpty() && selected() != "..";
}

bool TMissionLevels::is_loose(const QString& entry) const {
    return loose_.contains(entry);
}

TFOpenMission::TFOpenMission(TEditorPrompts& prompts, QWidget* parent)
    : TMissionLevels(prompts, parent) {
    setWindowTitle("Open Mission");
    auto* column = new QVBoxLayout(this);
    DirLabel = new QLabel(this);
    column->addWidget(DirLabel);
    auto* middle = new QHBoxLayout();
    middle->addWidget(MissionList, 1);
    PreviewPanel = new QWidget(this);
    auto* preview = new QVBoxLayout(PreviewPanel);
    SizeLabel = new QLabel(PreviewPanel);
    PreviewImage = new QLabel(PreviewPanel);
    PreviewImage->setFixedSize(mission_preview_width, mission_preview_height);
    preview->addWidget(SizeLabel);
    preview->addWidget(PreviewImage);
    preview->addStretch();
    middle->addWidget(PreviewPanel);
    column->addLayout(middle, 1);
    auto* buttons = new QHBoxLayout();
    OpenButton = new QPushButton("&Open", this);
    RemoveButton = new QPushButton("Remove", this);
    DuplicateButton = new QPushButton("Duplicate as", this);
    UpButton = new QPushButton("Up", this);
    auto* cancel = new QPushButton("Cancel", this);
    for (QPushButton* b : {OpenButton, RemoveButton, DuplicateButton, UpButton, cancel}) {
        // A dialog's push buttons are auto-default, and Enter would press one of them. Switched
        // off, Enter on the list is left to the activation handler below.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    column->addLayout(buttons);
    connect(OpenButton, &QPushButton::clicked, this, [this] { OpenClick(); });
    connect(RemoveButton, &QPushButton::clicked, this, [this] { RemoveClick(); });
    connect(DuplicateButton, &QPushButton::clicked, this, [this] { DuplicateClick(); });
    connect(UpButton, &QPushButton::clicked, this, [this] { UpClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(MissionList, &QListWidget::itemSelectionChanged, this, [this] { selection_changed(); });
    // Activating an entry takes the same way as the Open button, under the same condition.
    connect(MissionList, &QListWidget::itemActivated, this, [this] {
        if (OpenButton->isEnabled()) OpenClick();
    });
}

void TFOpenMission::level_shown() {
    const bool top = level_ == 0;
    OpenButton->setText(top ? "&ChDir" : "&Open");
    UpButton->setEnabled(!top);
    DirLabel->setText(top ? "Directory: None Selected" : "Directory: " + group_);
    PreviewPanel->setVisible(!top);
    // The list widens over the preview's place at level 0.
    if (top) {
        // Undoes setFixedWidth, which sets both the minimum and the maximum; releasing only one
        // would still bound the list.
        MissionList->setMinimumWidth(0);
        MissionList->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        MissionList->setFixedWidth(201);
    }
    // Called directly, as a refill need not send a selection signal, and the buttons must fit the
    // new level either way.
    selection_changed();
}

void TFOpenMission::selection_changed() {
    // \"..\" counts as a selection for Open, which then goes up, but not for Remove and Duplicate.
    const bool any = !selected().isEmpty();
    OpenButton->setEnabled(any);
    RemoveButton->setEnabled(on_mission());
    DuplicateButton->setEnabled(on_mission());
    if (level_ == 0) return;
    // Without this the size and picture of the mission selected before would stay beside \"..\" or
    // an empty selection.
    if (!on_mission()) {
        SizeLabel->clear();
        PreviewImage->clear();
        return;
    }
    const std::string mission = (group_ + "\\" + selected()).toStdString();
    SizeLabel->setText(Utf8Text(mission_map_size(mission)));
    const QString picture = Utf8Text(mission_preview_path(mission));
    if (std::filesystem::exists(picture.toStdString()))
        PreviewImage->setPixmap(QPixmap(picture));
    else
        PreviewImage->clear();
}

// At level 0 a loose mission is chosen by its bare name, while a group is entered and the dialog
// stays open. At level 1 \"..\" goes up, and a mission is chosen with its group in front. chosen_
// is set just before accept.
void TFOpenMission::OpenClick() {
    const QString entry = selected();
    if (entry.isEmpty()) return;
    if (level_ == 0) {
        if (is_loose(entry)) {
            chosen_ = entry;
            accept();
            return;
        }
        show_level1(entry);
    } else if (entry == "..") {
        UpClick();
    } else {
        chosen_ = group_ + "\\" + entry;
        accept();
    }
}

void TFOpenMission::UpClick() {
    if (level_ == 1) show_level0();
}

void TFOpenMission::RemoveClick() {
    if (!on_mission()) return;
    const QString entry = selected();
    if (!on_disk(prompts_, group_ + "\\" + entry)) return;
    QMessageBox box(QMessageBox::Question, "Question", "Really remove misson " + entry + " ?",
                    QMessageBox::Yes | QMessageBox::No, this);
    // Enter alone must not delete a mission.
    box.setDefaultButton(QMessageBox::No);
    if (prompts_.run_dialog(box) != QMessageBox::Yes) return;
    try {
        remove_mission((group_ + "\\" + entry).toStdString());
    } catch (const std::exception& e) {
        prompts_.message("Error", Utf8Text(e.what()));
    }
    // Relists after a failure as well, since part of the mission may already be gone by then.
    relist();
}

void TFOpenMission::DuplicateClick() {
    if (!on_mission()) return;
    const QString entry = selected();
    if (!on_disk(prompts_, group_ + "\\" + entry)) return;
    QString name;
    // Ends with a cancelled or empty answer, or with a usable name. A name that is empty after
    // cleaning, or already listed in any letter case, asks again; so does the suggested name left
    // unchanged, because it is the source's own.
    for (;;) {
        const QString answer =
            prompts_.query("Duplicating mission '" + entry + "'...", "New Mission Name:", entry);
        if (answer.isEmpty()) return;
        // The cleaned name is the one compared, copied to and selected later, not the text as
        // typed.
        name = Utf8Text(clean_duplicate_name(answer.toStdString()));
        if (!name.isEmpty() && find_entry(MissionList, name) < 0) break;
    }
    try {
        copy_mission((group_ + "\\" + entry).toStdString(), (group_ + "\\" + name).toStdString());
    } catch (const std::exception& e) {
        prompts_.message("Error", Utf8Text(e.what()));
    }
    relist(name);
}

void TFOpenMission::keyPressEvent(QKeyEvent* event) {
    // Backspace is used up even at level 0, where UpClick does nothing. Other keys, Escape among
    // them, keep their usual effect in a dialog.
    if (event->key() == Qt::Key_Backspace) {
        UpClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

TFSaveAs::TFSaveAs(TEditorPrompts& prompts, QWidget* parent) : TMissionLevels(prompts, parent) {
    setWindowTitle("Save As");
    auto* column = new QVBoxLayout(this);
    column->addWidget(MissionList, 1);
    auto* fields = new QHBoxLayout();
    FolderEdit = new QLineEdit(this);
    FolderEdit->setReadOnly(true);
    NameEdit = new QLineEdit(this);
    fields->addWidget(new QLabel("Folder:", this));
    fields->addWidget(FolderEdit);
    fields->addWidget(new QLabel("Name:", this));
    fields->addWidget(NameEdit, 1);
    column->addLayout(fields);
    auto* buttons = new QHBoxLayout();
    UpButton = new QPushButton("Up", this);
    NewDirButton = new QPushButton("New directory", this);
    SaveButton = new QPushButton("&Save", this);
    auto* cancel = new QPushButton("Cancel", this);
    for (QPushButton* b : {UpButton, NewDirButton, SaveButton, cancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    column->addLayout(buttons);
    connect(UpButton, &QPushButton::clicked, this, [this] { UpClick(); });
    connect(NewDirButton, &QPushButton::clicked, this, [this] { NewDirClick(); });
    // Saving itself is not done here: the dialog only closes as accepted, and target gives the
    // chosen name.
    connect(SaveButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(NameEdit, &QLineEdit::textChanged, this, [this] { update_buttons(); });
    // A click on a mission offers its name for overwriting; \"..\" and the entries of level 0
    // leave the typed name alone.
    connect(MissionList, &QListWidget::itemClicked, this, [this] {
        if (on_mission()) NameEdit->setText(selected());
    });
    connect(MissionList, &QListWidget::itemDoubleClicked, this, [this] { ItemDoubleClicked(); });
}

// Readies the dialog for a new question: the list opens at the group of the open mission and the
// name is empty.
void TFSaveAs::prepare(const QString& open_mission) {
    start_at(open_mission);
    NameEdit->clear();
    // Clearing an already empty field sends no textChanged, so the buttons are refreshed
    // explicitly.
    update_buttons();
}

QString TFSaveAs::target() const {
    // The folder text already ends in a backslash: \"Alpha\\\" and \"One\" give \"Alpha\\One\".
    return FolderEdit->text() + NameEdit->text();
}

void TFSaveAs::level_shown() {
    UpButton->setEnabled(level_ == 1);
    // Groups lie directly in the missions folder, so a new one can be made only at the top level.
    NewDirButton->setEnabled(level_ == 0);
    FolderEdit->setText(level_ == 1 ? group_ + "\\" : QString());
    update_buttons();
}

void TFSaveAs::update_buttons() {
    // A mission is saved only into a group; at level 0 the button stays disabled whatever name is
    // typed.
    SaveButton->setEnabled(level_ == 1 && !NameEdit->text().isEmpty());
}

void TFSaveAs::UpClick() {
    if (level_ == 1) show_level0();
}

// A double click only moves between the levels. On a mission it neither saves nor closes the
// dialog.
void TFSaveAs::ItemDoubleClicked() {
    const QString entry = selected();
    if (entry.isEmpty()) return;
    if (level_ == 0 && !is_loose(entry))
        show_level1(entry);
    else if (level_ == 1 && entry == "..")
        show_level0();
}

void TFSaveAs::NewDirClick() {
    if (level_ != 0) return;
    const QString name = prompts_.query("New directory", "New directory: ", QString());
    if (name.isEmpty()) return;
    const std::string folder = name.toStdString();
    // One folder directly in the missions folder, nothing that leaves it.
    if (!safe_mission_path(folder) || folder.find_first_of("\\/") != std::string::npos) {
        prompts_.message("Error", "Not a folder name: " + name);
        return;
    }
    // Takes the error instead of an exception from create_directories. It stays clear when the
    // folder already exists, so that case gives no message.
    std::error_code failed;
    const std::string path = missions_folder() + folder;
    if (!std::filesystem::exists(path)) std::filesystem::create_directories(path, failed);
    if (failed) prompts_.message("Error", Utf8Text("Cannot create the folder " + path));
    // Shows the new group in the list; it still has to be entered before Save becomes available.
    relist();
}

} // namespace kelm
