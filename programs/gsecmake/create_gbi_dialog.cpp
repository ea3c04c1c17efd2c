/*
 * Collects the choices for one ground sector file and turns an accepted choice into a file on
 * disk. The enabled state of the controls carries the decisions: the mode group is enabled for a
 * BMP, and the water Browse button while water is wanted, and the run reads those flags back.
 * Ground and water are loaded into the main window's sector tool first, and the file is then built
 * from that tool. A PNG run can also start pngcrush, whose output passes through the line capture
 * into the log box while the dialog waits.
 */
#include "programs/gsecmake/create_gbi_dialog.h"

#include "core/diag/exception.h"
#include "core/text/errors.h"
#include "core/text/file_helpers.h"
#include "platform/atomic_file.h"
#include "programs/gsecmake/main_window.h"
#include "tools/content/file_write.h"
#include "tools/content/png_image.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <climits>
#include <filesystem>

namespace kelm {

namespace fs = std::filesystem;

namespace {

// Lower case lets "MAP.BMP" and "map.bmp" take the same path in the comparisons below; a name
// without an extension gives an empty text.
std::string LowerExtension(const std::string& name) {
    std::string ext = fs::path(name).extension().string();
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // plain char can hold for non-ASCII bytes.
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// The error_code form makes an unreadable or malformed path count as "no file" instead of
// throwing. A folder gives false too.
bool IsFile(const std::string& name) {
    std::error_code ec;
    return !name.empty() && fs::is_regular_file(name, ec);
}

// An empty `ext` strips the extension: "a/map.png" becomes "a/map".
std::string ReplaceExtension(const std::string& name, const std::string& ext) {
    return fs::path(name).replace_extension(ext).string();
}

} // namespace

// Text may arrive in pieces cut anywhere, so the unfinished line lives in Pending between calls.
// For "10%\r20%\n" the return stores "10%" in the last line, the "2" then clears Pending, and the
// line feed stores "20%" over it and opens a new empty line.
void TCaptured::Add(const std::string& text) {
    if (Lines.empty()) Lines.emplace_back();
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The return of a CR LF pair is skipped so that the line feed alone ends the line. If the
        // pair is split between two calls, the return counts as a lone one, but Pending is still
        // whole when the line feed comes, so the result is the same.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (c == '\n') {
            Lines.back() = Pending;
            Pending.clear();
            Returned = false;
            Lines.emplace_back();
        } else if (c == '\r') {
            Lines.back() = Pending;
            // Pending is not cleared here but at the next ordinary character, so a progress line
            // that ends in a return stays visible.
            Returned = true;
        } else {
            if (Returned) Pending.clear();
            Returned = false;
            Pending += c;
        }
    }
}

// Needed at the end of a run because output without a closing line feed is otherwise still in
// Pending and missing from Lines. After a closing line feed Pending is empty and the last line
// stays empty.
void TCaptured::Finish() {
    if (Lines.empty()) Lines.emplace_back();
    Lines.back() = Pending;
    Pending.clear();
    Returned = false;
}

TFrmCreateGBI::TFrmCreateGBI(TFrmMain* main) : QDialog(main), main_(main) {
    setWindowTitle(" ");
    openDir_ = main_->ProgramFolder() + "mods/";
    AskOpenGround = [this](const QString& dir, const QString& filter) {
        return QFileDialog::getOpenFileName(this, QString(), dir, filter);
    };
    // A copy, so replacing one of the two callbacks later leaves the other as it is.
    AskOpenWater = AskOpenGround;
    AskSave = [this](const QString& filter) {
        QFileDialog d(this, QString(), QString(), filter);
        d.setAcceptMode(QFileDialog::AcceptSave);
        // A name typed without an extension gets one: "map" comes back as "map.gbi".
        d.setDefaultSuffix("gbi");
        return d.exec() == QDialog::Accepted ? d.selectedFiles().value(0) : QString();
    };

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Ground Bitmap", this), 0, 0);
    GroundBMPEdit = new QLineEdit(this);
    GroundBMPEdit->setReadOnly(true);
    Button3 = new QPushButton("Browse", this);
    grid->addWidget(GroundBMPEdit, 1, 0);
    grid->addWidget(Button3, 1, 1);
    CheckBox1 = new QCheckBox("Use Water Image", this);
    grid->addWidget(CheckBox1, 2, 0);
    grid->addWidget(new QLabel("Water Image", this), 3, 0);
    WaterImageEdit = new QLineEdit(this);
    WaterImageEdit->setReadOnly(true);
    WaterBrowseButton = new QPushButton("Browse", this);
    // Matches the unticked water box; SetOkEnabled and OkButtonClick take this button's state as
    // "water is wanted".
    WaterBrowseButton->setEnabled(false);
    grid->addWidget(WaterImageEdit, 4, 0);
    grid->addWidget(WaterBrowseButton, 4, 1);
    AutoPackMode = new QGroupBox(" Mode ", this);
    auto* modes = new QVBoxLayout(AutoPackMode);
    AutopackItem = new QRadioButton("Autopack", AutoPackMode);
    AutopackPTItem = new QRadioButton("Autopack PT", AutoPackMode);
    AutopackItem->setChecked(true);
    modes->addWidget(AutopackItem);
    modes->addWidget(AutopackPTItem);
    grid->addWidget(AutoPackMode, 5, 0);
    ThinModeCheck = new QCheckBox("Diet Mode", this);
    grid->addWidget(ThinModeCheck, 6, 0);
    OkButton = new QPushButton("Ok", this);
    OkButton->setEnabled(false);
    Button2 = new QPushButton("Cancel", this);
    grid->addWidget(OkButton, 7, 0);
    grid->addWidget(Button2, 7, 1);
    gsecmakeLog = new QTextEdit(this);
    gsecmakeLog->setReadOnly(true);
    gsecmakeLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    gsecmakeLog->hide();
    grid->addWidget(gsecmakeLog, 8, 0, 1, 2);

    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    // textChanged also fires for setText, which matters here because the field is read-only and is
    // filled from code.
    connect(GroundBMPEdit, &QLineEdit::textChanged, this, [this] { GroundBMPEditChange(); });
    // clicked comes from the user's click and not from setChecked, so code that ticks the box
    // itself must call CheckBox1Click afterwards.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(WaterBrowseButton, &QPushButton::clicked, this, [this] { WaterBrowseButtonClick(); });
    connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] { reject(); });
}

