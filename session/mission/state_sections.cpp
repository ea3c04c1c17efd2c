// The game-state sections whose tables this library's neighbours already keep: side relations
// ("ATTITUDES"), technologies ("TECHS"), restrictions ("RESTRICTS"), special places and battle
// flags ("SPECS"), the random streams ("RANDOMS"), the units ("NEW_UNITS") and the units'
// extra data ("SEXTRA").
#include "core/startup/global_init.h"
#include "core/text/keyword_stream.h"
#include "map/hex_map.h"
#include "map/power.h"
#include "map/sectors.h"
#include "map/unit_destruction.h"
#include "rules/game_data.h"
#include "rules/random_streams.h"
#include "rules/tech_rules.h"
#include "rules/unit_create.h"
#include "rules/unit_table.h"
#include "rules/world_rules.h"
#include "session/mission/map_stream.h"
#include "session/mission/stream_sections.h"
#include "session/mission/unit_records.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace kelm {

namespace {

// Entries above this number keep no mark on their hex: the hex's mark is one byte.
constexpr int32_t kMaxMarkedSpec = 255;

constexpr double kWindY1 = 36.7606167791381;
constexpr double kWindY = 52.0;
constexpr double kWindY2 = 53.3803083895691;
constexpr double kWindScatter = 24.1066377870272;

} // namespace

// ---------------------------------------------------------------------------------------------
// "ATTITUDES"

void save_attitudes() {
    wrcln(C_ATTITUDES);
    ind();
    wrc(C_PARAMS);
    wri(nsides);
    ln();
    for (int32_t j = 0; j <= nsides; ++j) {
        for (int32_t k = 0; k <= nsides; ++k)
            wri(attitudes[static_cast<size_t>(j)][static_cast<size_t>(k)]);
        ln();
    }
    wrc(C_FLAG);
    wri(nsides);
    ln();
    for (int32_t j = 0; j <= nsides; ++j)
        wrl(allied_victory[static_cast<size_t>(j)]);
    ln();
    unind();
    wrcln(C_END_OF_ATTITUDES);
}

