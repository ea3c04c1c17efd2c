// The unit table, its slot allocation, and the start-up and shutdown of the unit model's tables.
#include "rules/unit_table.h"

#include "core/diag/assertion.h"
#include "rules/contacts.h"
#include "rules/game_data.h"
#include "rules/random_streams.h"
#include "session/game_clock.h"

namespace kelm {

TUnitTable jednotky;
int32_t njednotek = 0;
std::array<tprekazka*, maxprekazek + 1> prekazky{};
int32_t nprekazek = 0;
tjednabedna* seznam_beden = nullptr;
std::array<tBflag, maxbflags + 1> bflags{};
int32_t nbflags = 0, bflagsid = 0;
int32_t nbases = 0, npools = 0;
bool sepbases = true, seppools = true;
int32_t nvlajecek = 0;
std::array<tvlajecka, 101> vlajecky{};
TGameOptions GameOptions;
std::unique_ptr<TQVHuman> fictive_human;
std::unique_ptr<TQVVehicle> fictive_vehicle;
std::unique_ptr<TQVBuilding> fictive_building;
TQVUnit* fictive_unit = nullptr;
bool loading = false, ignore_linking = false, DisableExclamations = false;
int32_t NoDestroyUnit = 0, WillBeDestroyed = 0, MatDiff = 0;
int32_t old_speed = 0;
std::array<std::u16string, 5> chat_lines, rumour_lines;
std::function<void(int32_t, TQVUnit*, int32_t)> ProcessExclamationHook;
std::function<bool(const TQVUnit&)> CanPlayerControlHook;

// Takes 64 bits so that unit_by_number can reject an oversized value before narrowing it to the
// table's index type.
bool valid_unit_number(int64_t n) {
    return n >= 1 && n <= maxjednotky;
}

// Null means either a number out of range or an empty slot; callers cannot tell the two apart.
TQVUnit* unit_by_number(int64_t n) {
    return valid_unit_number(n) ? jednotky[static_cast<int32_t>(n)] : nullptr;
}

// Numbers grow until maxjednotky is reached, and only then are gaps reused, lowest first. The
// table is not written here, so the caller must store its unit: at the limit, another call before
// that returns the same slot.
int32_t FindFreeUnitSlot() {
    if (njednotek < maxjednotky) return ++njednotek;
    njednotek = maxjednotky;
    for (int32_t i = 1; i <= maxjednotky; ++i)
        if (!jednotky[i]) return i;
    AssertionFailure("FindFreeUnitSlot - Max Units Reached", __FILE__, __LINE__);
}

// Brings the tables and counters back to their starting state, so nothing from an earlier run is
// counted as present.
void units_startup() {
    Randomize();
    jednotky.clear();
    njednotek = 0;
    prekazky.fill(nullptr);
    nprekazek = 0;
    fictive_unit = nullptr;
    fictive_human = std::make_unique<TQVHuman>();
    fictive_vehicle = std::make_unique<TQVVehicle>();
    fictive_building = std::make_unique<TQVBuilding>();
    nbases = 0;
    npools = 0;
    sepbases = true;
    seppools = true;
    // Only the count is reset here; vlajecky itself is not written, so its entries mean nothing
    // beyond nvlajecek.
    nvlajecek = 0;
    nbflags = 0;
    bflagsid = 0;
    init_side_fog();
    init_techs();
    init_attitudes();
    init_specs();
    loading = false;
    ignore_linking = false;
    DisableExclamations = false;
    chat_lines.fill({});
    rumour_lines.fill({});
    seznam_beden = nullptr;
    GameOptions = {true, true, false, true, false};
    old_speed = current_speed;
    NoDestroyUnit = 0;
    WillBeDestroyed = 0;
    MatDiff = 0;
    init_kontakt();
}

// Frees the fictive units and the text, but leaves the unit table alone; units_startup clears
// that.
void units_shutdown() {
    fictive_human.reset();
    fictive_vehicle.reset();
    fictive_building.reset();
    chat_lines.fill({});
    rumour_lines.fill({});
    release_game_strings();
}

} // namespace kelm
