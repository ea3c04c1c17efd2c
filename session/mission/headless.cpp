// The headless session: archives and rules of a game folder, a fresh session, the digest.
#include "session/mission/headless.h"

#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/startup/global_init.h"
#include "core/text/file_hooks.h"
#include "map/craters.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/sectors.h"
#include "map/unit_destruction.h"
#include "map/unit_placement.h"
#include "map/wind.h"
#include "pictures/colour_formats.h"
#include "pictures/water_colour.h"
#include "rules/game_data.h"
#include "rules/game_globals.h"
#include "rules/gameinit.h"
#include "rules/random_streams.h"
#include "rules/task_lists.h"
#include "rules/tech_rules.h"
#include "rules/unit_classes.h"
#include "rules/unit_create.h"
#include "rules/unit_table.h"
#include "sail/runtime/unit_identifiers.h"
#include "session/game_clock.h"
#include "session/mission/map_stream.h"
#include "session/mission/mission_load.h"

#include <algorithm>
#include <cstdio>

namespace kelm {

TSimulationHooks SimulationHooks;

namespace {

struct TFnv {
    uint64_t h = 14695981039346656037ull;
    void add(int64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<uint8_t>(v >> (8 * i));
            h *= 1099511628211ull;
        }
    }
};

void add_unit(TFnv& f, const TQVUnit& u) {
    f.add(u.cislo);
    f.add(u.FTyp);
    f.add(u.strana);
    f.add(u.xs);
    f.add(u.ys);
    f.add(u.smer);
    f.add(u.placed);
    f.add(u.health);
    f.add(u.FActivity);
    f.add(u.faze);
    f.add(u.dalsix);
    f.add(u.dalsiy);
    // The weapon and the step's ends: a drift in what a unit aims at or fires shows on the tick
    // it starts, not only once a hit lands.
    f.add(u.AttackTarget ? u.AttackTarget->cislo : 0);
    f.add(u.strileni);
    f.add(u.nabijeni);
    f.add(u.zbran_smer);
    f.add(u.kdystrilel);
    f.add(u.b_hx);
    f.add(u.b_hy);
    f.add(u.e_hx);
    f.add(u.e_hy);
    for (const tukol* t = u.ukol.get(); t; t = t->dalsi.get()) {
        f.add(t->druh);
        f.add(t->cilxs);
        f.add(t->cilys);
        f.add(t->cilobj ? t->cilobj->cislo : 0);
    }
}

// A dead-unit record is the viewing side's memory of its fallen, made on that player's machine
// alone (the others only use up its number), so it is no part of the state that every machine
// of a game shares.
bool simulated(const TQVUnit* u) {
    return u && !u->DeadUnit;
}

} // namespace

void run_tick() {
    if (SimulationHooks.tick)
        SimulationHooks.tick();
    else
        ++tick;
}

int32_t tick_now() {
    return tick;
}

uint64_t state_digest() {
    TFnv digest;
    digest.add(tick);
    // A digest only reads: the streams' saved states as they stand (storing the shared state
    // into stream 1 here would change the grass stream it measures). The asynchronous streams
    // stay out: the game draws them for what it shows and plays, so a game with a window and
    // this runner give the same digests for the same orders.
    for (int32_t n = 1; n <= kRandStreams; ++n)
        if (!randtypes_async(n)) digest.add(randomseeds[n]);
    for (int32_t n = 1; n <= njednotek; ++n)
        if (const TQVUnit* u = jednotky[n]; simulated(u)) add_unit(digest, *u);
    for (const tjednabedna* b = seznam_beden; b; b = b->next)
        add_unit(digest, *b->obj);
    return digest.h;
}

int32_t unit_count() {
    int32_t n = 0;
    for (int32_t i = 1; i <= njednotek; ++i)
        n += simulated(jednotky[i]);
    for (const tjednabedna* b = seznam_beden; b; b = b->next)
        ++n;
    return n;
}

std::string digest_line() {
    char text[96];
    const int32_t credits = SimulationHooks.credit_pool ? SimulationHooks.credit_pool() : 0;
    std::snprintf(text, sizeof text, "%d %d %d %016llx", tick, credits, unit_count(),
                  static_cast<unsigned long long>(state_digest()));
    return text;
}

