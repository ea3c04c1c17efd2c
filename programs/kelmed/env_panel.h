// The "Environment" page of the side panel: the rules' environment sets, the objects of the
// chosen set with the set's identifier and flags, the trunk offset buttons and the random
// choices that the environment and wood tools place objects with.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace kelm {

class TFEdMain;

class TEnvPanel : public QWidget {
public:
    explicit TEnvPanel(TFEdMain& window);
    ~TEnvPanel() override;
    TEnvPanel(const TEnvPanel&) = delete;
    TEnvPanel& operator=(const TEnvPanel&) = delete;

    // Tool n chosen: the page shown for the environment and wood tools only.
    void tool_chosen(int32_t tool);
    // After the rules are loaded: the sets listed, set 1 current and shown.
    void fill_env_sets();
    // The current set's identifier, flags and objects, its chosen object marked.
    void show_env_set();
    void LBEnvSetClick();
    void ButTrunkLeftClick();
    void ButTrunkRightClick();

    QListWidget* LBEnvSet = nullptr;
    // The objects of the current set, one line each; a click chooses one.
    QListWidget* LBEnvObjects = nullptr;
    QLabel *LBGroundType = nullptr, *LBObstacle = nullptr, *LBDestroy = nullptr,
           *LBCamera = nullptr, *LabelEnv = nullptr, *LabelTrunk = nullptr;
    QPushButton *ButTrunkLeft = nullptr, *ButTrunkRight = nullptr;
    QCheckBox *ChBRandomTrunk = nullptr, *ChBRandomCrown = nullptr;

private:
    TFEdMain& window_;
    bool showing_ = false;
};

} // namespace kelm
