// Trigger records and the event table.
#include "sail/runtime/triggers.h"

#include "core/text/ascii_text.h"

#include <algorithm>

namespace kelm {

// Records are held by pointer so that their addresses survive growth of the list: threads keep raw
// pointers to them.
std::vector<std::unique_ptr<ttrigger>> triggers;
// Slot n holds the handler of event n, and a null slot means the script has none; the extra slot
// lets event numbers index directly.
std::array<std::unique_ptr<ttrigger>, kSailEvents + 1> event_triggers;
std::unique_ptr<ttrigger> startingblock;
std::unique_ptr<ttrigger> finalblock;
std::unique_ptr<ttrigger> campaignblock;

// A row's position is its event number, which saved threads also use, so reordering rows changes
// what a saved number means: UnitDestroyed is row 2, saved as trigger -4. The count is how many
// parameters SAIL_eventArray puts on the handler's stack.
const TSailEventInfo sail_events[kSailEvents + 1] = {
    {"", 0},
    {"UnitGoesToRed", 1},
    {"UnitDestroyed", 1},
    {"UnitKamikazed", 1},
    {"UnitGoesToSleep", 1},
    {"VehicleConstructed", 2},
    {"VehicleConstructionStarted", 5},
    {"WeaponPlaced", 2},
    {"BuildingComplete", 1},
    {"UpgradeComplete", 1},
    {"ResearchComplete", 2},
    {"SibDepositContaminated", 3},
    {"KelmiteRocketExploded", 3},
    {"VehicleCaptured", 4},
    {"BuildingCaptured", 3},
    {"UnitTeleported", 2},
    {"DestinationUnreachable", 1},
    {"ApemanTamed", 2},
    {"MastodonTamed", 2},
    {"TigerTamed", 2},
    {"KelmiteDepositDestroyed", 2},
    {"EndTheMissionRaised", 1},
    {"DialogueSkipped", 1},
    {"SailEvent", 1},
    {"McDone", 2},
    {"Deinvisibled", 1},
    {"HumanDestroyed", 8},
    {"VehicleDestroyed", 10},
    {"EnterBuilding", 2},
    {"LeaveBuilding", 2},
    {"Contact", 2},
    {"ActiveUnitChanged", 1},
    {"McRegistryResultChanges", 3},
    {"McDefendTakesUnit", 2},
    {"McDefendReturnsUnit", 2},
    {"McAttackOutOfFuel", 2},
    {"McAttackDone", 2},
    {"McPatrolOutOfFuel", 2},
    {"McPatrolSeesEnemy", 2},
    {"BuildingStarted", 2},
    {"ArtifactResearchComplete", 1},
    {"ArtifactUsed", 4},
    {"ArtifactLoaded", 2},
    {"ArtifactUnloaded", 2},
    {"BehemothConstructed", 1},
    {"SpontaneousTeleported", 1},
    {"SpecResearchComplete", 1},
    {"SpecResearchCancel", 2},
    {"Command", 1},
    {"McSVehicleAdded", 4},
    {"McSNeedCrates", 2},
    {"McRepairTakesUnit", 2},
    {"McRepairReturnsUnit", 2},
    {"McRepairCapturedVehicle", 2},
    {"McRepairSavedVehicle", 2},
    {"McWithdrawTakesUnit", 2},
    {"McWithdrawReturnsUnit", 2},
    {"ResearchStarted", 2},
    {"ResearchCancel", 2},
    {"UnitGoesFromRed", 1},
    {"StartHeal", 2},
    {"EvacuateVehicle", 4},
    {"DiplomacyChanged", 3},
    {"UnitBury", 1},
    {"CustomCommand", 6},
    {"EnterVehicle", 2},
    {"LeaveVehicle", 2},
    {"EnterVehicleFromBuilding", 3},
    {"CrateSpawn", 5},
    {"VehicleRecycled", 11},
    {"UnitDestroyed_Extra", 3},
    {"TargetableSAIL", 11},
    {"HiddenCameraPlaced", 4},
    {"OilExtracted", 4},
    {"SibExtracted", 4},
    {"EvacuateBuilding", 2},
};

// The list owns the record; the returned pointer is good until destroy_triggers.
ttrigger* new_trigger(tmodule* module, int32_t start) {
    auto t = std::make_unique<ttrigger>();
    t->module = module;
    t->start = start;
    triggers.push_back(std::move(t));
    return triggers.back().get();
}

// Removes nothing: it only switches records back on, including a trigger that SAIL_triggers
// disabled for its zero period.
void clear_triggers() {
    for (auto& t : triggers)
        t->enabled = true;
    for (auto& t : event_triggers)
        if (t) t->enabled = true;
}

// A thread's trigger pointer dangles after this, so no thread may use its trigger afterwards.
void destroy_triggers() {
    startingblock.reset();
    finalblock.reset();
    campaignblock.reset();
    triggers.clear();
    for (auto& t : event_triggers)
        t.reset();
}

// On failure number keeps the value the caller gave it.
bool is_sail_event(const std::string& name, int32_t& number) {
    // A sorted, case-blind index built once.
    static const std::vector<std::pair<std::string, int32_t>> index = [] {
        std::vector<std::pair<std::string, int32_t>> v;
        // Starts at 1 because row 0 is no event; SAIL_eventArray refuses numbers below 1.
        for (int32_t i = 1; i <= kSailEvents; ++i)
            v.emplace_back(AsciiLower(sail_events[i].name), i);
        std::sort(v.begin(), v.end());
        return v;
    }();
    const std::string key = AsciiLower(name);
    // Pairs compare by name, then number. As real numbers start at 1, a key paired with 0 sorts
    // just before its own entry: ("unitdestroyed", 0) lands on ("unitdestroyed", 2).
    auto it = std::lower_bound(index.begin(), index.end(), std::make_pair(key, int32_t{0}));
    // For an unknown name the search stops at the next greater one or at the end, hence both
    // checks.
    if (it == index.end() || it->first != key) return false;
    number = it->second;
    return true;
}

} // namespace kelm
