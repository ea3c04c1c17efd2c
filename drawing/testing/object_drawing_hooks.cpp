// The drawing's unit hooks as the programs' wiring binds them; see object_drawing_hooks.h.
#include "drawing/testing/object_drawing_hooks.h"

#include "drawing/object_frame.h"
#include "drawing/obstacles.h"
#include "drawing/picture_tables.h"
#include "drawing/sprite_tables.h"
#include "drawing/unit_recolour.h"
#include "drawing/unit_sprites.h"
#include "map/fog_objects.h"
#include "map/unit_pictures.h"
#include "rules/building_rules.h"
#include "rules/task_lists.h"
#include "rules/unit_create.h"

namespace kelm {

void InstallUnitPaletteHooks() {
    RecolourToSideHook = [](TQVHuman& h) { prebarvi_jednotku(h); };
    // Unit creation asks for the side-coloured palettes through these.
    UnitPictureHooks.priprav_paletu_pro_cloveka = [](TQVHuman& u) {
        priprav_paletu_pro_cloveka(u);
    };
    UnitPictureHooks.priprav_paletu_pro_vozidlo = [](TQVVehicle& u) {
        priprav_paletu_pro_vozidlo(u);
    };
    UnitPictureHooks.priprav_paletu_pro_budovu = [](TQVBuilding& u) {
        priprav_paletu_pro_budovu(u);
    };
    UnitPictureHooks.priprav_paletu_pro_zbran_auta = [](TQVVehicle& u) {
        priprav_paletu_pro_zbran_auta(u);
    };
    UnitPictureHooks.priprav_paletu_pro_zbran_budovy = [](TQVBuilding& u) {
        priprav_paletu_pro_zbran_budovy(u);
    };
    UnitPictureHooks.prebarvi_vozidlo = [](TQVVehicle& u) { prebarvi_vozidlo(u); };
}

void InstallSpriteLoaderHooks() {
    // The building picture tables follow the size of the rules' building table (which may
    // already be read: it is left alone).
    UpdatePictureArraysHook = update_picture_tables;
    SizePictureTables();
    UnitPictureHooks.priprav_obrazky_prekazky = [](tprekazka& o) { priprav_obrazky_prekazky(o); };
    UnitPictureHooks.priprav_obrazky_zbrane = [](int32_t w) { priprav_obrazky_zbrane(w); };
    UnitPictureHooks.priprav_obrazky_cloveka = [](TQVHuman& h) { priprav_obrazky_cloveka(h); };
    UnitPictureHooks.priprav_obrazky_vozidla = [](TQVVehicle& v) { priprav_obrazky_vozidla(v); };
    UnitPictureHooks.priprav_obrazky_budovy = [](TQVBuilding& b) { priprav_obrazky_budovy(b); };
    // The side-coloured palettes are copies of the base palettes these loaders fill; a unit's
    // copies go with the unit, and a remembered building's with the memory.
    InstallUnitPaletteHooks();
    FreeUnitPicturesHook = free_unit_palettes;
    FogObjectHooks.FreePalette = free_remembered_palette;
}

void InstallObjectDrawing() {
    UnitPictureHooks.TRegPic_create = [](const void*, const std::string& name) {
        return new_registration(name);
    };
    InstallSpriteLoaderHooks();
    ObjectDrawingHooks.predraw_prekazka_ = predraw_prekazka_at_;
    InitObjectDrawing();
}

} // namespace kelm
