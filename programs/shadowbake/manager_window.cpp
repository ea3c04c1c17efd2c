/*
 * Turns depth sprite sets into shadow sets from a form. A mode button switches the page in
 * PGOptions and fills in the folder text. "GO!" reads that page, not the button, to choose between
 * casting the files found below the folder and casting the chassis list handed in at construction.
 * Both runs cast one set at a time with a shared caster and pass it to CastMasks, which previews
 * each mask and saves the set. The first exception ends a run with an error box, and sets saved
 * before it stay on disk.
 */
#include "programs/shadowbake/manager_window.h"

#include "core/diag/exception.h"
#include "platform/path.h"
#include "rules/vehicle_rules.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

namespace kelm {

namespace fs = std::filesystem;

namespace {

// Hint is the button's tooltip, Page the object name of its options page, and Folder the name
// looked up below the program folder.
struct Mode {
    const char* Hint;
    const char* Page;
    const char* Folder;
};
// The index is at once the button's id, the page number in PGOptions and the case in ModeIcon and
// Button1Click, so reordering the rows means changing all of them together.
constexpr Mode Modes[6] = {
    {"People With Head", "Human with head", "People"},
    {"People without Head", "Human no head", "People"},
    {"Vehicle", "Vehicle", "Vehicles"},
    {"Building", "Building", "Buildings"},
    {"Two Images for one shadow", "Two Images", "Vehicles"},
    {"Environment", "Environment", "Enviroment"},
};

// The lambda takes unsigned char because tolower is undefined for negative values, which a plain
// char can hold for bytes above 127.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The mode buttons' pictures: a figure, a figure without head, a vehicle, a house, two boxes and
// a tree, drawn in one colour on the button.
QIcon ModeIcon(int tag) {
    QPixmap pm(48, 48);
    // A new pixmap's contents are undefined until it is filled, and transparency lets the button's
    // own background show.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(70, 70, 90));
    p.setPen(Qt::NoPen);
    switch (tag) {
    case 0:
        p.drawEllipse(18, 4, 12, 12);
        // The figure with a head is the head plus the headless figure, so case 0 runs on into case
        // 1.
        [[fallthrough]];
    case 1:
        p.drawRect(16, 18, 16, 18);
        p.drawRect(17, 36, 5, 10);
        p.drawRect(26, 36, 5, 10);
        break;
    case 2:
        p.drawRect(6, 18, 36, 14);
        p.drawEllipse(8, 30, 10, 10);
        p.drawEllipse(30, 30, 10, 10);
        break;
    case 3:
        p.drawRect(10, 22, 28, 22);
        p.drawPolygon(QPolygon({QPoint(6, 24), QPoint(24, 6), QPoint(42, 24)}));
        break;
    case 4:
        p.drawRect(4, 16, 18, 18);
        p.drawRect(26, 16, 18, 18);
        break;
    default:
        p.drawRect(21, 30, 6, 16);
        p.drawEllipse(10, 4, 28, 28);
        break;
    }
    return QIcon(pm);
}

} // namespace

// One trailing separator at most is replaced: "a\" and "a" both give "a/", while "a//" stays as it
// is. An empty text gives "/".
std::string add_backslash(std::string folder) {
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    return folder + "/";
}

namespace {

// `inside`: the folders the walk is in, by what they are on disk, so that a link back up the
// tree is not walked again and again.
void find_files_in(const std::string& folder, const std::string& ext,
                   std::vector<platform::FileIdentity>& inside, std::vector<std::string>& out) {
    const std::string dir = add_backslash(folder);
    platform::FileIdentity identity;
    // Where the identity can't be read the folder is still walked, but it takes no part in the
    // loop check.
    const bool known = platform::GetFileIdentity(dir, identity);
    // Only folders on the path down to this one are compared. Two links to the same folder from
    // different places are therefore both walked, while a link to a parent stops here.
    if (known && std::find(inside.begin(), inside.end(), identity) != inside.end()) return;
    if (known) inside.push_back(identity);
    const std::vector<platform::DirEntry> entries = platform::ListDirectory(dir);
    // The entries are gone through twice, so that files of subfolders come before the folder's
    // own.
    for (const auto& e : entries)
        if (e.IsDirectory) find_files_in(dir + e.Name, ext, inside, out);
    // `ext` must already be in lower case, as only the name's ending is lowered here. The size
    // test comes first because a name shorter than the extension would make substr start out of
    // range and throw.
    for (const auto& e : entries)
        if (!e.IsDirectory && e.Name.size() >= ext.size() &&
            Lower(e.Name.substr(e.Name.size() - ext.size())) == ext)
            out.push_back(dir + e.Name);
    if (known) inside.pop_back();
}

} // namespace

std::vector<std::string> find_files(const std::string& folder, const std::string& extension) {
    std::vector<platform::FileIdentity> inside;
    std::vector<std::string> out;
    find_files_in(folder, Lower(extension), inside, out);
    return out;
}

// `base` must end with a separator, since the name is simply appended. When nothing matches, the
// name comes back as given, so the result may not exist.
std::string find_folder(const std::string& base, const std::string& name) {
    std::error_code ec;
    if (fs::is_directory(base + name, ec)) return base + name;
    for (const auto& e : platform::ListDirectory(base))
        if (e.IsDirectory && Lower(e.Name) == Lower(name)) return base + e.Name;
    return base + name;
}

// Reads the global rules tables, so the rules must have been loaded before the call. The strings
// are copied into the result, which stays valid when the rules are reset.
std::vector<TChassisSets> chassis_of_rules(const std::string& programFolder) {
    const std::string vehicles =
        add_backslash(find_folder(add_backslash(programFolder), "vehicles"));
    // A set beside the program is taken from there, any other from the game's archives.
    auto file = [&vehicles](const std::string& name) {
        // With an error code, a missing or unreadable file counts as not there instead of
        // throwing.
        std::error_code ec;
        return fs::is_regular_file(vehicles + name, ec) ? vehicles + name : "vehicles\\" + name;
    };
    const std::string& engine = defvehicles.engines[1].symbol;
    const std::string& control = defvehicles.controls[1].symbol;
    std::vector<TChassisSets> out;
    // The tables are used from entry 1, and the smaller of the two limits keeps the index inside
    // the table when nchassis is larger.
    for (int32_t c = 1; c <= std::min(nchassis, maxchassis); ++c) {
        const tdefchassis& ch = defvehicles.chassis[size_t(c)];
        if (ch.symbol.empty()) continue;
        TChassisSets s;
        s.Number = c;
        // This also names the output, so it keeps the "vehicles/" form wherever the set itself is
        // found.
        s.FileName = "vehicles/p-" + ch.symbol + ".gmz";
        s.Sets.Chassis = file("p-" + ch.symbol + ".gmz");
        s.Sets.Engine = file("e-" + ch.symbol + "-" + engine + ".gmz");
        s.Sets.Control = file("c-" + ch.symbol + "-" + control + ".gmz");
        const int32_t wheels = std::clamp(ch.nwheels, 0, maxchassiswheels);
        for (int32_t k = 1; k <= wheels; ++k) {
            const int32_t set = ch.wheels[size_t(k)];
            if (set < 1 || set > maxwheels) {
                // An empty entry keeps the later wheels in their places: wheel k of the rules is
                // always Wheels[k - 1].
                s.Sets.Wheels.push_back({});
                continue;
            }
            const tdefwheel& w = defvehicles.wheels[size_t(set)];
            s.Sets.Wheels.push_back({file(w.symbol + ".gmz"), w.wheeltype});
        }
        out.push_back(std::move(s));
    }
    return out;
}

TFManager::TFManager(std::string programFolder, std::vector<TChassisSets> chassis, QWidget* parent)
    : QMainWindow(parent), programFolder_(add_backslash(std::move(programFolder))),
      chassis_(std::move(chassis)) {
    setWindowTitle("Shadow Manager");
    // Boxes go through these two functions so that a run can finish without waiting for someone to
    // close a dialog.
    ShowInfo = [this](const QString& text) { QMessageBox::information(this, "", text); };
    ShowError = [this](const QString& text) { QMessageBox::critical(this, "", text); };

    ToolBar1 = addToolBar("Modes");
    ToolBar1->setIconSize(QSize(48, 48));
    ToolBar1->setMovable(false);
    modes_ = new QButtonGroup(this);
    modes_->setExclusive(true);
    for (int tag = 0; tag < 6; ++tag) {
        auto* b = new QToolButton(ToolBar1);
        b->setFixedSize(64, 64);
        b->setAutoRaise(true);
        b->setCheckable(true);
        b->setIcon(ModeIcon(tag));
        b->setToolTip(Modes[tag].Hint);
        // Button1Click casts nothing on page 4, so its button can't be pressed.
        b->setEnabled(tag != 4);
        modes_->addButton(b, tag);
        ToolBar1->addWidget(b);
        PngSpeedButton[tag] = b;
    }
    connect(modes_, &QButtonGroup::idClicked, this, [this](int tag) { PngSpeedButton1Click(tag); });

    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    auto* settings = new QGroupBox("Settings", central);
    auto* sl = new QVBoxLayout(settings);
    sl->addWidget(new QLabel("Directory:", settings));
    Edit1 = new QLineEdit(settings);
    sl->addWidget(Edit1);
    PGOptions = new QStackedWidget(settings);
    for (int tag = 0; tag < 6; ++tag) {
        auto* page = new QWidget(PGOptions);
        page->setObjectName(Modes[tag].Page);
        auto* pl = new QVBoxLayout(page);
        if (tag == 0) {
            pl->addWidget(new QLabel("Head:", page));
            // The path has no extension, as Button1Click appends ".gmz" when it casts.
            EdHlava =
                new QLineEdit(QString::fromStdString(programFolder_ + "People/m-1head"), page);
            pl->addWidget(EdHlava);
        } else if (tag == 4) {
            pl->addWidget(new QLabel("Second GMZ:", page));
            EdDruhy = new QLineEdit(QString::fromStdString(programFolder_ + "vehicles/a-mastodont"),
                                    page);
            pl->addWidget(EdDruhy);
        }
        pl->addStretch();
        PGOptions->addWidget(page);
    }
    sl->addWidget(PGOptions);
    grid->addWidget(settings, 0, 0);
    auto* bevel = new QFrame(central);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* bl = new QVBoxLayout(bevel);
    bl->addWidget(new QLabel("Preview", bevel));
    ImView = new QLabel(bevel);
    ImView->setMinimumSize(300, 300);
    ImView->setAlignment(Qt::AlignCenter);
    bl->addWidget(ImView, 1);
    grid->addWidget(bevel, 0, 1, 2, 1);
    Button1 = new QPushButton("GO!", central);
    Button1->setFixedSize(289, 257);
    QFont big = Button1->font();
    big.setPointSize(36);
    big.setBold(true);
    Button1->setFont(big);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    grid->addWidget(Button1, 1, 0);
    setCentralWidget(central);

    PngSpeedButton[0]->setChecked(true);
    // setChecked doesn't emit idClicked, so the handler is called by hand to set the first page
    // and folder. It uses Edit1 and PGOptions, which must exist by now.
    PngSpeedButton1Click(0);
}

void TFManager::PngSpeedButton1Click(int tag) {
    PGOptions->setCurrentIndex(tag);
    // Every mode click overwrites the folder text, including one typed by hand.
    Edit1->setText(
        QString::fromStdString(add_backslash(find_folder(programFolder_, Modes[tag].Folder))));
}

std::string TFManager::OutputFolder() const {
    const std::string folder = add_backslash(Edit1->text().toStdString());
    std::string out = programFolder_ + "output/";
    // The program folder is compared without case and its length cut off: with "/p/" as the
    // program folder, "/P/Buildings/Us" gives "/p/output/Buildings/Us/". A folder elsewhere adds
    // nothing and writes straight into "output/".
    if (folder.size() >= programFolder_.size() &&
        Lower(folder.substr(0, programFolder_.size())) == Lower(programFolder_))
        out += folder.substr(programFolder_.size());
    std::error_code ec;
    fs::create_directories(out, ec);
    return out;
}

void TFManager::draw_mask_preview(int32_t w, int32_t h, const std::vector<uint8_t>& mask) {
    QImage img(w, h, QImage::Format_RGB888);
    for (int32_t y = 0; y < h; ++y) {
        // QImage pads each row to a multiple of four bytes, so rows are fetched with scanLine,
        // while the mask is packed as y * w + x.
        uchar* row = img.scanLine(y);
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t b = mask[size_t(y) * size_t(w) + size_t(x)];
            // Bit 128 is tested first, so a pixel carrying both the object and the shadow bit
            // shows black.
            const uchar v = (b & 128) ? 0 : b == 1 ? 128 : 255;
            row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = v;
        }
    }
    ImView->setPixmap(QPixmap::fromImage(img));
}

