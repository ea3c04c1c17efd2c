/*
 * Fills dialogs with widgets and turns what the user does in them into fields that the caller
 * reads once the window has closed with Result set. In the file browser, SetFileDirectory fixes
 * CurrentDir and BuildFileList lists it; the item delegate then asks for thumbnails by number
 * while painting, and a selection loads the whole document for the animated preview. A click on a
 * file sets ChosenPath and confirms. The save options window needs SetGM before use: a changed
 * option rebuilds the palette and the converted frames, while its timer just moves to the next
 * frame. Both previews share CheckedPreview and GetPNGRectangle for background and placement.
 */
#include "programs/spritesmith/file_windows.h"

#include "core/diag/exception.h"
#include "tools/content/checker.h"
#include "tools/content/file_write.h"
#include "tools/content/smd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>

namespace kelm::spritesmith {

namespace fs = std::filesystem;

namespace {

QImage CheckerImage(content::TCheckerTile which, int32_t w, int32_t h) {
    // The bitmap holds three bytes a pixel, blue first, in rows without padding, so red and blue
    // trade places on the way into qRgb. In a bitmap 10 wide, pixel (3, 2) starts at byte (2 * 10
    // + 3) * 3 = 69.
    const content::TBitmap24 b = content::TileImage(w, h, content::CheckerTile(which));
    QImage image(b.Width, b.Height, QImage::Format_RGB888);
    for (int32_t y = 0; y < b.Height; ++y)
        for (int32_t x = 0; x < b.Width; ++x) {
            const uint8_t* px = &b.Pixels[(size_t(y) * size_t(b.Width) + size_t(x)) * 3];
            image.setPixel(x, y, qRgb(px[2], px[1], px[0]));
        }
    return image;
}

// A preview of side x side over a checkerboard: the background, with the picture control on it
// in `image`.
TLayerImage* CheckedPreview(QWidget* parent, int32_t side, TLayerImage*& image) {
    auto* back = new TLayerImage(parent, nullptr, nullptr);
    back->setFixedSize(side, side);
    back->SetPicture(CheckerImage(content::TCheckerTile::Light16, 192, 192));
    // The picture is a child of the background, so later setGeometry calls on it count from the
    // background's corner, and the checkerboard shows wherever the picture does not reach. The
    // background owns it and deletes it.
    image = new TLayerImage(back, nullptr, nullptr);
    image->setGeometry(0, 0, side, side);
    return back;
}

constexpr int ThumbRole = Qt::UserRole + 1;  // thumbnail number, or -1
constexpr int FolderRole = Qt::UserRole + 2; // the entry is a folder

// Draws an item's picture: its thumbnail over a checkerboard, or a folder icon.
class TThumbDelegate : public QStyledItemDelegate {
public:
    // The browser is also the delegate's parent, because setItemDelegate does not take ownership;
    // the parent keeps it alive as long as the list and deletes it with the window.
    explicit TThumbDelegate(TFrmOpen& owner) : QStyledItemDelegate(&owner), owner_(owner) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QRect cell = option.rect;
        // A 100 x 120 cell leaves a 96 x 96 picture: 2 pixels on both sides and above, and 22
        // below for the caption. The square shape matters, since GetPNGRectangle keeps proportions
        // in a square.
        const QRect picture(cell.x() + 2, cell.y() + 2, cell.width() - 4, cell.height() - 24);
        if (option.state & QStyle::State_Selected) p->fillRect(cell, option.palette.highlight());
        const int number = index.data(ThumbRole).toInt();
        // Items without a thumbnail number get an icon from the widget style, where the caption
        // ".." selects the parent-folder one.
        if (number < 0) {
            const QIcon icon = owner_.style()->standardIcon(index.data().toString() == ".."
                                                                ? QStyle::SP_FileDialogToParent
                                                                : QStyle::SP_DirIcon);
            // Asking for the thumbnail here loads the file the first time its item is painted, so
            // a folder opens without reading its sprites up front. A null result leaves the
            // caption alone in the cell.
            icon.paint(p, picture);
        } else if (const QImage* thumb = owner_.Thumbnail(number)) {
            p->drawImage(picture.topLeft(), CheckerImage(content::TCheckerTile::Light16,
                                                         picture.width(), picture.height()));
            p->drawImage(GetPNGRectangle(thumb->width(), thumb->height(), picture), *thumb);
        }
        p->drawText(QRect(cell.x(), cell.bottom() - 20, cell.width(), 20), Qt::AlignCenter,
                    index.data().toString());
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {100, 120};
    }

private:
    TFrmOpen& owner_;
};

// Reads back what FormClose writes. A missing file, section or key gives an empty string, which
// the constructor replaces with the program folder.
QString ReadDirectorySetting(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    bool inMain = false;
    while (std::getline(in, line)) {
        // getline strips the line feed but leaves a carriage return, which would otherwise spoil
        // the "[Main]" comparison and end up in the path.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Another section header turns the flag off again, so a Directory key outside [Main] is
        // ignored. The first match inside it wins, and 10 is the length of "Directory=".
        if (!line.empty() && line.front() == '[') {
            inMain = line == "[Main]";
            continue;
        }
        if (inMain && line.rfind("Directory=", 0) == 0)
            return QString::fromStdString(line.substr(10));
    }
    return {};
}

} // namespace

