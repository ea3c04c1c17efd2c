// The object drawing frame: once per frame and object the object layer calls a preparation
// routine of the object's kind, which swaps the object's two picture registrations, clears the
// new one, sets its drawing switches, lets the kind's picture choice register pictures and
// compares the result with the previous frame. Here also: the begin and end positions of a
// unit's activity and the interpolated drawing position, the vehicle tilt, the muzzle position
// projectiles start from, and the complete drawing of battle flags and crates.
//
// The picture choices of the kinds drawn elsewhere (people, animals, vehicles, buildings,
// corpses) are reached through ObjectDrawingHooks; an unset hook draws nothing.
#pragma once

#include "pictures/pic_registration.h"
#include "pictures/rect.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kelm {

class TQVUnit;
class TQVHuman;
class TQVVehicle;
class TQVBuilding;
class TPicSet;
class THexPoints;
struct tprekazka;
struct tmrtvola;
struct tBflag;
struct tflek;
struct tlayer;

struct TObjectDrawingHooks {
    std::function<void(TQVHuman&, TRegPic&)> predraw_clovek_, predraw_dummy_clovek_,
        predraw_critter_, predraw_tiger_, predraw_phororhacos_, predraw_zaba_, predraw_ryba_,
        predraw_prakun_;
    std::function<void(TQVVehicle&, TRegPic&)> predraw_auto_, predraw_behemoth_,
        predraw_zvire_mastodont_;
    std::function<void(TQVBuilding&, TRegPic&, int32_t fog)> predraw_budova_;
    std::function<void(tmrtvola&, TRegPic&)> predraw_meat_;
    // With the pixel point of the obstacle's hex, which the frame has already worked out.
    std::function<void(tprekazka&, TRegPic&, int32_t hex_px, int32_t hex_py)> predraw_prekazka_;
    // The vehicle's engine sound, on while it moves.
    std::function<void(TQVVehicle&, bool on)> engine_sound;
};
extern TObjectDrawingHooks ObjectDrawingHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_OBJECT_DRAWING_HOOKS_FIELDS(X)                                                        \
    X(TObjectDrawingHooks, predraw_clovek_)                                                        \
    X(TObjectDrawingHooks, predraw_dummy_clovek_)                                                  \
    X(TObjectDrawingHooks, predraw_critter_)                                                       \
    X(TObjectDrawingHooks, predraw_tiger_)                                                         \
    X(TObjectDrawingHooks, predraw_phororhacos_)                                                   \
    X(TObjectDrawingHooks, predraw_zaba_)                                                          \
    X(TObjectDrawingHooks, predraw_ryba_)                                                          \
    X(TObjectDrawingHooks, predraw_prakun_)                                                        \
    X(TObjectDrawingHooks, predraw_auto_)                                                          \
    X(TObjectDrawingHooks, predraw_behemoth_)                                                      \
    X(TObjectDrawingHooks, predraw_zvire_mastodont_)                                               \
    X(TObjectDrawingHooks, predraw_budova_)                                                        \
    X(TObjectDrawingHooks, predraw_meat_)                                                          \
    X(TObjectDrawingHooks, predraw_prekazka_)                                                      \
    X(TObjectDrawingHooks, engine_sound)

// A new registration that lives until free_registrations (the engine's close); the unit model's
// TRegPic_create hook hands these out.
TRegPic* new_registration(const std::string& name);
// One registration freed before the engine's close (an object left the map); nothing for null.
void free_registration(TRegPic* rp);
void free_registrations();
// Computes the recoil, wheel and fire position tables.
void InitObjectDrawing();

TRegPic* switch_and_clear(TPictureReg*& current, TPictureReg*& previous);
void set_change_flag(TRegPic& current, TRegPic& previous);

void get_dummy_rect_vozidlo(const TQVUnit& u, TRect& r);
void get_dummy_rect_budova(const TQVUnit& u, TRect& r);
void get_dummy_rect_prekazka(const tprekazka& o, TRect& r);
void get_dummy_rect_mrtvola(const tmrtvola& m, TRect& r);
void get_dummy_rect_bedny(const TQVUnit& u, TRect& r);

// The object layer's calls, fog 0 visible, 1 remembered under fog, 2 not visible.
void prep_clovek_(TQVHuman& h, int32_t fog);
void prep_auto_(TQVVehicle& v, int32_t fog);
void prep_budova_(TQVBuilding& b, int32_t fog);
void prep_bedny_(TQVUnit& crate, int32_t fog);
void prep_flag_(tBflag& flag, int32_t fog);
void prep_mrtvola_(tmrtvola& m, int32_t fog);
void prep_prekazka_(tprekazka& o, int32_t fog);
// The same against the view rectangle given (map pixels, as mvr2rect gives it) with the hexes'
// points read through points: a frame asks for the view and the map once for all its obstacles.
void prep_prekazka_in(tprekazka& o, int32_t fog, const TRect& view, const THexPoints& points);
// A crater: its picture at its node, 34 below the ground's depth, while its fog value is 0 and
// its picture reaches into the view.
void prep_flek(tflek& f, int32_t fog);
void predraw_flek(const tflek& f, TRegPic& rp);
// The pictures of crater type 1..4 (rocket, car, small and big building); nil for another.
const TPicSet* crater_pictures(int32_t typ);

// Drawing and muzzle positions, refreshed at most every 15 ticks; "Assertion failure" for a
// kind other than human, vehicle, building or crate.
void update_draw_xyz(TQVUnit& u);
// "obj_typanim<0!" for a negative animation variant; an activity the table does not know is
// "Assertion failure".
void draw_cloveknewcin(TQVHuman& h);
// "draw_autonewcin <activity>" for an activity the table does not know.
void draw_autonewcin(TQVVehicle& v);
// Tilt -3..3 of a vehicle standing on hex (x, y) facing s.
int32_t naklopeni_vozidla(const TQVVehicle& v, int32_t x, int32_t y, int32_t s);

void predraw_flag_(tBflag& flag, TRegPic& rp);
// "moc beden na hexu stav1=<n>", "bedny na hexu spadnej smer" and "unknown obj.CrateType".
void predraw_bedny_(TQVUnit& crate, TRegPic& rp);

void draw_obj_(tlayer* layer, TRegPic& rp);
void draw_obj_v_(tlayer* layer, TRegPic& rp);
// The same into a layer whose view origin and clip were found once for many objects.
void draw_obj_(const TRegDrawing& to, TRegPic& rp);
void draw_obj_v_(const TRegDrawing& to, TRegPic& rp);

} // namespace kelm
