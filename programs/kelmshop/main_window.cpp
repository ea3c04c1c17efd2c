// The workshop uploader's window; see main_window.h.
#include "programs/kelmshop/main_window.h"

#include "core/text/ini_file.h"
#include "platform/dialog.h"
#include "platform/process.h"
#include "tools/launcher/steam_tool.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <random>

namespace kelm {

// Runs the upload wizard: pick a mod, enter its texts and picture, review, submit, watch progress.
// The constructor builds the pages and starts the Steam tool; from then on timers and button
// clicks drive everything, with one timer running the tool's callbacks. Submitting copies the mod
// into a staging folder and hands that folder to the tool, whose results come back through free
// functions that find the window in FrmMain. The mod's own ini carries the state between runs: the
// item's ID once it is created, and a Submitted flag once an upload succeeds. That flag decides
// between the full wizard and the short update path.
TFrmMain* FrmMain = nullptr;

namespace {

namespace fs = std::filesystem;

// Lies directly in the game folder. Whatever is in it is deleted before each staging and when the
// window closes, so nothing lasting may be kept there.
constexpr const char* kStaging = "QVWTemp";
// Used when kelmshop.ini gives no LegalAgreement entry.
constexpr const char* kDefaultLegalPage =
    "https://store.steampowered.com/sharedfiles/workshoplegalagreement";

// The folder a mod list entry stands for.
constexpr int kModFolderRole = Qt::UserRole;

// The label belongs to its Qt parent, so callers may drop the returned pointer, as the ones with
// fixed text do.
QLabel* Label(QWidget* parent, const QString& text, int x, int y, int w, int h) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, h);
    return l;
}

// Stages count from 1 while the table counts from 0: stage 3 reads kStages[2], "Uploading
// Content". Stage 0 and anything above 5 give "Invalid", so the bounds here must change together
// with the table.
QString StageText(int32_t stage) {
    static const char* const kStages[] = {"Preparing Config", "Preparing Content",
                                          "Uploading Content", "Uploading Preview File",
                                          "Committing Changes"};
    return stage >= 1 && stage <= 5 ? kStages[stage - 1] : "Invalid";
}

bool IsProgramFile(const fs::path& p) {
    std::string ext = p.extension().string();
    // Lower-casing makes "Tool.EXE" match as well. The lambda takes unsigned char because tolower
    // is undefined for negative char values, which non-ASCII bytes can be.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".exe" || ext == ".dll";
}

// Copies the folder's regular files below `to`, creating folders. Links are neither followed
// nor copied: an upload holds what lies in the mod's folder, never what a link points at.
// Program files stay behind; a file that cannot be copied is left out.
void CopyModFolder(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_directories(to, ec);
    // An error from opening the folder or from increment ends the walk; what was copied up to then
    // stays.
    for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::file_status st = it->symlink_status(ec);
        if (ec) break;
        // Keeps the layout below the mod's folder: with `from` as Mods/Foo, the file
        // Mods/Foo/art/a.png goes to `to`/art/a.png.
        const fs::path target = to / fs::relative(it->path(), from, ec);
        if (fs::is_symlink(st)) {
            it.disable_recursion_pending();
        } else if (fs::is_directory(st)) {
            fs::create_directories(target, ec);
        } else if (fs::is_regular_file(st) && !IsProgramFile(it->path())) {
            std::error_code copyError;
            fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, copyError);
        }
        // A folder that could not be created must not stop the walk, because the loop condition
        // tests this same ec. Clearing it here leaves only increment's own error to end the loop.
        ec.clear();
    }
}

// The tool takes plain function pointers, which carry no object, so the window is reached through
// FrmMain. A result that arrives when no window exists is dropped.
void CreateResultProcedure(uint64_t id, int32_t result) {
    if (FrmMain) FrmMain->CreateResult(id, result);
}

void SubmitResultProcedure(int32_t result) {
    if (FrmMain) FrmMain->SubmitResult(result);
}

// Both result handlers use this test, so 0 and 1 count as success for creating an item as well as
// for submitting one.
bool Succeeded(int32_t result) {
    return result == 0 || result == 1;
}

