// The archive browser's main window: see main_window.h.
#include "programs/pakbrowse/main_window.h"

#include "core/archive/pak.h"
#include "platform/atomic_file.h"
#include "platform/file.h"
#include "platform/path.h"
#include "platform/process.h"
#include "programs/pakbrowse/dialogs.h"
#include "programs/pakbrowse/prompts.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileIconProvider>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmap>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <filesystem>
#include <optional>
#include <thread>

namespace kelm {

namespace {

// Builds the archive browser's window and keeps it in step with browser_, which holds the open
// archive and the current folder. Handlers change browser_ first and then refill the list, the
// address box and the space display from it. Extracting, rebuilding and creating go through
// RunJob, which runs the work on the worker thread while a progress dialog blocks the window.
// Worker callbacks reach widgets through queued calls, and a job that uses the open archive takes
// over its thread ownership and hands it back before it ends.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// UpdateLst's arrays and the header texts follow this order, so a new column must be added in the
// same place in them. ColCount must stay last.
enum TLstColumn { ColName, ColOrigSize, ColSize, ColPos, ColDate, ColTime, ColCount };

// A list item that sorts folders before files in either direction, numbers as numbers.
class TLstItem : public QTreeWidgetItem {
public:
    explicit TLstItem(TListItem data) : Data(std::move(data)) {}
    // The cast relies on the list holding TLstItem objects alone; UpdateLst is the one place that
    // adds items.
    bool operator<(const QTreeWidgetItem& other) const override {
        const auto& that = static_cast<const TLstItem&>(other);
        const QTreeWidget* tree = treeWidget();
        const int column = tree ? tree->sortColumn() : 0;
        const bool descending = tree && tree->header()->sortIndicatorOrder() == Qt::DescendingOrder;
        // For descending order Qt swaps the two operands, which would put folders last. Turning
        // the answer round for that order keeps them on top.
        if (Data.IsFolder != that.Data.IsFolder) return descending ? !Data.IsFolder : Data.IsFolder;
        if (column != ColName && !Data.IsFolder) {
            // The numbers lie in UserRole beside the shown text: as text 10 would sort before 9.
            // Equal numbers, and two folders, fall through to the name.
            const qlonglong a = data(column, Qt::UserRole).toLongLong();
            const qlonglong b = that.data(column, Qt::UserRole).toLongLong();
            if (a != b) return a < b;
        }
        return QString::localeAwareCompare(text(ColName), that.text(ColName)) < 0;
    }
    TListItem Data;
};

// Gives the path without its last part: /data/a.qvp gives /data. An empty path gives an empty
// folder.
std::string FolderOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

} // namespace

TFrmMain::TFrmMain(std::string programFolder, TBrowserPrompts& prompts,
                   std::vector<std::string> args)
    : programFolder_(std::move(programFolder)), prompts_(prompts), args_(std::move(args)) {
    // The controls come first, since the calls below fill them and the worker's progress goes to
    // them.
    BuildControls();
    // worker_ does not exist yet; the lambda looks it up when Abort is pressed, and by then a job
    // has been started on it.
    progress_ = new TFrmMessage(this, [this] { worker_->Abort(); });
    ExtractToDialog = new TFrmExtractTo(this);
    // Both callbacks may run on the worker thread, where widgets must not be touched, so they post
    // their work to the window's thread.
    worker_ = std::make_unique<TpakbrowseThread>(
        [this](const std::string& text) {
            QMetaObject::invokeMethod(
                this, [this, text] { prompts_.message("pakbrowse Thread Error", Q(text)); },
                Qt::QueuedConnection);
        },
        [this](bool) {
            QMetaObject::invokeMethod(
                progress_, [p = progress_] { p->JobDone(); }, Qt::QueuedConnection);
        });
    UpdateCaption("");
    texts_.Load(programFolder_);
    // The texts must be loaded before the captions and the language menu are made from them.
    SetStrings();
    CreateLangList();
    SetArchiveCommands(false);
    WorkOutTheSpace();
    AddressComboBuildList();
    UpdateFileInfo();
    OpenTimer = new QTimer(this);
    OpenTimer->setSingleShot(true);
    OpenTimer->setInterval(500);
    QObject::connect(OpenTimer, &QTimer::timeout, this, [this] { OpenStartArchive(); });
    // The archive named on the command line opens half a second later from the event loop, so the
    // window can appear before the reading starts.
    if (!args_.empty()) OpenTimer->start();
}

TFrmMain::~TFrmMain() {
    // The worker goes first, while the widgets and members that its jobs and callbacks use still
    // exist.
    worker_.reset();
}

// Creates the controls and connects them. Most captions stay empty or provisional until SetStrings
// fills them in the chosen language.
void TFrmMain::BuildControls() {
    resize(760, 520);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    setCentralWidget(central);

    auto* top = new QHBoxLayout;
    // Makes a tool button for the top row; the handler is a pointer to a member function, called
    // on this window.
    const auto button = [&](QStyle::StandardPixmap icon, auto handler) {
        auto* b = new QToolButton(central);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setIcon(style()->standardIcon(icon));
        QObject::connect(b, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
        top->addWidget(b);
        return b;
    };
    OpenButton = button(QStyle::SP_DialogOpenButton, &TFrmMain::Open1Click);
    CreateButton = button(QStyle::SP_FileDialogNewFolder, &TFrmMain::CreateClick);
    ExtractButton = button(QStyle::SP_DialogSaveButton, &TFrmMain::ExtractFile1Click);
    ExtractToButton = button(QStyle::SP_DirOpenIcon, &TFrmMain::ExtractToClick);
    RebuildButton = button(QStyle::SP_BrowserReload, &TFrmMain::RebuildClick);
    top->addStretch();
    auto* space = new QVBoxLayout;
    SUL = new QLabel(central);
    SpaceImage = new QLabel(central);
    SpaceImage->setFixedSize(SpaceMapWidth, 15);
    SpaceUsedLabel = new QLabel(central);
    SpaceWastedLabel = new QLabel(central);
    space->addWidget(SUL);
    space->addWidget(SpaceImage);
    auto* figures = new QHBoxLayout;
    figures->addWidget(SpaceUsedLabel);
    figures->addWidget(SpaceWastedLabel);
    space->addLayout(figures);
    top->addLayout(space);
    layout->addLayout(top);

    auto* address = new QHBoxLayout;
    BackButton = new QToolButton(central);
    BackButton->setText("Back");
    BackButton->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    BackButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    AddressCombo = new QComboBox(central);
    AddressCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    address->addWidget(BackButton);
    address->addWidget(AddressCombo);
    layout->addLayout(address);
    // The combo's signal comes for changes made by code as well as by the user; AddressComboChange
    // sorts them out.
    QObject::connect(BackButton, &QToolButton::clicked, this, [this] { BackButtonClick(); });
    QObject::connect(AddressCombo, &QComboBox::currentIndexChanged, this,
                     [this](int index) { AddressComboChange(index); });

    auto* split = new QSplitter(central);
    auto* details = new QGroupBox("Details", split);
    details->setMinimumWidth(130);
    auto* detailsLayout = new QVBoxLayout(details);
    FileInfo_Label1 = new QLabel(details);
    FileInfo_Label2 = new QLabel(details);
    FileInfo_Label1->setWordWrap(true);
    FileInfo_Label2->setWordWrap(true);
    detailsLayout->addWidget(FileInfo_Label1);
    detailsLayout->addWidget(FileInfo_Label2);
    detailsLayout->addStretch();
    Lst = new QTreeWidget(split);
    Lst->setColumnCount(ColCount);
    Lst->setRootIsDecorated(false);
    Lst->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Lst->setSortingEnabled(true);
    Lst->setUniformRowHeights(true);
    split->addWidget(details);
    split->addWidget(Lst);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);
    QObject::connect(Lst, &QTreeWidget::itemDoubleClicked, this,
                     [this](QTreeWidgetItem* item) { LstItemDblClick(item); });
    // Clearing or refilling the list can change the selection too, so the details follow without a
    // call from the handler.
    QObject::connect(Lst, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateFileInfo(); });

