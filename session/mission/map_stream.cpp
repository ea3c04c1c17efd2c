// The stream's frame: the section order of the writer, the reader's dispatch, the reference
// fix-up and the finishing steps after reading.
#include "session/mission/map_stream.h"

#include "core/startup/global_init.h"
#include "core/text/errors.h"
#include "core/text/file_hooks.h"
#include "core/text/keyword_stream.h"
#include "core/text/lang_texts.h"
#include "map/bases.h"
#include "map/hex_map.h"
#include "map/sectors.h"
#include "map/unit_pictures.h"
#include "map/unit_placement.h"
#include "map/unit_stats.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/random_streams.h"
#include "rules/unit_table.h"
#include "session/mission/nodes_file.h"
#include "session/mission/stream_sections.h"
#include "session/mission/unit_records.h"

#include <algorithm>
#include <iterator>

namespace kelm {

// Writes a whole mission as a fixed series of sections and reads it back by dispatching on each
// section's keyword. While sections are read, links between units are only noted by number,
// because the unit meant may come later in the stream; finish_ref turns them into pointers once
// the stream has ended. After that load_map places the people, recomputes the units and restores
// the random streams, in that order. Sections with an owner elsewhere go through StateSectionHooks
// and are empty without one. The flags bin and loading are shared state, put back by guard objects
// even when a load fails.
std::vector<tref> refs;
TStateSectionHooks StateSectionHooks;
TMicrologicHooks MicrologicHooks;
// Starts out with simple versions of the update hooks, so a load can be finished before anything
// else is connected. The hooks not set here start empty, which is why they are tested before each
// call.
TMapFinishHooks MapFinishHooks = [] {
    TMapFinishHooks h;
    h.update_human_parameters = [](TQVUnit& u) { update_unit_parameters_simple(u); };
    h.update_vehicle_parameters = [](TQVUnit& u) { update_unit_parameters_simple(u); };
    h.update_building_parameters = [](TQVUnit& u) { update_unit_parameters_simple(u); };
    h.update_all = [] { update_all(); };
    return h;
}();
// A deque does not move its entries when it grows at the end, so the address of a field inside an
// entry stays valid until the list is cleared.
std::deque<tserving> serving_refs;

namespace {

constexpr size_t kRefRoom = 10000;

// Closes the input and clears the loading flags however the load ends.
struct TLoadGuard {
    // Set once openrd() has succeeded and cleared after load_map has closed the input itself, so
    // the destructor closes only what an exception left open.
    bool open = false;
    ~TLoadGuard() {
        if (open) closerd();
        loading = false;
        DisableExclamations = false;
        // After a failed load these entries still hold addresses inside half-read units. After a
        // good one finish_ref and finish_requests have emptied both lists already.
        refs.clear();
        serving_refs.clear();
        // Balances read with the stream stood while it was finished; from now on the game's
        // buildings share the power out again.
        for (auto& p : pools)
            if (p) p->balance_as_saved = false;
    }
};

} // namespace

namespace {
// The fix-up calls of add_ref_call.
std::vector<std::pair<int32_t, std::function<void(TQVUnit*)>>> ref_calls;
} // namespace

void ini_ref() {
    // The seeds must start empty: load_map takes filled ones as the sign that this stream carried
    // them.
    loaded_randomseeds.reset();
    loaded_shared_seed.reset();
    refs.clear();
    ref_calls.clear();
    serving_refs.clear();
    // Room reserved ahead to spare reallocations, not a limit; the list grows past it if needed.
    refs.reserve(kRefRoom);
}

// Keeps the address of the field, so the object holding it must not move or be freed before
// finish_ref. Number 0 stands for no unit. The range is checked here because finish_ref indexes
// the table without a test.
void add_ref(int32_t number, TQVUnit** field) {
    if (number < 0 || number > maxjednotky)
        error("Unit number " + std::to_string(number) + " out of range 0.." +
              std::to_string(maxjednotky));
    refs.push_back({number, field});
}

// For links that take more than storing a pointer: fn runs in finish_ref with the unit, or with
// null for number 0.
void add_ref_call(int32_t number, std::function<void(TQVUnit*)> fn) {
    if (number < 0 || number > maxjednotky)
        error("Unit number " + std::to_string(number) + " out of range 0.." +
              std::to_string(maxjednotky));
    ref_calls.emplace_back(number, std::move(fn));
}

// Plain fields are filled before the calls run, so a call may follow them. A call must not add
// another through add_ref_call, which could reallocate the vector being walked.
void finish_ref() {
    for (const tref& r : refs)
        *r.field = r.cislo > 0 ? jednotky[r.cislo] : nullptr;
    refs.clear();
    for (const auto& [number, fn] : ref_calls)
        fn(number > 0 ? jednotky[number] : nullptr);
    ref_calls.clear();
}

void need_map() {
    if (!map) error("Map size expected");
}

void expect_keyword(int32_t keyword) {
    if (rdc() != keyword) expected(cidents[keyword]);
}

// A writer has to write both keywords itself. Without one the bare pair is written, which
// load_hooked accepts when it has no reader.
void save_hooked(int32_t open, int32_t close, const std::function<void()>& writer) {
    if (writer) return writer();
    wrcln(open);
    wrcln(close);
}

// The opening keyword is already consumed, and a reader must go on through the closing one.
// Without a reader only an empty section passes; contents stop the load and are not silently lost.
void load_hooked(int32_t close, const std::function<void()>& reader) {
    if (reader) return reader();
    const int32_t c = rdc();
    if (c == close) return;
    if (c == 0) UnknownKeyword();
    UnexpectedKeyword(c);
}

// ---------------------------------------------------------------------------------------------

void save_map(const std::string& path, const std::string& fname) {
    // Folder and name are joined as they are, so path must end in a separator.
    openwr(path + fname);
    try {
        const TStateSectionHooks& h = StateSectionHooks;
        // First, because reading it creates the map that the hexes, nodes and obstacles need.
        save_game_definitions();
        ln();
        save_hexes();
        ln();
        // The side files have fixed names, so a second save into the same folder replaces them.
        // The stream names them without the folder, and dispatch puts its own path in front, so a
        // saved folder can be moved as a whole.
        save_nodes_BIN(path + "nodes.bin");
        wrc(C_EXTERNAL_NODES);
        wrs("nodes.bin");
        ln();
        ln();
        save_enviroment();
        ln();
        sectors_bin_save(path);
        wrc(C_EXTERNAL_SECTORS);
        wrs("sectors.bin");
        ln();
        ln();
        save_attitudes();
        ln();
        save_techs();
        ln();
        save_restricts();
        ln();
        if (h.mission_objectives.save) {
            h.mission_objectives.save();
        } else {
            // A count of zero is what load_objectives_full accepts when the objectives have no
            // owner.
            wrc(C_MISSION_OBJECTIVES_FULL);
            wri(0);
            ln();
        }
        ln();
        save_specs();
        ln();
        save_hooked(C_BASES, C_END_OF_BASES, h.bases.save);
        ln();
        // Written only when their lists hold entries; no owner, no entries.
        if (h.see_area.save) h.see_area.save();
        ln();
        if (h.attacks.save) h.attacks.save();
        ln();
        save_randoms();
        ln();
        save_units_new();
        ln();
        save_hooked(C_COLDMEAT, C_END_OF_COLDMEAT, h.coldmeat.save);
        ln();
        save_hooked(C_FOGOBJ, C_END_OF_FOGOBJ, h.fogobj.save);
        ln();
        save_hooked(C_MISSILES, C_END_OF_MISSILES, h.missiles.save);
        ln();
        save_hooked(C_EXPLOSIONS, C_END_OF_EXPLOSIONS, h.explosions.save);
        ln();
        save_hooked(C_CRATERS_NEW, C_END_OF_CRATERS_NEW, h.craters.save);
        ln();
        save_hooked(C_LAPSER_EFECTS, C_END_OF_LAPSER_EFECTS, h.lapser_efects.save);
        ln();
        save_hooked(C_LASER_EFECTS, C_END_OF_LASER_EFECTS, h.laser_efects.save);
        ln();
        save_hooked(C_USER_INTERFACE, C_END_OF_USER_INTERFACE, h.user_interface.save);
        ln();
        save_hooked(C_MC_COMMANDS, C_END_OF_MC_COMMANDS, h.macros.save);
        ln();
        save_hooked(C_DEBRIEFING, C_END_OF_DEBRIEFING, h.debriefing.save);
        ln();
        save_areas();
        ln();
        save_sextra();
        ln();
    } catch (...) {
        // The output is given up here and the exception passed on; closewr() is reached only when
        // all sections were written.
        abandonwr();
        throw;
    }
    closewr();
}

namespace {

// "MISSION_OBJECTIVES" of older streams: a count and that many texts, for the objectives'
// owner; without one they are read and dropped.
void load_old_objectives() {
    const int32_t n = rdi_range(0, 1000);
    for (int32_t i = 0; i < n; ++i)
        rds();
}

void load_objectives_full() {
    if (StateSectionHooks.mission_objectives.load)
        return StateSectionHooks.mission_objectives.load();
    // With no owner to take the objectives, only a count of zero can be read on; any other number
    // ends the load.
    const int32_t n = rdi();
    if (n != 0) error("Mission objectives without their owner");
}

// Sections are taken in the order the stream has them, and only the end keyword returns normally.
// The order still matters where a loader asks for the map.
void dispatch(const std::string& path) {
    const TStateSectionHooks& h = StateSectionHooks;
    for (;;) {
        const int32_t c = rdc();
        switch (c) {
        case C_END_OF_MAP_FILE:
            return;
        case C_MAIN_DEFINITIONS:
            load_game_definitions();
            break;
        case C_HEXES:
            load_hexes();
            break;
        case C_NODES:
            load_nodes();
            break;
        case C_ENVIROMENT:
            load_enviroment();
            break;
        case C_USER_INTERFACE:
            load_hooked(C_END_OF_USER_INTERFACE, h.user_interface.load);
            break;
        case C_RANDOMS:
            load_randoms();
            break;
        case C_NEW_UNITS:
            load_units_new();
            break;
        case C_EXTERNAL_NODES: {
            const std::string name = rds();
            need_map();
            Load_Nodes_Bin(path + name);
            break;
        }
        case C_BASES:
            load_hooked(C_END_OF_BASES, h.bases.load);
            break;
        case C_TECHS:
            load_techs();
            break;
        case C_AREAS:
            load_areas();
            break;
        case C_ATTITUDES:
            load_attitudes();
            break;
        case C_SPECS:
            load_specs();
            break;
        case C_COLDMEAT:
            load_hooked(C_END_OF_COLDMEAT, h.coldmeat.load);
            break;
        case C_RESTRICTS:
            load_restricts();
            break;
        case C_EXTERNAL_SECTORS: {
            if (SetLoadingPhase) SetLoadingPhase(427);
            const std::string name = rds();
            sectors_bin_load(path + name);
            break;
        }
        case C_SEE_AREA:
            load_hooked(C_END_OF_SEE_AREA, h.see_area.load);
            break;
        case C_MISSION_OBJECTIVES:
            load_old_objectives();
            break;
        case C_MISSION_OBJECTIVES_FULL:
            load_objectives_full();
            break;
        case C_FOGOBJ:
            load_hooked(C_END_OF_FOGOBJ, h.fogobj.load);
            break;
        case C_MISSILES:
            load_hooked(C_END_OF_MISSILES, h.missiles.load);
            break;
        case C_EXPLOSIONS:
            load_hooked(C_END_OF_EXPLOSIONS, h.explosions.load);
            break;
        case C_CRATERS:
            // The old crater section: "PARAMS" lines of four integers, dropped.
            for (;;) {
                const int32_t k = rdc();
                // Leaves the inner loop only; the break after the loop then leaves the switch.
                if (k == C_END_OF_CRATERS) break;
                if (k == 0) UnknownKeyword();
                if (k != C_PARAMS) UnexpectedKeyword(k);
                for (int i = 0; i < 4; ++i)
                    rdi();
            }
            break;
        case C_LAPSER_EFECTS:
            load_hooked(C_END_OF_LAPSER_EFECTS, h.lapser_efects.load);
            break;
        case C_LASER_EFECTS:
            load_hooked(C_END_OF_LASER_EFECTS, h.laser_efects.load);
            break;
        case C_ATTACKS:
            load_hooked(C_END_OF_ATTACKS, h.attacks.load);
            break;
        case C_MC_COMMANDS:
            load_hooked(C_END_OF_MC_COMMANDS, h.macros.load);
            break;
        case C_DEBRIEFING:
            load_hooked(C_END_OF_DEBRIEFING, h.debriefing.load);
            break;
        case C_CRATERS_NEW:
            load_hooked(C_END_OF_CRATERS_NEW, h.craters.load);
            break;
        case C_SEXTRA:
            load_sextra();
            break;
        case 0:
        // The keyword is known but has no reader here, so it ends the load as an unknown word
        // does.
        case C_UNITS:
            UnknownKeyword();
        default:
            UnexpectedKeyword(c);
        }
    }
}

// A unit serving a request: nobody's becomes a request of its own; anyone else's is that
// unit's first request, which counts one more acceptor.
void finish_requests() {
    // Runs after finish_ref, since it follows the served unit and that unit's request list.
    for (const tserving& e : serving_refs) {
        TQVUnit* u = e.unit;
        if (e.nobody) {
            // The new request has the unit as its one acceptor and a plan of length 0 whose first
            // point is the unit's own position.
            tzadost* z = nova_zadost(nullptr);
            z->akceptovana = 1;
            z->delka_planu = 0;
            z->plan_cesty[0] = {u->xs, u->ys};
            u->plnena_zadost = z;
            continue;
        }
        if (!e.served || !e.served->zadosti) throw EReadException("Save error: Serving requests.");
        u->plnena_zadost = e.served->zadosti;
        // Counted per serving unit: three units serving the same one raise its first request by
        // three.
        e.served->zadosti->akceptovana++;
    }
    serving_refs.clear();
}

// The unit whose command lists the panel shows for the active unit: the unit a human sits in, the
// main building of an extension, else the active unit itself.
TQVUnit* command_list_unit(TQVUnit* active) {
    if (!active) return nullptr;
    if (active->FTyp == jednclovek) {
        // A human who sits in nothing falls through to the last line and stands for himself.
        if (TQVUnit* holder = static_cast<TQVHuman*>(active)->jeuvnitr) return holder;
    } else if (active->FTyp == jednbudova) {
        auto* b = static_cast<TQVBuilding*>(active);
        const auto& types = defbuildings.buildings;
        // The kind is tested against the table size before it indexes it. For an extension,
        // exts[1] is returned as it stands, null included.
        if (b->druh < types.size() && types[b->druh].pristavek) return b->exts[1];
    }
    return active;
}

} // namespace

// Reads the stream, links the units, then finishes them; each stage relies on the one before. The
// caller sets bin first, as load_map_as does.
void load_map(const std::string& path, const std::string& fname) {
    const std::string name = path + fname;
    ForceKelm2Ostr = false;
    loading = true;
    nbases = 0;
    nspecs = 0;
    // Created before the file is opened, so the loading flag is cleared even when opening fails.
    TLoadGuard guard;
    // A missing text file would read as an empty stream.
    if (!bin && !GameFileHooks.Exists(name)) throw EInOutError("File not found: \"" + name + "\"");
    openrd(name);
    guard.open = true;
    clear_half_steps();
    ini_ref();
    dispatch(path);
    // A stream that never gave the map's size made no map for the rest of the game to stand on.
    need_map();
    // Links first: finish_requests reads pointers that this call fills.
    finish_ref();
    finish_requests();
    loading = false;
    DisableExclamations = true;
    const TMapFinishHooks& fh = MapFinishHooks;
    // People are finished in a pass of their own, so the second loop computes vehicles and
    // buildings when everyone has been dealt with. Slots are numbered from 1 and may be empty.
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVUnit* u = jednotky[i];
        if (!u || u->FTyp != jednclovek) continue;
        auto* h = static_cast<TQVHuman*>(u);
        // Only a placed human outside any unit is put on the map; one who sits in a vehicle or
        // building is skipped.
        if (!h->jeuvnitr && h->placed && map) place_unit(h, true);
        if (fh.update_human_parameters) fh.update_human_parameters(*u);
    }
    // Counterpart of clear_half_steps() before reading; it comes after the loop above has put the
    // people on their hexes.
    place_half_steps();
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVUnit* u = jednotky[i];
        if (!u) continue;
        if (u->FTyp == jednvozidlo) {
            if (fh.update_vehicle_parameters) fh.update_vehicle_parameters(*u);
            // Painted when it was made, before its driver was linked: a driven vehicle would
            // keep the colours of an empty one.
            if (UnitPictureHooks.prebarvi_vozidlo)
                UnitPictureHooks.prebarvi_vozidlo(static_cast<TQVVehicle&>(*u));
        }
        if (u->FTyp == jednbudova && fh.update_building_parameters)
            fh.update_building_parameters(*u);
    }
    if (fh.obnov_seznamy) fh.obnov_seznamy(command_list_unit(ActiveUnit));
    if (fh.update_all) fh.update_all();
    // Last of the finishing steps, so random numbers drawn by the steps above cannot shift the
    // saved streams. RandSeed is set after new_rand(), so the saved value is the one that stands.
    // A stream without seeds leaves the running ones alone.
    if (loaded_randomseeds) {
        std::copy(loaded_randomseeds->begin(), loaded_randomseeds->end(), std::begin(randomseeds));
        new_rand();
        if (loaded_shared_seed) RandSeed = *loaded_shared_seed;
        loaded_randomseeds.reset();
        loaded_shared_seed.reset();
    }
    closerd();
    guard.open = false;
}