bool IsValidExt(const std::string& ext) {
    static const std::array<const char*, 7> exts = {".smd", ".gmz", ".gms", ".gmx",
                                                    ".gma", ".gme", ".gmq"};
    return std::any_of(exts.begin(), exts.end(), [&](const char* e) { return ext == e; });
}

QRect GetPNGRectangle(int32_t w, int32_t h, const QRect& r) {
    int32_t outW = w, outH = h;
    // A picture smaller than the rectangle both ways keeps its size; otherwise the longer side
    // fills the rectangle. Proportions hold when the rectangle is square: 320 x 200 in 160 x 160
    // gives width 160 and height 0.625 * 160 = 100, placed 30 down.
    if (!(w < r.width() && h < r.height())) {
        if (w > h) {
            outW = r.width();
            outH = int32_t(double(h) / w * r.height());
        } else {
            outH = r.height();
            // The test for zero height avoids a division by zero when width and height are both
            // zero and the rectangle is empty.
            outW = h > 0 ? int32_t(double(w) / h * r.width()) : 0;
        }
    }
    return {r.x() + (r.width() - outW) / 2, r.y() + (r.height() - outH) / 2, outW, outH};
}

// ---- the open window ----

TFrmOpen::TFrmOpen(std::string programDir, QWidget* parent)
    : TResultDialog(parent), programDir_(std::move(programDir)) {
    setWindowTitle(" Open File");
    resize(670, 468);
    auto* grid = new QGridLayout(this);
    auto* top = new QHBoxLayout;
    UpFolderButton = new QPushButton(this);
    UpFolderButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    UpFolderButton->setToolTip("Up Directory");
    connect(UpFolderButton, &QPushButton::clicked, this, [this] { UpFolderButtonClick(); });
    ShellComboBox = new QComboBox(this);
    ShellComboBox->setEditable(true);
    connect(ShellComboBox, &QComboBox::activated, this, [this] {
        // With the error code overload an unreadable or malformed path counts as no folder instead
        // of throwing out of the signal handler.
        std::error_code ec;
        const std::string typed = ShellComboBox->currentText().toStdString();
        if (fs::is_directory(typed, ec)) SetFileDirectory(typed);
    });
    top->addWidget(UpFolderButton);
    top->addWidget(ShellComboBox, 1);
    grid->addLayout(top, 0, 0, 1, 2);
    FileList = new QListWidget(this);
    FileList->setViewMode(QListView::IconMode);
    FileList->setGridSize(QSize(104, 124));
    FileList->setResizeMode(QListView::Adjust);
    FileList->setMovement(QListView::Static);
    FileList->setItemDelegate(new TThumbDelegate(*this));
    // The list takes the focus as soon as the mouse is over it, so that the wheel scrolls it.
    FileList->setMouseTracking(true);
    connect(FileList, &QListWidget::entered, this, [this] { FileList->setFocus(); });
    // A single click already enters a folder or confirms a file, and activation, such as by Enter,
    // takes the same path. Moving the selection with the arrow keys previews a file without
    // confirming it.
    connect(FileList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* i) { FileListClick(i); });
    connect(FileList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* i) { FileListClick(i); });
    connect(FileList, &QListWidget::itemSelectionChanged, this,
            [this] { FileListItemSelectionsChanged(); });
    grid->addWidget(FileList, 1, 0, 3, 1);
    PreviewBack = CheckedPreview(this, 160, PreviewImage);
    grid->addWidget(PreviewBack, 1, 1);
    FullScroll = new QScrollArea(this);
    // The label needs no parent here, as setWidget hands it to the scroll area.
    FullPreview = new QLabel;
    FullScroll->setWidget(FullPreview);
    FullScroll->setFixedWidth(160);
    grid->addWidget(FullScroll, 2, 1);
    FileNameEdit = new QLineEdit(this);
    FileNameEdit->setReadOnly(true);
    // The handler uses OkButton, which is created a few lines below, so the text must not change
    // before then. From there on the button follows the text: clearing the name disables it.
    connect(FileNameEdit, &QLineEdit::textChanged, this,
            [this] { OkButton->setEnabled(!FileNameEdit->text().isEmpty()); });
    grid->addWidget(FileNameEdit, 4, 0);
    auto* buttons = new QHBoxLayout;
    OkButton = new QPushButton("Ok", this);
    OkButton->setEnabled(false);
    CloseButton = new QPushButton("Cancel", this);
    connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
    connect(CloseButton, &QPushButton::clicked, this, [this] { reject(); });
    buttons->addWidget(OkButton);
    buttons->addWidget(CloseButton);
    grid->addLayout(buttons, 4, 1);
    PreviewTimer = new QTimer(this);
    PreviewTimer->setInterval(350);
    connect(PreviewTimer, &QTimer::timeout, this, [this] { PreviewTimerTimer(); });

    // The saved folder may have been removed since, so it is checked again before use.
    std::string folder = ReadDirectorySetting(SettingsFile()).toStdString();
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) folder = programDir_;
    SetFileDirectory(folder);
}

