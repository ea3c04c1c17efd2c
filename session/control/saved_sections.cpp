// The map and unit sections of the saved game.
#include "session/control/saved_sections.h"

#include "core/diag/assertion.h"
#include "core/text/keyword_stream.h"
#include "core/text/keywords.h"
#include "map/bases.h"
#include "map/fog_objects.h"
#include "map/map_geometry.h"
#include "map/sight.h"
#include "map/unit_destruction.h"
#include "rules/unit_classes.h"
#include "rules/unit_create.h"
#include "rules/unit_table.h"
#include "rules/world_rules.h"
#include "session/mission/map_stream.h"
#include "session/mission/stream_sections.h"
#include "session/mission/unit_records.h"
#include "units/attacks.h"
#include "units/unit_sim_state.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace kelm {

// ---------------------------------------------------------------------------------------------
// "BASES"

bool pool_balances_written = false;

// Pools are written before bases because a base names its pool by number, and load_bases accepts
// only a number whose pool has already been read.
void save_bases() {
    wrcln(C_BASES);
    ind();
    wrc(C_PARAMS);
    wrl(seppools);
    wrl(sepbases);
    ln();
    // Pools and bases are numbered from 1. The second bound keeps the index within the array even
    // if the count is larger.
    for (int32_t j = 1; j <= npools && j <= maxpools; ++j) {
        const tpool* p = pools[static_cast<size_t>(j)].get();
        wrc(C_POOL);
        wri(j);
        ln();
        // An empty slot still writes its number line, so the numbers after it keep their places.
        if (!p) continue;
        // The unused first element lets the material number 1 to 3 serve as index here and in mats
        // alike.
        const int32_t kws[4] = {0, C_CANS, C_OIL, C_KELMIUM};
        for (int32_t m = 1; m <= 3; ++m) {
            // Amounts are held in memory with MatDiff added and written without it: a field of
            // MatDiff + 40 is saved as 40, and load_bases adds the offset again. The subtraction
            // runs in 64 bits so that it cannot overflow before it is limited.
            const int32_t amount =
                saturate_amount(int64_t{p->mats[static_cast<size_t>(m)]} - MatDiff);
            if (amount == 0) continue;
            wrc(kws[m]);
            wri(amount);
            ln();
        }
        if (pool_balances_written) {
            const tpower& pw = p->power;
            wrc(C_STRENGTH);
            for (const int32_t v : {pw.need, pw.needmax, pw.prod, pw.prodmax, int32_t{pw.percent}})
                wri(v);
            ln();
        }
    }
    for (int32_t k = 1; k <= nbases && k <= maxbases; ++k) {
        const tbase* b = bases[static_cast<size_t>(k)].get();
        wrc(C_BASE);
        wri(k);
        ln();
        if (!b) continue;
        wrc(C_POOL_NUM);
        wri(b->pool ? find_pool_number(b->pool) : 0);
        ln();
        wrc(C_SIDE);
        wri(b->side);
        ln();
        if (b->depot) {
            // The depot is saved as a unit number, since a pointer means nothing in the next
            // session.
            wrc(C_UNIT);
            wri(b->depot->cislo);
            ln();
        }
    }
    unind();
    wrcln(C_END_OF_BASES);
}

