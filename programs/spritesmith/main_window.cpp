/*
 * Builds the editor's window and carries a document through opening, frame and layer changes,
 * saving and closing. A load runs between StartLoad, which drops the old document and sets
 * ED.Busy, and AfterLoad, which makes a new undo object, resets the zoom and shows the first frame
 * through TrackBarChange. Layer, frame and mode changes flush the pending undo burst first, while
 * the undo object still matches the old state. Single-shot timers delay the undo flush, the
 * preview and the first stroke after a load.
 */
#include "programs/spritesmith/main_window.h"

#include "core/diag/exception.h"
#include "programs/spritesmith/adjust_windows.h"
#include "programs/spritesmith/file_windows.h"
#include "programs/spritesmith/shp_import_window.h"
#include "tools/content/checker.h"
#include "tools/content/file_write.h"
#include "tools/content/png_image.h"
#include "tools/content/smd_export.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <fstream>

namespace kelm::spritesmith {

namespace fs = std::filesystem;

const char* const ProgramTitle = " spritesmith v1.0.4.0";
// The filters are written as "text|pattern" pairs with semicolons between patterns; QtFilter
// converts them when a file dialog opens.
const char* const AllSpriteSetsFilter =
    "All Files (*.gmz;*.gmx;*.gms;*.gma;*.gme)|*.gmz;*.gmx;*.gms;*.gma;*.gme";
const char* const DepthSetsFilter = "*.gmz|*.gmz";
const char* const SHPTargetsFilter = "*.gmz|*.gmz|*.gmx|*.gmx|*.gma|*.gma|*.gme|*.gme";
const char* const SHPFilesFilter = "*.shp|*.shp";

namespace {

constexpr const char* SaveAsFilter =
    "spritesmith (*.smd)|*.smd|GM ZBuffer (*.gmz)|*.gmz|GM X (*.gmx)|*.gmx|GM Shadow "
    "(*.gms)|*.gms|GM Alpha (*.gma)|*.gma";
constexpr size_t MaxRecent = 10;

// The bitmap holds blue first and QImage's RGB888 wants red first, so the outer bytes change
// places. Rows are copied through scanLine because QImage may pad its rows, while the bitmap's
// pixels lie without gaps.
QImage BitmapToImage(const content::TBitmap24& b) {
    QImage image(b.Width, b.Height, QImage::Format_RGB888);
    for (int32_t y = 0; y < b.Height; ++y) {
        uint8_t* row = image.scanLine(y);
        for (int32_t x = 0; x < b.Width; ++x) {
            const uint8_t* px = &b.Pixels[(size_t(y) * size_t(b.Width) + size_t(x)) * 3];
            row[x * 3] = px[2];
            row[x * 3 + 1] = px[1];
            row[x * 3 + 2] = px[0];
        }
    }
    return image;
}

QImage Checker(content::TCheckerTile which) {
    return BitmapToImage(content::CheckerTile(which));
}

// "Text|pattern|Text|pattern" as Qt writes a file dialog's filters.
QString QtFilter(const QString& filter) {
    // "A|*.a;*.b|C|*.c" becomes "A (*.a *.b);;C (*.c)". A last part without a partner is dropped.
    const QStringList parts = filter.split('|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    return out.join(";;");
}

} // namespace

std::string NameWithoutFolder(const std::string& file) {
    return fs::path(file).filename().string();
}

// The result includes the dot: "Unit.SMD" gives ".smd", and a name without an extension gives an
// empty string. The unsigned char matters because tolower is undefined for negative values.
std::string LowerExt(const std::string& file) {
    std::string ext = fs::path(file).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

TFrmMain::TFrmMain(std::string programDir, QWidget* parent)
    : QMainWindow(parent), programDir_(std::move(programDir)) {
    // The window's commands ask and report through these members and do not call Qt's boxes
    // themselves, so assigning another function redirects all questions of that kind.
    ShowError = [this](const QString& text) { QMessageBox::critical(this, "Error", text); };
    ShowMessage = [this](const QString& title, const QString& text) {
        QMessageBox::warning(this, title, text);
    };
    Ask = [this](const QString& title, const QString& text, QMessageBox::StandardButtons b) {
        return QMessageBox::question(this, title, text, b);
    };
    AskOpenFile = [this](const QString& filter, const QString& folder) {
        return QFileDialog::getOpenFileName(this, "", folder, QtFilter(filter));
    };
    // The default extension in the last argument is not used here. SaveAsClick adds .smd itself
    // when the chosen name has no extension.
    AskSaveFile = [this](const QString& title, const QString& filter, const QString& proposed,
                         const QString&) {
        return QFileDialog::getSaveFileName(this, title, proposed, QtFilter(filter));
    };
    ExecDialog = [](QDialog& d) { return d.exec() == QDialog::Accepted; };

    // The windows, created once and reused.
    FrmOpen = new TFrmOpen(programDir_, this);
    FrmNew = new TFrmNew(this);
    FrmSaveOptions = new TFrmSaveOptions(this);
    FrmAbout = new TFrmAbout(this);
    FrmChangeOffset = new TFrmChangeOffset(this);
    FrmZBufferChange = new TFrmZBufferChange(this);
    FrmSHPImport = new TFrmSHPImport(this);
    FrmChangeExtraData = new TFrmChangeExtraData(this);
    FrmResize = new TFrmResize(this);

    // The three timers fire once per start, and starting one that is running begins its wait
    // again. A series of quick changes therefore leads to one flush or one preview, after the last
    // change.
    UndoTimer = new QTimer(this);
    UndoTimer->setSingleShot(true);
    UndoTimer->setInterval(1000);
    connect(UndoTimer, &QTimer::timeout, this, [this] { UndoTimerTimer(); });
    DrawLockTimer = new QTimer(this);
    DrawLockTimer->setSingleShot(true);
    DrawLockTimer->setInterval(1000);
    connect(DrawLockTimer, &QTimer::timeout, this, [this] { DrawLockTimerTimer(); });
    PreviewTimer = new QTimer(this);
    PreviewTimer->setSingleShot(true);
    PreviewTimer->setInterval(500);
    connect(PreviewTimer, &QTimer::timeout, this, [this] { PreviewTimerTimer(); });

    // Store lives as long as the window, while Undo is replaced on each load. Looking Undo up at
    // the time of the call keeps a step from reaching an object that is gone.
    Store.UndoRedoProc = [this](const content::TUndoRedoData& entry, int list) {
        if (Undo) Undo->TheUndoRedoProc(entry, list);
    };

    // The order matters: the recent list and the backgrounds fill menus that BuildMenus creates,
    // and the colour and zoom calls below use widgets from BuildPanels.
    BuildMenus();
    BuildPanels();
    ReadRecent();
    ReadBackgrounds();

    // Colours: RGB white and black, side colours green, depth white and black.
    Colours[EditRGB] = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    // The first value belongs to slot 0, the second to slot 1. The left button uses slot 1, so it
    // starts with white in RGB and depth mode and the other button with black.
    Colours[EditSideCol] = {qRgb(0, 128, 0), qRgb(0, 128, 0)};
    Colours[EditZBuff] = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    DepthSlider[1]->setValue(0);
    DepthSlider[0]->setValue(255);
    // The labels are set by hand because a new slider already stands at 0, and setValue(0) then
    // sends no signal.
    DepthLabel[1]->setText("255");
    DepthLabel[0]->setText("0");
    MakePaletteImg();
    SetColoursFromEditMode();
    // SetZoom skips an unchanged zoom only when there is a document, so this call does lay out the
    // empty editing area.
    SetZoom(ED.FZoom);
    UpdateCommands();
    QApplication::setApplicationName("spritesmith v1.0.4.0");
    SetCaption();
    resize(1000, 720);
}

TFrmMain::~TFrmMain() = default;

// Runs a command and shows its error in a box, so the caller goes on afterwards. A result that the
// command assigns last keeps its starting value after an error; callers start with saved = false
// for this reason.
void TFrmMain::Guard(const std::function<void()>& command) {
    try {
        command();
    } catch (const Exception& e) {
        ShowError(QString::fromStdString(e.Message()));
    } catch (const std::exception& e) {
        ShowError(QString::fromStdString(e.what()));
    }
}

void TFrmMain::BuildMenus() {
    QMenu* file = menuBar()->addMenu("File");
    ActNew = file->addAction("New", this, [this] { NewClick(); });
    ActOpen = file->addAction("Open", this, [this] { OpenClick(); });
    ReopenMenu = file->addMenu("Reopen");
    ActResize = file->addAction("Resize", this, [this] { ResizeClick(); });
    ActSave = file->addAction("Save", this, [this] { SaveClick(); });
    ActSaveAs = file->addAction("Save As", this, [this] { SaveAsClick(); });
    QMenu* import = file->addMenu("Import");
    ActImportPNG = import->addAction("From PNGs", this, [this] { ImportPNG(false); });
    ActImportPNGKeep =
        import->addAction("From PNGs (Preserve Transparency)", this, [this] { ImportPNG(true); });
    QMenu* exportMenu = file->addMenu("Export");
    ActExportPNG = exportMenu->addAction("As PNGs", this, [this] { AsPNG1Click(); });
    file->addSeparator();
    ActExit = file->addAction("Exit", this, [this] { close(); });

    EditMenu = menuBar()->addMenu("Edit");
    // The object is looked up when the command runs, since it does not exist before the first load
    // and is replaced by later ones.
    ActUndo = EditMenu->addAction("Undo", this, [this] {
        if (Undo) Undo->UndoCommand();
    });
    ActUndo->setShortcut(QKeySequence("Ctrl+Z"));
    ActRedo = EditMenu->addAction("Redo", this, [this] {
        if (Undo) Undo->RedoCommand();
    });
    ActRedo->setShortcut(QKeySequence("Ctrl+Shift+Z"));
    EditMenu->addSeparator();
    ActCut = EditMenu->addAction("Cut", this, [this] { Cut1Click(); });
    ActCut->setShortcut(QKeySequence("Ctrl+X"));
    ActCopy = EditMenu->addAction("Copy", this, [this] { Copy1Click(); });
    ActCopy->setShortcut(QKeySequence("Ctrl+C"));
    ActPaste = EditMenu->addAction("Paste");
    ActPaste->setShortcut(QKeySequence("Ctrl+V"));
    ActPaste->setEnabled(false);
    ActDelete = EditMenu->addAction("Delete", this, [this] { Delete1Click(); });
    ActDelete->setShortcut(QKeySequence("Ctrl+Del"));
    SelectionMenu = menuBar()->addMenu("Selection");
    ActAll = SelectionMenu->addAction("All", this, [this] { SelectAllClick(); });
    ActAll->setShortcut(QKeySequence("Ctrl+A"));
    ActNone = SelectionMenu->addAction("None", this, [this] { SelectNoneClick(); });
    ActNone->setShortcut(QKeySequence("Ctrl+D"));
    // Both menus stay hidden until AfterLoad has a document to show.
    EditMenu->menuAction()->setVisible(false);
    SelectionMenu->menuAction()->setVisible(false);

    QMenu* tools = menuBar()->addMenu("Tools");
    ActChangeOffset = tools->addAction("Change Offset", this, [this] { ChangeOffsetClick(); });
    ActCopyExtraData = tools->addAction("Copy Extra Data", this, [this] { CopyExtraDataClick(); });
    ActChangeExtraData =
        tools->addAction("Change Extra Data", this, [this] { ChangeExtraDataClick(); });
    ActMassZBuffer =
        tools->addAction("Mass ZBuffer Change", this, [this] { MassZBufferChangeClick(); });
    ActSHPImport = tools->addAction("SHP Import", this, [this] { SHPImportClick(); });
    ActAttachmentImport = tools->addAction("Attachment Point Import", this,
                                           [this] { AttachmentPointImport1Click(); });
    QMenu* help = menuBar()->addMenu("Help");
    ActAbout = help->addAction("About", this, [this] { ExecDialog(*FrmAbout); });

    QToolBar* bar = addToolBar("Main");
    bar->addAction(ActNew);
    bar->addAction(ActOpen);
    bar->addAction(ActSave);
    bar->addAction(ActSaveAs);
    bar->addSeparator();
    bar->addAction(ActUndo);
    bar->addAction(ActRedo);
    bar->addSeparator();
    ActBack = bar->addAction("Go Back a Frame", this, [this] { StepFrame(-1); });
    ActForward = bar->addAction("Go Forward a Frame", this, [this] { StepFrame(1); });
    ActBackground = bar->addAction("Draw Background - Right Click for Settings", this,
                                   [this] { BackgroundToggle(); });
    ActBackground->setCheckable(true);
    BackgroundMenu = new QMenu(this);
    ActBackground->setMenu(BackgroundMenu);
    ActOriginal = bar->addAction("Original Size", this, [this] { SetZoom(1); });
    // At zoom 1 halving gives 0, which SetZoom refuses.
    ActZoomOut = bar->addAction("Zoom Out", this, [this] { SetZoom(ED.FZoom / 2); });
    ActZoomIn = bar->addAction("Zoom In", this, [this] { SetZoom(ED.FZoom * 2); });
    ActShowExtra = bar->addAction("Show/Hide Extra Data", this,
                                  [this] { ExtraPanel->setVisible(ActShowExtra->isChecked()); });
    ActShowExtra->setCheckable(true);
    // These two hidden actions hold the overlay state: RGBEditTypeClick checks or unchecks them,
    // and ApplyOverlays reads them.
    ActShowSideCols = bar->addAction("Show Side Colours", this, [this] { ApplyOverlays(); });
    ActShowSideCols->setCheckable(true);
    ActShowSideCols->setVisible(false);
    ActShowZBuff = bar->addAction("Show ZBuffer", this, [this] { ApplyOverlays(); });
    ActShowZBuff->setCheckable(true);
    ActShowZBuff->setVisible(false);

    QToolBar* vertical = new QToolBar("Tools", this);
    vertical->setOrientation(Qt::Vertical);
    addToolBar(Qt::LeftToolBarArea, vertical);
    ToolGroup = new QActionGroup(this);
    ToolGroup->setExclusive(true);
    const std::array<std::pair<int32_t, const char*>, 4> tools4{{{ToolSelection, "Selection Tool"},
                                                                 {ToolPencil, "Pencil Tool"},
                                                                 {ToolDropper, "Dropper Tool"},
                                                                 {ToolEraser, "Eraser Tool"}}};
    for (const auto& [tool, caption] : tools4) {
        // tool = tool makes a copy with a name of its own, because a structured binding cannot be
        // captured directly before C++20.
        QAction* a = vertical->addAction(caption, this, [this, tool = tool] { ChooseTool(tool); });
        a->setCheckable(true);
        ToolGroup->addAction(a);
        // The actions are stored by tool number, not by position in the bar. UpdateCommands walks
        // the whole array, so each of its entries must be filled.
        ToolActions[size_t(tool)] = a;
    }
    ToolActions[ToolPencil]->setChecked(true);
}

void TFrmMain::BuildPanels() {
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);

    // The editing area.
    EditScroll = new QScrollArea(central);
    EditScroll->setBackgroundRole(QPalette::Dark);
    EditPanel = new QWidget;
    // Qt does not clear the panel before painting; BackImg has to cover all of it, and SetZoom
    // gives it at least the panel's size.
    EditPanel->setAttribute(Qt::WA_OpaquePaintEvent);
    EditScroll->setWidget(EditPanel);
    row->addWidget(EditScroll, 1);
    // The positions are relative to the image under the mouse. All images start at the panel's
    // corner, so they agree whichever image gets the event.
    auto move = [this](QMouseEvent* e) {
        EditMouseMove(int32_t(e->position().x()), int32_t(e->position().y()), e->buttons());
    };
    auto down = [this](QMouseEvent* e) {
        EditMouseDown(int32_t(e->position().x()), int32_t(e->position().y()), e->button());
    };
    // Siblings created later lie on top, so the order here is the stacking: background, layers,
    // side colours, depth, selection. All share the same handlers, and drawing goes on working
    // whichever of them is uppermost.
    BackImg = new TLayerImage(EditPanel, move, down);
    for (int32_t i = 0; i < MaxLayers; ++i)
        ED.CreateLayerImg(i, EditPanel, move, down);
    ED.CreateLayerImg(SideColImg, EditPanel, move, down);
    ED.CreateLayerImg(ZBuffImg, EditPanel, move, down);
    ED.CreateLayerImg(SelectionImg, EditPanel, move, down);
    for (TLayerImage* img : ED.FLayerImgs)
        img->hide();

    // The side panel.
    auto* side = new QWidget(central);
    side->setFixedWidth(220);
    auto* col = new QVBoxLayout(side);
    auto* modes = new QHBoxLayout;
    BtnRGB = new QPushButton("RGB", side);
    BtnSideCols = new QPushButton("Side Colours", side);
    BtnZBuff = new QPushButton("ZBuffer", side);
    for (auto [b, type] : {std::pair{BtnRGB, EditRGB}, std::pair{BtnSideCols, EditSideCol},
                           std::pair{BtnZBuff, EditZBuff}}) {
        b->setCheckable(true);
        b->setAutoExclusive(true);
        modes->addWidget(b);
        // clicked is sent for the user's clicks and not for setChecked, so RGBEditTypeClick can
        // check the button without calling itself.
        connect(b, &QPushButton::clicked, this, [this, type = type] { RGBEditTypeClick(type); });
    }
    BtnRGB->setChecked(true);
    col->addLayout(modes);

    // The palette, and the preview with its background, pick colours.
    auto pickMove = [this](QMouseEvent* e) {
        // Moving the mouse picks colours just while a button is held.
        if (e->buttons() != Qt::NoButton)
            PalettePick(int32_t(e->position().x()), int32_t(e->position().y()),
                        (e->buttons() & Qt::LeftButton) ? Qt::LeftButton : Qt::RightButton);
    };
    auto pickDown = [this](QMouseEvent* e) {
        PalettePick(int32_t(e->position().x()), int32_t(e->position().y()), e->button());
    };
    ColourPanel = new QWidget(side);
    ColourPanel->setFixedSize(200, 160);
    PaletteImg = new TLayerImage(ColourPanel, pickMove, pickDown);
    PaletteImg->setGeometry(0, 0, 128, 128);
    // Slot 1, the left button's, stands to the left of slot 0.
    for (int32_t slot : {1, 0}) {
        const int32_t x = slot == 1 ? 134 : 170;
        LumStrip[size_t(slot)] = new TLayerImage(
            ColourPanel,
            [this, slot](QMouseEvent* e) {
                if (e->buttons() != Qt::NoButton) StripPick(slot, int32_t(e->position().y()));
            },
            [this, slot](QMouseEvent* e) { StripPick(slot, int32_t(e->position().y())); });
        LumStrip[size_t(slot)]->setGeometry(x, 0, 17, 128);
        LumMarker[size_t(slot)] = new QLabel(ColourPanel);
        // The marker is 25 wide over a strip of 17, so it sticks out 4 pixels on each side.
        LumMarker[size_t(slot)]->setGeometry(x - 4, 0, 25, 7);
        LumMarker[size_t(slot)]->setFrameShape(QFrame::Box);
        // The marker lies over the strip; without this it would swallow the clicks meant for the
        // strip below it.
        LumMarker[size_t(slot)]->setAttribute(Qt::WA_TransparentForMouseEvents);
        Swatch[size_t(slot)] = new QFrame(ColourPanel);
        Swatch[size_t(slot)]->setGeometry(slot == 1 ? 0 : 40, 134, 32, 24);
        // SetColour changes the palette's Window colour, which becomes visible because the frame
        // fills its background.
        Swatch[size_t(slot)]->setAutoFillBackground(true);
        Swatch[size_t(slot)]->setFrameShape(QFrame::Box);
    }
    col->addWidget(ColourPanel);

    DepthPanel = new QWidget(side);
    auto* depthRow = new QHBoxLayout(DepthPanel);
    for (int32_t slot : {1, 0}) {
        auto* box = new QVBoxLayout;
        DepthSlider[size_t(slot)] = new QSlider(Qt::Vertical, DepthPanel);
        DepthSlider[size_t(slot)]->setRange(0, 255);
        // Inverted, a vertical slider has 0 at the top. Position 0 stands for depth 255, so the
        // largest depth is at the top.
        DepthSlider[size_t(slot)]->setInvertedAppearance(true);
        DepthSlider[size_t(slot)]->setFocusPolicy(Qt::NoFocus);
        DepthLabel[size_t(slot)] = new QLabel(DepthPanel);
        // valueChanged also comes when SetColour moves the slider, so DepthSliderChange has to
        // tolerate being called from there.
        connect(DepthSlider[size_t(slot)], &QSlider::valueChanged, this,
                [this, slot] { DepthSliderChange(slot); });
        box->addWidget(DepthSlider[size_t(slot)]);
        box->addWidget(DepthLabel[size_t(slot)]);
        depthRow->addLayout(box);
    }
    DepthPanel->setFixedHeight(160);
    DepthPanel->hide();
    col->addWidget(DepthPanel);

    LayersPanel = new QWidget(side);
    auto* layerCol = new QVBoxLayout(LayersPanel);
    LayerBox = new QScrollArea(LayersPanel);
    LayerBox->setFixedHeight(120);
    layerCol->addWidget(LayerBox);
    auto* layerButtons = new QHBoxLayout;
    BtnAddLayer = MakeButton("Add Layer", LayersPanel, layerButtons, [this] { AddLayerClick(); });
    BtnDeleteLayer =
        MakeButton("Delete Layer", LayersPanel, layerButtons, [this] { DeleteLayerClick(); });
    layerCol->addLayout(layerButtons);
    col->addWidget(LayersPanel);
    QPixmap visible(16, 16), hidden(16, 16);
    visible.fill(QColor(40, 120, 40));
    hidden.fill(QColor(200, 200, 200));
    ED.CreateLayers(
        LayerBox, QIcon(visible), [this] { LayerSelected(); }, [this] { StartPreview(); },
        QIcon(hidden));

    PreviewBack = new TLayerImage(side, pickMove, pickDown);
    PreviewBack->setFixedSize(128, 128);
    PreviewBack->Tiled = true;
    PreviewBack->SetPicture(Checker(content::TCheckerTile::Light16));
    // The preview is a child of its background, so PreviewTimerTimer can centre it with
    // coordinates inside the 128x128 square.
    PreviewImg = new TLayerImage(PreviewBack, pickMove, pickDown);
    PreviewImg->setGeometry(0, 0, 128, 128);
    col->addWidget(PreviewBack);

    FramePanel = new QWidget(side);
    auto* frameRow = new QHBoxLayout(FramePanel);
    BtnPrev = new QPushButton("<", FramePanel);
    BtnNext = new QPushButton(">", FramePanel);
    connect(BtnPrev, &QPushButton::clicked, this, [this] { StepFrame(-1); });
    connect(BtnNext, &QPushButton::clicked, this, [this] { StepFrame(1); });
    TrackBar = new QSlider(Qt::Horizontal, FramePanel);
    TrackBar->setFocusPolicy(Qt::NoFocus);
    TrackBar->setTickPosition(QSlider::NoTicks);
    TrackBar->setRange(0, 0);
    // Frame changes pass through this signal: the step buttons move the slider and leave the rest
    // to TrackBarChange.
    connect(TrackBar, &QSlider::valueChanged, this, [this] { TrackBarChange(); });
    FrameLabel = new QLabel(FramePanel);
    frameRow->addWidget(BtnPrev);
    frameRow->addWidget(TrackBar, 1);
    frameRow->addWidget(BtnNext);
    frameRow->addWidget(FrameLabel);
    col->addWidget(FramePanel);

    ExtraPanel = new QWidget(side);
    auto* extraCol = new QVBoxLayout(ExtraPanel);
    ExtraDataList = new QListWidget(ExtraPanel);
    connect(ExtraDataList, &QListWidget::itemSelectionChanged, this,
            [this] { ExtraDataListClick(); });
    extraCol->addWidget(ExtraDataList);
    auto* fields = new QHBoxLayout;
    // The loop goes over the addresses of the members because it creates the fields itself. x and
    // y are typed from the top left corner; FieldPoint makes them relative to the centre.
    for (QLineEdit** e : {&EDX, &EDY, &EDZ}) {
        *e = new QLineEdit(ExtraPanel);
        (*e)->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), *e));
        fields->addWidget(*e);
    }
    extraCol->addLayout(fields);
    auto* edButtons = new QHBoxLayout;
    EDAddButton = MakeButton("Add", ExtraPanel, edButtons, [this] { EDAddButtonClick(); });
    EDEditButton = MakeButton("Edit", ExtraPanel, edButtons, [this] { EDEditButtonClick(); });
    EDDeleteButton = MakeButton("Delete", ExtraPanel, edButtons, [this] { EDDeleteButtonClick(); });
    extraCol->addLayout(edButtons);
    ExtraPanel->hide();
    col->addWidget(ExtraPanel);
    col->addStretch(1);
    row->addWidget(side);
    setCentralWidget(central);

    // Panel 0 shows the mouse position, panel 1 the canvas size.
    for (auto& panel : StatusPanels) {
        panel = new QLabel(this);
        statusBar()->addWidget(panel, 1);
    }
}

