// The workshop uploader's one window: a wizard that publishes a mod of the game folder (its
// "Mods/<mod>.ini" and "Mods/<mod>/") as a workshop item through the Steam wrapper, or sends a
// new version of an item published before. The item id and the submitted mark live in the
// mod's own ini file ([Workshop] ID and Submitted); the upload is a copy of the mod, without
// program files, staged under "QVWTemp/<n>/Mods/".
#pragma once

#include <QWidget>
#include <cstdint>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTimer;
class QTextEdit;

namespace kelm {

// The limits of an upload.
constexpr int kMaxTitle = 128;
constexpr int kMaxDescription = 8000;
constexpr int kPreviewSide = 512;
constexpr int64_t kMaxPreviewKiB = 1024;

class TFrmMain : public QWidget {
public:
    enum TPage { Tab_Step1, Tab_Step2, Tab_Step3, Tab_Step4, Tab_Progress, Tab_Done };

    // `folder` is the game folder with its trailing separator; the wrapper is started from it.
    explicit TFrmMain(std::string folder);
    ~TFrmMain() override;
    TFrmMain(const TFrmMain&) = delete;
    TFrmMain& operator=(const TFrmMain&) = delete;

    TPage Page() const;
    bool SteamStarted() const { return FSteamStarted; }
    QListWidget* ModBox() const { return FModBox; }
    QLineEdit* TitleEdit() const { return FTitleEdit; }
    QTextEdit* DescriptionEdit() const { return FDescriptionEdit; }
    QLineEdit* PreviewImageEdit() const { return FPreviewImageEdit; }
    QRadioButton* UseNewImageRadio() const { return FUseNewImageRadio; }
    QPushButton* NextButton() const { return FNext; }
    QPushButton* BackButton() const { return FBack; }
    QPushButton* SubmitButton() const { return FSubmit; }
    QLabel* Step4Label() const { return FStep4Label; }
    QLabel* StageLabel() const { return FStageLabel; }
    QLabel* UsernameLabel() const { return FUsernameLabel; }
    QLabel* ErrorLabel() const { return FSteamErrorConnectingLabel; }
    QProgressBar* ProgressBar() const { return FProgressBar; }
    // The mod folder name of the selected list entry; empty when none is selected.
    std::string SelectedMod() const;

    // The picture chooser after its dialog: checks the file and shows it (Image7Click).
    void ChoosePreview(const QString& path);
    // The button state of the page shown (ButtonTimerTimer).
    void ButtonTimerTimer();
    // One poll of the upload's progress (SubmitTimerTimer).
    void SubmitTimerTimer();
    // The wrapper's answers, run inside its callbacks.
    void CreateResult(uint64_t id, int32_t result);
    void SubmitResult(int32_t result);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FillModList();
    void ShowPage(TPage page);
    void SetStep4Mode(bool update);
    bool SelectedModSubmitted() const;
    std::string ModIni() const;
    void NextImageClick();
    void BackImageClick();
    void SubmitImageClick();
    void Image7Click();
    void Label7Click();
    // Fills a fresh staging folder with the mod; its path with a trailing separator.
    std::string PrepareStaging();
    void ClearStaging(bool removeFolder);

    std::string FFolder;
    bool FSteamStarted = false;
    uint64_t FItemID = 0;
    uint64_t FUpdateHandle = 0;
    QStackedWidget* FPages = nullptr;
    QListWidget* FModBox = nullptr;
    QLineEdit* FTitleEdit = nullptr;
    QTextEdit* FDescriptionEdit = nullptr;
    QLineEdit* FPreviewImageEdit = nullptr;
    QLineEdit* FPreviewImageEdit2 = nullptr;
    QLabel* FPreviewImage = nullptr;
    QLabel* FSubmitPreviewImage = nullptr;
    QLabel* FStep4Label = nullptr;
    QLabel* FModNameLabel = nullptr;
    QLabel* FModTitleLabel = nullptr;
    QLabel* FDescriptionLabel = nullptr;
    QPlainTextEdit* FModDescriptionEdit = nullptr;
    QRadioButton* FKeepCurrentImageRadio = nullptr;
    QRadioButton* FUseNewImageRadio = nullptr;
    QLabel* FLabel11 = nullptr;
    QPushButton* FImage12 = nullptr;
    QLabel* FStageLabel = nullptr;
    QLabel* FProcessedLabel = nullptr;
    QLabel* FTotalLabel = nullptr;
    QProgressBar* FProgressBar = nullptr;
    QLabel* FUsernameLabel = nullptr;
    QLabel* FSteamErrorConnectingLabel = nullptr;
    QWidget* FPanel1 = nullptr;
    QPushButton* FNext = nullptr;
    QPushButton* FBack = nullptr;
    QPushButton* FSubmit = nullptr;
    QTimer* FUpdateTimer = nullptr;
    QTimer* FButtonTimer = nullptr;
    QTimer* FSubmitTimer = nullptr;
};

// The window the wrapper's callbacks reach (the one window of the program).
extern TFrmMain* FrmMain;

} // namespace kelm