// Keywords that carry no number of their own apply to the pool or base named last, which the two
// local pointers remember. The number lines may come in any order, and numbers that are left out
// stay empty slots.
void load_bases() {
    clear_bases();
    nbases = npools = 0;
    seppools = sepbases = true;
    // Tells the two stream forms apart: it stays false when no pool line has come before the
    // bases.
    bool pool_lines = false;
    tpool* pool = nullptr;
    tbase* base = nullptr;
    // A material line ahead of the first pool is reported as a read error here and does not reach
    // a null pointer; need_base does the same for bases.
    const auto need_pool = [&] {
        if (!pool) error("Pool expected");
        return pool;
    };
    const auto need_base = [&] {
        if (!base) error("Base expected");
        return base;
    };
    for (;;) {
        const int32_t c = rdc();
        switch (c) {
        case C_END_OF_BASES:
            return;
        case C_PARAMS:
            seppools = rdl();
            sepbases = rdl();
            break;
        case C_POOL: {
            // The range check comes first because the number is used directly as an array index.
            const int32_t j = rdi_range(1, maxpools);
            pools[static_cast<size_t>(j)] = std::make_unique<tpool>();
            pool = pools[static_cast<size_t>(j)].get();
            // The count follows the highest number seen, not the number of lines: pools 1 and 4
            // give a count of 4.
            npools = std::max(npools, j);
            pool_lines = true;
            break;
        }
        case C_CANS:
        case C_OIL:
        case C_KELMIUM: {
            const int32_t m = c == C_CANS ? 1 : c == C_OIL ? 2 : 3;
            // Added in 64 bits and then limited, so a large value in the file cannot wrap into a
            // negative amount.
            need_pool()->mats[static_cast<size_t>(m)] = saturate_amount(int64_t{rdi()} + MatDiff);
            break;
        }
        case C_STRENGTH: {
            tpool* p = need_pool();
            tpower& pw = p->power;
            pw.need = rdi();
            pw.needmax = rdi();
            pw.prod = rdi();
            pw.prodmax = rdi();
            // Limited to 0 to 100 before the cast, which would otherwise cut a larger number down
            // to its low byte.
            pw.percent = static_cast<uint8_t>(rdi_range(0, 100));
            // Marks the pool as one whose balance came from the stream; pools without a C_STRENGTH
            // line are not marked.
            p->balance_as_saved = true;
            break;
        }
        case C_BASE: {
            const int32_t k = rdi_range(1, maxbases);
            bases[static_cast<size_t>(k)] = std::make_unique<tbase>();
            base = bases[static_cast<size_t>(k)].get();
            nbases = std::max(nbases, k);
            if (!pool_lines) {
                // Older streams: every base has a pool of its number.
                pools[static_cast<size_t>(k)] = std::make_unique<tpool>();
                // Made the current pool as well, so material lines that follow the base go into
                // its own pool.
                pool = pools[static_cast<size_t>(k)].get();
                npools = std::max(npools, k);
                base->pool = pool;
            }
            break;
        }
        case C_POOL_NUM: {
            const int32_t n = rdi_range(0, maxpools);
            if (n > 0) {
                if (!pools[static_cast<size_t>(n)]) error("Pool " + std::to_string(n) + " missing");
                need_base()->pool = pools[static_cast<size_t>(n)].get();
            }
            break;
        }
        case C_SIDE: {
            const int32_t side = rdi_range(0, maxsides);
            tbase* b = need_base();
            // The side is given to the pool too, so the pool has to be known before this line.
            // When several bases share a pool, the last side read is the one it keeps.
            if (!b->pool) error("Base without a pool");
            b->side = static_cast<uint8_t>(side);
            b->pool->side = static_cast<uint8_t>(side);
            break;
        }
        case C_UNIT: {
            tbase* b = need_base();
            // The unit is passed to the callback, which checks its kind before the cast: a number
            // that leads to no unit or to something other than a building leaves the depot empty.
            // The callback holds the plain pointer b, so the base must still exist when it runs.
            add_ref_call(rdi(), [b](TQVUnit* u) {
                b->depot = u && u->FTyp == jednbudova ? static_cast<TQVBuilding*>(u) : nullptr;
            });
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
// "SEE_AREA"

void save_see_area() {
    // An empty list writes no section at all, not even the heading.
    if (!seeing) return;
    wrcln(C_SEE_AREA);
    ind();
    for (const tsee* a = seeing.get(); a; a = a->next.get()) {
        wrc(C_AREA_EXTRA);
        wri(a->side);
        wri(a->x);
        wri(a->y);
        wri(a->r);
        wri(a->time);
        wrl(a->Fixed);
        ln();
    }
    unind();
    wrcln(C_END_OF_SEE_AREA);
}

void load_see_area() {
    seeing.reset();
    struct TArea {
        int32_t side, x, y, r, time;
        bool fixed;
    };
    // The records are gathered first because add_see_area puts each new one at the head; adding
    // them while reading would turn the list round.
    std::vector<TArea> read;
    for (;;) {
        const int32_t c = rdc();
        if (c == C_END_OF_SEE_AREA) break;
        if (c == C_AREA_EXTRA || c == C_AREA) {
            TArea a{};
            a.side = rdi_range(-1, maxsides);
            a.x = rdi();
            a.y = rdi();
            a.r = rdi();
            a.time = rdi();
            // The older C_AREA record has no such flag. The test on the left keeps rdl() from
            // running for it, which would consume the word after the record.
            a.fixed = c == C_AREA_EXTRA && rdl();
            read.push_back(a);
        } else if (c == 0) {
            UnknownKeyword();
        } else if (c == C_END_OF_MAP_FILE) {
            // A text stream reads its end as this keyword for ever.
            error("The stream ends inside the sight areas");
        }
        // Other keywords are skipped.
    }
    // Added oldest first, so the list is newest first again.
    for (auto it = read.rbegin(); it != read.rend(); ++it)
        add_see_area(it->side, it->x, it->y, it->r, it->time, it->fixed);
}

// ---------------------------------------------------------------------------------------------
// "ATTACKS"

void save_attacks() {
    // The section is left out when the queue is empty or holds only deleted records.
    bool any = false;
    for (const tutok& r : utoky)
        any = any || !r.deleted;
    if (!any) return;
    wrcln(C_ATTACKS);
    ind();
    for (const tutok& r : utoky) {
        if (r.deleted) continue;
        wrc(C_ATTACK);
        wri(r.cas);
        wri(r.typ);
        // Zero stands for no attacker. The attacker's number and side at the end of the line are
        // stored apart from this pointer, so they survive even when it is empty.
        wri(r.odkoho ? r.odkoho->cislo : 0);
        wri(r.xh);
        wri(r.yh);
        wri(r.sm);
        wri(r.sila[1]);
        wri(r.sila[2]);
        wri(r.sila[3]);
        wri(r.odkoho_cislo);
        wri(r.odkoho_strana);
        ln();
    }
    unind();
    wrcln(C_END_OF_ATTACKS);
}

namespace {
constexpr int32_t kAttackHexReach = 1000000;
} // namespace

void load_attacks() {
    utoky.clear();
    struct TAttack {
        int32_t cas, typ, attacker, xh, yh, sm;
        tdamage sila;
        int32_t odkoho_cislo, odkoho_strana;
    };
    std::vector<TAttack> read;
    for (;;) {
        const int32_t c = rdc();
        if (c == C_END_OF_ATTACKS) break;
        if (c == 0) UnknownKeyword();
        if (c != C_ATTACK) UnexpectedKeyword(c);
        TAttack a{};
        a.cas = rdi();
        // Limited to a byte because AddAttack takes the type as one; a larger number is refused
        // and not cut.
        a.typ = rdi_range(0, 255);
        a.attacker = rdi_range(0, maxjednotky);
        // A record aims at a hex on the map or near it; farther, the hex arithmetic of its
        // course would leave 32 bits.
        a.xh = rdi_range(-kAttackHexReach, kAttackHexReach);
        a.yh = rdi_range(-kAttackHexReach, kAttackHexReach);
        a.sm = rdi_range(0, 255);
        for (size_t k = 1; k <= 3; ++k)
            a.sila[k] = rdi();
        a.odkoho_cislo = rdi();
        a.odkoho_strana = rdi();
        read.push_back(a);
    }
    // AddAttack puts each new record first: added oldest first, the queue keeps its order.
    for (auto it = read.rbegin(); it != read.rend(); ++it) {
        // Created without an attacker; add_ref then gets the address of the field inside the
        // queue's own record. That is why r has to be the reference AddAttack returned and not a
        // copy.
        tutok& r = AddAttack(it->cas, static_cast<uint8_t>(it->typ), nullptr, it->sila, it->xh,
                             it->yh, it->sm, it->odkoho_cislo, it->odkoho_strana);
        add_ref(it->attacker, &r.odkoho);
    }
}

// ---------------------------------------------------------------------------------------------
// "COLDMEAT"

void save_coldmeat() {
    // Written even when there are no bodies, so the section then consists of its heading and its
    // end word.
    wrcln(C_COLDMEAT);
    ind();
    for (const tmrtvoly* c = seznam_mrtvol; c; c = c->next) {
        const tmrtvola* m = c->meat;
        if (!m) continue;
        wrcln(C_MEAT_DEF);
        ind();
        // Writes one keyword with its values on a line. The list of 32-bit values lets byte-sized
        // fields be passed without casts.
        const auto one = [](int32_t kw, std::initializer_list<int32_t> values) {
            wrc(kw);
            for (int32_t v : values)
                wri(v);
            ln();
        };
        one(C_SIDE, {m->strana});
        one(C_NATION, {m->narod});
        one(C_SEX, {m->pohlavi});
        one(C_CLASS, {m->povolani});
        one(C_CHASSIS, {m->podvozek});
        one(C_COLORS, {m->barvakuze, m->barvavlasu});
        wrc(C_COLOR_CODE);
        wrs(m->colorkod);
        ln();
        one(C_POS, {m->hex_x, m->hex_y, m->smer, m->smerpoh});
        one(C_STATE, {m->stari, m->litru_krve});
        unind();
        wrcln(C_END_OF_MEAT_DEF);
    }
    unind();
    wrcln(C_END_OF_COLDMEAT);
}

void load_coldmeat() {
    // The list must be empty beforehand, unlike the sight areas and attacks, which their loaders
    // clear themselves; clear_saved_lists does it for this one.
    if (seznam_mrtvol) error("Assertion failure");
    std::vector<tmeatcreate> read;
    const auto byte = [] { return static_cast<uint8_t>(rdi_range(0, 255)); };
    for (;;) {
        int32_t c = rdc();
        if (c == C_END_OF_COLDMEAT) break;
        if (c == 0) UnknownKeyword();
        if (c != C_MEAT_DEF) UnexpectedKeyword(c);
        tmeatcreate m;
        // The lines of a body may come in any order, and one that is missing leaves the field as
        // tmeatcreate initialises it. A repeated line replaces the earlier value.
        while ((c = rdc()) != C_END_OF_MEAT_DEF) {
            switch (c) {
            case C_SIDE:
                m.strana = static_cast<uint8_t>(rdi_range(0, maxsides));
                break;
            case C_NATION:
                m.narod = byte();
                break;
            case C_SEX:
                m.pohlavi = byte();
                break;
            case C_CLASS:
                m.povolani = byte();
                break;
            case C_CHASSIS:
                m.podv = byte();
                break;
            case C_COLORS:
                m.barvakuze = rdi();
                m.barvavlasu = rdi();
                break;
            case C_COLOR_CODE:
                // A longer code is cut to its first 8 characters and not refused.
                m.colorkod = rds().substr(0, 8);
                break;
            case C_POS:
                m.hex_x = rdi();
                m.hex_y = rdi();
                m.smer = byte();
                m.smerpoh = byte();
                break;
            case C_STATE:
                m.stari = rdi();
                m.litru_krve = rdi();
                break;
            case 0:
                UnknownKeyword();
            default:
                UnexpectedKeyword(c);
            }
        }
        read.push_back(std::move(m));
    }
    // The list is newest first: created oldest first, it keeps its order.
    for (auto it = read.rbegin(); it != read.rend(); ++it)
        create_coldmeat(*it);
}

// ---------------------------------------------------------------------------------------------
// "FOGOBJ"

void save_fogobj() {
    wrcln(C_FOGOBJ);
    ind();
    // This table counts from 0, unlike pools and bases.
    for (int32_t j = 0; j < nfogobj && j < maxfogobj; ++j) {
        const tfogobj* e = fogobjs[static_cast<size_t>(j)].get();
        if (e && e->typ == fogobj_building && e->fogobj) {
            wrcln(C_FOG_BUILDING);
            ind();
            save_fogbuilding(*e->fogobj);
            unind();
            wrcln(C_END_OF_FOG_BUILDING);
        } else if (e && e->typ == fogobj_crate) {
            wrcln(C_FOG_CRATE);
            ind();
            wrc(C_POS);
            wri(e->x);
            wri(e->y);
            wri(e->smer);
            ln();
            wrc(C_SIZE);
            wri(e->stav1);
            ln();
            wrc(C_CRATE_TYPE);
            wri(e->Cratetype);
            ln();
            unind();
            wrcln(C_END_OF_FOG_CRATE);
        } else {
            // Reached by an empty slot, by a building entry without its remembered building and by
            // any other type: the entries below the count are expected to be complete.
            AssertionFailure("save fogobj, neznamy typ", __FILE__, __LINE__);
        }
    }
    unind();
    wrcln(C_END_OF_FOGOBJ);
}

namespace {

// Stores a remembered object; an entry the table refuses (a hex off the map or already covered)
// is a read error of the stream rather than an assertion of the game.
void store_fogobj(tfogobj&& r) {
    // Only a failed assertion is turned into a read error; other exceptions pass through
    // unchanged.
    try {
        fogobj_load_store(std::move(r));
    } catch (const EAssertionFailed& e) {
        error(std::string("Remembered object refused: ") + e.what());
    }
}

// Called once load_fogobj has consumed the opening keyword, and reads up to and including the
// closing one.
void load_fogcrate() {
    tfogobj r;
    r.typ = fogobj_crate;
    for (;;) {
        const int32_t c = rdc();
        switch (c) {
        case C_END_OF_FOG_CRATE:
            // Checked at the end because the position may come anywhere in the record; a crate
            // with no position line is tested with the default coordinates.
            if (invalid_hex(r.x, r.y))
                error("Remembered crate at hex " + std::to_string(r.x) + "," + std::to_string(r.y) +
                      " off the map");
            return store_fogobj(std::move(r));
        case C_POS: {
            r.x = rdi();
            r.y = rdi();
            const int32_t smer = rdi_range(0, 255);
            // Directions run from 0 to 5. A 7 is taken as 0, while 256 already fails the range
            // check above.
            r.smer = static_cast<uint8_t>(smer > 5 ? 0 : smer);
            break;
        }
        case C_SIZE:
            r.stav1 = rdi();
            break;
        case C_CRATE_TYPE:
            r.Cratetype = rdi_range(0, 255);
            break;
        case 0:
            UnknownKeyword();
        default:
            UnexpectedKeyword(c);
        }
    }
}

} // namespace

void load_fogobj() {
    // Starts from an empty table, because the table refuses a hex that an older entry still
    // covers.
    fogobj_reset_all();
    for (;;) {
        const int32_t c = rdc();
        switch (c) {
        case C_END_OF_FOGOBJ:
            return;
        case C_FOG_BUILDING: {
            tfogobj r;
            r.typ = fogobj_building;
            r.fogobj = load_fogbuilding();
            // A building without its hexes is refused by the table, which releases its palettes.
            store_fogobj(std::move(r));
            break;
        }
        case C_FOG_CRATE:
            load_fogcrate();
            break;
        case 0:
            UnknownKeyword();
        default:
            UnexpectedKeyword(c);
        }
    }
}

// Has to run before load_coldmeat, which refuses to start on a list that still holds bodies. Bases
// and remembered objects are not touched here; load_bases and load_fogobj empty those themselves.
void clear_saved_lists() {
    destroy_all_coldmeat();
    utoky.clear();
    seeing.reset();
}

} // namespace kelm
