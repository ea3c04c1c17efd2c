// The interface's sections of the map stream (see interface_sections.h).
#include "front/interface_sections.h"

#include "core/text/keyword_stream.h"
#include "front/game_dialogs.h"
#include "map/view_rect.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"
#include "rules/world_rules.h"
#include "session/command/selection.h"
#include "session/mission/map_stream.h"
#include "sound/exclamations.h"

#include <algorithm>
#include <array>
#include <string>

namespace kelm {

// Writes and reads two keyword sections of the map stream; each loader must take the values in the
// order its writer puts them. The interface section holds the active unit, the non-empty numbered
// groups, the view and two exclamation switches. The debriefing section holds one list per side in
// run-length form: an item that repeats the one before it only raises a count, and the loader
// inserts its last item that many times. Both loaders loop over keywords until the closing one and
// empty nothing beforehand, so a group or side list that the stream leaves out keeps its contents.
void save_user_interface() {
    wrcln(C_USER_INTERFACE);
    ind();
    if (ActiveUnit) {
        wrc(C_ACTIVE_UNIT);
        wri(ActiveUnit->cislo);
        ln();
    }
    for (int32_t j = 0; j < 10; ++j) {
        const tnumberedgroup& g = numberedgroup[size_t(j)];
        if (g.members.empty()) continue;
        wrc(C_NUMBERED_GROUP);
        wri(j);
        wri(int32_t(g.members.size()));
        wrl(g.isselected);
        for (uint16_t m : g.members)
            wri(m);
    }
    wrc(C_VIEW);
    for (int32_t v : {mvr.x, mvr.y, int32_t{mvr.dx}, int32_t{mvr.dy}, int32_t{mvr.zoom}})
        wri(v);
    ln();
    wrc(C_KOVRA_FLAG);
    wri(2);
    wrl(SailDisableExclamations);
    wrl(ExclamationsInVideo);
    ln();
    unind();
    wrcln(C_END_OF_USER_INTERFACE);
}

void load_user_interface() {
    for (;;) {
        const int32_t c = rdc();
        // A section without ACTIVE_UNIT therefore leaves no unit active, whatever was active
        // before the load.
        ActiveUnit = nullptr;
        switch (c) {
        case C_END_OF_USER_INTERFACE:
            return;
        case C_ACTIVE_UNIT:
            add_ref(rdi(), &ActiveUnit);
            break;
        case C_NUMBERED_GROUP: {
            const int32_t j = rdi_range(0, 9);
            // A group holds each unit at most once.
            const int32_t count = rdi_range(0, maxjednotky);
            const bool selected = rdl();
            // The numbers are gathered in a local list, and the group is replaced only after the
            // last of them has been read.
            std::vector<uint16_t> members;
            members.reserve(size_t(count));
            for (int32_t i = 0; i < count; ++i)
                members.push_back(uint16_t(rdi_range(0, 65535)));
            tnumberedgroup& g = numberedgroup[size_t(j)];
            g.number = j;
            g.members = std::move(members);
            g.nmembers = count;
            g.isselected = selected;
            break;
        }
        case C_VIEW:
            mvr.x = rdi();
            mvr.y = rdi();
            // The saved dx, dy and zoom are read and dropped. They still have to be consumed, or
            // the next rdc would meet a number instead of a keyword.
            for (int i = 0; i < 3; ++i)
                rdi();
            break;
        case C_KOVRA_FLAG: {
            // The 2 is the count of switches that follow, as the writer puts it.
            if (rdi() != 2) error("Load error. (Excl.)");
            SailDisableExclamations = rdl();
            ExclamationsInVideo = rdl();
            break;
        }
        case 0:
            UnknownKeyword();
        default:
            UnexpectedKeyword(c);
        }
    }
}

namespace {

// Largest count in a single COPY. The writer splits longer runs at it and the loader reads counts
// with the same limit.
constexpr int32_t kMostCopies = 32767;
// A side gains an item every sampling interval; this many are far beyond any game, and keep a
// stream of copy counts from asking for unbounded memory.
constexpr size_t kMostItems = 250000;

// This order is the order of the numbers in a LINE, and set_counters has to mirror it.
std::array<uint16_t, 9> counters_of(const TDebriefingItem& d) {
    return {d.Humans,           d.Vehicles,          d.Buildings, d.HumansStrength,
            d.VehiclesStrength, d.BuildingsStrength, d.Crates,    d.Oil,
            d.Kelmite};
}

void set_counters(TDebriefingItem& d, const std::array<uint16_t, 9>& v) {
    d.Humans = v[0];
    d.Vehicles = v[1];
    d.Buildings = v[2];
    d.HumansStrength = v[3];
    d.VehiclesStrength = v[4];
    d.BuildingsStrength = v[5];
    d.Crates = v[6];
    d.Oil = v[7];
    d.Kelmite = v[8];
}

// Leaves run at 0, ready for the next run. A run of 40000 becomes COPY 32767 and COPY 7233.
void write_copies(int32_t& run) {
    while (run > 0) {
        const int32_t k = std::min(run, kMostCopies);
        wrc(C_COPY);
        wri(k);
        ln();
        run -= k;
    }
}

} // namespace

void save_debriefing() {
    wrcln(C_DEBRIEFING);
    ind();
    // The loop includes last, so nsides 3 writes the lists 0 to 3, and never more than the ten
    // lists 0 to 9.
    const int32_t last = std::clamp(nsides, 0, 9);
    for (int32_t j = 0; j <= last; ++j) {
        wrc(C_SIDE);
        wri(j);
        // Ten values make up a LINE: the nine counters and the number of events.
        wri(10);
        ln();
        const std::vector<TDebriefingItem>& list = Debriefing[size_t(j)];
        int32_t run = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            const TDebriefingItem& d = list[i];
            const std::array<uint16_t, 9> v = counters_of(d);
            // Only the counters of the item before are compared. It may have had events itself,
            // because the loader clears them from the item it repeats.
            if (i > 0 && d.Events.empty() && v == counters_of(list[i - 1])) {
                ++run;
                continue;
            }
            // The counted copies come before this item in the list, so they must be written first.
            // Three all-zero items give LINES and then COPY 2.
            write_copies(run);
            if (d.Events.empty() && v == std::array<uint16_t, 9>{}) {
                wrcln(C_LINES);
                continue;
            }
            wrc(C_LINE);
            for (uint16_t x : v)
                wri(x);
            wri(int32_t(d.Events.size()));
            ln();
            if (d.Events.empty()) continue;
            for (const TEventItem& e : d.Events) {
                wri(e.type);
                wri(e.side);
            }
            ln();
        }
        // Writes a run that reaches the end of the list, which no later item would flush.
        write_copies(run);
    }
    unind();
    wrcln(C_END_OF_DEBRIEFING);
}

