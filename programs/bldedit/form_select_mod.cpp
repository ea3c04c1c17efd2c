/*
 * Offers the mods found by ListMods and makes the picked one current for the whole process.
 * Changing the selection only swaps the preview picture; SelectClick alone changes the working
 * folder and the shared archive state. The caller learns the choice from the stored folder name,
 * which stays empty until a selection succeeds.
 */
#include "programs/bldedit/form_select_mod.h"

#include "core/archive/active_folders.h"
#include "core/archive/pak_stacks.h"
#include "core/text/errors.h"
#include "core/text/ini_file.h"

#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

namespace kelm {

TFrmSelectMod::TFrmSelectMod(std::string programFolder, QWidget* parent)
    : QDialog(parent), folder_(std::move(programFolder)) {
    setWindowTitle(" ");
    auto* box = new QVBoxLayout(this);
    ComboBox1 = new QComboBox(this);
    Image1 = new QLabel(this);
    Image1->setFixedSize(320, 180);
    Image1->setScaledContents(true);
    SelectButton = new QPushButton("Select Mod", this);
    CloseButton = new QPushButton("Close", this);
    box->addWidget(ComboBox1);
    box->addWidget(Image1);
    box->addWidget(SelectButton);
    box->addWidget(CloseButton);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    mods_ = ListMods(folder_);
    // Entries go in unsorted and unfiltered, so a combo box index is also an index into mods_.
    for (const TModEntry& m : mods_)
        ComboBox1->addItem(QString::fromStdString(m.Name));
    SelectButton->setEnabled(!mods_.empty());
    // Connected after the filling, so adding entries triggers no preview; the call at the end
    // shows the first one.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    connect(SelectButton, &QPushButton::clicked, this, [this] { SelectClick(); });
    connect(CloseButton, &QPushButton::clicked, this, [this] { reject(); });
    ComboBox1Change();
}

void TFrmSelectMod::ComboBox1Change() {
    const int i = ComboBox1->currentIndex();
    // The index is -1 when the list is empty.
    if (i < 0 || size_t(i) >= mods_.size()) {
        Image1->hide();
        return;
    }
    const std::string image = folder_ + "mods/" + mods_[size_t(i)].Folder + "/modimage.jpg";
    std::error_code ec;
    if (std::filesystem::is_regular_file(image, ec)) {
        Image1->setPixmap(QPixmap(QString::fromStdString(image)));
        Image1->show();
    } else {
        Image1->hide();
    }
}

void TFrmSelectMod::SelectClick() {
    const int i = ComboBox1->currentIndex();
    if (i < 0 || size_t(i) >= mods_.size()) return;
    const std::string mod = mods_[size_t(i)].Folder;
    chosenName_ =
        TIniFile(folder_ + "mods/" + mod + ".ini").ReadString("main", "mod", "Unknown Name");
    // Covers a key that is present but empty, too.
    if (chosenName_.empty()) chosenName_ = "Unknown Name";
    std::error_code failed;
    // Entered before the shared state changes, so a folder that cannot be entered leaves mod mode,
    // archive stack and chosen_ as they were.
    std::filesystem::current_path(folder_ + "mods/" + mod, failed);
    if (failed)
        throw EInOutError("Cannot enter the mod's folder " + folder_ + "mods/" + mod + ": " +
                          failed.message());
    ModDir = mod;
    UseMod = true;
    // The mod's own files are found before the game's.
    GamePak_Dir = std::make_unique<TPak>("GamePak", "mods/" + mod, "");
    // Set last: TBldEditApp::ChooseMod takes an empty folder as no choice.
    chosen_ = mod;
    accept();
}

} // namespace kelm