// The colour depth is tested before the field is touched, so a refused BMP leaves the previous
// choice in place. Setting the text runs GroundBMPEditChange, which switches the mode controls to
// the new file type.
void TFrmCreateGBI::Button3Click() {
    const std::string name = AskOpenGround(QString::fromStdString(openDir_),
                                           "BMP or PNG (*.bmp *.png);;Bitmap (*.bmp);;PNG (*.png)")
                                 .toStdString();
    if (name.empty()) return;
    if (LowerExtension(name) == ".bmp" && content::BmpBitsPerPixel(name) != 8) {
        main_->ShowError("not 256color bitmap!");
        return;
    }
    GroundBMPEdit->setText(QString::fromStdString(name));
    SetOkEnabled();
}

// The two groups exclude each other: packing modes belong to a BMP, the thin form to other files.
// OkButtonClick later picks its branch by AutoPackMode's enabled state, so this must stay in step
// with the file name.
void TFrmCreateGBI::GroundBMPEditChange() {
    const bool bmp = LowerExtension(GroundBMPEdit->text().toStdString()) == ".bmp";
    AutoPackMode->setEnabled(bmp);
    ThinModeCheck->setEnabled(!bmp);
}

void TFrmCreateGBI::CheckBox1Click() {
    WaterBrowseButton->setEnabled(CheckBox1->isChecked());
    SetOkEnabled();
}

void TFrmCreateGBI::WaterBrowseButtonClick() {
    const QString name = AskOpenWater(QString::fromStdString(openDir_), "Water Image (*.wi)");
    if (!name.isEmpty()) WaterImageEdit->setText(name);
    SetOkEnabled();
}

// The water name counts only while its Browse button is enabled. Unticking the box keeps the name
// in the field but takes it out of the test.
void TFrmCreateGBI::SetOkEnabled() {
    bool ok = IsFile(GroundBMPEdit->text().toStdString());
    if (WaterBrowseButton->isEnabled()) ok = ok && IsFile(WaterImageEdit->text().toStdString());
    OkButton->setEnabled(ok);
}

// Shows the stored lines; text still in Pending appears after its line ends or Finish runs. The
// events are processed here because the caller keeps the GUI thread busy and the box would not
// repaint otherwise.
void TFrmCreateGBI::ShowLog() {
    gsecmakeLog->setPlainText(QString::fromStdString([this] {
        std::string all;
        for (size_t i = 0; i < log_.Lines.size(); ++i)
            all += (i ? "\n" : "") + log_.Lines[i];
        return all;
    }()));
    QApplication::processEvents();
}