TFrmOpen::~TFrmOpen() = default;

std::string TFrmOpen::SettingsFile() const {
    return (fs::path(programDir_) / "opendialog.ini").string();
}

void TFrmOpen::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

void TFrmOpen::FormShow() {
    Result = false;
    // Forgetting the last listed folder forces BuildFileList to read the disk again; with
    // CurrentDir unchanged it would return at once and keep the old list.
    LastDir.clear();
    BuildFileList();
    ChosenPath.clear();
    FileNameEdit->clear();
    OkButton->setEnabled(false);
}

// QDialog's accept and reject both end here, so the folder is remembered after Cancel as well as
// after Ok, and the preview timer stops in both cases.
void TFrmOpen::done(int r) {
    FormClose();
    QDialog::done(r);
}

void TFrmOpen::FormClose() {
    PreviewTimer->stop();
    // CurrentDir may be empty if no folder was ever accepted; the empty value then reads back as
    // no setting.
    const std::string text = "[Main]\nDirectory=" + CurrentDir + "\n";
    try {
        content::WriteFileReplacing(SettingsFile(), reinterpret_cast<const uint8_t*>(text.data()),
                                    text.size(), false);
    } catch (const Exception&) {
        // A program folder that cannot be written keeps no last folder.
    }
}

void TFrmOpen::SetFileDirectory(const std::string& folder) {
    std::error_code ec;
    if (!fs::path(folder).is_absolute() || !fs::is_directory(folder, ec)) {
        FileList->clear();
        thumbnails_.clear();
        thumbFiles_.clear();
        UpFolderButton->setEnabled(false);
        return;
    }
    // Resolves links and ".." parts, and gives an empty path on error, in which case the folder is
    // used as passed.
    std::string f = fs::weakly_canonical(folder, ec).string();
    if (f.empty()) f = folder;
    // CurrentDir must end in a slash: file names are appended to it directly, and the way up
    // relies on it by taking parent_path twice.
    if (f.back() != '/') f += '/';
    CurrentDir = f;
    BuildFileList();
}