    StatusPanel0 = new QLabel(this);
    StatusPanel0->setMinimumWidth(100);
    StatusPanel1 = new QLabel(this);
    StatusPanel1->setMinimumWidth(50);
    statusBar()->addWidget(StatusPanel0);
    statusBar()->addWidget(StatusPanel1, 1);

    FileMenu = menuBar()->addMenu("File");
    OpenAction = FileMenu->addAction("Open", this, [this] { Open1Click(); });
    CreateAction = FileMenu->addAction("Create", this, [this] { CreateClick(); });
    // close() leads through closeEvent, so the menu and the window frame share one way out.
    ExitAction = FileMenu->addAction("Exit", this, [this] { close(); });
    ExtractMenu = menuBar()->addMenu("Extract");
    ExtractAction = ExtractMenu->addAction("Extract", this, [this] { ExtractFile1Click(); });
    ExtractToAction = ExtractMenu->addAction("Extract To", this, [this] { ExtractToClick(); });
    LanguageMenu = menuBar()->addMenu("Language");
    ToolsMenu = menuBar()->addMenu("Tools");
    RebuildAction = ToolsMenu->addAction("Rebuild", this, [this] { RebuildClick(); });

    PopupMenu1 = new QMenu(this);
    PopupCopy = PopupMenu1->addAction("Copy Filename To Clipboard", this,
                                      [this] { CopyFilenameToClipboard1Click(); });
    PopupExtract = PopupMenu1->addAction("Extract", this, [this] { ExtractFile1Click(); });
    PopupExtractTo = PopupMenu1->addAction("Extract To", this, [this] { ExtractToClick(); });
    // Sent only under the custom menu policy, which SetArchiveCommands sets while an archive is
    // open. The position is relative to the viewport, without the header.
    QObject::connect(Lst, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu1->popup(Lst->viewport()->mapToGlobal(at));
    });
}