// A cancelled save dialog ends the command before the tool's ground is replaced. An Exception on
// the way is shown and leaves the dialog open for another try; accept() is reached after a
// completed save.
void TFrmCreateGBI::OkButtonClick() {
    const std::string target = AskSave("Ground Bitmap Image (*.gbi)").toStdString();
    if (target.empty()) return;
    const std::string ground = GroundBMPEdit->text().toStdString();
    const bool water = WaterBrowseButton->isEnabled();
    try {
        if (AutoPackMode->isEnabled()) {
            // The ground must come before the water: LoadWater refuses to work without a ground,
            // and SetGround clears the water name.
            main_->LoadGround(ground);
            if (water)
                main_->LoadWater(WaterImageEdit->text().toStdString());
            else
                main_->DropWater();
            if (AutopackItem->isChecked())
                main_->Button2Click();
            else
                main_->AutopackPT();
            SaveGroundSectorFile(target, {}, false);
        } else {
            content::TPngImage png;
            png.LoadFromFile(ground);
            // The PNG's pixels are not cut into sectors; a flat ground of the same width and
            // height stands under it, and the picture itself goes into the file as bytes.
            main_->SetGround(content::FlatGround(png.Width(), png.Height()), ground);
            if (water)
                main_->LoadWater(WaterImageEdit->text().toStdString());
            else
                main_->DropWater();
            // Resets Pending and Returned as well as the lines, so nothing of an earlier run leaks
            // into this log.
            log_ = {};
            log_.Lines = {"PLEASE WAIT...", ""};
            gsecmakeLog->show();
            ShowLog();
            SaveGroundSectorFile(target, ground, ThinModeCheck->isChecked());
            gsecmakeLog->hide();
        }
    } catch (const Exception& e) {
        gsecmakeLog->hide();
        main_->ShowError(QString::fromStdString(e.what()));
        return;
    }
    accept();
}

// An empty `png` means no embedded picture. With `thin` the chosen name changes its extension, so
// "map.gbi" is written as "map.gbip".
bool TFrmCreateGBI::SaveGroundSectorFile(std::string target, const std::string& png, bool thin) {
    if (thin) target = ReplaceExtension(target, ".gbip");
    std::vector<uint8_t> embedded;
    if (!png.empty()) {
        std::string chosen = png;
        const std::string crusher = main_->ProgramFolder() + "pngcrush";
        if (IsFile(crusher)) {
            const std::string crushed = ReplaceExtension(png, "") + "-CRUSHED-.png";
            std::error_code ec;
            // A result left by an earlier run must go first; otherwise the IsFile test after the
            // run could take it for the new one. For "a/map.png" the name is "a/map-CRUSHED-.png".
            fs::remove(crushed, ec);
            // The optimiser is optional: if it does not start, crashes or leaves no file, the
            // original PNG is embedded.
            if (CrushPng(png, crushed, true) && IsFile(crushed)) chosen = crushed;
        }
        embedded = content::ReadWholeFile(chosen);
    }
    const std::vector<uint8_t> bytes = main_->Tool().BuildFile(embedded, thin);
    // FileWriteEx gets its count as int32_t, so a size above 2147483647 would not survive the cast
    // below.
    if (bytes.size() > size_t(INT32_MAX))
        throw EInOutError("Cannot write to file. Disk full ? 0<>" + std::to_string(bytes.size()));
    // The file is written beside its target and put in its place only when whole: a full disk
    // leaves the old file as it was.
    try {
        platform::AtomicFile out(target, 0644);
        FileWriteEx(out.Out().Handle(), bytes.data(), int32_t(bytes.size()));
        out.Commit();
    } catch (const platform::FileWriteError& e) {
        throw EInOutError("Cannot write file \"" + target + "\". " + e.Reason());
    }
    return true;
}

bool TFrmCreateGBI::CrushPng(const std::string& in, const std::string& out, bool thorough) {
    std::vector<std::string> args = {"-rem", "alla", "-reduce"};
    if (thorough) args.insert(args.end(), {"-brute", "-l", "9"});
    args.push_back(in);
    args.push_back(out);
    return RunCaptured(main_->ProgramFolder() + "pngcrush", args);
}

// Blocks until the program ends but keeps the log moving by waiting in slices of 100 ms. The
// result tells a normal end from a crash or a failed start; the exit code is not looked at, so
// callers must check for the output themselves.
bool TFrmCreateGBI::RunCaptured(const std::string& program, const std::vector<std::string>& args) {
    // The arguments go to the program as they stand: no shell reads them.
    QProcess p;
    QStringList list;
    for (const std::string& a : args)
        list << QString::fromStdString(a);
    // Merging puts errors and normal output into one stream, in which readAll finds both.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QString::fromStdString(program), list);
    if (!p.waitForStarted(5000)) return false;
    // The program sees end of input at once and cannot hang waiting for keys.
    p.closeWriteChannel();
    // Opens a fresh last line, since Add overwrites the last one and would replace a line already
    // in the log.
    log_.Lines.emplace_back();
    for (;;) {
        const bool done = p.waitForFinished(100);
        log_.Add(p.readAll().toStdString());
        ShowLog();
        // waitForFinished also returns false when the process has already ended, so the state is
        // checked too; without it the loop could run on.
        if (done || p.state() == QProcess::NotRunning) break;
    }
    log_.Add(p.readAll().toStdString());
    log_.Finish();
    ShowLog();
    return p.exitStatus() == QProcess::NormalExit;
}

} // namespace kelm