// ---- caption, questions, loading ----

void TFrmMain::SetCaption() {
    QString caption = ProgramTitle;
    QString title = ProgramTitle;
    if (HasDocument()) {
        const QString name = QString::fromStdString(NameWithoutFolder(ED.GetFilename()));
        // For an edited unit.smd at zoom 4 the caption ends in " [unit.smd*] 4x".
        caption += " [" + name + (ED.FEdited ? "*" : "") + "] " + QString::number(ED.FZoom) + "x";
        title = name;
    }
    // SetCaption runs after many small steps, so titles that have not changed are not set again.
    if (windowTitle() != caption) setWindowTitle(caption);
    if (QApplication::applicationDisplayName() != title)
        QApplication::setApplicationDisplayName(title);
}

// Must be called before the document is replaced or the window closes. True means that the caller
// may go on: nothing was unsaved, the user chose No, or the save succeeded.
bool TFrmMain::CheckFileSave() {
    if (!HasDocument() || !ED.FEdited) return true;
    const QString title = QApplication::applicationDisplayName();
    QApplication::setApplicationDisplayName("Save?");
    const auto answer = Ask("Save?",
                            "Do you want to save <" + QString::fromStdString(ED.GetFilename()) +
                                "> before continuing?",
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // The title is put back before a save starts, since saving calls SetCaption, which compares
    // with it.
    QApplication::setApplicationDisplayName(title);
    if (answer == QMessageBox::Cancel) return false;
    if (answer == QMessageBox::Yes) {
        bool saved = false;
        // "Untitled" stands for a document without a file, so a name has to be asked for.
        if (ED.GetFilename() == "Untitled")
            saved = SaveAsClick();
        else
            Guard([&] { saved = Save(ED.GetFilename()); });
        // A save that failed or was called off keeps the document: the command stops.
        if (!saved) return false;
    }
    return true;
}

// Takes the old document down. AfterLoad must follow in every case, even after a failed load,
// because Busy stays set until then and blocks drawing and frame changes.
void TFrmMain::StartLoad() {
    ED.Busy = true;
    // The timer stops before the undo object goes, so that no late flush works on a document being
    // dropped.
    UndoTimer->stop();
    if (Undo) Undo->TimerRunning = false;
    // Undo was built on the document, so it has to go before the document does.
    Undo.reset();
    Store.ClearUndoRedo();
    ED.Doc.reset();
    ED.FCurFrame = -1;
    ED.FCurLayer = -1;
    EditPanel->hide();
    Selection = {};
    // -1 matches no frame, so the next TrackBarChange treats its frame as a new one and clears the
    // history.
    LastFrame = -1;
    loaded_ = false;
}

// Puts the window to work on the document that a load left in ED.Doc, or back into its empty state
// when there is none. Callers whose document is not yet on disk must call MarkUnsaved afterwards,
// since the edited mark is cleared here.
void TFrmMain::AfterLoad() {
    if (!ED.Doc || ED.Doc->FrameCount() == 0) {
        // Nothing to edit: the document is dropped and the window stays as without one.
        const bool had = ED.Doc != nullptr;
        ED.Doc.reset();
        ED.Busy = false;
        // Shown when a document came without frames. After a failed load there is no document, and
        // the loader has already reported the error.
        if (had) ShowError("The file holds no frames");
        UpdateCommands();
        SetCaption();
        return;
    }
    Undo = std::make_unique<content::TUndo>(Store, *ED.Doc);
    Undo->RestartTimer = [this] {
        UndoTimer->start();
        // A pending burst can be undone at once: Undo flushes it first.
        ActUndo->setEnabled(true);
    };
    Undo->EnableCommands = [this](bool canUndo, bool canRedo) {
        ActUndo->setEnabled(canUndo);
        ActRedo->setEnabled(canRedo);
    };
    Undo->TargetChanged = [this] {
        // The image to redraw depends on the edit mode, as in Delete1Click.
        switch (ED.FCurEditType) {
        case EditSideCol:
            ED.UpdateSideColLayerImg();
            break;
        case EditZBuff:
            ED.UpdateZBuffLayerImg();
            break;
        default:
            ED.UpdateSelectedLayerImg();
            break;
        }
        MarkUnsaved();
        StartPreview();
    };
    // The edit mode survives a change of document, so the new undo object has to be told about it.
    Undo->SetMode(ED.FCurEditType == EditSideCol ? content::TUndoMode::SideCol
                  : ED.FCurEditType == EditZBuff ? content::TUndoMode::ZBuffer
                                                 : content::TUndoMode::Layer);
    ED.FLastLayers = 0;
    for (int32_t r = 0; r < MaxLayers; ++r)
        ED.Layers()->Row(r).Panel->hide();
    // Setting the range and value must not show a frame yet; that happens once, by the direct call
    // further down.
    TrackBar->blockSignals(true);
    TrackBar->setRange(0, ED.Doc->FrameCount() - 1);
    TrackBar->setValue(0);
    TrackBar->blockSignals(false);
    // The zoom may be 4 already while the canvas has another size. Setting 0 first makes SetZoom
    // do its full work.
    ED.FZoom = 0;
    SetZoom(4);
    // For one second DrawOnLayer ignores the mouse, so a press right after loading draws nothing.
    ED.FDrawLock = true;
    DrawLockTimer->start();
    // Has to come before TrackBarChange, which returns at once while Busy is set.
    ED.Busy = false;
    loaded_ = true;
    EditPanel->show();
    TrackBarChange();
    EditMenu->menuAction()->setVisible(true);
    SelectionMenu->menuAction()->setVisible(true);
    // Redrawn because the palette is grey while there is no document.
    MakePaletteImg();
    StatusPanels[1]->setText(QString::number(ED.Width()) + "x" + QString::number(ED.Height()));
    // Stands after TrackBarChange so that the document starts unedited whatever the first display
    // did.
    ED.FEdited = false;
    UpdateCommands();
    SetCaption();
}

// Loads a file and returns whether a document with frames is now open. It does not ask about
// unsaved changes: OpenClick and ReopenClick call CheckFileSave first.
bool TFrmMain::OpenFile(const std::string& file) {
    StartLoad();
    bool ok = true;
    try {
        ED.LoadGM(file, false);
    } catch (const Exception& e) {
        ED.Doc.reset();
        ShowError(QString::fromStdString(e.Message()));
        ok = false;
    }
    if (ok) {
        ActSave->setEnabled(true);
        AddToRecent(file);
    }
    // Runs after an error too; with no document it clears Busy and disables the commands.
    AfterLoad();
    if (ok && HasDocument()) ActSave->setEnabled(true);
    return ok && HasDocument();
}

void TFrmMain::NewClick() {
    if (!CheckFileSave()) return;
    if (!ExecDialog(*FrmNew) || !FrmNew->Result) return;
    // Text that is empty or not a number converts to 0 and becomes 1; 70000 becomes 65535, the
    // largest size that fits the 16 bits passed to the document.
    const int32_t w = std::clamp(FrmNew->Width->text().toInt(), 1, 0xFFFF);
    const int32_t h = std::clamp(FrmNew->Height->text().toInt(), 1, 0xFFFF);
    const int32_t frames = std::max(FrmNew->Frames->text().toInt(), 1);
    // Comes after the dialog, so cancelling it keeps the current document.
    StartLoad();
    ED.Doc = std::make_unique<content::TSMD>(uint16_t(w), uint16_t(h));
    ED.Doc->AddFrame(frames);
    for (int32_t n = 0; n < frames; ++n) {
        content::TSMDFrame& f = *ED.Doc->Frame(n);
        f.Edited = true;
        for (auto& layer : f.Layers)
            ED.Doc->SetupLayer(layer);
    }
    AfterLoad();
    // Save stays disabled until Save As has given the document a file. Both lines must follow
    // AfterLoad, which clears the edited mark.
    ActSave->setEnabled(false);
    MarkUnsaved();
}

void TFrmMain::OpenClick() {
    if (!CheckFileSave()) return;
    if (!ExecDialog(*FrmOpen) || !FrmOpen->Result || FrmOpen->ChosenPath.empty()) return;
    OpenFile(FrmOpen->ChosenPath);
}

void TFrmMain::ReopenClick(size_t index) {
    if (index >= RecentFiles.size()) return;
    // A copy, not a reference: saving and opening both go through AddToRecent, which reorders the
    // list and would change what index points to.
    const std::string file = RecentFiles[index];
    if (!CheckFileSave()) return;
    std::error_code ec;
    // With the error code, exists returns false instead of throwing when the path cannot be
    // checked.
    if (!fs::exists(file, ec)) {
        ShowMessage("Error", "Error: File no longer exists!");
        return;
    }
    OpenFile(file);
}

void TFrmMain::ResizeClick() {
    if (!HasDocument()) return;
    if (!ExecDialog(*FrmResize) || !FrmResize->Result) return;
    const int32_t left = FrmResize->Left->value(), top = FrmResize->Top->value();
    const int32_t right = FrmResize->Right->value(), bottom = FrmResize->Bottom->value();
    // The four values are added at their own edge, so a negative one cuts the canvas: width 64
    // with left -10 and right 4 gives 58.
    const int32_t w = ED.Width() + left + right, h = ED.Height() + top + bottom;
    if (w < 1 || h < 1 || w > 0xFFFF || h > 0xFFFF) {
        ShowError("The canvas would be " + QString::number(w) + "x" + QString::number(h) +
                  " pixels: it must stay between 1 and 65535 pixels wide and high");
        return;
    }
    if (Undo && Undo->TimerRunning) Undo->UpdateUndoData();
    // The old coordinates may lie outside the new canvas.
    Selection = {};
    ED.Doc->Resize(left, top, right, bottom);
    // The recorded steps belong to the old canvas size and would land on the wrong pixels.
    Store.ClearUndoRedo();
    MarkUnsaved();
    const int32_t zoom = ED.FZoom;
    // As in AfterLoad, 0 makes SetZoom lay out the images for the new size although the zoom stays
    // the same.
    ED.FZoom = 0;
    SetZoom(zoom);
    // The slider does not move, so TrackBarChange is called directly; -1 makes it treat the frame
    // as new and disable Undo and Redo.
    LastFrame = -1;
    TrackBarChange();
    StatusPanels[1]->setText(QString::number(ED.Width()) + "x" + QString::number(ED.Height()));
    SetCaption();
}

void TFrmMain::SaveClick() {
    if (!HasDocument()) return;
    Guard([&] { Save(ED.GetFilename()); });
}

// Returns whether a file was written. Cancel and a failed save both give false, and CheckFileSave
// then stops its command.
bool TFrmMain::SaveAsClick() {
    if (!HasDocument()) return false;
    const fs::path name(ED.GetFilename());
    // The extension is left out of the proposed name: sets/unit.gmx is offered as sets/unit.
    const QString proposed = QString::fromStdString((name.parent_path() / name.stem()).string());
    const QString file = AskSaveFile("Save As", SaveAsFilter, proposed, "smd");
    if (file.isEmpty()) return false;
    std::string chosen = file.toStdString();
    if (fs::path(chosen).extension().empty()) chosen += ".smd";
    bool saved = false;
    Guard([&] { saved = Save(chosen); });
    ActSave->setEnabled(ED.GetFilename() != "Untitled");
    return saved;
}

// The extension chooses the writer. Errors are thrown to the caller, so calls go through Guard;
// false means that SaveAsGMOptions wrote nothing.
bool TFrmMain::Save(const std::string& file) {
    // Strokes still waiting for the timer are entered into the undo data before the file is
    // written.
    if (Undo && Undo->TimerRunning) Undo->UpdateUndoData();
    const std::string ext = LowerExt(file);
    bool written = true;
    if (ext == ".smd") {
        ED.Doc->SaveToFile(file);
        // Only a .smd save clears the edited mark. After writing a game format the document still
        // counts as unsaved.
        ED.FEdited = false;
        ActSave->setEnabled(true);
    } else if (ext == ".gms" || ext == ".gma" || ext == ".gme") {
        content::SaveAsGM(*ED.Doc, file, true, false, false, false);
    } else {
        written = content::SaveAsGMOptions(*ED.Doc, file);
    }
    SetCaption();
    // The list gets the name the document has after the save, which need not be the file just
    // written.
    if (ED.GetFilename() != "Untitled") AddToRecent(ED.GetFilename());
    return written;
}

void TFrmMain::AddToRecent(const std::string& file) {
    // The file is removed before it goes to the front, so it appears once. file must not refer to
    // an element of RecentFiles, because erasing shifts them.
    RecentFiles.erase(std::remove(RecentFiles.begin(), RecentFiles.end(), file), RecentFiles.end());
    RecentFiles.insert(RecentFiles.begin(), file);
    if (RecentFiles.size() > MaxRecent) RecentFiles.resize(MaxRecent);
    BuildReopenMenu();
}

void TFrmMain::BuildReopenMenu() {
    ReopenMenu->clear();
    // The entries remember a position in the list and not a name, so the menu has to be rebuilt
    // whenever the list changes.
    for (size_t i = 0; i < RecentFiles.size(); ++i)
        ReopenMenu->addAction(QString::fromStdString(NameWithoutFolder(RecentFiles[i])), this,
                              [this, i] { ReopenClick(i); });
    ReopenMenu->setEnabled(!RecentFiles.empty());
}

void TFrmMain::ReadRecent() {
    RecentFiles.clear();
    // One path per line, as WriteRecent leaves them. If the file cannot be opened, the loop does
    // not run and the list stays empty.
    std::ifstream in(fs::path(programDir_) / "recentfiles");
    std::string line;
    std::error_code ec;
    while (std::getline(in, line) && RecentFiles.size() < MaxRecent) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Files that no longer exist are skipped and do not count towards the ten.
        if (!line.empty() && fs::exists(line, ec)) RecentFiles.push_back(line);
    }
    BuildReopenMenu();
}

