// The simulation digest.
#include "units/state_digest.h"

#include "map/hex_map.h"
#include "map/unit_destruction.h"
#include "rules/random_streams.h"
#include "rules/task_lists.h"
#include "rules/unit_table.h"
#include "session/game_clock.h"
#include "units/attacks.h"
#include "units/unit_sim_state.h"

namespace kelm {

namespace {

// Folds the state of the simulation into one 64-bit number, so that equal states give equal
// numbers and a differing one almost surely shows. SimulationDigest feeds a single TDigest with
// the clock, credit and random seeds, then the unit table, attacks, corpses and map hexes. The
// result depends on the order of the values, so moving, adding or dropping one changes the
// digests. Pointers enter as unit numbers or as present/absent, not as addresses, which would
// differ between runs.
class TDigest {
public:
    // FNV-1a over eight bytes, lowest first, taken by shifts so that the machine's byte order does
    // not matter. The value 258 enters as 2, 1 and six zeros; the zeros count too, since each
    // still multiplies the hash.
    void add(int64_t v) {
        for (int i = 0; i < 8; ++i) {
            hash_ ^= static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i));
            hash_ *= 0x100000001b3ull;
        }
    }
    // No unit gives 0 and a unit without a positive number gives -1, so the two stay distinct.
    void add_unit(const TQVUnit* u) { add(u ? (u->cislo > 0 ? u->cislo : -1) : 0); }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

void add_unit_fields(TDigest& d, const TQVUnit& u) {
    // The braces widen without loss: a field whose type could not fit int64_t would not compile
    // here.
    for (int64_t v :
         {int64_t{u.FTyp},     int64_t{u.cislo},        int64_t{u.strana},   int64_t{u.narod},
          int64_t{u.placed},   int64_t{u.smer},         int64_t{u.xs},       int64_t{u.ys},
          int64_t{u.health},   int64_t{u.FActivity},    int64_t{u.faze},     int64_t{u.nfazi},
          int64_t{u.zavazeni}, int64_t{u.nervozita},    int64_t{u.plan},     int64_t{u.Expire},
          int64_t{u.stesk},    int64_t{u.freeindex},    int64_t{u.freemode}, int64_t{u.odhrace},
          int64_t{u.domovx},   int64_t{u.domovy},       int64_t{u.dalsix},   int64_t{u.dalsiy},
          int64_t{u.smerpoh},  int64_t{u.dalsismer},    int64_t{u.nadvou},   int64_t{u.stav1},
          int64_t{u.stav2},    int64_t{u.stav3},        int64_t{u.IdleTime}, int64_t{u.typanim},
          int64_t{u.umira},    int64_t{u.trvaninapadu}, int64_t{u.cincilx},  int64_t{u.cincily},
          int64_t{u.cinparam}, int64_t{u.Sleep}})
        d.add(v);
    for (int64_t v : {int64_t{u.strileni}, int64_t{u.nabijeni}, int64_t{u.faze_strelby},
                      int64_t{u.zbran_smer}, int64_t{u.kdystrilel}, int64_t{u.kdo_postrelil},
                      int64_t{u.kdy_postrelil}, int64_t{u.dluh}, int64_t{u.AttackTargetID},
                      int64_t{u.MistoUtokuX}, int64_t{u.MistoUtokuY}})
        d.add(v);
    if (const TQVHuman* h = as_human(&u)) d.add(h->Slept);
    d.add_unit(u.AttackTarget);
    d.add_unit(u.cilcinnosti);
    d.add(u.plnena_zadost != nullptr);
    int32_t n = 0;
    // At most 1000 tasks enter, which also bounds the walk. The count follows the list, so its
    // length is part of the digest.
    for (const tukol* t = u.ukol.get(); t && n < 1000; t = t->dalsi.get(), ++n) {
        for (int64_t v : {int64_t{t->druh}, int64_t{t->cilxs}, int64_t{t->cilys},
                          int64_t{t->param1}, int64_t{t->param2}, int64_t{t->patrol}})
            d.add(v);
        d.add_unit(t->cilobj);
    }
    d.add(n);
}

} // namespace

uint64_t SimulationDigest() {
    TDigest d;
    d.add(tick);
    d.add(kreditu_k_dispozici);
    d.add(first_unit);
    d.add(RandSeed);
    for (int32_t i = 1; i <= kRandStreams; ++i)
        d.add(randomseeds[i]);
    d.add(njednotek);
    for (int32_t i = 1; i <= njednotek; ++i) {
        const TQVUnit* u = jednotky[i];
        // The slot number and a presence flag enter even for an empty slot, so the same unit in
        // another slot gives another digest.
        d.add(i);
        d.add(u != nullptr);
        if (u) add_unit_fields(d, *u);
    }
    // The attacks in flight and the corpses on the ground.
    int32_t attacks = 0;
    for (const tutok& r : utoky) {
        for (int64_t v : {int64_t{r.cas}, int64_t{r.typ}, int64_t{r.xh}, int64_t{r.yh},
                          int64_t{r.sm}, int64_t{r.sila[1]}, int64_t{r.sila[2]}, int64_t{r.sila[3]},
                          int64_t{r.odkoho_cislo}, int64_t{r.odkoho_strana}})
            d.add(v);
        ++attacks;
    }
    d.add(attacks);
    int32_t corpses = 0;
    for (const tmrtvoly* c = seznam_mrtvol; c; c = c->next)
        if (c->meat) {
            d.add(c->meat->stari);
            ++corpses;
        }
    d.add(corpses);
    if (map) {
        // Each row has its own column range, so only hexes within the map's bounds are read; with
        // no map loaded this part adds nothing.
        for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
            for (int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
                const thex& h = hexes[y][x];
                d.add_unit(h.jedn);
                d.add(h.okolni);
            }
    }
    return d.value();
}

} // namespace kelm
