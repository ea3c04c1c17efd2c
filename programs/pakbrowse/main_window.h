// The archive browser's main window: the archive's folders and files in a list, the space map
// with the used and wasted figures, the details of the selection, folder navigation, and the
// commands (open, create, extract, extract to, rebuild, copy a name, open an entry with the
// desktop's program, language). The rules live in tools/pakbrowse; this holds the widgets.
#pragma once

#include "tools/pakbrowse/browser_jobs.h"
#include "tools/pakbrowse/browser_model.h"

#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelm {

class TBrowserPrompts;
class TFrmExtractTo;
class TFrmMessage;

class TFrmMain : public QMainWindow {
public:
    // `programFolder` holds "pakbrowse.qvsf" and "kelm.ini" and receives plain extractions;
    // `args` are the command line's words (an archive to open 500 ms after the start).
    TFrmMain(std::string programFolder, TBrowserPrompts& prompts, std::vector<std::string> args);
    ~TFrmMain() override;

    // Opens an archive and shows it; the error box when it cannot be opened.
    bool OpenPak(const std::string& path);
    // The command-line archive (what the start timer runs).
    void OpenStartArchive();
    void UpdateCaption(const std::string& text);
    void SetStrings();

    // The commands.
    void Open1Click();
    void CreateClick();
    void ExtractFile1Click();
    void ExtractToClick();
    void RebuildClick();
    void CopyFilenameToClipboard1Click();
    void BackButtonClick();
    void AddressComboChange(int index);
    void LstItemDblClick(QTreeWidgetItem* item);
    void SelectLanguage(int index);

    TPakBrowser& Browser() { return browser_; }
    const TExtractResult& LastExtraction() const { return lastExtraction_; }

    // Controls, named as the tests find them.
    QToolButton *OpenButton, *CreateButton, *ExtractButton, *ExtractToButton, *RebuildButton;
    QLabel *SUL, *SpaceImage, *SpaceUsedLabel, *SpaceWastedLabel;
    QToolButton* BackButton;
    QComboBox* AddressCombo;
    QLabel *FileInfo_Label1, *FileInfo_Label2;
    QTreeWidget* Lst;
    QLabel *StatusPanel0, *StatusPanel1;
    QMenu *FileMenu, *ExtractMenu, *LanguageMenu, *ToolsMenu, *PopupMenu1;
    QAction *OpenAction, *CreateAction, *ExitAction, *ExtractAction, *ExtractToAction,
        *RebuildAction, *PopupCopy, *PopupExtract, *PopupExtractTo;
    QTimer* OpenTimer;
    TFrmExtractTo* ExtractToDialog;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void CreateLangList();
    void SetArchiveCommands(bool enabled);
    void WorkOutTheSpace();
    void UpdateLst();
    void UpdateFileInfo();
    void AddressComboBuildList();
    std::vector<TListItem> Selection() const;
    // Runs a job on the worker behind the progress dialog; returns when the job has ended.
    void RunJob(TPVMode mode, TpakbrowseThread::TJob job);
    // Carries a job's progress to this window's thread.
    TJobProgress JobProgress();
    void ExtractInto(const std::string& folder);
    std::pair<QIcon, QString> FileType(const std::string& entryName);

    std::string programFolder_;
    TBrowserPrompts& prompts_;
    std::vector<std::string> args_;
    bool startDone_ = false;
    TBrowserTexts texts_;
    TPakBrowser browser_;
    TExtractResult lastExtraction_;
    TFrmMessage* progress_;
    bool buildingAddress_ = false;
    QHash<QString, std::pair<QIcon, QString>> fileTypes_;
    std::unique_ptr<TpakbrowseThread> worker_;
    // Where files are extracted to be opened: a folder of this run's own under the system's
    // temporary folder, made on first use.
    std::unique_ptr<QTemporaryDir> openFolder_;
};

} // namespace kelm
