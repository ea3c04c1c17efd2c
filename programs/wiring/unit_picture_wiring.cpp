// The unit model's pictures as the drawing makes them; see unit_picture_wiring.h.
#include "programs/wiring/unit_picture_wiring.h"

#include "drawing/object_frame.h"
#include "drawing/object_layer.h"
#include "drawing/obstacles.h"
#include "drawing/picture_tables.h"
#include "drawing/sprite_tables.h"
#include "drawing/unit_drawing.h"
#include "drawing/unit_recolour.h"
#include "drawing/unit_sprites.h"
#include "map/fog_objects.h"
#include "map/unit_destruction.h"
#include "map/unit_pictures.h"
#include "rules/building_rules.h"
#include "rules/task_lists.h"
#include "rules/unit_create.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"

namespace kelm {

void WireUnitPictures() {
    // The unit model reaches the registrations, the picture loaders of every
    // kind (the building picture tables sized to the rules') and the obstacles' picture choice;
    // the side-coloured palettes are copies of the base palettes the loaders fill, made for each
    // unit and recoloured, freed with the unit and, for a remembered building, with the memory.
    UnitPictureHooks.TRegPic_create = [](const void*, const std::string& name) {
        return new_registration(name);
    };
    UpdatePictureArraysHook = update_picture_tables;
    SizePictureTables();
    UnitPictureHooks.priprav_obrazky_prekazky = [](tprekazka& o) { priprav_obrazky_prekazky(o); };
    UnitPictureHooks.priprav_obrazky_zbrane = [](int32_t w) { priprav_obrazky_zbrane(w); };
    UnitPictureHooks.priprav_obrazky_cloveka = [](TQVHuman& h) { priprav_obrazky_cloveka(h); };
    UnitPictureHooks.priprav_obrazky_vozidla = [](TQVVehicle& v) { priprav_obrazky_vozidla(v); };
    UnitPictureHooks.priprav_obrazky_budovy = [](TQVBuilding& b) { priprav_obrazky_budovy(b); };
    RecolourToSideHook = [](TQVHuman& h) { prebarvi_jednotku(h); };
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
    FreeUnitPicturesHook = free_unit_palettes;
    FogObjectHooks.FreePalette = free_remembered_palette;
    ObjectDrawingHooks.predraw_prekazka_ = predraw_prekazka_at_;
    // What leaves the map (a unit, a corpse, a battle flag, an obstacle, a remembered object)
    // takes its registrations off the object layer, which redraws where it stood.
    UnitStateHooks.obj_draw_jednotka_opustila_mapu = obj_draw_jednotka_opustila_mapu;
    UnitStateHooks.obj_draw_mrtvola_chcipla = [](void* corpse) {
        tmrtvola& m = *static_cast<tmrtvola*>(corpse);
        zrus_paletu_mrtvoly(m.pal);
        obj_draw_mrtvola_chcipla(m);
    };
    UnitStateHooks.obj_draw_bflag_chcipla = [](int32_t flag) {
        obj_draw_bflag_chcipla(bflags.at(static_cast<size_t>(flag)));
        zrus_paletu_bflag(flag);
    };
    // A corpse and a battle flag get their two registrations, their pictures and their palette
    // (the corpse's darkened, the flag's in its side's colour) when they are made.
    UnitStateHooks.prepare_corpse_pictures = [](void* corpse) {
        tmrtvola& m = *static_cast<tmrtvola*>(corpse);
        if (!m.draw_rp) m.draw_rp = new_registration(" mrtvola");
        if (!m.draw_old_rp) m.draw_old_rp = new_registration(" mrtvola");
        priprav_obrazky_mrtvoly(m);
        const TCorpseLook look{m.narod,
                               m.pohlavi,
                               m.povolani,
                               m.podvozek,
                               m.chlavy,
                               static_cast<uint32_t>(m.barvakuze),
                               static_cast<uint32_t>(m.barvavlasu),
                               m.colorkod,
                               m.strana};
        priprav_paletu_pro_mrtvolu(look, m.pal);
    };
    UnitStateHooks.prepare_bflag_pictures = [](int32_t flag) {
        tBflag& f = bflags.at(static_cast<size_t>(flag));
        if (!f.draw_rp) f.draw_rp = new_registration("battleflag");
        if (!f.draw_old_rp) f.draw_old_rp = new_registration("battleflag");
        priprav_paletu_pro_bflag(flag);
    };
    UnitStateHooks.obj_draw_prekazka_chcipla = [](void* obstacle) {
        obj_draw_prekazka_chcipla(*static_cast<tprekazka*>(obstacle));
    };
    FogObjectHooks.obj_draw_necojineho_opustilo_mapu = obj_draw_necojineho_opustilo_mapu;
    InitObjectDrawing();
}

void WireUnitPictureChoices() {
    ObjectDrawingHooks.predraw_clovek_ = guarded<predraw_clovek_>;
    ObjectDrawingHooks.predraw_dummy_clovek_ = guarded<predraw_dummy_clovek_>;
    ObjectDrawingHooks.predraw_critter_ = guarded<predraw_critter_>;
    ObjectDrawingHooks.predraw_tiger_ = guarded<predraw_tiger_>;
    ObjectDrawingHooks.predraw_phororhacos_ = guarded<predraw_phororhacos_>;
    ObjectDrawingHooks.predraw_zaba_ = guarded<predraw_zaba_>;
    ObjectDrawingHooks.predraw_ryba_ = guarded<predraw_ryba_>;
    ObjectDrawingHooks.predraw_prakun_ = guarded<predraw_prakun_>;
    ObjectDrawingHooks.predraw_auto_ = guarded<predraw_auto_>;
    ObjectDrawingHooks.predraw_behemoth_ = guarded<predraw_behemoth_>;
    ObjectDrawingHooks.predraw_zvire_mastodont_ = guarded<predraw_zvire_mastodont_>;
    ObjectDrawingHooks.predraw_budova_ = guarded<predraw_budova_>;
    ObjectDrawingHooks.predraw_meat_ = guarded<predraw_meat_>;
}

} // namespace kelm