// Null unless the tool is started. A non-null result still promises nothing about the single
// function pointers, so callers test each one before calling it.
const TQVSteamTool* Wrapper() {
    return SteamToolIsStarted() ? &QVSteamTool : nullptr;
}

} // namespace

// The widgets must all exist before the tool starts, because the success branch at the end fills
// the list and shows the first page, which touches the buttons and edits made above.
TFrmMain::TFrmMain(std::string folder) : FFolder(std::move(folder)) {
    FrmMain = this;
    setWindowTitle(" ");
    setFixedSize(780, 514);
    FPanel1 = new QWidget(this);
    FPanel1->setGeometry(0, 40, 780, 474);
    FPages = new QStackedWidget(FPanel1);
    FPages->setGeometry(10, 0, 760, 420);

    auto* step1 = new QWidget;
    Label(step1, "Select your mod which you want to submit to the workshop:", 10, 10, 740, 20);
    FModBox = new QListWidget(step1);
    FModBox->setGeometry(10, 40, 740, 370);

    auto* step2 = new QWidget;
    Label(step2, "Enter a title for your mod (Max 128 characters):", 10, 10, 740, 20);
    FTitleEdit = new QLineEdit(step2);
    FTitleEdit->setGeometry(10, 35, 740, 24);
    Label(step2, "Enter a description of your mod (Max 8000 characters):", 10, 70, 740, 20);
    FDescriptionEdit = new QTextEdit(step2);
    FDescriptionEdit->setGeometry(10, 95, 740, 315);
    FDescriptionEdit->setLineWrapMode(QTextEdit::NoWrap);
    FDescriptionEdit->setAcceptRichText(false);

    auto* step3 = new QWidget;
    Label(step3, "Select a preview image (512x512 and under 1MB in size):", 10, 10, 740, 20);
    auto* image7 = new QPushButton("Browse...", step3);
    image7->setGeometry(10, 35, 100, 24);
    FPreviewImageEdit = new QLineEdit(step3);
    FPreviewImageEdit->setGeometry(120, 35, 630, 24);
    // Read-only, so its text can only come from ChoosePreview, after the picture has passed the
    // checks there.
    FPreviewImageEdit->setReadOnly(true);
    FPreviewImage = new QLabel(step3);
    FPreviewImage->setGeometry(10, 70, 128, 128);

    // This page serves two modes whose widgets share the same space: the "Mod:" label and the
    // "Keep Current Image" button both sit at 10, 40. SetStep4Mode shows one set and hides the
    // other, so it must run before the page is shown.
    auto* step4 = new QWidget;
    FStep4Label =
        Label(step4, "Please review the following before submitting your mod:", 10, 10, 740, 20);
    FModNameLabel = Label(step4, "Mod:", 10, 40, 600, 20);
    FModTitleLabel = Label(step4, "Title:", 10, 65, 600, 20);
    FDescriptionLabel = Label(step4, "Description:", 10, 90, 600, 20);
    FModDescriptionEdit = new QPlainTextEdit(step4);
    FModDescriptionEdit->setGeometry(10, 115, 590, 250);
    FModDescriptionEdit->setReadOnly(true);
    FSubmitPreviewImage = new QLabel(step4);
    FSubmitPreviewImage->setGeometry(620, 40, 128, 128);
    FKeepCurrentImageRadio = new QRadioButton("Keep Current Image", step4);
    FKeepCurrentImageRadio->setGeometry(10, 40, 300, 22);
    FKeepCurrentImageRadio->setChecked(true);
    FUseNewImageRadio = new QRadioButton("Use New Image", step4);
    FUseNewImageRadio->setGeometry(10, 65, 300, 22);
    FLabel11 =
        Label(step4, "Select a preview image (512x512 and under 1MB in size):", 10, 95, 600, 20);
    FImage12 = new QPushButton("Browse...", step4);
    FImage12->setGeometry(10, 120, 100, 24);
    FPreviewImageEdit2 = new QLineEdit(step4);
    FPreviewImageEdit2->setGeometry(120, 120, 480, 24);
    FPreviewImageEdit2->setReadOnly(true);
    Label(step4, "By submitting this item, you agree to the", 10, 380, 290, 20);
    auto* label7 = new QPushButton("workshop terms of service", step4);
    label7->setFlat(true);
    label7->setGeometry(300, 378, 220, 24);

    auto* progress = new QWidget;
    FStageLabel = Label(progress, "Stage:", 10, 10, 740, 20);
    FProcessedLabel = Label(progress, "Processed: ", 10, 35, 740, 20);
    FTotalLabel = Label(progress, "Total: ", 10, 60, 740, 20);
    FProgressBar = new QProgressBar(progress);
    FProgressBar->setGeometry(10, 90, 740, 24);
    // Progress is shown in thousandths, which SubmitTimerTimer computes.
    FProgressBar->setRange(0, 1000);
    FProgressBar->setValue(0);

    auto* done = new QWidget;
    Label(done,
          "Your mod should now be submitted. You can change the description, title, pictures, "
          "etc from the",
          10, 10, 740, 20);
    Label(done,
          "mods page on steam. You can use this application again to submit changes to your "
          "mods files.",
          10, 30, 740, 20);
    Label(done,
          "Note: Your mod will have visiblity set to private by default. You can change this on "
          "the items",
          10, 60, 740, 20);
    Label(done, "Workshop page.", 10, 80, 740, 20);
    auto* closeLabel = new QPushButton("Close", done);
    closeLabel->setFlat(true);
    closeLabel->setGeometry(330, 120, 100, 24);

    // The order here must match the values of TPage: Page and ShowPage convert between the stack's
    // index and the enumerator without any lookup. A page added or moved here needs the same
    // change in TPage.
    for (QWidget* page : {step1, step2, step3, step4, progress, done})
        FPages->addWidget(page);

    FBack = new QPushButton("Back", FPanel1);
    FBack->setGeometry(10, 430, 120, 34);
    FNext = new QPushButton("Next", FPanel1);
    FNext->setGeometry(650, 430, 120, 34);
    FSubmit = new QPushButton("Submit", FPanel1);
    FSubmit->setGeometry((780 - 120) / 2, 430, 120, 34);
    // Hidden until ButtonTimerTimer decides which of them fit the current page.
    for (QPushButton* b : {FBack, FNext, FSubmit})
        b->setVisible(false);

    FUsernameLabel = Label(this, "", 480, 10, 290, 20);
    FUsernameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FSteamErrorConnectingLabel =
        Label(this, "Unable to Initilize Steam Connection", 0, 240, 780, 30);
    FSteamErrorConnectingLabel->setAlignment(Qt::AlignCenter);
    FSteamErrorConnectingLabel->setVisible(false);

    // The callbacks run once a second, the buttons are refreshed five times a second, and the
    // progress is read twice a second. The last timer starts only when an update has been
    // submitted.
    FUpdateTimer = new QTimer(this);
    FUpdateTimer->setInterval(1000);
    FButtonTimer = new QTimer(this);
    FButtonTimer->setInterval(200);
    FSubmitTimer = new QTimer(this);
    FSubmitTimer->setInterval(500);
    connect(FUpdateTimer, &QTimer::timeout, this, [] { SteamToolRunCallbacks(); });
    connect(FButtonTimer, &QTimer::timeout, this, [this] { ButtonTimerTimer(); });
    connect(FSubmitTimer, &QTimer::timeout, this, [this] { SubmitTimerTimer(); });
    connect(FNext, &QPushButton::clicked, this, [this] { NextImageClick(); });
    connect(FBack, &QPushButton::clicked, this, [this] { BackImageClick(); });
    connect(FSubmit, &QPushButton::clicked, this, [this] { SubmitImageClick(); });
    connect(image7, &QPushButton::clicked, this, [this] { Image7Click(); });
    // Both Browse buttons share one handler, so a picture chosen on either page shows on both.
    connect(FImage12, &QPushButton::clicked, this, [this] { Image7Click(); });
    connect(label7, &QPushButton::clicked, this, [this] { Label7Click(); });
    connect(closeLabel, &QPushButton::clicked, this, [this] { close(); });
    // The radio buttons keep no keyboard focus.
    for (QRadioButton* r : {FKeepCurrentImageRadio, FUseNewImageRadio}) {
        r->setFocusPolicy(Qt::NoFocus);
        connect(r, &QRadioButton::clicked, this, [this] {
            if (QWidget* w = focusWidget()) w->clearFocus();
        });
    }

    // Centres the window on the primary screen: at 1920x1080 with its origin at 0, 0, the centres
    // are 959, 539 and 389, 256, so the window moves to 570, 283.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    // If the start fails, neither the list nor the timers are set up, and the whole panel gives
    // way to the error line.
    FSteamStarted = SteamToolStart(FFolder, false);
    if (FSteamStarted) {
        FillModList();
        FUpdateTimer->start();
        FButtonTimer->start();
        // Both the function pointer and the name it returns may be null; either case shows an
        // empty name.
        const char* user = QVSteamTool.GetUserName ? QVSteamTool.GetUserName() : nullptr;
        FUsernameLabel->setText(QString::fromUtf8(user ? user : ""));
        ShowPage(Tab_Step1);
    } else {
        FPanel1->setVisible(false);
        FSteamErrorConnectingLabel->setVisible(true);
    }
}