void TFrmMain::UpdateCaption(const std::string& text) {
    setWindowTitle(Q(browser_.Caption(text)));
}

// Runs at the start and again after a language change, so a control with a translated caption
// needs its line here.
void TFrmMain::SetStrings() {
    const auto t = [this](TBrowserText id) { return Q(texts_.Get(id)); };
    FileMenu->setTitle(t(TBrowserText::File));
    for (QWidget* w : {static_cast<QWidget*>(ExtractButton)})
        static_cast<QToolButton*>(w)->setText(t(TBrowserText::Extract));
    ExtractMenu->setTitle(t(TBrowserText::Extract));
    ExtractAction->setText(t(TBrowserText::Extract));
    PopupExtract->setText(t(TBrowserText::Extract));
    ToolsMenu->setTitle(t(TBrowserText::Tools));
    OpenAction->setText(t(TBrowserText::Open));
    OpenButton->setText(t(TBrowserText::Open));
    CreateAction->setText(t(TBrowserText::Create));
    CreateButton->setText(t(TBrowserText::Create));
    ExitAction->setText(t(TBrowserText::Exit));
    ExtractToAction->setText(t(TBrowserText::ExtractTo));
    ExtractToButton->setText(t(TBrowserText::ExtractTo));
    PopupExtractTo->setText(t(TBrowserText::ExtractTo));
    RebuildAction->setText(t(TBrowserText::Rebuild));
    RebuildButton->setText(t(TBrowserText::Rebuild));
    SUL->setText(t(TBrowserText::SpaceUsed));
    QStringList columns;
    // The header texts have consecutive numbers: ColSize, which is 2, takes ColumnFirst + 2.
    for (int i = 0; i < ColCount; ++i)
        columns << Q(texts_.Get(int32_t(TBrowserText::ColumnFirst) + i));
    Lst->setHeaderLabels(columns);
    // The used and wasted labels join a translated word to a figure, so they are built anew.
    WorkOutTheSpace();
}

// The position in Languages() is what SelectLanguage passes to texts_, so the menu keeps that
// order. It is captured by value because the loop has ended when an entry is chosen.
void TFrmMain::CreateLangList() {
    const auto& languages = texts_.Languages();
    for (size_t i = 0; i < languages.size(); ++i) {
        QAction* action = LanguageMenu->addAction(QString::fromStdU16String(languages[i].Name));
        action->setData(int(i));
        QObject::connect(action, &QAction::triggered, this, [this, i] { SelectLanguage(int(i)); });
    }
}

