// The main window's commands that move pictures and frame data between the editor and other
// files: PNG series out and in, attachment points from a text file, and the Tools menu's file
// utilities.
#include "core/diag/exception.h"
#include "core/text/errors.h"
#include "programs/spritesmith/adjust_windows.h"
#include "programs/spritesmith/main_window.h"
#include "programs/spritesmith/shp_import_window.h"
#include "tools/content/file_write.h"
#include "tools/content/gm_file.h"
#include "tools/content/png_series.h"
#include "tools/content/point_import.h"
#include "tools/content/smd.h"

#include <QAction>
#include <filesystem>

namespace kelm::spritesmith {

namespace fs = std::filesystem;

namespace {

// Description and pattern are separated by a bar, the form that QtFilter turns into Qt's own.
constexpr const char* PNGFilter = "Portable Network Graphics (*0000.png)|*0000.png";

QString Folder(const std::string& file) {
    return QString::fromStdString(fs::path(file).parent_path().string());
}

} // namespace

void TFrmMain::AsPNG1Click() {
    if (!HasDocument()) return;
    fs::path proposed(ED.GetFilename());
    // The extension is dropped before the number is added: unit.smd proposes unit0000.png, the
    // first picture of the series.
    proposed.replace_extension();
    const QString chosen = AskSaveFile(
        "", PNGFilter, QString::fromStdString(proposed.string() + "0000.png"), "*0000.png");
    if (chosen.isEmpty()) return;
    Guard([&] { content::ExportPNGSeries(*ED.Doc, content::PNGSeriesBase(chosen.toStdString())); });
}

// Replaces the document with one built from a PNG series. The old document is gone once StartLoad
// runs, so a failed import leaves the window without one.
void TFrmMain::ImportPNG(bool keepTransparency) {
    if (!CheckFileSave()) return;
    const QString chosen = AskOpenFile(PNGFilter, QString());
    if (chosen.isEmpty()) return;
    StartLoad();
    // The error is caught here and not by Guard because AfterLoad must still run: it clears Busy,
    // which StartLoad has set.
    try {
        ED.Doc = content::ImportPNGSeries(chosen.toStdString(), keepTransparency);
    } catch (const EPicException& e) {
        ED.Doc.reset();
        if (e.Message() == content::PaletteImportMessage)
            ShowError(QString(content::PaletteImportMessage) + " (FormMain)");
        else
            ShowError(QString::fromStdString(e.Message()));
    }
    AfterLoad();
    if (!HasDocument()) return;
    // These two lines must follow AfterLoad, which clears the edited mark. The new document has no
    // file yet, so it has to go through Save As.
    ActSave->setEnabled(false);
    MarkUnsaved();
}

void TFrmMain::AttachmentPointImport1Click() {
    if (!HasDocument()) {
        ShowMessage("Error", "Open a file first");
        return;
    }
    const QString file = AskOpenFile("*.txt|*.txt", Folder(ED.GetFilename()));
    if (file.isEmpty()) return;
    Guard([&] {
        const std::vector<uint8_t> bytes = content::ReadWholeFile(file.toStdString());
        const auto r = content::ReadExtraData(
            content::SplitTextLines(std::string(bytes.begin(), bytes.end())), ED.Doc->FrameCount());
        // Checked before any frame is touched, so a text with errors changes nothing.
        if (!r.Error.empty()) {
            ShowMessage("Error", QString::fromStdString(r.Error));
            return;
        }
        // The points read replace those of each frame; they are not added to them. ExtraDataSize
        // is set with them because the editor and the list rely on it.
        for (int32_t n = 0; n < ED.Doc->FrameCount(); ++n) {
            content::TSMDFrame& f = *ED.Doc->Frame(n);
            f.ExtraData = r.Frames[size_t(n)];
            f.ExtraDataSize = uint16_t(f.ExtraData.size());
        }
        BuildExtraDataList();
        MarkUnsaved();
    });
}

// The shared course of the file utilities: ask for a file, load it into the window, run the
// window. If loading throws, Guard shows the error and the window does not open.
void TFrmMain::AdjustFile(const char* filter, QDialog& window,
                          const std::function<void(const std::string&)>& load) {
    const QString file = AskOpenFile(filter, QString());
    if (file.isEmpty()) return;
    Guard([&] {
        load(file.toStdString());
        ExecDialog(window);
    });
}

void TFrmMain::ChangeOffsetClick() {
    AdjustFile(AllSpriteSetsFilter, *FrmChangeOffset,
               [this](const std::string& f) { FrmChangeOffset->LoadGM(f); });
}

void TFrmMain::ChangeExtraDataClick() {
    AdjustFile(AllSpriteSetsFilter, *FrmChangeExtraData,
               [this](const std::string& f) { FrmChangeExtraData->Load(f); });
}

void TFrmMain::MassZBufferChangeClick() {
    AdjustFile(DepthSetsFilter, *FrmZBufferChange,
               [this](const std::string& f) { FrmZBufferChange->LoadGM(f); });
}

// Needs two files, the SHP and the sprite set that receives it; cancelling either question ends
// the command. The second question starts in the folder of the first file.
void TFrmMain::SHPImportClick() {
    const QString shp = AskOpenFile(SHPFilesFilter, QString());
    if (shp.isEmpty()) return;
    const QString set = AskOpenFile(SHPTargetsFilter, Folder(shp.toStdString()));
    if (set.isEmpty()) return;
    Guard([&] {
        FrmSHPImport->Load(shp.toStdString(), set.toStdString());
        ExecDialog(*FrmSHPImport);
    });
}

// Copies the attachment points of one sprite set to another on disk, without touching the open
// document.
void TFrmMain::CopyExtraDataClick() {
    const QString source = AskOpenFile(AllSpriteSetsFilter, QString());
    if (source.isEmpty()) return;
    const QString target = AskOpenFile(AllSpriteSetsFilter, Folder(source.toStdString()));
    if (target.isEmpty()) return;
    Guard([&] {
        content::TGM_File from(content::GM_Type_Z), to(content::GM_Type_Z);
        from.LoadFromFile(source.toStdString());
        to.LoadFromFile(target.toStdString());
        // Frames are paired by number, so the counts must agree: frame 0 goes to frame 0, and so
        // on.
        if (from.FrameCount() != to.FrameCount()) {
            ShowMessage("Error", "GM files contain different number of frames! Aborting!");
            return;
        }
        const QString question =
            "Copy Extra Data From " +
            QString::fromStdString(NameWithoutFolder(source.toStdString())) + " to " +
            QString::fromStdString(NameWithoutFolder(target.toStdString())) + " ?";
        if (Ask("Error", question, QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
            return;
        for (int32_t n = 0; n < to.FrameCount(); ++n) {
            to.Frame(n)->ExtraData = from.Frame(n)->ExtraData;
            to.Frame(n)->ExtraDataSize = from.Frame(n)->ExtraDataSize;
        }
        // Written over the chosen target after all frames are copied. An error while loading, or a
        // Cancel, leaves that file as it was.
        to.SaveToFile(target.toStdString());
    });
}

} // namespace kelm::spritesmith
