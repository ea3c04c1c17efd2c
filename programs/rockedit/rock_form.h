// The stone editor's window: the environment kinds of the rules, one picture of the chosen kind
// with the hexes of its shape, which clicks in the view add and remove, the picture's offset,
// the kind's four flags, and "save".
#pragma once

#include "pictures/layer.h"
#include "pictures/palette.h"
#include "pictures/picset.h"
#include "programs/content_tools/view_widgets.h"
#include "tools/content/view_window.h"

#include <QLabel>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace kelm::rock {

class TForm1 : public QMainWindow {
public:
    // `programFolder` ends with "/"; the rules are loaded already.
    explicit TForm1(std::string programFolder, QWidget* parent = nullptr);
    ~TForm1() override;

    QListWidget* KindList = nullptr;
    QSpinBox* SE_pic = nullptr;
    QLabel* Lab_of = nullptr;
    QCheckBox *CB_ground = nullptr, *CB_destroy = nullptr, *CB_camera = nullptr,
              *CB_obstacle = nullptr;
    QSpinBox *SE_x = nullptr, *SE_y = nullptr;
    QPushButton* SaveButton = nullptr;
    content::TMouseLabel* Image1 = nullptr;

    // The error box; tests replace it.
    std::function<void(const QString&)> ShowError;

    int32_t Kind() const { return kind_; }
    void load_env(int32_t k);
    void draw_env(int32_t k, int32_t j);
    void KindListClick(int row);
    void ViewMouseDown(Qt::MouseButton button, int x, int y);
    void save_env_shapes();
    QImage ViewImage() const { return image_; }
    int32_t CentreX() const { return layer_->dx / 2; }
    int32_t CentreY() const { return layer_->dy / 2; }

private:
    struct TCacheEntry {
        bool loaded = false;
        std::unique_ptr<TPicSet> set;
        PPal pal;
    };
    void ShowOffsets();
    bool Guard(const std::function<void()>& f);

    std::string folder_;
    std::vector<TCacheEntry> cache_; // by kind
    std::unique_ptr<TPicSet> origin_, hex_;
    content::TViewBitmap view_;
    content::PWin win_;
    PLayer layer_;
    QImage image_;
    int32_t kind_ = 0;
    bool updating_ = false;
};

} // namespace kelm::rock
