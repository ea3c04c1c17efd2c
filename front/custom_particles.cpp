// The custom particle system's image list (see custom_particles.h).
#include "front/custom_particles.h"

#include "core/text/ascii_text.h"
#include "core/text/file_hooks.h"
#include "drawing/anim_layer.h"
#include "front/particle_lua.h"
#include "lua/lua_args.h"
#include "map/fog_state.h"
#include "map/sectors.h"
#include "map/view_rect.h"
#include "pictures/picset.h"
#include "pictures/view_geometry.h"
#include "rules/game_data.h"
#include "rules/gameinit.h"
#include "rules/unit_table.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <lua.hpp>

namespace kelm {

TParticleImage::TParticleImage() = default;
TParticleImage::TParticleImage(TParticleImage&&) noexcept = default;
TParticleImage& TParticleImage::operator=(TParticleImage&&) noexcept = default;
TParticleImage::~TParticleImage() {
    if (Pal) TPICSET_unload_palfile(Pal);
}

std::function<std::unique_ptr<TPicSet>(const std::string& file)> ParticlePicSetLoader =
    [](const std::string& file) {
        auto set = std::make_unique<TPicSet>(file);
        return set->ready ? std::move(set) : nullptr;
    };

std::function<PPal(const std::string& file)> ParticlePaletteLoader = [](const std::string& file) {
    return TPICSET_load_palfile(file);
};

std::unique_ptr<TQV_CustomParticleSystem> QV_CPS = std::make_unique<TQV_CustomParticleSystem>();

void TQV_CustomParticleSystem::ClearImages() {
    images_.clear();
}

void TQV_CustomParticleSystem::AddImage(const std::string& Name) {
    TParticleImage image;
    image.Name = AsciiLower(Name).substr(0, 50);
    const std::string base = "efects\\" + Name;
    if ((image.Image = ParticlePicSetLoader(base + ".gma"))) {
        image.PicSetFile = base + ".gma";
    } else if ((image.Image = ParticlePicSetLoader(base + ".gmz"))) {
        image.PicSetFile = base + ".gmz";
        image.Pal = ParticlePaletteLoader(base + ".p16");
        if (image.Pal) image.PaletteFile = base + ".p16";
    } else {
        return;
    }
    images_.push_back(std::move(image));
}

namespace {

// Whether a particle at a map pixel may show: over a hex of the map that the local side sees,
// unless the fog is off or the local side only watches.
bool CanBeDrawn(int32_t x, int32_t y) {
    uint16_t hx = 0, hy = 0;
    if (!sectors_find_hex(x, y, hx, hy) || !valid_hex(hx, hy)) return false;
    return druh_fogu != 0 || ktery_hrac == 9 || sectors_get_zobrfog_old(hx, hy) == 0;
}

} // namespace

void TQV_CustomParticleSystem::Draw() const {
    for (const auto& cloud : clouds_)
        for (const TQV_CustomParticle& p : cloud->Particles) {
            if (!p.Visible || p.Image < 0 || size_t(p.Image) >= images_.size()) continue;
            const TParticleImage& image = images_[size_t(p.Image)];
            const TPicSet* set = image.Image.get();
            // The frame is a picture number of the set as every drawing takes it: a number past
            // the last gives the last picture.
            if (!set || !CanBeDrawn(p.X, p.Y)) continue;
            // A palette set whose palette file is missing has no colours to draw with.
            const bool paletted = set->typ == 'E' || set->typ == 'X' || set->typ == 'Z';
            if (paletted && !image.Pal) continue;
            const uint16_t* pal = image.Pal ? image.Pal->data() : nullptr;
            const int32_t x = p.X - mvr.x, y = p.Y - mvr.y;
            // The depth-tested blitter takes every kind but the flat palette pictures ('E'),
            // which stay flat; 'Z' pictures have no flat form. A set of a kind neither blitter
            // draws (the background-index pictures 'T', a letter of no coding) would fail the
            // frame's drawing: it is left out.
            const bool depth_kind =
                set->typ == 'Z' || set->typ == 'X' || set->typ == 'A' || set->typ == 'S';
            const bool flat_kind =
                set->typ == 'E' || set->typ == 'X' || set->typ == 'A' || set->typ == 'S';
            if (p.Z > 0 && depth_kind)
                draw_backup_picz_(x, y, p.Z, pal, p.Frame, set);
            else if (set->typ == 'Z')
                draw_backup_picz_(x, y, -200, pal, p.Frame, set);
            else if (flat_kind)
                draw_backup_pic_(x, y, set, pal, p.Frame);
        }
}

void ClearParticleImages() {
    // The clouds' references go with the images.
    QV_CPS->Clear();
    QV_CPS->ClearImages();
}

void AddParticleImage(const std::string& name) {
    QV_CPS->AddImage(name);
}

} // namespace kelm