// The tool is stopped while FrmMain still points here, so a result delivered during the stop would
// still find its window. The comparison leaves the pointer alone if another window has taken it
// over.
TFrmMain::~TFrmMain() {
    SteamToolStop();
    if (FrmMain == this) FrmMain = nullptr;
}

TFrmMain::TPage TFrmMain::Page() const {
    return static_cast<TPage>(FPages->currentIndex());
}

// A mod is listed only if Mods holds both Foo.ini and a folder Foo. A missing Mods folder sets ec
// at once and leaves the list empty.
void TFrmMain::FillModList() {
    FModBox->clear();
    std::error_code ec;
    const fs::path mods = fs::path(FFolder) / "Mods";
    std::vector<fs::path> inis;
    for (fs::directory_iterator it(mods, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".ini" && it->is_regular_file(ec)) inis.push_back(it->path());
    // The listing's order is the file system's; a sorted list reads the same on every machine.
    std::sort(inis.begin(), inis.end());
    for (const fs::path& ini : inis) {
        const std::string name = ini.stem().string();
        if (!fs::is_directory(mods / name, ec)) continue;
        TIniFile file(ini.string());
        // An ini without a name for the mod Foo reads "Unknown [Foo]". The text is for display
        // only; whether a mod was submitted is read from the ini again when it matters.
        QString text = QString::fromStdString(file.ReadString("Main", "Mod", "Unknown")) + " [" +
                       QString::fromStdString(name) + "]";
        if (file.ReadBool("Workshop", "Submitted", false)) text += " - Submitted";
        auto* item = new QListWidgetItem(text, FModBox);
        // The folder name is kept apart from the text, since the text also holds the title and
        // perhaps the suffix. SelectedMod reads it back from here.
        item->setData(kModFolderRole, QString::fromStdString(name));
    }
}

// Empty when nothing is selected; callers that build paths from it have to check for that.
std::string TFrmMain::SelectedMod() const {
    const QListWidgetItem* item = FModBox->currentItem();
    return item ? item->data(kModFolderRole).toString().toStdString() : std::string();
}

// Only meaningful with a mod selected: without one the name would be just ".ini".
// SelectedModSubmitted and SubmitImageClick test the selection first.
std::string TFrmMain::ModIni() const {
    return (fs::path(FFolder) / "Mods" / (SelectedMod() + ".ini")).string();
}

bool TFrmMain::SelectedModSubmitted() const {
    return !SelectedMod().empty() && TIniFile(ModIni()).ReadBool("Workshop", "Submitted", false);
}

// The buttons are refreshed directly, or those of the old page could stay clickable until the
// timer's next tick, up to 200 ms later.
void TFrmMain::ShowPage(TPage page) {
    FPages->setCurrentIndex(page);
    ButtonTimerTimer();
}

// Recomputes the buttons from the page and its fields, so no edit needs a change signal of its
// own. The progress and done pages fall to the default and show none, which leaves no way back
// once an upload runs.
void TFrmMain::ButtonTimerTimer() {
    bool next = false, back = false, submit = false;
    switch (Page()) {
    case Tab_Step1:
        next = FModBox->currentItem() != nullptr;
        break;
    case Tab_Step2:
        // Trimming first means that a title or description made only of blanks does not count.
        next = !FTitleEdit->text().trimmed().isEmpty() &&
               !FDescriptionEdit->toPlainText().trimmed().isEmpty();
        back = true;
        break;
    case Tab_Step3:
        next = !FPreviewImageEdit->text().isEmpty();
        back = true;
        break;
    case Tab_Step4:
        back = submit = true;
        break;
    default:
        break;
    }
    FNext->setVisible(next);
    FBack->setVisible(back);
    FSubmit->setVisible(submit);
}

void TFrmMain::SetStep4Mode(bool update) {
    FStep4Label->setText(update
                             ? "Click the submit button to send your mods changes to the Workshop"
                             : "Please review the following before submitting your mod:");
    for (QWidget* w : std::initializer_list<QWidget*>{FModNameLabel, FModTitleLabel,
                                                      FDescriptionLabel, FModDescriptionEdit})
        w->setVisible(!update);
    for (QWidget* w : std::initializer_list<QWidget*>{FKeepCurrentImageRadio, FUseNewImageRadio,
                                                      FLabel11, FImage12, FPreviewImageEdit2})
        w->setVisible(update);
}

void TFrmMain::NextImageClick() {
    if (Page() == Tab_Step1) {
        // A mod already submitted keeps its title and description on the workshop, so the steps
        // asking for them are skipped.
        if (SelectedModSubmitted()) {
            SetStep4Mode(true);
            ShowPage(Tab_Step4);
            return;
        }
        // Needed because an earlier pass may have left the last step in update mode before the
        // user went back and picked another mod.
        SetStep4Mode(false);
    }
    ShowPage(static_cast<TPage>(std::min<int>(Page() + 1, Tab_Done)));
    // The review texts are copied on arrival, so going back, editing and returning shows the new
    // values. The selected item exists here, since Next on the first page appears only with a
    // selection.
    if (Page() == Tab_Step4) {
        FModNameLabel->setText("Mod: " + FModBox->currentItem()->text());
        FModTitleLabel->setText("Title: " + FTitleEdit->text());
        FModDescriptionEdit->setPlainText(FDescriptionEdit->toPlainText());
    }
    if (QWidget* w = focusWidget()) w->clearFocus();
}

void TFrmMain::BackImageClick() {
    // Mirrors the jump in NextImageClick: an update came straight from the first page and returns
    // there, while a new mod goes back one step.
    if (Page() == Tab_Step4 && SelectedModSubmitted())
        ShowPage(Tab_Step1);
    else
        ShowPage(static_cast<TPage>(std::max<int>(Page() - 1, Tab_Step1)));
}

void TFrmMain::Image7Click() {
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                      "Portable Network Graphics (*.png)");
    // Cancelling the dialog gives an empty path, which keeps the picture chosen before.
    if (!path.isEmpty()) ChoosePreview(path);
}

