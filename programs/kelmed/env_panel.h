// The "Environment" page of the side panel: the rules' environment sets, the drawn preview of
// the chosen set's objects (their colours or their depth) with the set's identifier and flags,
// the trunk offset buttons and the random choices that the environment and wood tools place
// objects with.
#pragma once

#include "editor/env_preview.h"

#include <QImage>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;

namespace kelm {

class TFEdMain;

// The preview picture; a press reports its position.
class TEnvPreviewImage : public QWidget {
public:
    explicit TEnvPreviewImage(QWidget* parent);
    void set_image(const QImage& image);
    const QImage& image() const { return image_; }
    std::function<void(int32_t x, int32_t y)> pressed;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage image_;
};

class TEnvPanel : public QWidget {
public:
    explicit TEnvPanel(TFEdMain& window);
    ~TEnvPanel() override;
    TEnvPanel(const TEnvPanel&) = delete;
    TEnvPanel& operator=(const TEnvPanel&) = delete;

    // After the rules are loaded: the sets listed, set 1 current and shown.
    void fill_env_sets();
    // The current set's identifier, flags and preview (laid out anew when the set changed), its
    // chosen object framed.
    void draw_env_preview();
    void LBEnvSetClick();
    void ImEnvPreviewMouseDown(int32_t x, int32_t y);
    void ButTrunkLeftClick();
    void ButTrunkRightClick();

    QListWidget* LBEnvSet = nullptr;
    QScrollArea* SBEnvPreview = nullptr;
    TEnvPreviewImage* ImEnvPreview = nullptr;
    QCheckBox* ChBViewZBuffer = nullptr;
    // The preview's layout and its depth-buffered layer.
    TEnvPreview preview;
    QLabel *LBGroundType = nullptr, *LBObstacle = nullptr, *LBDestroy = nullptr,
           *LBCamera = nullptr, *LabelEnv = nullptr, *LabelTrunk = nullptr;
    QPushButton *ButTrunkLeft = nullptr, *ButTrunkRight = nullptr;
    QCheckBox *ChBRandomTrunk = nullptr, *ChBRandomCrown = nullptr;

private:
    TFEdMain& window_;
    bool showing_ = false;
};

} // namespace kelm