void TFrmOpen::BuildFileList() {
    // Stops a repeated listing of the same folder. It also covers the start without any accepted
    // folder, where both strings are empty and there is nothing to list.
    if (CurrentDir == LastDir) return;
    LastDir = CurrentDir;
    ShellComboBox->setEditText(QString::fromStdString(CurrentDir));
    UpFolderButton->setEnabled(false);
    FileList->clear();
    // Thumbnails are keyed by position in the listing, so both containers must be emptied together
    // with the list, or a new item would show a picture from the previous folder.
    thumbnails_.clear();
    thumbFiles_.clear();
    std::vector<std::string> folders, files;
    std::error_code ec;
    if (CurrentDir != "/") folders.emplace_back("..");
    // If the folder cannot be opened, the iterator starts at its end and the list holds at most
    // "..".
    for (const auto& entry : fs::directory_iterator(CurrentDir, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory(ec)) {
            folders.push_back(name);
        } else {
            std::string ext = entry.path().extension().string();
            // The cast matters: std::tolower is undefined for negative values, which bytes of a
            // non-ASCII name can be where char is signed.
            std::transform(ext.begin(), ext.end(), ext.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
            if (IsValidExt(ext)) files.push_back(name);
        }
    }
    // Keeps ".." in front by sorting from the second entry. At the root there is no such entry,
    // and sorting starts at the first. The order is by byte value, so "Zed" comes before "apple".
    std::sort(folders.begin() + (folders.empty() || folders[0] != ".." ? 0 : 1), folders.end());
    std::sort(files.begin(), files.end());
    int32_t number = 0;
    auto add = [&](const std::string& name, bool folder) {
        // Passing the list to the constructor appends the item and gives the list ownership, so
        // clear() deletes it.
        auto* item = new QListWidgetItem(QString::fromStdString(name), FileList);
        item->setSizeHint(QSize(100, 120));
        item->setData(FolderRole, folder);
        const bool sprite = !folder && IsValidExt(fs::path(name).extension().string());
        // The number is the index the path is about to take in thumbFiles_, so the push_back and
        // the increment below must stay paired with it.
        item->setData(ThumbRole, sprite ? number : -1);
        if (sprite) {
            thumbFiles_.push_back(CurrentDir + name);
            ++number;
        }
        if (name == "..") UpFolderButton->setEnabled(true);
    };
    for (const std::string& f : folders)
        add(f, true);
    for (const std::string& f : files)
        add(f, false);
}

// Returns a pointer into the map, whose elements stay in place when others are added; it is valid
// until the next listing clears the map.
const QImage* TFrmOpen::Thumbnail(int32_t number) {
    if (number < 0 || size_t(number) >= thumbFiles_.size()) return nullptr;
    auto it = thumbnails_.find(number);
    if (it == thumbnails_.end()) {
        std::optional<QImage> thumb;
        try {
            auto doc = content::LoadGM(thumbFiles_[size_t(number)], true);
            if (doc->FrameCount() > 0 && doc->Width() > 0 && doc->Height() > 0) {
                content::TPngImage png;
                doc->FrameToPNG(0, png);
                thumb = PngToImage(png);
            }
        } catch (const Exception&) {
            // A file that cannot be read shows no thumbnail.
        }
        // A failed load is stored too, as an empty optional. Without that, a broken file would be
        // read again at every repaint.
        it = thumbnails_.emplace(number, std::move(thumb)).first;
    }
    return it->second ? &*it->second : nullptr;
}

void TFrmOpen::UpFolderButtonClick() {
    std::error_code ec;
    // The first parent_path only removes the trailing slash and the second goes up: "/a/b/"
    // becomes "/a/b", then "/a". The root stays the root.
    const fs::path up = fs::path(CurrentDir).parent_path().parent_path();
    if (fs::is_directory(up, ec)) SetFileDirectory(up.string());
}

void TFrmOpen::FileListClick(QListWidgetItem* item) {
    if (!item) return;
    // The caption and folder flag are copied before anything else, because SetFileDirectory clears
    // the list and deletes the item.
    const std::string caption = item->text().toStdString();
    const bool folder = item->data(FolderRole).toBool();
    if (caption != ".." && !folder && !fs::path(caption).extension().empty()) {
        FileNameEdit->setText(item->text());
        ChosenPath = CurrentDir + caption;
        OkButtonClick();
        return;
    }
    std::error_code ec;
    const std::string target = caption == ".."
                                   ? fs::path(CurrentDir).parent_path().parent_path().string()
                                   : CurrentDir + caption;
    if (fs::is_directory(target, ec)) SetFileDirectory(target);
}

void TFrmOpen::FileListItemSelectionsChanged() {
    QListWidgetItem* item = FileList->currentItem();
    const bool sprite =
        item && !item->isHidden() && item->isSelected() && item->data(ThumbRole).toInt() >= 0;
    PreviewDoc.reset();
    if (sprite) {
        try {
            PreviewDoc = content::LoadGM(CurrentDir + item->text().toStdString(), false);
        } catch (const Exception&) {
            PreviewDoc.reset();
        }
    }
    // Folders, unreadable files and documents without frames or width all end here with every
    // trace of the earlier choice removed; clearing the name also disables Ok. Past this point
    // frame 0 exists.
    if (!PreviewDoc || PreviewDoc->FrameCount() == 0 || PreviewDoc->Width() == 0) {
        PreviewDoc.reset();
        FileNameEdit->clear();
        ChosenPath.clear();
        PreviewImage->SetPicture(QImage());
        FullPreview->clear();
        PreviewTimer->stop();
        return;
    }
    FileNameEdit->setText(item->text());
    ChosenPath = CurrentDir + item->text().toStdString();
    PreviewFrame = 0;
    DrawPreview();
    DrawFullPreview();
    if (PreviewDoc->FrameCount() > 1)
        PreviewTimer->start();
    else
        PreviewTimer->stop();
}

void TFrmOpen::DrawPreview() {
    if (!PreviewDoc || PreviewDoc->FrameCount() == 0) {
        PreviewImage->SetPicture(QImage());
        return;
    }
    content::TPngImage png;
    PreviewDoc->FrameToPNG(PreviewFrame, png);
    const QImage image = PngToImage(png);
    // The control itself takes the fitted size, as a layer image fills its whole rectangle with
    // the picture.
    PreviewImage->setGeometry(
        GetPNGRectangle(image.width(), image.height(), QRect(0, 0, 160, 160)));
    PreviewImage->SetPicture(image);
}

void TFrmOpen::DrawFullPreview() {
    FullScroll->ensureVisible(0, 0);
    const int32_t w = PreviewDoc->Width(), h = PreviewDoc->Height();
    const int32_t n = PreviewDoc->FrameCount();
    // Stacks the frames in one column: 4 frames 48 high make an image 192 high, with frame 2
    // starting at 96. PreviewDoc must be set, which the selection handler has checked before
    // calling.
    QImage all = CheckerImage(content::TCheckerTile::Light16, w, h * n)
                     .convertToFormat(QImage::Format_ARGB32);
    QPainter p(&all);
    content::TPngImage png;
    for (int32_t k = 0; k < n; ++k) {
        PreviewDoc->FrameToPNG(k, png);
        p.drawImage(0, k * h, PngToImage(png));
    }
    p.end();
    FullPreview->setPixmap(QPixmap::fromImage(all));
    // The scroll area is not told to resize its widget, so the label has to take the new size
    // itself for the scroll bars to cover the whole column.
    FullPreview->resize(all.size());
}

void TFrmOpen::PreviewTimerTimer() {
    if (!PreviewDoc || PreviewDoc->FrameCount() == 0) return;
    // The remainder wraps from the last frame to the first; the check above keeps the divisor from
    // being zero.
    PreviewFrame = (PreviewFrame + 1) % PreviewDoc->FrameCount();
    DrawPreview();
}

// ---- new, resize ----

TFrmNew::TFrmNew(QWidget* parent) : TResultDialog(parent) {
    setWindowTitle(" New");
    auto* grid = new QGridLayout(this);
    int row = 0;
    // The entries carry the addresses of the member pointers, so the loop both creates the edits
    // and fills the members.
    for (auto [edit, caption, value] :
         {std::tuple{&Width, "Width", "100"}, std::tuple{&Height, "Height", "100"},
          std::tuple{&Frames, "Frames", "8"}}) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        *edit = new QLineEdit(value, this);
        (*edit)->setMaxLength(4);
        QLineEdit* e = *edit;
        // Setting the text fires this handler again, but the second pass finds nothing to strip
        // and stops. "1a2" becomes "12". The limit of 128 is needed because isDigit also accepts
        // digits of other scripts. An empty text is possible, so a reader of these fields must
        // allow for it.
        connect(e, &QLineEdit::textChanged, this, [e](const QString& t) {
            QString digits;
            for (QChar c : t)
                if (c.isDigit() && c.unicode() < 128) digits += c;
            if (digits != t) e->setText(digits);
        });
        grid->addWidget(e, row++, 1);
    }
    AddOkCancel(grid, row, [this] { OkClick(); });
}