// Changes nothing until both checks pass, so a refused file leaves the earlier choice in place.
void TFrmMain::ChoosePreview(const QString& path) {
    // A file whose size cannot be read is no picture either: the PNG test below refuses it.
    std::error_code ec;
    const uintmax_t size = fs::file_size(path.toStdString(), ec);
    // The size is compared in whole KiB, rounded down: 2047 bytes count as 1.
    if (!ec && size / 1024 > uintmax_t(kMaxPreviewKiB)) {
        platform::MessageBox("Error: Image is above 1MB in size.", "Error");
        return;
    }
    QImage image;
    // Naming the format makes the load go by content, so another kind of picture renamed to .png
    // fails. Unreadable files and wrong dimensions share one message.
    if (!image.load(path, "PNG") || image.width() != kPreviewSide ||
        image.height() != kPreviewSide) {
        platform::MessageBox("Error: Image is not 512x512. Please Resize.", "Error");
        return;
    }
    const QPixmap shown =
        QPixmap::fromImage(image).scaled(128, 128, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Steps 3 and 4 each have their own picture and path box, and all four are set together.
    // SubmitImageClick reads only FPreviewImageEdit, also for updates.
    FPreviewImage->setPixmap(shown);
    FSubmitPreviewImage->setPixmap(shown);
    FPreviewImageEdit->setText(path);
    FPreviewImageEdit2->setText(path);
}

void TFrmMain::Label7Click() {
    const std::string page = TIniFile((fs::path(FFolder) / "kelmshop.ini").string())
                                 .ReadString("Main", "LegalAgreement", kDefaultLegalPage);
    platform::OpenDocument(page);
}

// With removeFolder false the folder itself stays, ready to be filled again.
void TFrmMain::ClearStaging(bool removeFolder) {
    const fs::path staging = fs::path(FFolder) / kStaging;
    std::error_code ec;
    // symlink_status looks at the entry itself, so a link in the staging folder's place is not
    // taken for a folder and its target is not emptied. A missing folder returns here too.
    if (!fs::is_directory(fs::symlink_status(staging, ec))) return;
    for (fs::directory_iterator it(staging, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code removeError;
        fs::remove_all(it->path(), removeError);
    }
    // remove deletes only an empty folder, so it stays if some entry above could not be deleted.
    if (removeFolder) fs::remove(staging, ec);
}

// Builds the upload's content and returns its root with a trailing slash. For the mod Foo the root
// holds Mods/Foo.ini and Mods/Foo/, the same layout as the game folder.
std::string TFrmMain::PrepareStaging() {
    std::error_code ec;
    fs::create_directories(fs::path(FFolder) / kStaging, ec);
    ClearStaging(false);
    std::mt19937 random(
        uint32_t(std::chrono::system_clock::now().time_since_epoch().count() & 0xFFFFFFFF));
    // Both bounds are included, so the subfolder's name runs from "0" to "999998".
    const int n = std::uniform_int_distribution<int>(0, 999998)(random);
    const fs::path staging = fs::path(FFolder) / kStaging / std::to_string(n);
    const std::string mod = SelectedMod();
    const fs::path mods = fs::path(FFolder) / "Mods";
    fs::create_directories(staging / "Mods" / mod, ec);
    fs::copy_file(mods / (mod + ".ini"), staging / "Mods" / (mod + ".ini"),
                  fs::copy_options::overwrite_existing, ec);
    CopyModFolder(mods / mod, staging / "Mods" / mod);
    return staging.string() + "/";
}

// Runs twice for a new mod. The first pass finds no ID, asks for an item and returns; CreateResult
// then stores the ID and calls this again, and the second pass does the upload. If that upload
// fails, the stored ID is used again at the next try.
void TFrmMain::SubmitImageClick() {
    const TQVSteamTool* w = Wrapper();
    if (!w || SelectedMod().empty()) return;
    if (w->SetCallback_UGCCreate) w->SetCallback_UGCCreate(CreateResultProcedure);
    if (w->SetCallback_UGCSubmit) w->SetCallback_UGCSubmit(SubmitResultProcedure);
    const std::string id = TIniFile(ModIni()).ReadString("Workshop", "ID", "");
    // Only decimal digits within 64 bits name an item; a sign, a blank or an overflow would
    // wrap to another item's id, so such a text gets a new item like a missing one.
    FItemID = 0;
    // Parsing stops at the first non-digit, so "12x" yields 12 with `end` short of the text's end,
    // and the test below rejects it.
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), FItemID);
    if (id.empty() || id[0] < '0' || id[0] > '9' || error != std::errc() ||
        end != id.data() + id.size()) {
        if (w->UGC_CreateItem) w->UGC_CreateItem();
        return;
    }
    const std::string staging = PrepareStaging();
    // Having an ID does not make this an update: until an upload has succeeded the flag is unset,
    // and the title, description and visibility are sent again.
    const bool first = !SelectedModSubmitted();
    FUpdateHandle = w->UGC_StartItemUpdate ? w->UGC_StartItemUpdate(FItemID) : 0;
    if (first) {
        const std::string title = FTitleEdit->text().left(kMaxTitle).toStdString();
        const std::string text =
            FDescriptionEdit->toPlainText().left(kMaxDescription).toStdString();
        if (w->UGC_SetItemTitle) w->UGC_SetItemTitle(FUpdateHandle, title.c_str());
        if (w->UGC_SetItemDescription) w->UGC_SetItemDescription(FUpdateHandle, text.c_str());
        // Set only for the first release, which the done page describes as private. Updates leave
        // out this call and so keep whatever visibility the user has chosen since.
        if (w->UGC_SetItemVisibility) w->UGC_SetItemVisibility(FUpdateHandle, 2);
    }
    // An update sends a picture only if the user asked for a new one and chose it; otherwise the
    // item's current picture stays. The temporary string lives until the end of the call, which
    // keeps its c_str valid for that long.
    if ((first || (FUseNewImageRadio->isChecked() && !FPreviewImageEdit->text().isEmpty())) &&
        w->UGC_SetItemPreview)
        w->UGC_SetItemPreview(FUpdateHandle, FPreviewImageEdit->text().toStdString().c_str());
    if (w->UGC_SetItemContent) w->UGC_SetItemContent(FUpdateHandle, staging.c_str());
    if (w->UGC_SubmitItemUpdate)
        w->UGC_SubmitItemUpdate(FUpdateHandle, first ? "Initial Release" : "Content Updated");
    ShowPage(Tab_Progress);
    FSubmitTimer->start();
    // Called once directly, so the page shows real figures before the timer's first tick.
    SubmitTimerTimer();
}