void TFrmMain::SelectLanguage(int index) {
    texts_.Select(index);
    SetStrings();
}

// Switches the buttons and menu entries that need an open archive. The list's popup menu goes with
// them, as it offers the same commands.
void TFrmMain::SetArchiveCommands(bool enabled) {
    for (QToolButton* b : {ExtractButton, ExtractToButton, RebuildButton})
        b->setEnabled(enabled);
    for (QAction* a : {ExtractAction, ExtractToAction, RebuildAction})
        a->setEnabled(enabled);
    Lst->setContextMenuPolicy(enabled ? Qt::CustomContextMenu : Qt::NoContextMenu);
}

// Opens an archive and refreshes the whole window from the outcome; returns false after showing
// the error text. An empty text from browser_ means success.
bool TFrmMain::OpenPak(const std::string& path) {
    setWindowTitle("Working");
    Lst->clear();
    // Turned off before the attempt and on again only at the end, so a failed opening leaves the
    // commands disabled.
    SetArchiveCommands(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // This runs on the window's own thread, not through the worker, so the callback may set the
    // title directly.
    const std::string error = browser_.OpenPak(path, [this](int32_t percent) {
        setWindowTitle("Working: " + QString::number(percent) + "%");
    });
    QApplication::restoreOverrideCursor();
    // Done for both outcomes, because a failed opening must not leave the previous archive's
    // figures and path on display.
    WorkOutTheSpace();
    AddressComboBuildList();
    if (!error.empty()) {
        UpdateCaption("");
        UpdateLst();
        prompts_.message("pakbrowse", Q(error));
        return false;
    }
    // The extraction dialog starts out at the folder the archive lies in.
    ExtractToDialog->PointAt(Q(FolderOf(path)));
    UpdateLst();
    UpdateCaption(std::filesystem::path(path).filename().string());
    SetArchiveCommands(true);
    return true;
}

void TFrmMain::OpenStartArchive() {
    OpenTimer->stop();
    // The flag makes this a one-time step, and arguments after the first are not opened.
    if (args_.empty() || startDone_) return;
    startDone_ = true;
    // Hidden while it is filled, so the list appears once, complete.
    Lst->hide();
    OpenPak(args_.front());
    Lst->show();
}

// Draws the archive's occupied parts as blue columns, one pixel column for each element of the
// map, then writes the figures. Without an open archive both labels show 0MB.
void TFrmMain::WorkOutTheSpace() {
    const TSpaceMap& map = browser_.Space();
    QImage image(SpaceMapWidth, 15, QImage::Format_RGB32);
    image.fill(palette().color(QPalette::Button));
    QPainter painter(&image);
    painter.setPen(QColor(Qt::blue));
    // The map must hold at least SpaceMapWidth elements. Rows 0 to 14 are the image's full height
    // of 15.
    for (int x = 0; x < SpaceMapWidth; ++x)
        if (map.Filled[size_t(x)]) painter.drawLine(x, 0, x, 14);
    // The painter has to let go of the image before it is turned into a pixmap.
    painter.end();
    SpaceImage->setPixmap(QPixmap::fromImage(image));
    if (browser_.IsOpen()) {
        SpaceUsedLabel->setText(
            Q(texts_.Get(TBrowserText::Used) + ": " + FormatByteSize(map.Used)));
        SpaceWastedLabel->setText(
            Q(texts_.Get(TBrowserText::Wasted) + ": " + FormatByteSize(map.Wasted)));
    } else {
        SpaceUsedLabel->setText(Q(texts_.Get(TBrowserText::Used) + ": 0MB"));
        SpaceWastedLabel->setText(Q(texts_.Get(TBrowserText::Wasted) + ": 0MB"));
    }
}

// Finds the icon and type name for an entry from its extension alone and remembers them, so a long
// list looks up an extension once. A.TXT and b.txt share the key ".txt".
std::pair<QIcon, QString> TFrmMain::FileType(const std::string& entryName) {
    const QString ext =
        QString::fromStdString(
            std::filesystem::path(platform::ToNativeSeparators(entryName)).extension().string())
            .toLower();
    const auto cached = fileTypes_.constFind(ext);
    if (cached != fileTypes_.constEnd()) return *cached;
    static const QMimeDatabase mimes;
    // The entry lies inside the archive, not on disk, so a made-up name such as x.txt is matched
    // by extension and no file is read.
    const QMimeType mime = mimes.mimeTypeForFile("x" + ext, QMimeDatabase::MatchExtension);
    // The MIME database answers an unknown extension with its default type; then, or with no
    // extension, the browser's own fallback name is used.
    QString name =
        mime.isDefault() || ext.isEmpty() ? Q(FallbackTypeName(ext.toStdString())) : mime.comment();
    // The exact icon is tried first, then the generic one of its kind. A theme may have neither,
    // hence the style's file icon after it.
    QIcon icon = QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName()));
    if (icon.isNull()) icon = style()->standardIcon(QStyle::SP_FileIcon);
    return *fileTypes_.insert(ext, {icon, name});
}