void TFrmNew::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Only the flag is reset; the typed sizes stay for the next use.
    Result = false;
}

TFrmResize::TFrmResize(QWidget* parent) : TResultDialog(parent) {
    setWindowTitle(" Resize");
    auto* grid = new QGridLayout(this);
    int row = 0;
    for (auto [spin, caption] : {std::pair{&Top, "Top"}, std::pair{&Bottom, "Bottom"},
                                 std::pair{&Left, "Left"}, std::pair{&Right, "Right"}}) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        *spin = new QSpinBox(this);
        (*spin)->setRange(-9999, 9999);
        grid->addWidget(*spin, row++, 1);
    }
    AddOkCancel(grid, row, [this] { OkClick(); });
}

void TFrmResize::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Result = false;
    // Unlike the new-document window, this one starts from zero margins at every showing.
    for (QSpinBox* s : {Top, Bottom, Left, Right})
        s->setValue(0);
}

// ---- save options ----

TFrmSaveOptions::TFrmSaveOptions(QWidget* parent) : TResultDialog(parent) {
    setWindowTitle(" Save Options");
    auto* grid = new QGridLayout(this);
    NameLabel = new QLabel("Name: ", this);
    grid->addWidget(NameLabel, 0, 0, 1, 2);
    PreviewBack = CheckedPreview(this, 192, Preview);
    grid->addWidget(PreviewBack, 1, 0);
    PaletteImage = new TLayerImage(this, nullptr, nullptr);
    PaletteImage->setFixedSize(192, 192);
    grid->addWidget(PaletteImage, 1, 1);
    HasSideColours = new QCheckBox("Has Side Colours", this);
    HasSideColours->setChecked(true);
    IsUnit = new QCheckBox("Is Unit", this);
    UnitFall = new QCheckBox("Unit Fall", this);
    UnitFall->setEnabled(false);
    Mammoth = new QCheckBox("Mammoth", this);
    int row = 2;
    for (QCheckBox* c : {HasSideColours, IsUnit, UnitFall, Mammoth}) {
        grid->addWidget(c, row++, 0, 1, 2);
        // Connected after the initial setChecked, so building the window triggers no preview. A
        // later toggle changes the palette for all frames, hence the full update.
        connect(c, &QCheckBox::toggled, this, [this, c] {
            if (c == IsUnit) UnitFall->setEnabled(IsUnit->isChecked());
            UpdatePreview(true);
        });
    }
    AddOkCancel(grid, row, [this] { OkClick(); });
    Timer = new QTimer(this);
    Timer->setInterval(500);
    connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
}

