// spriteview's window: opens one sprite set file (".gmx", ".gmz", ".gme", ".gms", ".gma"), draws
// one picture or all of them at the centre of the view with the game's picture units, and says
// what kind of file it is. Overlays: the pictures' bounding rectangle, a centre cross, and the
// depth plane in place of the colours.
#pragma once

#include "pictures/layer.h"
#include "pictures/palette.h"
#include "pictures/picset.h"
#include "pictures/rect.h"
#include "tools/content/view_window.h"

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace kelm {

// The depth-colour table: depths shown as colours (blue, then green, then white-ish greens).
std::vector<uint16_t> depth_colour_table();

class TFrmMain : public QMainWindow {
public:
    explicit TFrmMain(std::vector<std::string> args, QWidget* parent = nullptr);
    ~TFrmMain() override;

    QLabel* Image1 = nullptr;
    QSpinBox* SE_frame = nullptr;
    QCheckBox* CB_allframes = nullptr;
    QCheckBox* CB_rect = nullptr;
    QCheckBox* CB_cross = nullptr;
    QCheckBox* CB_z = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QLabel* Lab_count = nullptr;
    QLabel* Lab_info = nullptr;

    // The error box and the file and colour dialogs; tests replace them.
    std::function<void(const QString&)> ShowError;
    std::function<QString(const QString& filter)> AskFile;
    std::function<bool(uint16_t& colour)> AskColour;

    void LoadGM(const std::string& f);
    void Update();
    void FormShow();
    void FormResize();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    // A key with its modifiers, as the window receives it; true when it was one of the keys.
    bool FormKeyDown(int key, Qt::KeyboardModifiers mods, const QString& text);
    void LoadBackground(const std::string& file);

    bool FileReady() const;
    uint16_t BackgroundColour() const { return background_; }
    // The view as it was last drawn.
    QImage ViewImage() const;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void StepFrame(int delta);

    std::vector<std::string> args_;
    bool shown_ = false;
    content::TViewBitmap view_;
    content::PWin win_;
    PLayer layer_;
    uint16_t background_ = 1032;
    content::TViewBitmap backBitmap_;
    content::PWin backWin_;
    std::unique_ptr<TPicSet> set_;
    bool loaded_ = false;
    bool palNeeded_ = false;
    bool palLoaded_ = false;
    tpal pal_{};
    std::vector<uint16_t> ztable_;
    QImage image_;
};

} // namespace kelm
