// The picture choices of the units on the map: people and their corpses, animals, vehicles and
// buildings. Each routine only adds pictures to the registration it is given and writes the
// unit's drawing fields (drawing position, drawn direction and tilt, the muzzle position); the
// object drawing frame (object_frame.h) calls them through ObjectDrawingHooks, which the
// programs' wiring points here.
#pragma once

#include "drawing/sprite_tables.h"
#include "pictures/pic_registration.h"

#include <array>
#include <cstdint>
#include <exception>
#include <string>

namespace kelm {

class TQVHuman;
class TQVVehicle;
class TQVBuilding;
class TPicSet;
struct tmrtvola;

// Animation sequences 0..80: `count` (frame, direction offset) pairs.
struct tseqitem {
    int32_t frame = 0, offset = 0;
};
struct tseq {
    int32_t count = 0;
    std::array<tseqitem, 10> seq{};
};
extern const std::array<tseq, 81> seqtable;

// The per-class frame table: [row 1..12 as 0..11][entry 0..5][T0..T8] as (first, count).
struct tframepair {
    int32_t first = 0, count = 0;
};
using tframerow = std::array<tframepair, 9>;
extern const std::array<std::array<tframerow, 6>, 12> frametab;

// Frame and direction of phase w of o in sequence s ("Assertion failure" unless w < o and the
// sequence has frames).
void getframe(int32_t& frame, int32_t& direction, int32_t w, int32_t s, int32_t o);
// The same over the custom animation s of the custom-animation table.
void getframe_custom(int32_t& frame, int32_t& direction, int32_t w, int32_t s, int32_t o);
// The phase at which the sequence's current frame began.
int32_t getstrobe(int32_t w, int32_t o, int32_t s);
int32_t getpovolani(int32_t cls);
int32_t getAnimRenderType(int32_t cls, int32_t attack);

// A picture of a set, registered; a picture number the set does not hold draws nothing and is
// logged once per set and number. A nil or unready set draws nothing, silently.
void add_pic(TRegPic& rp, int32_t x, int32_t y, const uint16_t* pal, int32_t pid,
             const TPicSet* set, int32_t z);
// The attachment points of a picture: after the 2-D offset, `n` 3-D points (zeros past the end
// of the picture's extra data). False when the picture has no extra data.
struct tpoint3 {
    int32_t x = 0, y = 0, z = 0;
    bool zero() const { return x == 0 && y == 0 && z == 0; }
};
bool read_points(const TPicSet* set, int32_t pid, tpoint3* out, int32_t n);

// Sets of this area beside the unit sets of unit_sprites.h: blood pools [kind 1..4], carried
// crates [nation][sex][material 1..3], and the placeholder figure with its glyphs.
constexpr int32_t maxblood = 4;
extern std::array<PPicSet, maxblood + 1> pg_krev;
extern std::array<PPal, maxblood + 1> pp_krev;
using TCarriedSets = std::array<std::array<std::array<PPicSet, 4>, 3>, 4>;
extern TCarriedSets pg_bedny, pg_bedny_stin;
extern std::array<std::array<std::array<PPal, 4>, 3>, 4> pp_bedny;
extern PPicSet pg_dummy_people, pg_dummy_chars;
extern std::array<PPal, 4> pp_dummy_chars;
// Loads the sets above ("misc\krev" + kind, "people\bedna-" + nation + sex + material,
// "people\dummy_people", "misc\dummy_chars" with one palette copy a nation) and frees them.
void nacti_obrazky_lidi_doplnky();
void close_obrazky_lidi_doplnky();

// People (the human picture choice, the corpses and the placeholder).
void predraw_clovek_(TQVHuman& h, TRegPic& rp);
void predraw_meat_(tmrtvola& m, TRegPic& rp);
void predraw_dummy_clovek_(TQVHuman& h, TRegPic& rp);
void predraw_dummy_text_(TRegPic& rp, int32_t x, int32_t y, bool centre, int32_t colour,
                         const std::string& text, int32_t z, int32_t y0);
void kresli_zasleh_bazuky_(TRegPic& rp, int32_t x, int32_t y, int32_t s, int32_t f, int32_t z);

// Animals. The six human-record animals die as humans do (false when the unit is not dying).
bool draw_dying_animal(TQVHuman& h, TRegPic& rp);
void predraw_critter_(TQVHuman& h, TRegPic& rp);
void predraw_tiger_(TQVHuman& h, TRegPic& rp);
void predraw_phororhacos_(TQVHuman& h, TRegPic& rp);
void predraw_zaba_(TQVHuman& h, TRegPic& rp);
void predraw_ryba_(TQVHuman& h, TRegPic& rp);
void predraw_prakun_(TQVHuman& h, TRegPic& rp);
void predraw_zvire_mastodont_(TQVVehicle& v, TRegPic& rp);

// Vehicles.
extern std::array<uint8_t, 256> rndtab_kolecka;
// Fills rndtab_kolecka from the effect-animation random stream.
void init_rndtab_kolecka();
void predraw_auto_(TQVVehicle& v, TRegPic& rp);
void predraw_behemoth_(TQVVehicle& v, TRegPic& rp);
void kresli_hlavu_(TRegPic& rp, int32_t x, int32_t y, int32_t z, int32_t pic, const TQVHuman& who);

// Buildings.
void predraw_budova_(TQVBuilding& b, TRegPic& rp, int32_t fog);
// The firing positions' derived directions; built once (init_firepos_d).
void init_firepos_d();
// The phase a building kind shows in a state; "nenalezen vhodny snimek pro <NAME>" when none.
struct tbuildneed {
    bool build = false, working = false, occupy = false, main = false;
    bool green = false, yellow = false, red = false;
    int32_t build_f = 0;
};
int32_t count_frame(int32_t kind, const tbuildneed& need);
// The editor's view switches: every building is drawn with its occupied (resp. working)
// pictures, whatever its state.
extern bool show_all_occupied, show_all_working;

// A picture choice's fault (or a picture's missing attachment point), written to the
// graphics-error log in its own words once per text: the object shows what it registered before
// the fault, and the frame goes on.
void log_drawing_fault(const char* what);
template <auto F>
inline constexpr auto guarded = [](auto&&... args) {
    try {
        F(args...);
    } catch (const std::exception& e) {
        log_drawing_fault(e.what());
    }
};

} // namespace kelm