void TFManager::CastMasks(content::TShadowCaster& caster, const std::string& outputName) {
    content::TShadowFile file;
    file.shadow_file_begin(outputName);
    for (int32_t n = 1; n <= caster.PictureCount(); ++n) {
        std::vector<uint8_t>& mask = caster.Mask(n);
        draw_mask_preview(caster.Width(), caster.Height(), mask);
        // Mask returns a reference into the caster, so a copy is reduced to bit 1, the shadow. The
        // object's bit 128 is left out of the file.
        std::vector<uint8_t> kept = mask;
        for (uint8_t& b : kept)
            b &= 1;
        file.shadow_file_add(caster.Width(), caster.Height(), std::move(kept));
        // The run blocks the event loop, so without an immediate repaint only the last mask would
        // be seen.
        ImView->repaint();
    }
    // Saving comes last, so an exception while the masks are gathered skips it.
    file.shadow_file_save();
}

void TFManager::Button1Click() {
    const int page = PGOptions->currentIndex();
    if (page == 2) {
        Button2Click();
        return;
    }
    // The output folder is made before the search, so it exists even when there is nothing to
    // cast.
    const std::string out = OutputFolder();
    ImView->setPixmap(QPixmap());
    const std::vector<std::string> files = find_files(Edit1->text().toStdString(), ".gmz");
    if (files.empty()) {
        ShowInfo("OK");
        return;
    }
    content::TShadowCaster caster;
    for (const std::string& f : files) {
        try {
            switch (page) {
            case 0:
                caster.cast_human(f, EdHlava->text().toStdString() + ".gmz");
                break;
            case 1:
                caster.cast_single_small(f);
                break;
            case 3:
                caster.cast_building(f);
                break;
            case 5:
                caster.cast_environment(f);
                break;
            default:
                return;
            }
            const std::string base = fs::path(f).filename().string();
            // Cutting four characters is right because find_files matched ".gmz" in some case.
            // Only the file name is kept, so sets from subfolders land side by side in `out`.
            CastMasks(caster, out + base.substr(0, base.size() - 4));
        } catch (const std::exception& e) {
            ShowError(QString::fromStdString(e.what()));
            return;
        }
    }
    ShowInfo("OK");
}

// The folder text decides only where the output goes here; the input files come from the chassis
// list.
void TFManager::Button2Click() {
    const std::string out = OutputFolder();
    ImView->setPixmap(QPixmap());
    content::TShadowCaster caster;
    for (const TChassisSets& c : chassis_) {
        try {
            caster.cast_vehicle(c.Sets);
            std::string name = out + c.FileName.substr(0, c.FileName.size() - 4);
            std::string::size_type at = 0;
            // The search resumes at the same position after each erase, so "///" shrinks to a
            // single "/".
            while ((at = name.find("//", at)) != std::string::npos)
                name.erase(at, 1);
            std::error_code ec;
            // FileName brings its own "vehicles/" part, a level that OutputFolder hasn't made.
            fs::create_directories(fs::path(name).parent_path(), ec);
            CastMasks(caster, name);
        } catch (const std::exception& e) {
            ShowError(QString::fromStdString(e.what()));
            return;
        }
    }
    ShowInfo("OK");
}

} // namespace kelm
