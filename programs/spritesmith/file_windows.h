// The sprite editor's small modal windows that gather a choice for the main window: the file
// browser with picture previews, the new-document window, the save options shown before a
// document is written as a sprite set, the canvas margins of a resize, and the about box.
#pragma once

#include "programs/spritesmith/editor_state.h"
#include "tools/content/colour_types.h"
#include "tools/content/gm_file.h"

#include <QDialog>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTimer;

namespace kelm::content {
class TSMD;
}

namespace kelm::spritesmith {

// Extensions listed as sprite files (compared as written, with the dot).
bool IsValidExt(const std::string& ext);

// A picture of w x h fitted into a rectangle of rw x rh, centred (integer halves of the
// leftover space).
QRect GetPNGRectangle(int32_t w, int32_t h, const QRect& r);

class TFrmOpen : public TResultDialog {
public:
    TFrmOpen(std::string programDir, QWidget* parent);
    ~TFrmOpen() override;

    std::string ChosenPath;
    std::string LastDir;
    std::string CurrentDir;

    QPushButton* UpFolderButton;
    QComboBox* ShellComboBox;
    QListWidget* FileList;
    TLayerImage* PreviewBack;
    TLayerImage* PreviewImage;
    QScrollArea* FullScroll;
    QLabel* FullPreview;
    QLineEdit* FileNameEdit;
    QPushButton* OkButton;
    QPushButton* CloseButton;
    QTimer* PreviewTimer;

    std::unique_ptr<content::TSMD> PreviewDoc;
    int32_t PreviewFrame = 0;

    void FormShow();
    void FormClose();
    void SetFileDirectory(const std::string& folder);
    void BuildFileList();
    void UpFolderButtonClick();
    void FileListClick(QListWidgetItem* item);
    void FileListItemSelectionsChanged();
    void PreviewTimerTimer();
    void OkButtonClick() { Confirm(); }
    void DrawPreview();
    void DrawFullPreview();
    // The item's thumbnail (made on first use; null when the file cannot be read).
    const QImage* Thumbnail(int32_t number);
    std::string SettingsFile() const;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    std::string programDir_;
    std::map<int32_t, std::optional<QImage>> thumbnails_;
    std::vector<std::string> thumbFiles_;
};

class TFrmNew : public TResultDialog {
public:
    explicit TFrmNew(QWidget* parent);
    QLineEdit* Width;
    QLineEdit* Height;
    QLineEdit* Frames;
    void OkClick() { Confirm(); }

protected:
    void showEvent(QShowEvent* e) override;
};

class TFrmResize : public TResultDialog {
public:
    explicit TFrmResize(QWidget* parent);
    QSpinBox *Top, *Bottom, *Left, *Right;
    void OkClick() { Confirm(); }

protected:
    void showEvent(QShowEvent* e) override;
};

class TFrmSaveOptions : public TResultDialog {
public:
    explicit TFrmSaveOptions(QWidget* parent);
    ~TFrmSaveOptions() override;

    QLabel* NameLabel;
    TLayerImage* PreviewBack;
    TLayerImage* Preview;
    TLayerImage* PaletteImage;
    QCheckBox* HasSideColours;
    QCheckBox* IsUnit;
    QCheckBox* UnitFall;
    QCheckBox* Mammoth;
    QTimer* Timer;

    content::TSMD* Doc = nullptr;
    content::TGM_Palette Palette{};
    std::unique_ptr<content::TGM_File> PreviewSet;
    int32_t Frame = 0;

    void SetGM(const std::string& fileName, content::TSMD* doc);
    void UpdatePreview(bool full);
    void TimerTimer();
    void OkClick() { Confirm(); }

protected:
    void done(int r) override;

private:
    std::vector<bool> made_;
};

class TFrmAbout : public QDialog {
public:
    explicit TFrmAbout(QWidget* parent);
    QLabel* AuthorLink;
    QLabel* IconLink;
    // Opens a link label's address (its hint); tests replace it.
    std::function<void(const QString& address)> OpenAddress;
    void LinkClick(QLabel* link);
};

} // namespace kelm::spritesmith