namespace {
// Puts the flag back to text however the call ends. Left on, it would make a later direct load_map
// skip its test for a missing file.
struct TBinGuard {
    ~TBinGuard() { bin = false; }
};
} // namespace

void save_map_as(const std::string& path, const std::string& fname, bool binary) {
    TBinGuard guard;
    bin = binary;
    save_map(path, fname);
}

void load_map_as(const std::string& path, const std::string& fname, bool binary) {
    TBinGuard guard;
    bin = binary;
    load_map(path, fname);
}

void load_map_file(const std::string& folder, const std::string& name,
                   const std::function<bool(const std::string&)>& exists) {
    // The extension counts as the first dot and three characters: "mission.txt" becomes
    // "mission.bin", and anything after them is kept. Cutting at the first dot means the name
    // should hold just one. The min() keeps substr within the name when the extension is shorter,
    // as in "m.tx".
    const size_t dot = name.find('.');
    const std::string binary =
        dot == std::string::npos
            ? name + ".bin"
            : name.substr(0, dot) + ".bin" + name.substr(std::min(name.size(), dot + 4));
    // Tried in order: "mission.bin2", "mission.bin", then the name as given. The last is not
    // checked here; load_map reports it if it is missing. The binary flag follows from which one
    // was found.
    const bool have2 = exists(folder + binary + "2");
    const bool have1 = !have2 && exists(folder + binary);
    load_map_as(folder, have2 ? binary + "2" : have1 ? binary : name, have2 || have1);
}

} // namespace kelm