void TFrmMain::UpdateLst() {
    // With sorting on, the items would be rearranged while they are being added and given their
    // texts.
    Lst->setSortingEnabled(false);
    Lst->clear();
    if (browser_.IsOpen()) {
        const TPak& pak = *browser_.Pak();
        for (const TListItem& listed : browser_.Items()) {
            auto* item = new TLstItem(listed);
            item->setText(ColName, Q(listed.Caption));
            if (listed.IsFolder) {
                item->setIcon(ColName, style()->standardIcon(QStyle::SP_DirIcon));
            } else {
                // Entry is an index into the archive's Files and is used for files only; folder
                // rows return their Dir instead.
                const TPakItem& entry = *pak.Files[listed.Entry].Item;
                item->setIcon(ColName, FileType(entry.FileName).first);
                const QDateTime when =
                    QDateTime::fromSecsSinceEpoch(qint64(platform::UnixFromDosTime(entry.Time)));
                // A DOS time stamp holds the date in its upper 16 bits and the time of day in its
                // lower 16. The whole stamp therefore sorts the date column by date and then time,
                // and the masked one sorts the time column by time of day: 10:00:00 gives 10 *
                // 2048 = 20480.
                const qlonglong values[] = {entry.OrigSize, entry.Size, entry.Pos, entry.Time,
                                            entry.Time & 0xFFFF};
                const QString texts[] = {QString::number(entry.OrigSize),
                                         QString::number(entry.Size), QString::number(entry.Pos),
                                         when.toString("yyyy-MM-dd"), when.toString("HH:mm:ss")};
                // The arrays start at ColOrigSize, which is 1, so column c reads element c - 1.
                // The name was set above.
                for (int c = ColOrigSize; c < ColCount; ++c) {
                    item->setText(c, texts[c - 1]);
                    item->setData(c, Qt::UserRole, values[c - 1]);
                    if (c <= ColPos) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
                }
            }
            Lst->addTopLevelItem(item);
        }
    }
    StatusPanel0->setText("Files: " + QString::number(browser_.FileCount()));
    Lst->setSortingEnabled(true);
    // A refill returns the list to ascending names, whatever column was sorted before.
    Lst->sortItems(ColName, Qt::AscendingOrder);
    Lst->resizeColumnToContents(ColName);
    UpdateFileInfo();
}

// Returns copies of the items' data, so a job can keep working with them after the list itself is
// cleared.
std::vector<TListItem> TFrmMain::Selection() const {
    std::vector<TListItem> items;
    for (QTreeWidgetItem* item : Lst->selectedItems())
        items.push_back(static_cast<TLstItem*>(item)->Data);
    return items;
}

void TFrmMain::UpdateFileInfo() {
    const std::vector<TListItem> selection = Selection();
    TFileInfoText info = browser_.FileInfo(selection);
    // For one selected file the type name is put in front of the line from browser_, because the
    // type lookup belongs to this window.
    if (selection.size() == 1 && !selection.front().IsFolder && browser_.IsOpen())
        info.Line2 =
            FileType(browser_.Pak()->Files[selection.front().Entry].Name()).second.toStdString() +
            info.Line2;
    QFont font = FileInfo_Label1->font();
    font.setBold(info.Bold);
    FileInfo_Label1->setFont(font);
    FileInfo_Label1->setText(Q(info.Line1));
    FileInfo_Label2->setText(Q(info.Line2));
}