void TFrmMain::WriteRecent() {
    std::string text;
    for (const std::string& f : RecentFiles)
        text += f + "\n";
    try {
        content::WriteFileReplacing((fs::path(programDir_) / "recentfiles").string(),
                                    reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                                    false);
    } catch (const Exception&) {
        // A program folder that cannot be written keeps no recent list; closing goes on.
    }
}

void TFrmMain::ReadBackgrounds() {
    Backgrounds.clear();
    std::error_code ec;
    const fs::path folder = fs::path(programDir_) / "Backgrounds";
    // The error code forms do not throw, so a program folder without backgrounds just gives an
    // empty menu.
    if (fs::is_directory(folder, ec))
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.is_regular_file(ec) && LowerExt(entry.path().string()) == ".png")
                Backgrounds.push_back(entry.path().string());
    // Folder order is not defined; sorting keeps the menu stable and decides which picture is
    // current at the start.
    std::sort(Backgrounds.begin(), Backgrounds.end());
    BackgroundMenu->clear();
    for (size_t i = 0; i < Backgrounds.size(); ++i)
        BackgroundMenu->addAction(QString::fromStdString(fs::path(Backgrounds[i]).stem().string()),
                                  this, [this, i] { ChooseBackground(i); });
    ED.FCurBackground = QImage();
    if (!Backgrounds.empty()) ED.FCurBackground = QImage(QString::fromStdString(Backgrounds[0]));
}

