// The mod dialogs of the editor's start.
#include "programs/kelmed/mod_dialogs.h"

#include "core/archive/pak.h"
#include "core/archive/pak_format.h"
#include "core/archive/pak_globals.h"
#include "core/diag/exception.h"
#include "core/startup/globals.h"
#include "platform/path.h"
#include "programs/kelmed/prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelm {

namespace {

// Lets the user choose the mod to edit or make a new one, in two modal dialogs. The selection
// dialog fills its box from the mods folder, and its create button runs the other dialog, then
// reads that dialog's mod_created flag to decide whether to load the list again. Creation builds
// the mod's skeleton first and copies data out of the game's archives after that. The outcome of a
// selection stays in `chosen` and `close_requested` once the dialog has ended.
std::string mods_folder(const std::string& program_folder) {
    return program_folder + "mods/";
}

// Links <program folder>/<name>.qvp into the archive when it is an official archive.
void link_official_archive(TPak& archive, const std::string& name) {
    const std::string path = ExeDir + name + ".qvp";
    // The check needs the full path, while the archive is given the bare name. A file that does
    // not exist is passed over silently, so the caller may try names on the off chance.
    if (platform::FileExists(path) && IsQVPOfficial(path))
        archive.AddPakFile(name, false, TAddRule::All);
}

} // namespace

