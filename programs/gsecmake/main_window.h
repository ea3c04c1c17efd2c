// gsecmake's main window: the sector view of the ground (every sector at its stored resolution,
// references showing their source, the sector net, a red fill for sectors without a mode), the
// size summary, the mouse commands that change a sector's mode or choose the source of manual
// references, and the menu that opens the ground image set dialog.
#pragma once

#include "pictures/layer.h"
#include "programs/content_tools/view_widgets.h"
#include "tools/content/ground_sectors_tool.h"
#include "tools/content/view_window.h"

#include <QMainWindow>
#include <functional>
#include <string>

class QScrollBar;

namespace kelm {

class TFrmCreateGBI;

class TFrmMain : public QMainWindow {
public:
    // `programFolder` ends with "/".
    explicit TFrmMain(std::string programFolder, QWidget* parent = nullptr);
    ~TFrmMain() override;

    content::TMouseLabel* Image1 = nullptr;
    QWidget* ImagePanel = nullptr;
    QScrollBar* HScrollBar = nullptr;
    QScrollBar* VScrollBar = nullptr;
    QLabel* StatusPanel[3] = {};
    QLabel* Image2 = nullptr;
    TFrmCreateGBI* FrmCreateGBI = nullptr;

    // The information and error boxes; tests replace them.
    std::function<void(const QString&)> ShowInfo;
    std::function<void(const QString&)> ShowError;

    content::TGroundSectorTool& Tool() { return tool_; }
    const std::string& ProgramFolder() const { return folder_; }

    // A ground image file (8 bits per pixel) or a picture already read, cut into sectors.
    void LoadGround(const std::string& fileName);
    void SetGround(content::TGround256 ground, const std::string& name);
    // A water image file; "load ground first!" without a ground.
    void LoadWater(const std::string& fileName);
    void DropWater();
    // The two packing commands; each ends with the information box "ok".
    void Button2Click();
    void AutopackPT();

    void CreateGBIClick();
    void UpdateView();
    void UpdateInfo();
    void UpdateCaption(const std::string& text);
    void CorrectView();
    // The mouse on the view, in view pixels.
    void Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, int x, int y);
    void Image1MouseMove(Qt::MouseButtons buttons, int x, int y);

    int32_t ViewX() const { return viewX_; }
    int32_t ViewY() const { return viewY_; }
    void SetViewPos(int32_t x, int32_t y);
    int32_t DuplCol() const { return duplCol_; }
    int32_t DuplRow() const { return duplRow_; }
    QImage ViewImage() const { return image_; }
    QImage SourceImage() const { return sourceImage_; }

private:
    void ResizeView();
    void DrawSec(int32_t col, int32_t row);
    void DrawSecInfo(int32_t col, int32_t row);
    bool Sector_in_view(int32_t col, int32_t row) const;
    bool Sector_over_view(int32_t col, int32_t row) const;
    // The picture a sector shows: its own full or reduced one, or its source's.
    const std::vector<uint8_t>& ShownPicture(int32_t col, int32_t row) const;
    void ShowSource();
    void Progress(const std::string& caption);

    std::string folder_;
    content::TGroundSectorTool tool_;
    std::string groundName_, waterName_;
    content::TViewBitmap view_;
    content::PWin win_;
    PLayer layer_;
    QImage image_, sourceImage_;
    int32_t viewX_ = 0, viewY_ = 0;
    int32_t duplCol_ = -1, duplRow_ = -1;
    int32_t stepX_ = 0, stepY_ = 0;
};

} // namespace kelm