// ---- frames and layers ----

void TFrmMain::TrackBarChange() {
    // Shows the slider's frame: layer images, overlays, layer buttons, undo target, preview and
    // points. Also called directly after layer changes and resizing, when the frame number stays
    // the same.
    if (ED.Busy || !HasDocument() || !Undo) return;
    // Must run before SetFrame below, while the undo object still points at the frame that was
    // drawn on.
    if (Undo->TimerRunning) Undo->UpdateUndoData();
    // Blocks drawing and a second entry until the frame and the undo target agree again.
    ED.Busy = true;
    const int32_t pos = TrackBar->value();
    ED.FCurFrame = pos;
    FrameLabel->setText(QString::number(pos + 1) + "/" + QString::number(ED.Doc->FrameCount()));
    content::TSMDFrame& f = *ED.Doc->Frame(pos);
    for (int32_t n = 1; n <= f.Count; ++n)
        ED.UpdateLayerImg(n);
    // Hides what the previous frame used beyond this one: after 5 layers and now 3, numbers 4 and
    // 5 go.
    for (int32_t n = f.Count + 1; n <= ED.FLastLayers; ++n) {
        ED.LayerImg(n - 1)->hide();
        ED.Layers()->Row(n - 1).Panel->hide();
    }
    ED.FLastLayers = f.Count;
    ED.UpdateSideColLayerImg();
    ED.UpdateZBuffLayerImg();
    ED.FCurLayer = f.Selected;
    // Layer 1 cannot be deleted, so a frame keeps at least one layer.
    BtnDeleteLayer->setEnabled(f.Selected > 1);
    BtnAddLayer->setEnabled(f.Count < content::UndoLastLayer);
    ApplyOverlays();
    Undo->SetFrame(pos);
    Undo->UpdateUndoData();
    // The history belongs to one frame and is dropped when another is shown. After adding or
    // deleting a layer the frame is the same and the history stays.
    if (pos != LastFrame) {
        Store.ClearUndoRedo();
        ActUndo->setEnabled(false);
        ActRedo->setEnabled(false);
    }
    LastFrame = pos;
    StartPreview();
    BuildExtraDataList();
    // The rebuilt list has no selection, and its signals were blocked, so the buttons are disabled
    // by hand.
    EDEditButton->setEnabled(false);
    EDDeleteButton->setEnabled(false);
    ED.Busy = false;
}

