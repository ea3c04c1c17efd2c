// The unit panel's icons (see unit_icons.h).
#include "programs/kelmed/unit_icons.h"

#include "editor/picture_fit.h"
#include "faces/interface/unit_faces.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "sail/world/game_ui_defs.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace kelm {

namespace {

constexpr int32_t kIconSize = 80;

// The picture of one building type: nothing when the type names none, an empty 80 x 80 picture
// when its file cannot be read.
std::optional<QImage> building_picture(int32_t type) {
    if (type < 1 || type >= int32_t(defbuildings.buildings.size())) return std::nullopt;
    const tdefbuilding& def = defbuildings.buildings[size_t(type)];
    TFaceList record;
    if (!def.icon.empty()) {
        GenBuildingFace(record, "Interface\\Faces\\" + def.icon + ".tga", true);
    } else {
        const std::string name = BuildingPictureName(def.kind);
        if (name.empty()) return std::nullopt;
        const std::string nation = std::to_string(def.nation);
        const std::string folder = def.nation == 2   ? "Arab\\"
                                   : def.nation == 3 ? "Rus\\"
                                                     : "Amer\\";
        if (!GenBuildingFace2(record, "interface\\Faces\\" + nation + name + ".png", folder, true))
            GenBuildingFace(record, "Interface\\" + folder + "Faces\\" + nation + name + ".tga",
                            true);
    }
    const int32_t w = record.BigFaceW, h = record.BigFaceH;
    if (w <= 0 || h <= 0 || record.BigFace32.size() < size_t(w) * size_t(h) * 4) {
        QImage empty(kIconSize, kIconSize, QImage::Format_RGB32);
        empty.fill(Qt::black);
        return empty;
    }
    // Four bytes a pixel (blue, green, red, alpha), the top row first.
    return QImage(record.BigFace32.data(), w, h, w * 4, QImage::Format_RGB32).copy();
}

// The made pictures by type and the rules entry's fields that choose the picture, so that rules
// loaded anew (another mod) make their own.
using TPictureKey = std::tuple<int32_t, std::string, std::string, int32_t, int32_t>;

std::map<TPictureKey, std::optional<QImage>>& pictures() {
    static std::map<TPictureKey, std::optional<QImage>> made;
    return made;
}

TPictureKey key_of(int32_t type) {
    if (type < 1 || type >= int32_t(defbuildings.buildings.size())) return {type, {}, {}, 0, 0};
    const tdefbuilding& def = defbuildings.buildings[size_t(type)];
    return {type, def.ident, def.icon, def.kind, def.nation};
}

} // namespace

QIcon building_icon(int32_t type, int32_t size) {
    auto& made = pictures();
    const TPictureKey key = key_of(type);
    auto at = made.find(key);
    if (at == made.end()) at = made.emplace(key, building_picture(type)).first;
    QPixmap cell(size, size);
    cell.fill(at->second ? Qt::transparent : QColor(0, 0, 160));
    if (at->second) {
        const QImage& picture = *at->second;
        const TFitRect r = fit_picture_rect(picture.width(), picture.height(), {0, 0, size, size});
        QPainter p(&cell);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(r.left, r.top, r.width, r.height), picture);
    }
    return QIcon(cell);
}

QIcon crate_icon(int32_t count, int32_t size) {
    QPixmap cell(size, size);
    cell.fill(Qt::transparent);
    QPainter p(&cell);
    const int32_t box = std::max(4, size / 3);
    // The crates stacked from the bottom: three in the lower row, two above.
    for (int32_t i = 0; i < count && i < 5; ++i) {
        const int32_t row = i < 3 ? 0 : 1;
        const int32_t column = i < 3 ? i : i - 3;
        const int32_t x = row == 0 ? column * box : box / 2 + column * box;
        const int32_t y = size - (row + 1) * box;
        p.fillRect(x + 1, y + 1, box - 2, box - 2, QColor(170, 120, 60));
        p.setPen(QColor(90, 60, 30));
        p.drawRect(x + 1, y + 1, box - 3, box - 3);
        p.drawLine(x + 1, y + 1, x + box - 2, y + box - 2);
    }
    return QIcon(cell);
}

} // namespace kelm