void load_debriefing() {
    std::vector<TDebriefingItem>* list = nullptr;
    int32_t values = 0;
    bool have_previous = false;
    TDebriefingItem previous;
    auto need_side = [&](int32_t keyword) {
        if (!list) error(std::string(cidents[keyword]) + " before SIDE in the debriefing");
    };
    auto need_room = [&](size_t more) {
        // The min keeps the unsigned subtraction from wrapping once the list has reached the
        // limit.
        if (more > kMostItems - std::min(list->size(), kMostItems))
            error("Debriefing list longer than " + std::to_string(kMostItems) + " items");
    };
    for (;;) {
        const int32_t c = rdc();
        switch (c) {
        case C_END_OF_DEBRIEFING:
            return;
        case C_SIDE: {
            const int32_t s = rdi_range(0, 9);
            values = rdi();
            // Lists of 14 or 17 values are read past: their lines, LINES and COPY counts are
            // consumed but add no items.
            if (values != 10 && values != 14 && values != 17) error("Load debriefing error.");
            list = &Debriefing[size_t(s)];
            // A COPY must not repeat the last item of another side.
            have_previous = false;
            break;
        }
        case C_LINE: {
            need_side(c);
            if (values != 10) {
                for (int32_t i = 0; i < values; ++i)
                    rdi();
                break;
            }
            std::array<uint16_t, 9> v{};
            for (uint16_t& x : v)
                x = uint16_t(rdi_range(0, 65535));
            const int32_t events = rdi_range(0, 65535);
            need_room(1);
            TDebriefingItem d;
            set_counters(d, v);
            for (int32_t i = 0; i < events; ++i) {
                TEventItem e;
                e.type = uint8_t(rdi());
                e.side = uint8_t(rdi_range(0, 255));
                d.Events.push_back(e);
            }
            list->push_back(d);
            // The list gets its own copy before d is moved from. Only the counters stay in
            // previous, since repeated items carry no events.
            previous = std::move(d);
            previous.Events.clear();
            have_previous = true;
            break;
        }
        case C_LINES:
            need_side(c);
            if (values != 10) break;
            need_room(1);
            list->emplace_back();
            previous = TDebriefingItem{};
            have_previous = true;
            break;
        case C_COPY: {
            need_side(c);
            const int32_t k = rdi_range(0, kMostCopies);
            if (values != 10) break;
            if (!have_previous && k > 0) error("COPY without an item before it in the debriefing");
            need_room(size_t(k));
            list->insert(list->end(), size_t(k), previous);
            break;
        }
        case 0:
            UnknownKeyword();
        default:
            UnexpectedKeyword(c);
        }
    }
}

} // namespace kelm