void TFrmMain::StepFrame(int32_t delta) {
    if (!HasDocument() || ED.Doc->FrameCount() < 2) return;
    const int32_t count = ED.Doc->FrameCount();
    // Wraps at both ends; adding count keeps the sum from going negative. With 5 frames, one back
    // from 0 is (0 - 1 + 5) % 5 = 4, and one forward from 4 is 0.
    TrackBar->setValue((TrackBar->value() + delta + count) % count);
}

void TFrmMain::AddLayerClick() {
    content::TSMDFrame* f = CurFrame();
    // Checked here as well as on the button, since the undo data has a highest layer number.
    if (!f || f->Count >= content::UndoLastLayer) return;
    if (Undo->TimerRunning) Undo->UpdateUndoData();
    const int32_t sel = f->Selected;
    // With the first or last layer selected the new one goes to the end: of 4 layers, choosing 1
    // or 4 adds layer 5. From 2 or 3 it is inserted at that place.
    if (sel == 1 || sel == f->Count) {
        ED.Doc->AddLayer(ED.FCurFrame, 1);
        f->Selected = f->Count;
    } else {
        // Inserting moves the numbers of the layers above, so the recorded steps are adjusted
        // along with it.
        Store.IncreaseUndoLayers(uint16_t(sel));
        ED.Doc->InsertLayer(ED.FCurFrame, sel, 1);
    }
    content::TSMDLayer& layer = f->Layers.at(f->Selected);
    ED.Doc->SetupLayer(layer);
    layer.Vis = true;
    f->Edited = true;
    MarkUnsaved();
    TrackBarChange();
}

