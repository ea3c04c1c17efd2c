// The "Environment" page; see env_panel.h.
#include "programs/kelmed/env_panel.h"

#include "editor/env_tool.h"
#include "editor/map_tools.h"
#include "programs/kelmed/main_window.h"
#include "programs/kelmed/map_tools_ui.h"

#include <QCheckBox>
#include <QDockWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace kelm {

TEnvPanel::TEnvPanel(TFEdMain& window) : QWidget(window.Panel1), window_(window) {
    auto* column = new QVBoxLayout(this);
    LBEnvSet = new QListWidget(this);
    column->addWidget(LBEnvSet);
    LBEnvObjects = new QListWidget(this);
    column->addWidget(LBEnvObjects);
    auto* grid = new QGridLayout;
    const auto flag = [this, grid](const char* label, int row) {
        grid->addWidget(new QLabel(label, this), row, 0);
        auto* value = new QLabel(this);
        grid->addWidget(value, row, 1);
        return value;
    };
    LBGroundType = flag("GroundType:", 0);
    LBObstacle = flag("Obstacle:", 1);
    LBDestroy = flag("Destroy:", 2);
    LBCamera = flag("Camera:", 3);
    LabelEnv = flag("Ident:", 4);
    column->addLayout(grid);
    auto* trunk = new QHBoxLayout;
    ButTrunkLeft = new QPushButton("<<<", this);
    LabelTrunk = new QLabel(this);
    ButTrunkRight = new QPushButton(">>>", this);
    trunk->addWidget(ButTrunkLeft);
    trunk->addWidget(LabelTrunk);
    trunk->addWidget(ButTrunkRight);
    column->addLayout(trunk);
    ChBRandomTrunk = new QCheckBox("Random", this);
    ChBRandomCrown = new QCheckBox("&Random Crown", this);
    ChBRandomCrown->setToolTip("When Placing one of the Env Objects is randomly selected from the "
                               "currently selected list");
    ChBRandomCrown->hide();
    column->addWidget(ChBRandomTrunk);
    column->addWidget(ChBRandomCrown);

    connect(LBEnvSet, &QListWidget::currentRowChanged, this, [this] {
        if (!showing_) LBEnvSetClick();
    });
    connect(LBEnvObjects, &QListWidget::currentRowChanged, this, [this](int row) {
        if (showing_ || row < 0) return;
        env_page.sets[size_t(env_page.current_set)].object = row + 1;
    });
    connect(ButTrunkLeft, &QPushButton::clicked, this, [this] { ButTrunkLeftClick(); });
    connect(ButTrunkRight, &QPushButton::clicked, this, [this] { ButTrunkRightClick(); });
    connect(ChBRandomTrunk, &QCheckBox::toggled, this, [](bool on) { env_page.random = on; });
    connect(ChBRandomCrown, &QCheckBox::toggled, this, [](bool on) { env_page.random_crown = on; });

    env_page = TEnvPage{};
    map_tool_procs.env_tool_at_hex = [this](int32_t hx, int32_t hy, const TMouseKeys& keys) {
        if (env_tool_at_hex(hx, hy, keys.keys())) window_.GameImage->update();
    };
    if (auto* pages = qobject_cast<QTabWidget*>(window.Panel1->widget())) {
        const int at = pages->addTab(this, "Environment");
        pages->setTabVisible(at, false);
    }
}

TEnvPanel::~TEnvPanel() {
    map_tool_procs.env_tool_at_hex = nullptr;
}

void TEnvPanel::tool_chosen(int32_t tool) {
    auto* pages = qobject_cast<QTabWidget*>(window_.Panel1->widget());
    if (!pages) return;
    const int at = pages->indexOf(this);
    const bool mine = tool == int32_t(TTool::env) || tool == int32_t(TTool::wood);
    pages->setTabVisible(at, mine);
    if (mine) pages->setCurrentIndex(at);
}

void TEnvPanel::fill_env_sets() {
    showing_ = true;
    LBEnvSet->clear();
    for (int32_t set = 1; set <= std::clamp(nenviroments, 0, maxenviroments); ++set)
        LBEnvSet->addItem(QString::fromStdString(
            env_set_display_name(defenviroments.enviroments[size_t(set)].name)));
    env_page.current_set = 1;
    LBEnvSet->setCurrentRow(0);
    showing_ = false;
    show_env_set();
}

void TEnvPanel::LBEnvSetClick() {
    env_page.current_set = std::clamp(LBEnvSet->currentRow() + 1, 1, maxenviroments);
    show_env_set();
}

void TEnvPanel::show_env_set() {
    showing_ = true;
    const int32_t set = env_page.current_set;
    const tdefenviroment& e = defenviroments.enviroments[size_t(set)];
    const int32_t n = env_set_object_count(set);
    const auto yes = [](bool b) { return b ? QString("Yes") : QString(); };
    LabelEnv->setText(QString::fromStdString(e.ident));
    LBGroundType->setText(yes(e.ground_type));
    LBObstacle->setText(yes(e.obstacle));
    LBDestroy->setText(yes(e.destroy));
    LBCamera->setText(yes(e.camera));
    LBEnvObjects->clear();
    for (int32_t i = 1; i <= n; ++i)
        LBEnvObjects->addItem(QString::number(i));
    TEnvSetChoice& choice = env_page.sets[size_t(set)];
    if (n > 0) {
        choice.object = std::clamp(choice.object, 1, n);
        LBEnvObjects->setCurrentRow(choice.object - 1);
    }
    LabelTrunk->setText(QString::number(choice.trunk));
    showing_ = false;
}

void TEnvPanel::ButTrunkLeftClick() {
    TEnvSetChoice& choice = env_page.sets[size_t(env_page.current_set)];
    choice.trunk = trunk_back(choice.trunk, env_set_object_count(env_page.current_set));
    show_env_set();
}

void TEnvPanel::ButTrunkRightClick() {
    TEnvSetChoice& choice = env_page.sets[size_t(env_page.current_set)];
    choice.trunk = trunk_forward(choice.trunk, env_set_object_count(env_page.current_set));
    show_env_set();
}

} // namespace kelm