std::string mission_settings_lines() {
    std::string out = "player " + std::to_string(ktery_hrac) + "\nfog " +
                      std::to_string(druh_fogu) + "\nfogsides";
    for (int32_t s = 1; s <= 8; ++s)
        out += ' ' + std::to_string(side_fog[size_t(s)]);
    out += "\nattitudes";
    for (const auto& row : attitudes) {
        out += ' ';
        for (const uint8_t a : row)
            out += char('0' + std::min<int32_t>(a, 9));
    }
    // Technologies: per side column '-' same as default, else 'D', 'E' or 'I'.
    out += "\ntechnologies";
    for (int32_t t = 1; t <= std::min<int32_t>(ntechs, maxtechs); ++t) {
        out += ' ';
        for (size_t c = 0; c < 10; ++c) {
            const ttech& cell = techs[size_t(t)][c];
            out += c > 0 && cell.def ? '-' : cell.res ? 'I' : cell.enab ? 'E' : 'D';
        }
    }
    out += "\nrestrictions";
    for (const auto& row : restricts) {
        out += ' ';
        for (const bool allowed : row)
            out += allowed ? '1' : '0';
    }
    char water[64];
    std::snprintf(water, sizeof water, "%06X %d %06X", unsigned(hicolor_to_color(barva_vody)),
                  int(koef_vlnky1), unsigned(barva_vlnky1));
    out += "\ncampaign " + std::to_string(mission_campaign) + ' ' + std::to_string(mission_number) +
           "\nauthor " + mission_author + "\nio " + (use_working_input_output ? "on " : "off ") +
           mission_input_file + ' ' + mission_output_file + "\nwaves " +
           std::to_string(kolik_tekoucich_vlnek) + "\neagles " + std::to_string(eagles_requested) +
           ' ' + std::to_string(small_bird_probability) + "\nwater " + water + "\nmousetexts " +
           (textiky ? "1" : "0") + '\n';
    return out;
}

std::string unit_lines() {
    std::string out;
    auto add = [&out](const std::string& key, int64_t v) {
        out += ' ' + key + '=' + std::to_string(v);
    };
    for (int32_t i = 1; i <= njednotek; ++i) {
        const TQVUnit* u = jednotky[i];
        if (!u) continue;
        static const char* const kinds[] = {"none", "human", "vehicle", "building", "crates"};
        out += "unit " + std::to_string(i) + ' ' + (u->FTyp <= 4 ? kinds[u->FTyp] : "other");
        add("x", u->xs);
        add("y", u->ys);
        add("dir", u->smer);
        add("side", u->strana);
        add("nation", u->narod);
        out += " hp=" + std::to_string(u->health) + '/' + std::to_string(u->maxhealth);
        add("placed", u->placed);
        out += " ident=" + u->ident;
        if (const TQVHuman* h = as_human(u)) {
            add("class", h->povolani);
            add("sex", h->pohlavi);
            out += " name=" + h->jmeno + " speaker=" + std::string(h->Herec ? 1 : 0, h->Herec);
            add("strength", h->attr[1]);
            add("speed", h->attr[2]);
            add("importance", h->dulezitost);
            for (size_t k = 1; k <= 4; ++k) {
                add("bskill" + std::to_string(k), h->bskills[k]);
                add("skill" + std::to_string(k), h->skills[k]);
                add("exp" + std::to_string(k), h->experiences[k]);
            }
        } else if (const TQVVehicle* v = as_vehicle(u)) {
            add("chassis", v->podvozek);
            add("engine", v->motor);
            add("control", v->controler);
            add("weapon", v->zbran);
            out += " fuel=" + std::to_string(v->fuel) + '/' + std::to_string(v->maxfuel);
        } else if (const TQVBuilding* b = as_building(u)) {
            add("type", b->druh);
            add("level", b->level);
        }
        out += '\n';
    }
    return out;
}

THeadlessGame::THeadlessGame(const std::string& game_folder, bool with_data5) {
    SetExeDir(game_folder);
    try {
        GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
        if (with_data5) GamePak->AddPakFile("data5", false, -1);
        Multiplayer = false;
        skirmish = false;
        read_gameinit();
    } catch (...) {
        // A damaged archive ends the start: what was opened closes now, not at the program's
        // exit.
        FreeGamePaks();
        throw;
    }
}

THeadlessGame::~THeadlessGame() {
    close_session();
    free_gameinit();
    reset_gameinit();
    FreeGamePaks();
}

void close_session() {
    // The wind, the craters and the script's unit identifiers belong to the game that ends.
    reset_wind();
    fleky_clear();
    destroy_unit_identifiers();
    // The corpses belong to it too: left over, they would lie in the next game, and a saved game
    // refuses to load over them.
    destroy_all_coldmeat();
    for (int32_t i = 1; i <= njednotek; ++i)
        if (TQVUnit* u = jednotky[i]) {
            zrus_podane_i_plnene_zadosti(u);
            destroy_unit_tasks(u);
            jednotky[i] = nullptr;
            free_unit_object(u);
        }
    jednotky.clear();
    njednotek = 0;
    while (seznam_beden) {
        tjednabedna* next = seznam_beden->next;
        free_unit_object(seznam_beden->obj);
        delete seznam_beden;
        seznam_beden = next;
    }
    for (int32_t i = 1; i <= nprekazek; ++i) {
        delete prekazky[static_cast<size_t>(i)];
        prekazky[static_cast<size_t>(i)] = nullptr;
    }
    nprekazek = 0;
    if (sectors_ready()) sectors_close();
    if (map) {
        map_kill(map);
        map = nullptr;
    }
    ActiveUnit = nullptr;
}

void prepare_session(int32_t seed) {
    close_session();
    ResetGameClock();
    nbases = npools = 0;
    nbflags = 0;
    bflagsid = 0;
    init_side_fog();
    init_techs();
    init_attitudes();
    init_specs();
    loading = false;
    DisableExclamations = false;
    init_rand(seed);
}

} // namespace kelm