void TFrmMain::DeleteLayerClick() {
    content::TSMDFrame* f = CurFrame();
    if (!f || f->Selected <= 1) return;
    if (Undo->TimerRunning) Undo->UpdateUndoData();
    const int32_t sel = f->Selected;
    // Steps recorded for this layer have to go with it, before the numbers of the others change.
    Store.RemoveUndoRedos(uint16_t(sel));
    ED.Doc->DeleteLayer(ED.FCurFrame, sel);
    // Deleting the last layer leaves the selection past the end: 4 of 4 becomes 3.
    if (f->Selected > f->Count) f->Selected = f->Count;
    f->Edited = true;
    MarkUnsaved();
    TrackBarChange();
}

void TFrmMain::LayerSelected() {
    if (Undo) Undo->UpdateUndoData();
    if (content::TSMDFrame* f = CurFrame()) BtnDeleteLayer->setEnabled(f->Selected > 1);
}

// Switches between colours, side colours and depth: undo mode, slot colours, visible panels and
// overlays change together.
void TFrmMain::RGBEditTypeClick(int32_t editType) {
    if (!HasDocument()) return;
    // The pending strokes belong to the old mode and must be closed before SetMode.
    if (Undo->TimerRunning) Undo->UpdateUndoData();
    ED.FCurEditType = editType;
    Undo->SetMode(editType == EditSideCol ? content::TUndoMode::SideCol
                  : editType == EditZBuff ? content::TUndoMode::ZBuffer
                                          : content::TUndoMode::Layer);
    // Needs the new FCurEditType, set above, to fetch that mode's colours.
    SetColoursFromEditMode();
    // setChecked does not trigger the action, so ApplyOverlays is called explicitly below.
    ActShowSideCols->setChecked(editType == EditSideCol);
    ActShowZBuff->setChecked(editType == EditZBuff);
    ColourPanel->setVisible(editType == EditRGB);
    LayersPanel->setVisible(editType == EditRGB);
    DepthPanel->setVisible(editType == EditZBuff);
    ToolActions[ToolDropper]->setEnabled(editType != EditSideCol);
    (editType == EditRGB       ? BtnRGB
     : editType == EditSideCol ? BtnSideCols
                               : BtnZBuff)
        ->setChecked(true);
    ApplyOverlays();
    Undo->UpdateUndoData();
    StartPreview();
}

