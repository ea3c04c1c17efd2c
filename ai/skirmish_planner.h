// The skirmish computer player's planning run: every fifteenth call it counts its units by kind,
// brings its knowledge of material crates up to date, builds the table of jobs its buildings
// offer, walks the strategy list from the top opening the jobs each line needs while materials
// last, shares its units among the open jobs and rewrites their task lists.
//
// Everything here except the macro's own record is working state, rebuilt on each run.
#pragma once

#include "ai/macros.h"

#include <array>
#include <cstdint>

namespace kelm {

class TQVBuilding;

constexpr int32_t maxjobs = 20;
constexpr int32_t maxmaxbeden = 10;
constexpr int32_t skirmish_pomalost = 15;
// Script event of a skirmish macro that knows no crate (macro id, a collector or 0).
constexpr int32_t SE_McSNeedCrates = 50;

enum class tjobtype : uint8_t {
    j_building = 0,
    j_construct = 1,
    j_research = 2,
    j_collect = 3,
    j_look = 4,
    j_parking = 5,
};
enum class tjobstatus : uint8_t { js_free = 0, js_open = 1, js_close = 2 };

// Vehicle parts of a production.
struct tcomps {
    int16_t chas = 0, eng = 0, con = 0, weap = 0;
};

// One job of the table. A job is weighted by its priority; its capacity is counted in worker
// points (a crane 3, a cargo vehicle 5, an apeman or a person 1).
struct tjob {
    tjobtype jobtype = tjobtype::j_building;
    TQVBuilding* owner = nullptr;
    tjobstatus status = tjobstatus::js_free;
    long double priority = 0;
    TQVUnit* dest = nullptr;
    const tmainitem* destitem = nullptr;
    uint8_t maxpeople = 0;
    uint8_t amount = 0;
    std::array<uint8_t, 5> amounts{}; // 1..4 by unit category
    tsezn people;
    tbpos destpos;
    int16_t destbtype = 0;
    tcomps destcomp;
    int16_t desttech = 0;
};

// A crate pile to fetch: its hex, the crates left to take and its distance score.
struct tbedna {
    int16_t x = 0, y = 0, amount = 0, vzd = 0;
};

// Amounts 1..3 of the three materials (entry 0 unused), as the bases' costs hold them.
using tmaterials = std::array<int32_t, 4>;

// The unit categories of a run.
constexpr int32_t cat_crane = 1, cat_cargo = 2, cat_apeman = 3, cat_people = 4;

// The weight of strategy line n: 1.25 to the power (100 - n), in 80-bit reals. Computed as
// 5^k / 4^k (or its inverse), exact while 5^k fits the 64-bit mantissa.
long double magnitude(int32_t n);

// One planning run of a skirmish macro. The steps are public so that each can be driven alone.
class TSkirmishRun {
public:
    TSkirmishRun(tmc& macro, TMcSkirmish& record) : m(macro), s(record) {}

    tmc& m;
    TMcSkirmish& s;
    std::array<tsezn, 5> tmp_units{}; // 1..4
    std::array<tjob, maxjobs + 1> jobs{};
    int32_t njobs = 0;
    int32_t zakladna = 0;
    bool mame_oil = false, mame_sib = false, opicaci_delnici = false;
    std::array<tbedna, maxmaxbeden + 1> bedny{};
    int32_t beden = 0;
    tmaterials cenavozidla{};
    tcomps komponenty;
    int32_t doporuceny = 0;
    tmaterials zasoby{};

    // The whole run after the call counting: false when the units name no side.
    bool Plan();

    int32_t InitUnits();
    void ActualizeCrates();
    void ActualizeVehGroups();
    void InitJobs();
    void hledej_bedny(const TQVUnit& depot, int32_t most);
    int32_t get_free_job(tjobtype type, int32_t param);
    int32_t lab_ready(const TQVBuilding& lab, int32_t kind) const;
    int32_t fact_ready(const TQVBuilding& factory, int32_t group);
    void LookMainList();
    void ShakeJobs();
    void ParkJob();
    int32_t get_parking_area(int32_t vehicle) const;
    bool parkuje(const TQVUnit* vehicle, int32_t area) const;
    int32_t Okoli(const TQVBuilding& b) const;
    int32_t best_fortification(int32_t recipe, bool full);

    bool job_usable(const tjob& job, int32_t category) const;
    void Proportion();
    long double vhodnost(const tjob& job, const TQVUnit& unit) const;
    void Delegate();
    void Tasking();

    // Appends a job of the type (the table must have room) and returns its number.
    int32_t add_job(tjobtype type, TQVBuilding* owner, int32_t maxpeople);

private:
    bool problem(const tmaterials& cost, const tmainitem& item, int32_t n);
    void odecti(const tmaterials& cost);
    void open_job(int32_t j, TQVUnit* dest, const tmainitem& item, long double priority);
    // A free building job for the line when its cost is no problem (on the building `dest`, or
    // on the site when there is none); the cost is reserved either way.
    void building_job(const tmaterials& cost, const tmainitem& item, int32_t n, TQVBuilding* dest,
                      const tbpos& site, int32_t btype);
    bool postavitelna(int32_t type, const tbpos& site) const;
    void building_line(const tmainitem& item, int32_t n);
    void turret_line(const tmainitem& item, int32_t n, bool upgrade);
    void vehicle_line(const tmainitem& item, int32_t n);
    void research_line(const tmainitem& item, int32_t n);
    void line_error(int32_t n, const char* text) const;
    // The site of a line at position p of the group; none (after the error) for a position out
    // of the list, and none for a site off the map.
    const tbpos* line_site(int32_t n, int32_t group, int32_t p) const;
    void task_building(tjob& job);
    void task_construct(tjob& job);
    void task_research(tjob& job);
    void task_collect(tjob& job);
    void task_look(tjob& job);
    void task_parking(tjob& job);
};

} // namespace kelm
