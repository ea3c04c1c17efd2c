#include "programs/spritesmith/wiring.h"

#include "programs/spritesmith/file_windows.h"
#include "programs/spritesmith/main_window.h"
#include "tools/content/smd_export.h"

#include <QCheckBox>

namespace kelm::spritesmith {

void WireSpritesmith(TFrmMain& window) {
    // tools/content: an export clears the editor's unsaved-changes flag.
    content::OnSpriteSetExport = [&window] { window.ED.FEdited = false; };
    // tools/content: a set written with options asks for them in the save options window.
    content::ShowSaveOptionsDialog = [&window](content::TSMD& doc, const std::string& file,
                                               content::TExportOptions& options) {
        TFrmSaveOptions& w = *window.FrmSaveOptions;
        w.SetGM(file, &doc);
        if (!window.ExecDialog(w) || !w.Result) return false;
        options.UseSideCols = w.HasSideColours->isChecked();
        options.IsUnit = w.IsUnit->isChecked();
        options.HasHair = w.UnitFall->isChecked();
        options.IsMammoth = w.Mammoth->isChecked();
        return true;
    };
}

} // namespace kelm::spritesmith