void TFrmMain::ApplyOverlays() {
    content::TSMDFrame* f = CurFrame();
    if (!f) return;
    // Either overlay replaces the layer images; without one, each layer shows according to its own
    // Vis flag.
    const bool side = ActShowSideCols->isChecked();
    const bool depth = ActShowZBuff->isChecked();
    for (int32_t n = 1; n <= f->Count; ++n)
        ED.LayerImg(n - 1)->setVisible(!side && !depth && f->Layers[size_t(n)].Vis);
    ED.LayerImg(ZBuffImg)->setVisible(depth);
    ED.LayerImg(SideColImg)->setVisible(side);
    // An overlay's picture is brought up to date just when it is shown.
    if (depth) ED.UpdateZBuffLayerImg();
    if (side) ED.UpdateSideColLayerImg();
}

// ---- zoom, background, preview ----

QImage TFrmMain::EditorTile() const {
    if (ActBackground->isChecked() && !ED.FCurBackground.isNull()) return ED.FCurBackground;
    return Checker(content::TCheckerTile::Light2);
}

void TFrmMain::TileEditBackground(const QImage& tile) {
    // Rounded up to even numbers, 15 to 16, with at least 2. SetZoom gives BackImg the same even
    // size times the zoom, so the tiles are scaled evenly.
    const int32_t w = (ED.Width() + 1) / 2 * 2, h = (ED.Height() + 1) / 2 * 2;
    QImage bg(std::max(w, 2), std::max(h, 2), QImage::Format_RGB888);
    QPainter p(&bg);
    p.drawTiledPixmap(bg.rect(), QPixmap::fromImage(tile));
    // The painter has to let go of the picture before it is handed on.
    p.end();
    BackImg->SetPicture(bg);
}