TFrmSaveOptions::~TFrmSaveOptions() = default;

// The document is borrowed and must not be null. It has to outlive the window's use, since the
// timer and the check boxes reach it through Doc.
void TFrmSaveOptions::SetGM(const std::string& fileName, content::TSMD* doc) {
    Result = false;
    NameLabel->setText(QString::fromStdString(fileName));
    Doc = doc;
    Frame = 0;
    const int32_t w = doc->Width(), h = doc->Height();
    // Up to 192 each way the picture keeps its real size and is centred: 100 x 60 lands at (46,
    // 66). A larger one is fitted: 300 x 150 becomes 192 x 96, placed 48 down.
    if (w > 192 || h > 192)
        Preview->setGeometry(GetPNGRectangle(w, h, QRect(0, 0, 192, 192)));
    else
        Preview->setGeometry((192 - w) / 2, (192 - h) / 2, w, h);
    UpdatePreview(true);
    Timer->start();
}

void TFrmSaveOptions::UpdatePreview(bool full) {
    if (!Doc || Doc->FrameCount() == 0) return;
    if (full) {
        // The options in the order the palette maker takes them.
        Palette = Doc->MakePalette(HasSideColours->isChecked(), IsUnit->isChecked(),
                                   UnitFall->isChecked(), Mammoth->isChecked());
        // Starts an empty set with the document's size and frame count. Frames are converted when
        // first shown, and made_ records which ones are done; it must be cleared with the set,
        // because converted frames hold indices into the old palette.
        PreviewSet = std::make_unique<content::TGM_File>(content::GM_Type_Z);
        PreviewSet->SetSize(Doc->Width(), Doc->Height());
        PreviewSet->AddFrames(Doc->FrameCount());
        made_.assign(size_t(Doc->FrameCount()), false);
        QImage pal(192, 192, QImage::Format_RGB32);
        QPainter p(&pal);
        for (int32_t n = 0; n < 256; ++n) {
            const content::TRGBTriple& c = Palette[size_t(n)];
            // Draws 16 columns of 16 swatches, 12 pixels square, filling downwards: colour 35 sits
            // at x = 24, y = 36.
            p.fillRect(QRect((n / 16) * 12, (n % 16) * 12, 12, 12),
                       QColor(c.rgbtRed, c.rgbtGreen, c.rgbtBlue));
        }
        p.end();
        PaletteImage->SetPicture(pal);
    }
    // Comes before the frame indexes made_, so a frame number left over from elsewhere cannot
    // reach past the end.
    Frame = std::clamp(Frame, 0, Doc->FrameCount() - 1);
    if (!made_[size_t(Frame)]) {
        const std::vector<uint8_t> idx =
            Doc->GetFrameWithPalette(Frame, Palette, HasSideColours->isChecked());
        // The set takes a depth value per pixel along with the colour index. The preview reads
        // back colours and transparency, so zeros are passed.
        const std::vector<uint8_t> depth(idx.size(), 0);
        PreviewSet->SetFrameRGB8(Frame, idx.data(), depth.data());
        made_[size_t(Frame)] = true;
    }
    const std::vector<uint8_t> rgb = PreviewSet->GetFrameRGB(Frame, Palette);
    const std::vector<uint8_t> trans = PreviewSet->GetFrameTrans(Frame);
    const int32_t w = Doc->Width(), h = Doc->Height();
    QImage image(w, h, QImage::Format_ARGB32);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const size_t p = size_t(y) * size_t(w) + size_t(x);
            // Colours arrive blue first, three bytes a pixel, and the transparency value becomes
            // the alpha that lets the checkerboard through.
            image.setPixel(x, y, qRgba(rgb[p * 3 + 2], rgb[p * 3 + 1], rgb[p * 3], trans[p]));
        }
    Preview->SetPicture(image);
}