void load_attitudes() {
    for (;;) {
        const int32_t c = rdc();
        if (c == C_END_OF_ATTITUDES) return;
        if (c == C_PARAMS) {
            const int32_t n = rdi_range(0, maxsides);
            for (int32_t j = 0; j <= n; ++j)
                for (int32_t k = 0; k <= n; ++k)
                    attitudes[static_cast<size_t>(j)][static_cast<size_t>(k)] =
                        static_cast<uint8_t>(rdi_range(0, 255));
        } else if (c == C_FLAG) {
            const int32_t n = rdi_range(0, maxsides);
            for (int32_t j = 0; j <= n; ++j)
                allied_victory[static_cast<size_t>(j)] = rdl();
        } else if (c == 0) {
            UnknownKeyword();
        } else {
            UnexpectedKeyword(c);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// "TECHS"

void save_techs() {
    wrcln(C_TECHS);
    ind();
    wrc(C_PARAMS);
    wri(ntechs);
    wri(nsides);
    ln();
    for (int32_t t = 1; t <= ntechs; ++t) {
        for (int32_t s = 0; s <= nsides; ++s) {
            const ttech& x = techs[static_cast<size_t>(t)][static_cast<size_t>(s)];
            wrl(x.def);
            wrl(x.enab);
            wrl(x.res);
        }
        ln();
    }
    for (int32_t t = 1; t <= ntechs; ++t)
        for (int32_t s = 0; s <= nsides; ++s) {
            const int32_t p = techs[static_cast<size_t>(t)][static_cast<size_t>(s)].progress;
            if (p <= 0) continue;
            wrc(C_RESEARCH);
            wri(t);
            wri(s);
            wri(p);
            ln();
        }
    for (int32_t s = 0; s <= maxsides; ++s)
        if (artifact_tech[static_cast<size_t>(s)]) {
            wrc(C_ARTIFACT);
            wrl(false);
            wri(s);
            ln();
        }
    unind();
    wrcln(C_END_OF_TECHS);
}

void load_techs() {
    for (;;) {
        const int32_t c = rdc();
        switch (c) {
        case C_END_OF_TECHS:
            return;
        case C_PARAMS: {
            const int32_t count = rdi_range(0, maxtechs);
            const int32_t maxside = rdi_range(0, maxsides);
            for (int32_t t = 1; t <= count; ++t)
                for (int32_t s = 0; s <= maxside; ++s) {
                    ttech& x = techs[static_cast<size_t>(t)][static_cast<size_t>(s)];
                    x.def = rdl();
                    x.enab = rdl();
                    x.res = rdl();
                }
            break;
        }
        case C_RESEARCH: {
            const int32_t t = rdi_range(1, maxtechs);
            const int32_t s = rdi_range(0, maxsides);
            techs[static_cast<size_t>(t)][static_cast<size_t>(s)].progress = rdi();
            break;
        }
        case C_ARTIFACT:
            if (!rdl()) {
                artifact_tech[static_cast<size_t>(rdi_range(0, maxsides))] = true;
            } else {
                rdi();
                rdi();
            }
            break;
        case 0:
            UnknownKeyword();
        default:
            UnexpectedKeyword(c);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// "RESTRICTS"

void save_restricts() {
    wrcln(C_RESTRICTS);
    ind();
    wrc(C_PARAMS);
    wri(0);
    wri(maxrestricts);
    wri(nsides);
    ln();
    for (int32_t r = 0; r <= maxrestricts; ++r) {
        for (int32_t s = 0; s <= nsides; ++s)
            wrl(restricts[static_cast<size_t>(r)][static_cast<size_t>(s)]);
        ln();
    }
    for (int32_t s = 0; s <= 9; ++s)
        for (int32_t j = 1; j <= 15; ++j) {
            const tartuse& a = artifact_use[static_cast<size_t>(s)][static_cast<size_t>(j)];
            if (a.state == 0 && a.lab == 0) continue;
            wrc(C_ARTIFACT);
            wri(s);
            wri(j);
            wri(2);
            wri(a.state);
            wri(a.lab);
            ln();
        }
    unind();
    wrcln(C_END_OF_RESTRICTS);
}

void load_restricts() {
    for (;;) {
        const int32_t c = rdc();
        switch (c) {
        case C_END_OF_RESTRICTS:
            return;
        case C_PARAMS: {
            const int32_t first = rdi_range(0, maxrestricts);
            const int32_t last = rdi_range(first - 1, maxrestricts);
            const int32_t maxside = rdi_range(0, maxsides);
            for (int32_t r = first; r <= last; ++r)
                for (int32_t s = 0; s <= maxside; ++s)
                    restricts[static_cast<size_t>(r)][static_cast<size_t>(s)] = rdl();
            break;
        }
        case C_ARTIFACT: {
            const int32_t s = rdi_range(0, 9);
            const int32_t j = rdi_range(1, 15);
            if (rdi() != 2) error("Load artifact_use error!");
            tartuse& a = artifact_use[static_cast<size_t>(s)][static_cast<size_t>(j)];
            a.state = static_cast<int16_t>(rdi_range(INT16_MIN, INT16_MAX));
            a.lab = static_cast<int16_t>(rdi_range(INT16_MIN, INT16_MAX));
            break;
        }
        case 0:
            UnknownKeyword();
        default:
            UnexpectedKeyword(c);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// "SPECS"

void save_specs() {
    // The state markers of live units are left out: they are made again from the units, and
    // read back as places they would mark their hexes over the deposits they stand on. Only
    // counting them out leaves the game being saved as it was.
    const int32_t count = permanent_spec_count();
    wrcln(C_SPECS);
    ind();
    wrc(C_PARAMS);
    wri(count);
    wri(9);
    ln();
    int32_t last_unit = 0;
    for (int32_t i = 1; i <= count; ++i) {
        const tspec& s = specs[static_cast<size_t>(i)];
        wri(s.hx);
        wri(s.hy);
        wri(s.typ);
        ln();
        for (int32_t k = 0; k <= 9; ++k)
            wrl(s.videt[static_cast<size_t>(k)]);
        ln();
        if (s.typ <= 0) last_unit = i;
    }
    if (last_unit > 0) {
        wrc(C_UNITS);
        wri(last_unit);
        for (int32_t i = 1; i <= last_unit; ++i)
            wri(specs[static_cast<size_t>(i)].miner);
        ln();
    }
    for (int32_t k = 1; k <= nbflags; ++k) {
        const tBflag& b = bflags[static_cast<size_t>(k)];
        wrc(C_FLAG);
        wri(k);
        ln();
        wri(b.x);
        wri(b.y);
        wri(b.side);
        wri(b.id);
        ln();
        wri(b.prot[1]);
        wri(b.prot[2]);
        wri(b.prot[3]);
        wri(b.range);
        ln();
        wri(b.height);
        ln();
    }
    wrc(C_FLAG);
    wri(0);
    wri(bflagsid);
    ln();
    unind();
    wrcln(C_END_OF_SPECS);
}

void load_specs() {
    for (;;) {
        const int32_t c = rdc();
        switch (c) {
        case C_END_OF_SPECS:
            return;
        case C_PARAMS: {
            const int32_t n = rdi_range(0, maxspecs);
            const int32_t maxside = rdi_range(0, 9);
            nspecs = n;
            for (int32_t i = 1; i <= n; ++i) {
                tspec& s = specs[static_cast<size_t>(i)];
                s.hx = rdi();
                s.hy = rdi();
                s.typ = static_cast<int8_t>(rdi_range(-128, 127));
                // Only entries whose number fits the hex's one-byte mark are marked; the others
                // are found through the table.
                if (map && i <= kMaxMarkedSpec && s.hy >= map->hminy && s.hy <= map->hmaxy &&
                    s.hx >= map->hminx[s.hy] && s.hx <= map->hmaxx[s.hy])
                    hexes[s.hy][s.hx].spec = static_cast<uint16_t>(i);
                for (int32_t k = 0; k <= maxside; ++k)
                    s.videt[static_cast<size_t>(k)] = rdl();
            }
            break;
        }
        case C_UNITS: {
            const int32_t n = rdi_range(0, maxspecs);
            for (int32_t i = 1; i <= n; ++i)
                specs[static_cast<size_t>(i)].miner =
                    static_cast<int16_t>(rdi_range(INT16_MIN, INT16_MAX));
            break;
        }
        case C_FLAG: {
            const int32_t k = rdi_range(0, maxbflags);
            if (k == 0) {
                bflagsid = rdi();
                break;
            }
            tBflag& b = bflags[static_cast<size_t>(k)];
            b.x = rdi();
            b.y = rdi();
            auto i16 = [] { return static_cast<int16_t>(rdi_range(INT16_MIN, INT16_MAX)); };
            b.side = i16();
            b.id = i16();
            b.prot[1] = i16();
            b.prot[2] = i16();
            b.prot[3] = i16();
            b.range = i16();
            b.height = i16();
            if (nbflags < k) nbflags = k;
            prepare_bflag(k);
            break;
        }
        case 0:
            UnknownKeyword();
        default:
            UnexpectedKeyword(c);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// "RANDOMS"

void save_randoms() {
    wrcln(C_RANDOMS);
    ind();
    int32_t credits = 0, first = 0;
    if (MicrologicHooks.get) MicrologicHooks.get(credits, first);
    // A third value carries the shared generator state, which draws outside the streams
    // continue from; readers that know two values skip it.
    wrc(C_MICROLOGIC);
    wri(3);
    wri(credits);
    wri(first);
    wri(RandSeed);
    ln();
    // Every draw keeps its stream's state in its slot; the shared generator state holds only the
    // last draw's, so storing it into the current stream here would overwrite the grass stream.
    for (int32_t n = 1; n <= kRandStreams; ++n) {
        wrc(C_RANDOM_SEED);
        wri(n);
        wri(randomseeds[n]);
        ln();
    }
    int32_t x1 = 0, x = 0, x2 = 0;
    if (MicrologicHooks.get_wind_time) MicrologicHooks.get_wind_time(x1, x, x2);
    double y1 = kWindY1, y = kWindY, y2 = kWindY2, scatter = kWindScatter;
    if (MicrologicHooks.get_wind) MicrologicHooks.get_wind(y1, y, y2, scatter);
    wrc(C_WIND_TIME);
    wri(x1);
    wri(x);
    wri(x2);
    ln();
    wrc(C_WIND_STRENGTH);
    wrr(y1);
    wrr(y);
    wrr(y2);
    ln();
    wrc(C_WIND_SCATTER);
    wrr(scatter);
    ln();
    unind();
    wrcln(C_END_OF_RANDOMS);
}

std::optional<std::array<int32_t, kRandStreams + 1>> loaded_randomseeds;
std::optional<int32_t> loaded_shared_seed;

void load_randoms() {
    // The wind as it was saved (the wind keeps them in its range); a stream without them starts
    // the wind's fixed values.
    double y1 = kWindY1, y = kWindY, y2 = kWindY2, scatter = kWindScatter;
    for (;;) {
        const int32_t c = rdc();
        switch (c) {
        case C_END_OF_RANDOMS:
            if (MicrologicHooks.set_wind) MicrologicHooks.set_wind(y1, y, y2, scatter);
            new_rand();
            if (loaded_shared_seed) RandSeed = *loaded_shared_seed;
            loaded_randomseeds.emplace();
            std::copy(std::begin(randomseeds), std::end(randomseeds), loaded_randomseeds->begin());
            return;
        case C_MICROLOGIC: {
            // Later versions may add values; the count says how many follow.
            const int32_t n = rdi_range(0, 1000);
            int32_t v[3] = {0, 0, 0};
            for (int32_t i = 0; i < n; ++i) {
                const int32_t x = rdi();
                if (i < 3) v[i] = x;
            }
            if (n >= 2 && MicrologicHooks.set) MicrologicHooks.set(v[0], v[1]);
            loaded_shared_seed.reset();
            if (n >= 3) loaded_shared_seed = v[2];
            break;
        }
        case C_RANDOM_SEED: {
            const int32_t n = rdi_range(1, kRandStreams);
            randomseeds[n] = rdi();
            break;
        }
        case C_WIND_TIME: {
            const int32_t x1 = rdi(), x = rdi(), x2 = rdi();
            if (MicrologicHooks.set_wind_time) MicrologicHooks.set_wind_time(x1, x, x2);
            break;
        }
        case C_WIND_STRENGTH:
            y1 = rdr();
            y = rdr();
            y2 = rdr();
            break;
        case C_WIND_SCATTER:
            scatter = rdr();
            break;
        case 0:
            UnknownKeyword();
        default:
            UnexpectedKeyword(c);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// "NEW_UNITS"

void save_units_new() {
    wrcln(C_NEW_UNITS);
    ind();
    for (int32_t n = 1; n <= njednotek; ++n) {
        const TQVUnit* u = jednotky[n];
        if (!u) continue;
        wrc(C_UNIT);
        wri(n);
        ln();
        save_unit_new(*u);
    }
    // The reader puts each crate at the head of the crate list, so the crates are written from
    // the list's tail: a loaded game holds them in the order it saved them, and the crate
    // searches, which walk the list, go on as they would have.
    std::vector<const TQVUnit*> crates;
    for (const tjednabedna* b = seznam_beden; b; b = b->next)
        crates.push_back(b->obj);
    for (auto c = crates.rbegin(); c != crates.rend(); ++c) {
        wrc(C_UNIT);
        wri((*c)->cislo);
        ln();
        save_unit_new(**c);
    }
    unind();
    wrcln(C_END_OF_NEW_UNITS);
}

void load_units_new() {
    need_map();
    if (!sectors_ready()) {
        if (SetLoadingPhase) SetLoadingPhase(428);
        sectors_init();
    }
    if (SetLoadingPhase) SetLoadingPhase(426);
    for (int32_t i = 1; i <= maxjednotky; ++i)
        jednotky[i] = nullptr;
    njednotek = 0;
    for (;;) {
        const int32_t c = rdc();
        if (c == C_END_OF_NEW_UNITS) return;
        if (c == 0) UnknownKeyword();
        if (c != C_UNIT) UnexpectedKeyword(c);
        // Crates carry -1: they live in the crate list, not the table.
        const int32_t n = rdi_range(-1, maxjednotky);
        const int32_t k = rdc();
        int32_t kind = 0;
        switch (k) {
        case C_HUMAN:
            kind = jednclovek;
            break;
        case C_VEHICLE:
            kind = jednvozidlo;
            break;
        case C_BUILDING:
            kind = jednbudova;
            break;
        case C_CRATE:
            kind = jednbedny;
            break;
        default:
            break;
        }
        // The number -1 puts what is created into the crate list: only a crate may carry it.
        if (kind != 0 && kind != jednbedny && n < 0)
            error("Unit number " + std::to_string(n) + " out of range 0.." +
                  std::to_string(maxjednotky));
        if (kind != 0) load_unit(n, kind);
    }
}

// ---------------------------------------------------------------------------------------------
// "SEXTRA"

void save_sextra() {
    wrcln(C_SEXTRA);
    for (int32_t n = 1; n <= njednotek; ++n) {
        const TQVUnit* u = jednotky[n];
        if (!u) continue;
        wrbln(SEXTRA_UNIT);
        wri(n);
        u->SaveSExtra();
        wrbln(SEXTRA_UNIT_END);
    }
    wrcln(C_END_OF_SEXTRA);
}

void load_sextra() {
    for (;;) {
        const int32_t m = rdb();
        if (m == C_END_OF_SEXTRA) return;
        if (m != SEXTRA_UNIT) error("SEXTRA unknown keyword:" + std::to_string(m));
        const int32_t n = rdi();
        if (n < 1 || n > maxjednotky) error("SEXTRA_UNIT invalid unit ID" + std::to_string(n));
        TQVUnit* u = jednotky[n];
        if (!u) {
            // An entry of a unit the stream did not create: its items up to the marker 255 are
            // skipped, and the section goes on.
            while (rdb() != SEXTRA_UNIT_END) {
            }
            continue;
        }
        u->LoadSExtra();
    }
}

} // namespace kelm