void TFrmMain::SetZoom(int32_t zoom) {
    // Refuses 0 and skips a zoom already in place. Callers that need a full new layout set FZoom
    // to 0 first, which no accepted zoom equals.
    if (zoom == 0 || (zoom == ED.FZoom && HasDocument())) return;
    const int32_t old = ED.FZoom;
    if (HasDocument()) {
        // The checker is rebuilt when the zoom crosses between 1 and more, or when old is 0; from
        // 4 to 8 the picture is just scaled. With the background button down it is rebuilt at each
        // change.
        const bool down = ActBackground->isChecked();
        if (!down && (old == 0 || old >= 2) && zoom == 1)
            TileEditBackground(Checker(content::TCheckerTile::Light16));
        else if (down || (old < 2 && zoom > 1))
            TileEditBackground(EditorTile());
    } else {
        TileEditBackground(Checker(content::TCheckerTile::Light2));
    }
    ED.FZoom = zoom;
    const QSize size(ED.Width() * zoom, ED.Height() * zoom);
    EditPanel->resize(size);
    const int32_t evenW = (ED.Width() + 1) / 2 * 2 * zoom, evenH = (ED.Height() + 1) / 2 * 2 * zoom;
    BackImg->setGeometry(0, 0, evenW, evenH);
    // The selection overlay is among these images, so it covers the same area as the layers.
    for (TLayerImage* img : ED.FLayerImgs)
        img->setGeometry(0, 0, size.width(), size.height());
    ActZoomIn->setEnabled(HasDocument() && zoom < 8);
    ActZoomOut->setEnabled(HasDocument() && zoom > 1);
    // The overlay is drawn with one or two pixels per canvas pixel depending on the zoom, so it is
    // drawn again.
    SelectionTimerTimer();
    SetCaption();
}

void TFrmMain::BackgroundToggle() {
    TLayerImage* preview = PreviewBack;
    if (ActBackground->isChecked() && !ED.FCurBackground.isNull())
        preview->SetPicture(ED.FCurBackground);
    else
        preview->SetPicture(Checker(content::TCheckerTile::Light16));
    // The zoom stays the same, but passing through 0 makes SetZoom tile the new background.
    const int32_t zoom = ED.FZoom;
    ED.FZoom = 0;
    SetZoom(zoom);
}

void TFrmMain::ChooseBackground(size_t index) {
    if (index >= Backgrounds.size()) return;
    // Remembers the picture in any case; it appears while the background button is down.
    ED.FCurBackground = QImage(QString::fromStdString(Backgrounds[index]));
    BackgroundToggle();
}

// Starting again resets the 500 ms wait, so the preview follows the last of a series of changes.
void TFrmMain::StartPreview() {
    PreviewTimer->start();
}

void TFrmMain::PreviewTimerTimer() {
    PreviewTimer->stop();
    if (!HasDocument() || ED.FCurFrame < 0) {
        PreviewImg->SetPicture(QImage());
        return;
    }
    QImage image;
    try {
        if (ED.FCurEditType == EditSideCol)
            image = PngToImage(ED.GetSideColAsPNG());
        else if (ED.FCurEditType == EditZBuff)
            image = PngToImage(ED.GetZBuffAsPNG());
        else
            image = PngToImage(ED.GetLayerAsPNG(0));
    } catch (const Exception&) {
        return; // a failed rendering keeps the old picture
    }
    const int32_t w = image.width(), h = image.height();
    QRect r(0, 0, w, h);
    if (w > 128 || h > 128) {
        // Larger pictures are reduced in proportion and smaller ones keep their size. 256x64 has
        // scale 0.5 and becomes 128x32, placed at (0, 48). The minimum of 1 keeps a very thin
        // picture from vanishing.
        const double scale = std::min(128.0 / w, 128.0 / h);
        r.setSize(QSize(std::max(1, int(w * scale)), std::max(1, int(h * scale))));
    }
    r.moveTo((128 - r.width()) / 2, (128 - r.height()) / 2);
    PreviewImg->setGeometry(r);
    PreviewImg->SetPicture(image);
}

void TFrmMain::UndoTimerTimer() {
    // Runs one second after the last restart and closes the burst of strokes as undo data.
    if (Undo) Undo->UpdateUndoData();
}

void TFrmMain::DrawLockTimerTimer() {
    DrawLockTimer->stop();
    ED.FDrawLock = false;
}

void TFrmMain::MarkUnsaved() {
    // Called for each drawn pixel, so the caption is touched on the first change only.
    if (!ED.FEdited) {
        ED.FEdited = true;
        SetCaption();
    }
}

// Enables commands from the document and the selection, so it must run after either changes.
void TFrmMain::UpdateCommands() {
    const bool doc = HasDocument();
    const bool frames = doc && ED.Doc->FrameCount() > 1;
    for (QAction* a : {ActResize, ActSaveAs, ActExportPNG, ActAll, ActNone, ActBackground,
                       ActOriginal, ActShowExtra})
        a->setEnabled(doc);
    // Save is switched off here but not on: a document alone does not mean that there is a file to
    // save to. OpenFile and Save enable it.
    if (!doc) ActSave->setEnabled(false);
    ActBack->setEnabled(frames);
    ActForward->setEnabled(frames);
    BtnPrev->setEnabled(frames);
    BtnNext->setEnabled(frames);
    ActZoomIn->setEnabled(doc && ED.FZoom < 8);
    ActZoomOut->setEnabled(doc && ED.FZoom > 1);
    for (QPushButton* b : {BtnRGB, BtnSideCols, BtnZBuff, BtnAddLayer})
        b->setEnabled(doc);
    // With a document the button depends on the selected layer, which TrackBarChange and
    // LayerSelected check.
    if (!doc) BtnDeleteLayer->setEnabled(false);
    for (QAction* a : ToolActions)
        a->setEnabled(doc);
    // Has to follow the loop, which has just enabled all the tools.
    ToolActions[ToolDropper]->setEnabled(doc && ED.FCurEditType != EditSideCol);
    // One pixel gives 0 + 0 and does not count, the same rule as for the overlay.
    const bool sel = !Selection.Empty() &&
                     (Selection.Right - Selection.Left) + (Selection.Bottom - Selection.Top) > 0;
    ActCopy->setEnabled(doc && sel);
    ActCut->setEnabled(doc && sel);
    ActDelete->setEnabled(doc && sel);
    if (!doc) {
        ActUndo->setEnabled(false);
        ActRedo->setEnabled(false);
    }
}

bool TFrmMain::FormCloseQuery() {
    const bool allowed = CheckFileSave();
    // Written after the question, because saving there can add a file, and also when closing is
    // refused.
    WriteRecent();
    return allowed;
}

void TFrmMain::closeEvent(QCloseEvent* e) {
    // Ignoring the event keeps the window open. The Exit command arrives here too, since it calls
    // close().
    if (FormCloseQuery())
        e->accept();
    else
        e->ignore();
}

} // namespace kelm::spritesmith
