// The export folder dialog and the main window's commands that write the map into pictures:
// Files > Import > Tiles Layer, and Files > Export > Ground Bitmap, Bitmaps, Ground Env and Map
// Visual, Vehicles. Errors are shown as messages; the map is never changed by an export.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;

namespace kelm {

class TEditorPrompts;

// "Export BMPs": the folder of the exports. The caller fills EdPath and reads it back after
// "&Export".
class TFExportBmp : public QDialog {
public:
    TFExportBmp(TEditorPrompts& prompts, QWidget* parent);

    QLineEdit* EdPath = nullptr;
    QPushButton* Button1 = nullptr; // "&Browse"
    QPushButton* Button2 = nullptr; // "&Export"
    QPushButton* Button3 = nullptr; // "Cancel"

    // Asks for a folder; a chosen one goes into EdPath.
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TEditorPrompts& prompts_;
};

class TExportCommands {
public:
    TExportCommands(TEditorPrompts& prompts, QWidget* parent);
    ~TExportCommands();
    TExportCommands(const TExportCommands&) = delete;
    TExportCommands& operator=(const TExportCommands&) = delete;

    // Adds the Import and Export submenus to the Files menu, before `before` (or at its end);
    // their items are enabled while a mission is open.
    void add_to(QMenu* files, QAction* before);

    // The export folder dialog: false when cancelled or the folder cannot be made (then said).
    bool export_folder(std::string& prefix);

    void ilesLayer1Click();
    void ExportGroundBitmap1Click();
    void IExportBitmapsClick();
    void ExportGroundEnvClick();
    void xxxx1Click(); // Map Visual
    // Vehicles: a picture of every vehicle combination into `vehicle_images_folder`.
    void exportvehicles1Click();

    std::unique_ptr<TFExportBmp> FExportBmp;
    QMenu* MenuImport = nullptr;
    QMenu* MenuExport = nullptr;
    QAction* TilesLayer1 = nullptr;
    QAction* ExportGroundBitmap1 = nullptr;
    QAction* IExportBitmaps = nullptr;
    QAction* ExportGroundEnv = nullptr;
    QAction* xxxx1 = nullptr;
    QAction* exportvehicles1 = nullptr;
    // The folder "img" beside the program.
    std::string vehicle_images_folder;

private:
    // Runs the export steps; every failure is collected and shown in one message.
    void run(const char* what, const std::function<void()>& steps);

    TEditorPrompts& prompts_;
};

} // namespace kelm