void TFrmSaveOptions::TimerTimer() {
    if (!Doc || Doc->FrameCount() == 0) return;
    Frame = (Frame + 1) % Doc->FrameCount();
    // The palette does not depend on the frame, so it is kept, and from the second round on the
    // converted frames are reused too.
    UpdatePreview(false);
}

void TFrmSaveOptions::done(int r) {
    // Stops the animation however the window closes; SetGM starts it again.
    Timer->stop();
    QDialog::done(r);
}

// ---- about ----

TFrmAbout::TFrmAbout(QWidget* parent) : QDialog(parent) {
    setWindowTitle(" About");
    setWindowFlag(Qt::Tool);
    OpenAddress = [](const QString& address) { QDesktopServices::openUrl(QUrl(address)); };
    auto* col = new QVBoxLayout(this);
    auto* picture = new QLabel(this);
    QPixmap icon(64, 64);
    icon.fill(QColor(40, 120, 40));
    picture->setPixmap(icon);
    col->addWidget(picture, 0, Qt::AlignHCenter);
    auto* name = new QLabel("spritesmith", this);
    QFont big = name->font();
    big.setPointSize(20);
    big.setBold(true);
    name->setFont(big);
    col->addWidget(name, 0, Qt::AlignHCenter);
    col->addWidget(new QLabel("Version: 1.0.4.0", this), 0, Qt::AlignHCenter);
    // The "#" target merely makes the text a link that emits linkActivated. The address to open is
    // the tooltip, which LinkClick reads, so changing the tooltip changes the destination.
    AuthorLink = new QLabel("<a href=\"#\">Made by the Kelmfront developers</a>", this);
    AuthorLink->setToolTip("https://kelmfront.example.org/");
    IconLink = new QLabel("<a href=\"#\">Icons drawn for Kelmfront</a>", this);
    IconLink->setToolTip("https://kelmfront.example.org/icons/");
    for (QLabel* link : {AuthorLink, IconLink}) {
        connect(link, &QLabel::linkActivated, this, [this, link] { LinkClick(link); });
        col->addWidget(link, 0, Qt::AlignHCenter);
    }
    auto* ok = new QPushButton("Ok", this);
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    col->addWidget(ok, 0, Qt::AlignHCenter);
}

void TFrmAbout::LinkClick(QLabel* link) {
    // An empty OpenAddress makes the click do nothing; calling it unchecked would throw
    // std::bad_function_call.
    if (OpenAddress) OpenAddress(link->toolTip());
}

} // namespace kelm::spritesmith