void TFrmMain::CreateResult(uint64_t id, int32_t result) {
    if (!Succeeded(result)) {
        platform::MessageBox("Error in UGCCreate <" + std::to_string(result) + ">", "Error");
        return;
    }
    // The ID must be written before the next call, because SubmitImageClick reads it from the ini
    // and would otherwise ask for yet another item.
    TIniFile(ModIni()).WriteString("Workshop", "ID", std::to_string(id));
    SubmitImageClick();
}

void TFrmMain::SubmitTimerTimer() {
    const TQVSteamTool* w = Wrapper();
    if (!w || !w->UGC_GetItemUpdateProgress) return;
    uint64_t processed = 0, total = 0;
    const int32_t stage = w->UGC_GetItemUpdateProgress(FUpdateHandle, &processed, &total);
    FProgressBar->setMaximum(1000);
    if (total != 0)
        FProgressBar->setValue(int(std::min<uint64_t>(processed, total) * 1000 / total));
    FStageLabel->setText("Stage: " + StageText(stage));
    FProcessedLabel->setText("Processed: " + QString::number(processed));
    FTotalLabel->setText("Total: " + QString::number(total));
}

// The timer stops first, so no further progress is read for an update that has ended.
void TFrmMain::SubmitResult(int32_t result) {
    FSubmitTimer->stop();
    ShowPage(Tab_Done);
    if (!Succeeded(result)) {
        platform::MessageBox("Error in UGCSubmit <" + std::to_string(result) + ">", "Error");
        return;
    }
    // Written only after success. From then on NextImageClick takes the short path for this mod
    // and SubmitImageClick sends an update.
    TIniFile(ModIni()).WriteBool("Workshop", "Submitted", true);
    platform::OpenDocument("steam://url/CommunityFilePage/" + std::to_string(FItemID));
}

// The staged copy is not removed when a result arrives; it stays until the window closes or the
// next submit clears it.
void TFrmMain::closeEvent(QCloseEvent* event) {
    ClearStaging(true);
    event->accept();
}

} // namespace kelm