void TFrmMain::AddressComboBuildList() {
    // Clearing, adding and choosing below send index changes; the flag keeps AddressComboChange
    // from taking them for the user's choice and walking to another folder.
    buildingAddress_ = true;
    AddressCombo->clear();
    for (const std::string& text : browser_.AddressItems())
        AddressCombo->addItem(style()->standardIcon(QStyle::SP_DirIcon), Q(text));
    AddressCombo->setCurrentIndex(0);
    // The first entry is the current place. More than one entry means there is a folder to go back
    // to.
    const bool below = AddressCombo->count() > 1;
    BackButton->setEnabled(below);
    AddressCombo->setEnabled(below);
    buildingAddress_ = false;
}

void TFrmMain::AddressComboChange(int index) {
    // Index 0 is where the browser already stands, and -1 comes from an empty box.
    if (buildingAddress_ || index <= 0) return;
    browser_.ChooseAddress(size_t(index));
    UpdateLst();
    AddressComboBuildList();
}

// Back reports whether it moved; if it did not, the list keeps its sorting and selection.
void TFrmMain::BackButtonClick() {
    if (!browser_.Back()) return;
    UpdateLst();
    AddressComboBuildList();
}

void TFrmMain::Open1Click() {
    const QString path = prompts_.open_file_name(Q(FolderOf(browser_.PakPath())));
    // An empty name means the dialog was cancelled, and the open archive stays.
    if (path.isEmpty()) return;
    OpenPak(path.toStdString());
}

// Builds the callbacks a job reports through. A job calls them on the worker thread; they copy
// their arguments and post the widget call to the window's thread, in the order made. The widget
// is the call's context, so Qt drops a pending call if the widget is destroyed.
TJobProgress TFrmMain::JobProgress() {
    TJobProgress progress;
    progress.SetMax = [p = progress_](int32_t maximum) {
        QMetaObject::invokeMethod(
            p, [p, maximum] { p->SetMax(maximum); }, Qt::QueuedConnection);
    };
    progress.SetPosition = [p = progress_](int32_t position) {
        QMetaObject::invokeMethod(
            p, [p, position] { p->SetPosition(position); }, Qt::QueuedConnection);
    };
    progress.Status = [label = StatusPanel1](const std::string& text) {
        QMetaObject::invokeMethod(
            label, [label, text] { label->setText(Q(text)); }, Qt::QueuedConnection);
    };
    return progress;
}

// Runs one job and returns only when it has ended, so a job may capture the caller's local
// variables by reference, as RebuildClick does with its clone.
void TFrmMain::RunJob(TPVMode mode, TpakbrowseThread::TJob job) {
    // Must come before Start: a short job can end before the dialog shows, and a reset after that
    // would wipe out the finished mark and leave the dialog open.
    progress_->Reset();
    worker_->Start(mode, std::move(job));
    // Blocks here, while the dialog's event loop delivers the progress calls and the Abort press.
    prompts_.run_dialog(*progress_);
    // The dialog closes when the job ends or after Abort stopped it; either way the archive is
    // the window's again only once the worker is idle.
    worker_->WaitIdle();
    StatusPanel1->clear();
    update();
}

// Extracts the selected items into a folder and shows what went wrong. Without an archive or with
// an empty folder name it does nothing. The selection is read here, since the job must not touch
// the list.
void TFrmMain::ExtractInto(const std::string& folder) {
    if (!browser_.IsOpen() || folder.empty()) return;
    TPak* pak = browser_.Pak();
    const std::vector<TListItem> selection = Selection();
    // Taken on the window's thread, so that the job can give the archive back to it.
    const std::thread::id owner = std::this_thread::get_id();
    const TJobProgress progress = JobProgress();
    // Cleared so that a job that ends without a result does not show the previous extraction's
    // problems.
    lastExtraction_ = {};
    RunJob(TPVMode::ExtractTo, [this, pak, selection, folder, owner, progress] {
        // The archive is tied to an owning thread. The job claims it before the first access and
        // returns it last, or this window could not use it afterwards.
        pak->SetNewOwnerThread();
        lastExtraction_ = ExtractTo(*pak, selection, folder, worker_->Stop(), progress);
        pak->SetNewOwnerThread(owner);
    });
    // The worker wrote the result; reading it is in order because RunJob has waited for the worker
    // to be idle.
    if (!lastExtraction_.Problems.empty()) {
        QStringList lines;
        // At most 20 problems are listed: 25 give 20 lines and "... and 5 more".
        for (size_t i = 0; i < lastExtraction_.Problems.size() && i < 20; ++i)
            lines << Q(lastExtraction_.Problems[i]);
        if (lastExtraction_.Problems.size() > 20)
            lines << QString("... and %1 more").arg(lastExtraction_.Problems.size() - 20);
        prompts_.message("pakbrowse", lines.join('\n'));
    }
}