namespace kelm {

std::function<void(const std::string& text)> ParticleRunLua = [](const std::string& text) {
    if (QV_CPSLUA) QV_CPSLUA->ToLua(text);
};

namespace {

void RunParticleText(const std::string& text) {
    if (ParticleRunLua) ParticleRunLua(text);
}

std::string Num(int64_t v) {
    return std::to_string(v);
}

} // namespace

std::string ParticleAddText(const TQV_CustomParticleCloud& c) {
    return c.Name + ".add(" + Num(c.UniqueID) + "," + Num(c.X) + "," + Num(c.Y) + "," +
           Num(int64_t(c.Particles.size())) + ");";
}

std::string ParticleTickText(const TQV_CustomParticleCloud& c) {
    std::string p;
    for (size_t i = 0; i < c.Particles.size(); ++i) {
        const TQV_CustomParticle& q = c.Particles[i];
        p += "[" + Num(int64_t(i) + 1) + "]={VIS=" + (q.Visible ? "true" : "false") +
             ",X=" + Num(q.X) + ",Y=" + Num(q.Y) + ",Z=" + Num(q.Z) + ",FRAME=" + Num(q.Frame) +
             ",},";
    }
    return c.Name + ".tick(" + Num(c.UniqueID) + "," + Num(c.X) + "," + Num(c.Y) + ",{" + p + "});";
}

std::string ParticleFadeText(const TQV_CustomParticleCloud& c) {
    return c.Name + ".fade(" + Num(c.UniqueID) + ");";
}

int32_t TQV_CustomParticleSystem::Add(const std::string& Name, int32_t Count, int32_t X, int32_t Y,
                                      int32_t UnitID) {
    auto cloud = std::make_unique<TQV_CustomParticleCloud>();
    cloud->Name = Name.substr(0, 50);
    // A count no cloud can hold gives an empty cloud rather than a huge block.
    if (Count > 0 && Count <= kMaxParticlesPerCloud) cloud->Particles.resize(size_t(Count));
    cloud->X = X;
    cloud->Y = Y;
    cloud->UnitID = UnitID;
    if (clouds_.empty()) FUniqueID = 0;
    const int32_t id = FUniqueID;
    cloud->UniqueID = id;
    FUniqueID = FUniqueID == INT32_MAX ? 0 : FUniqueID + 1;
    clouds_.push_back(std::move(cloud));
    TQV_CustomParticleCloud& added = *clouds_.back();
    UpdateXY(added);
    // The handler may remove the cloud at once: the text is made before it runs.
    RunParticleText(ParticleAddText(added));
    return id;
}

TQV_CustomParticleCloud* TQV_CustomParticleSystem::GetCloud(int32_t id, int32_t* index) {
    for (size_t i = 0; i < clouds_.size(); ++i)
        if (clouds_[i]->UniqueID == id) {
            if (index) *index = int32_t(i);
            return clouds_[i].get();
        }
    if (index) *index = -1;
    return nullptr;
}

void TQV_CustomParticleSystem::Delete(int32_t id) {
    int32_t index = -1;
    if (GetCloud(id, &index)) clouds_.erase(clouds_.begin() + index);
}

void TQV_CustomParticleSystem::FadeAway(int32_t id) {
    if (TQV_CustomParticleCloud* cloud = GetCloud(id)) RunParticleText(ParticleFadeText(*cloud));
}

void TQV_CustomParticleSystem::Clear() {
    clouds_.clear();
    FUniqueID = 0;
}

void TQV_CustomParticleSystem::UpdateXY(TQV_CustomParticleCloud& cloud) {
    if (cloud.UnitID < 1 || cloud.UnitID > maxjednotky) return;
    if (const TQVUnit* unit = unit_by_number(cloud.UnitID)) {
        cloud.X = unit->draw_x;
        cloud.Y = unit->draw_y;
    }
}

void TQV_CustomParticleSystem::Tick() {
    // A handler may kill clouds while the pass runs: the pass goes by ids taken at its start,
    // and a cloud that is gone by its turn gets no text.
    std::vector<int32_t> ids;
    ids.reserve(clouds_.size());
    for (const auto& cloud : clouds_)
        ids.push_back(cloud->UniqueID);
    for (int32_t id : ids) {
        TQV_CustomParticleCloud* cloud = GetCloud(id);
        if (!cloud) continue;
        std::string table = ParticleTickText(*cloud);
        const int32_t beforeX = cloud->X, beforeY = cloud->Y;
        UpdateXY(*cloud);
        if (cloud->X != beforeX || cloud->Y != beforeY) table = ParticleTickText(*cloud);
        RunParticleText(table);
    }
}

int32_t TQV_CustomParticleSystem::GetImage(const std::string& name) const {
    for (size_t i = 0; i < images_.size(); ++i)
        if (images_[i].Name == name) return int32_t(i);
    return -1;
}

bool TQV_CustomParticleSystem::SetParticle(int32_t cloudID, int32_t index, int32_t field,
                                           int32_t number, bool truth, const std::string& text) {
    TQV_CustomParticleCloud* cloud = GetCloud(cloudID);
    if (!cloud || index < 0 || size_t(index) >= cloud->Particles.size()) return false;
    TQV_CustomParticle& p = cloud->Particles[size_t(index)];
    switch (field) {
    case 0:
        p.X = number;
        return true;
    case 1:
        p.Y = number;
        return true;
    case 3:
        p.Visible = truth;
        return true;
    case 4:
        p.Frame = uint16_t(std::clamp(number, 0, 65535));
        return true;
    case 5: {
        std::string name = text;
        std::replace(name.begin(), name.end(), '/', '\\');
        p.Image = GetImage(AsciiLower(name));
        return true;
    }
    case 6:
        p.Z = number;
        return true;
    default:
        return false;
    }
}

int L_PARTICLE_SET(lua_State* L) {
    const char* text = lua_isstring(L, 4) ? lua_tostring(L, 4) : "";
    if (QV_CPS)
        QV_CPS->SetParticle(LuaInt(L, 1), LuaInt(L, 2), LuaInt(L, 3), LuaInt(L, 4),
                            lua_toboolean(L, 4) != 0, text ? text : "");
    return 0;
}

int L_CLOUD_KILL(lua_State* L) {
    if (QV_CPS) QV_CPS->Delete(LuaInt(L, 1));
    return 0;
}

} // namespace kelm