TFrmCreateMod::TFrmCreateMod(const std::string& program_folder, TEditorPrompts& prompts)
    : program_folder_(program_folder), prompts_(prompts) {
    setWindowTitle("Create Mod");
    setModal(true);
    DirEdit = new QLineEdit("MyMod", this);
    DirEdit->setMaxLength(20);
    ModNameEdit = new QLineEdit("MyMod", this);
    VersionEdit = new QLineEdit("1.0", this);
    MenuMusicEdit = new QLineEdit(this);
    ExtractCampaigns = new QCheckBox("Extract Campaigns", this);
    ExtractMultiplayer = new QCheckBox("Extract Multiplayer Maps", this);
    ExtractSkirmish = new QCheckBox("Extract Skirmish Maps", this);
    ExtractData = new QCheckBox("Extract lua, data, gallery, groundbi and texts", this);
    CreateButton = new QPushButton("Create", this);
    CancelButton = new QPushButton("Cancel", this);
    auto* form = new QFormLayout;
    form->addRow("Short Name:", DirEdit);
    form->addRow("Mod Name:", ModNameEdit);
    form->addRow("Version:", VersionEdit);
    form->addRow("Menu Music:", MenuMusicEdit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CreateButton);
    buttons->addWidget(CancelButton);
    auto* all = new QVBoxLayout(this);
    all->addLayout(form);
    for (QCheckBox* box : {ExtractCampaigns, ExtractMultiplayer, ExtractSkirmish, ExtractData})
        all->addWidget(box);
    all->addLayout(buttons);
    CreateButton->setDefault(true);
    connect(CreateButton, &QPushButton::clicked, this, [this] { CreateClick(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { reject(); });
}

// The same dialog object is shown again and again. Without the reset, a cancelled second run would
// still report the mod made by the first.
void TFrmCreateMod::showEvent(QShowEvent* event) {
    mod_created = false;
    QDialog::showEvent(event);
}

// Gathers the fields, has the skeleton made, and extracts data once that has succeeded. Both name
// errors return without closing the dialog, so the user can correct the name and click again.
void TFrmCreateMod::CreateClick() {
    TModCreation c;
    c.short_name = DirEdit->text().toStdString();
    c.mod_name = ModNameEdit->text().toStdString();
    c.version = VersionEdit->text().toStdString();
    c.menu_music = MenuMusicEdit->text().toStdString();
    c.extract_campaigns = ExtractCampaigns->isChecked();
    c.extract_multiplayer = ExtractMultiplayer->isChecked();
    c.extract_skirmish = ExtractSkirmish->isChecked();
    c.extract_data = ExtractData->isChecked();
    TModCreateResult result = TModCreateResult::InvalidName;
    try {
        result = create_mod_skeleton(mods_folder(program_folder_), c, QV_VER);
    } catch (const std::exception&) {
        // An exception while making the skeleton is shown to the user as an invalid short name.
        result = TModCreateResult::InvalidName;
    }
    if (result == TModCreateResult::BadCharacters) {
        // The structure's name is put back into the field, so the next click tries the name
        // without the bad characters.
        DirEdit->setText(QString::fromStdString(c.short_name));
        prompts_.message("Error", "Short Name contained bad characters. Bad characters removed.");
        return;
    }
    if (result == TModCreateResult::InvalidName) {
        prompts_.message("Error", "Invalid Short Name");
        return;
    }
    const std::string dest = mods_folder(program_folder_) + c.short_name;
    try {
        if (c.extract_campaigns) {
            for (const platform::DirEntry& e : platform::ListDirectory(program_folder_ + "disk2")) {
                // The extension is compared in lower case, so "A.QVP" is taken as well as "a.qvp".
                if (e.IsDirectory ||
                    QString::fromStdString(platform::FileExtension(e.Name)).toLower() != ".qvp")
                    continue;
                // Each archive is opened by its name without the extension: "camp.qvp" becomes
                // "disk2/camp". It is closed again at the end of the loop's turn, before the next
                // one is opened.
                TPak disk("Editor Extract Pak", "", "disk2/" + strip_extension(e.Name));
                extract_mod_files(dest, disk, c);
            }
        }
        // Opened whichever boxes are ticked; the choices travel in `c` to extract_mod_files.
        TPak base_data("Editor Extract Pak", "", "Data1");
        // The official patches "patch" and "patch1" to "patch9" have to be linked before the
        // extraction below, or their files would not be part of it.
        link_official_archive(base_data, "patch");
        for (int32_t i = 1; i <= 9; ++i)
            link_official_archive(base_data, "patch" + std::to_string(i));
        extract_mod_files(dest, base_data, c);
    } catch (const std::exception& e) {
        // The folders and the ini stay; the files already copied stay too.
        prompts_.message("Error", QString::fromStdString(e.what()));
    }
    // Reached after a failed extraction too, because the skeleton exists by then and the mod
    // belongs in the list.
    mod_created = true;
    accept();
}

TFrmSelectMod::TFrmSelectMod(const std::string& program_folder, TEditorPrompts& prompts,
                             TFrmCreateMod& create)
    : program_folder_(program_folder), prompts_(prompts), create_(create) {
    setWindowTitle("Select Mod");
    setModal(true);
    ModBox = new QComboBox(this);
    ModImage = new QLabel(this);
    ModImage->setFixedSize(320, 180);
    ModImage->setScaledContents(true);
    LaunchButton = new QPushButton("Select Mod", this);
    CreateModButton = new QPushButton("Create Mod", this);
    CloseButton = new QPushButton("Close Editor", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(LaunchButton);
    buttons->addWidget(CreateModButton);
    buttons->addWidget(CloseButton);
    auto* all = new QVBoxLayout(this);
    all->addWidget(ModImage);
    all->addWidget(ModBox);
    all->addLayout(buttons);
    LaunchButton->setDefault(true);
    connect(ModBox, &QComboBox::currentIndexChanged, this, [this] { ModBoxChange(); });
    connect(LaunchButton, &QPushButton::clicked, this, [this] { LaunchButtonClick(); });
    connect(CreateModButton, &QPushButton::clicked, this, [this] { CreateModButtonClick(); });
    // Escape also ends the dialog as rejected; the flag tells a wish to close the editor from
    // that.
    connect(CloseButton, &QPushButton::clicked, this, [this] {
        close_requested = true;
        reject();
    });
    close_requested = false;
    mod_list = load_mod_list(mods_folder(program_folder_));
    fill_mod_box();
}

// Entries are added in the order of mod_list, so an index in the box is also an index in the list.
// ModBoxChange and LaunchButtonClick depend on this; sorting the box alone would select the wrong
// mod.
void TFrmSelectMod::fill_mod_box() {
    ModBox->clear();
    for (const TModInfo& m : mod_list)
        ModBox->addItem(QString::fromStdString(m.DisplayName));
    if (!mod_list.empty()) ModBox->setCurrentIndex(0);
    // With no mod there is nothing to select.
    LaunchButton->setEnabled(!mod_list.empty());
    // Called directly because an empty list may leave the index unchanged and send no signal, and
    // the old picture would then stay visible.
    ModBoxChange();
}

void TFrmSelectMod::ModBoxChange() {
    const int i = ModBox->currentIndex();
    // The index is -1 while the box is empty, which also happens in the middle of a refill.
    if (i < 0 || size_t(i) >= mod_list.size()) {
        ModImage->hide();
        return;
    }
    const std::string picture =
        mods_folder(program_folder_) + mod_list[size_t(i)].FolderName + "/modimage.jpg";
    QPixmap pixmap;
    // A picture that exists but cannot be decoded is treated like a missing one: the label is
    // hidden.
    if (platform::FileExists(picture) && pixmap.load(QString::fromStdString(picture))) {
        ModImage->setPixmap(pixmap);
        ModImage->show();
    } else {
        ModImage->hide();
    }
}

void TFrmSelectMod::LaunchButtonClick() {
    const int i = ModBox->currentIndex();
    if (i < 0 || size_t(i) >= mod_list.size()) return;
    // The folder name is kept, not the text shown in the box, since paths are built from it.
    chosen = mod_list[size_t(i)].FolderName;
    accept();
}

void TFrmSelectMod::CreateModButtonClick() {
    prompts_.run_dialog(create_);
    // A cancelled creation leaves the list and the current choice alone. After a successful one
    // the box is refilled and stands on its first entry.
    if (create_.mod_created) {
        mod_list = load_mod_list(mods_folder(program_folder_));
        fill_mod_box();
    }
}

} // namespace kelm