void TFrmMain::ExtractFile1Click() {
    // The plain command asks for no target and extracts into the program's folder.
    ExtractInto(programFolder_);
}

void TFrmMain::ExtractToClick() {
    if (!browser_.IsOpen()) return;
    if (prompts_.run_dialog(*ExtractToDialog) != QDialog::Accepted || !ExtractToDialog->Result)
        return;
    const std::string folder = ExtractToDialog->Path().toStdString();
    std::error_code ec;
    // The error code form does not throw, and the code is not looked at here. An empty path is
    // turned away by ExtractInto.
    std::filesystem::create_directories(folder, ec);
    ExtractInto(folder);
}

// Writes a compact copy of the archive on the worker, then puts it in the original's place and
// opens it again. The original stays open and in place until the copy is complete.
void TFrmMain::RebuildClick() {
    if (!browser_.IsOpen()) return;
    TPak* pak = browser_.Pak();
    // Copied before ClosePak, as the path is needed again to reopen the archive.
    const std::string path = browser_.PakPath();
    const std::thread::id owner = std::this_thread::get_id();
    const TJobProgress progress = JobProgress();
    // Filled by the job and committed by this method afterwards. It stays empty when no copy was
    // made.
    std::optional<platform::AtomicFile> clone;
    RunJob(TPVMode::Rebuild, [this, pak, owner, progress, &clone] {
        pak->SetNewOwnerThread();
        const auto count = int32_t(pak->Files.Count());
        if (progress.SetMax) progress.SetMax(count);
        // No percentage equals -1, so the first report gets through.
        int32_t percent = -1;
        clone = CompactArchive(
            *pak,
            [&](int32_t n) {
                // Reports go out only when the rounded percentage changes. With 300 files, n = 2
                // gives 1 and is sent, n = 3 and 4 also give 1 and are dropped, and n = 5 gives 2.
                const auto now = int32_t(std::lround(double(n) * 100.0 / double(count)));
                if (now == percent) return;
                percent = now;
                if (progress.SetPosition) progress.SetPosition(n);
            },
            worker_->Stop());
        pak->SetNewOwnerThread(owner);
    });
    // With no clone the archive is still open and the list still valid, so nothing needs
    // refreshing.
    if (!clone) return;
    StatusPanel1->setText("Working: Clearing List");
    Lst->clear();
    // The archive is closed before the commit replaces its file, and the list is emptied first
    // because its items index into that archive.
    browser_.ClosePak();
    StatusPanel1->setText("Working: Deleting Old, Renaming Clone");
    try {
        clone->Commit();
    } catch (const platform::FileWriteError& e) {
        prompts_.message("pakbrowse", Q(e.what()));
    }
    // Reopened after a failed commit too, since the window has no archive at this point.
    OpenPak(path);
    StatusPanel1->clear();
}

// Asks for the folder, the target file and a password, then packs the folder on the worker and
// opens the result. Leaving either of the first two dialogs ends it with the current archive still
// open.
void TFrmMain::CreateClick() {
    TFrmSelectDir select(this);
    if (prompts_.run_dialog(select) != QDialog::Accepted || !select.Result) return;
    const std::string folder = select.Folder().toStdString();
    if (folder.empty()) return;
    const QString target = prompts_.save_file_name(Q(FolderOf(browser_.PakPath())));
    if (target.isEmpty()) return;
    TFrmEnterPass pass(this);
    // The outcome is not checked: the text in the edit is used however the prompt is closed, and
    // it may be empty.
    prompts_.run_dialog(pass);
    const std::string password = pass.PasswordEdit->text().toStdString();
    // The open archive is given up before the job, as the chosen target may be that very file.
    Lst->clear();
    browser_.ClosePak();
    SetArchiveCommands(false);
    WorkOutTheSpace();
    AddressComboBuildList();
    UpdateCaption("");
    StatusPanel1->setText("Working: 0%");
    const TJobProgress progress = JobProgress();
    // Shared by the job and this method: the job writes the outcome and the last line reads it.
    auto made = std::make_shared<std::atomic<bool>>(false);
    const std::string archive = target.toStdString();
    RunJob(TPVMode::Create, [this, folder, archive, password, progress, made] {
        int32_t maximum = 1;
        TJobProgress percent = progress;
        // Wraps the plain callback to remember the maximum for the percentage. At least 1 is kept,
        // so an empty folder causes no division by zero.
        percent.SetMax = [&](int32_t m) {
            maximum = std::max(m, 1);
            if (progress.SetMax) progress.SetMax(m);
        };
        // Moves the bar and also writes the status text; whole-number division rounds down, so 3
        // of 8 shows 37%.
        percent.SetPosition = [&](int32_t done) {
            if (progress.SetPosition) progress.SetPosition(done);
            if (progress.Status)
                progress.Status("Working: " + std::to_string(done * 100 / maximum) + "%");
        };
        *made = CreateArchive(folder, archive, password, worker_->Stop(), percent);
    });
    // After an abort or a failure the window stays without an archive.
    if (*made) OpenPak(archive);
}

void TFrmMain::CopyFilenameToClipboard1Click() {
    const std::vector<TListItem> selection = Selection();
    if (selection.empty() || !browser_.IsOpen()) return;
    // With several items selected, the first one in the selection is copied: a folder as its path,
    // a file as its name in the archive.
    const TListItem& item = selection.front();
    const std::string text =
        item.IsFolder ? DirPath(item.Dir) : browser_.Pak()->Files[item.Entry].Name();
    QGuiApplication::clipboard()->setText(Q(text));
}

void TFrmMain::LstItemDblClick(QTreeWidgetItem* item) {
    if (!item) return;
    // A copy, because UpdateLst below deletes the item that was clicked.
    const TListItem clicked = static_cast<TLstItem*>(item)->Data;
    if (clicked.IsFolder) {
        browser_.Enter(clicked.Dir);
        UpdateLst();
        AddressComboBuildList();
        return;
    }
    // A fixed name in the shared temporary folder could be made by another user beforehand (a
    // link to anywhere, which the extraction would follow): the folder is made anew, private.
    if (!openFolder_ || !openFolder_->isValid()) {
        openFolder_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/pakbrowse-XXXXXX");
        // Opened files stay for the programs that show them after the browser ends.
        openFolder_->setAutoRemove(false);
        if (!openFolder_->isValid()) {
            prompts_.message("pakbrowse",
                             "Cannot create a temporary folder: " + openFolder_->errorString());
            return;
        }
    }
    const std::string temp = openFolder_->path().toStdString();
    // ExtractInto works on the selection, so it is narrowed to the clicked item; otherwise other
    // selected rows would be extracted as well.
    Lst->clearSelection();
    item->setSelected(true);
    ExtractInto(temp);
    // Works out where the entry lands below the folder, to find the file just written.
    const std::string file = ExtractPathFor(temp, browser_.Pak()->Files[clicked.Entry].Name());
    // No file means the extraction was stopped or failed, and ExtractInto has already shown the
    // problems it recorded.
    if (file.empty() || !platform::FileExists(file)) return;
    if (!platform::OpenDocument(file))
        prompts_.message("pakbrowse", "No program could be started for \"" + Q(file) + "\"");
}

void TFrmMain::closeEvent(QCloseEvent* event) {
    // A running job may still be using the archive, so it has to end before ClosePak.
    worker_->WaitIdle();
    Lst->clear();
    browser_.ClosePak();
    texts_.SaveChoice();
    event->accept();
}

} // namespace kelm
