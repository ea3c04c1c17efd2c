// The common part of unit creation and the identifier check.
#include "rules/unit_create.h"

#include "core/diag/assertion.h"
#include "core/text/ascii_text.h"
#include "rules/env_rules.h"
#include "rules/game_data.h"
#include "rules/task_lists.h"
#include "rules/unit_table.h"

namespace kelm {

// Creating a unit takes three steps: allocate an object of the class for its kind, fill the shared
// fields from a creation record, then register it in the numbered table or on the crate list.
// create_unit does not test the identifier itself, so a caller runs can_create_unit first, which
// leaves its refusal in errormesg and does not touch that string on success. The returned pointer
// is raw, and free_unit_object ends its life once table and list have let go of it.
std::string errormesg;

namespace {

// Crates have no subclass, so they are plain TQVUnit objects. FTyp needs no setting here: each
// constructor's Clear derives it from the class under construction.
std::unique_ptr<TQVUnit> new_unit_of_kind(int32_t kind) {
    switch (kind) {
    case jednclovek:
        return std::make_unique<TQVHuman>();
    case jednvozidlo:
        return std::make_unique<TQVVehicle>();
    case jednbudova:
        return std::make_unique<TQVBuilding>();
    case jednbedny:
        return std::make_unique<TQVUnit>();
    default:
        AssertionFailure("create_unit: unknown kind of unit " + std::to_string(kind), __FILE__,
                         __LINE__);
    }
}

} // namespace

void fill_created_unit(TQVUnit& u, const tunitcreate& r, int32_t number) {
    u.cislo = static_cast<int16_t>(number);
    u.ident = r.nident.substr(0, max_ident_length);
    u.placed = r.nplaced;
    // Sides index ten-entry arrays such as kdokolikvidi, so one outside 0..9 becomes 0; a side of
    // 12 is stored as 0.
    u.strana = static_cast<uint8_t>(r.side >= 0 && r.side <= 9 ? r.side : 0);
    u.narod = r.nnat;
    u.smer = r.sm;
    u.xs = r.x;
    u.ys = r.y;
    u.health = r.nhp;
    u.ukol.reset();
    u.AttackTarget = nullptr;
    u.cilcinnosti = nullptr;
    u.zadosti = nullptr;
    u.plnena_zadost = nullptr;
    u.transport = nullptr;
    u.odhrace = true;
    u.plan = 0;
    u.freemode = true;
    u.zavazeni = zavazipevny;
    u.domovx = r.x;
    u.domovy = r.y;
    u.stesk = 0;
    u.freeindex = 0;
    u.macro = 0;
    u.freeukol = ' ';
    u.SetActivity(act_none);
    u.cincilx = 0;
    u.cincily = 0;
    u.cinparam = 0;
    u.novacinnost = true;
    u.nfazi = 1;
    u.faze = 1;
    u.typanim = 0;
    u.umira = 0;
    u.stav1 = u.stav2 = u.stav3 = 0;
    u.dalsix = r.x;
    u.dalsiy = r.y;
    u.smerpoh = 6;
    u.dalsismer = r.sm;
    u.nadvou = false;
    u.nervozita = defml.nerv_base;
    u.lastnahrx = -1;
    u.lastnahry = -1;
    u.strileni = 0;
    u.nabijeni = 0;
    u.faze_strelby = 0;
    // Six steps per facing: facing 5 gives 30.
    u.zbran_smer = static_cast<int8_t>(r.sm * 6);
    u.kdo_postrelil = -1;
    u.kdy_postrelil = 0;
    u.strana_postrelila = -1;
    u.chce_strilet = false;
    u.kdystrilel = 0;
    u.kdokolikvidi.fill(0);
    u.trvaninapadu = 0;
    u.activatetime = 0;
    u.selected = 0;
    u.SelectedCount = 0;
    u.formdx = 0;
    u.formdy = 0;
    u.remx = 0;
    u.remy = 0;
    u.remunit = 0;
    u.old_c = 0;
    u.cislicko = 0;
    u.last_draw_xyz_update = -1000;
    u.draw_rp = nullptr;
    u.draw_old_rp = nullptr;
    u.zvuk = u.zvukstrelby = u.zvukSpec = u.zvukSpec2 = -1;
    u.Time = 0;
    u.LaserPath = {};
    u.LapserPlaced = {0, 0};
    u.UnitDetected = 0;
    u.CrateType = 0;
    // Read through getNevhodnost_cile, -1 becomes 65535, the same answer as for a target whose
    // side is above 9.
    u.Nevhodnost_cile.fill(-1);
}

TQVUnit* create_unit(const tunitcreate& record, int32_t kind, int32_t number) {
    // A copy, so that nothing the creation writes (the unit table, the unit replaced) can reach
    // the record it reads from.
    const tunitcreate r = record; // NOLINT(performance-unnecessary-copy-initialization)
    jednotky_zmeneny = true;
    if (number > maxjednotky) return nullptr;
    if (number == 0)
        number = FindFreeUnitSlot();
    else if (number > njednotek)
        njednotek = number;
    // Negative numbers skip the lookup, as they must not index the table. Testing before the
    // allocation means a taken number builds nothing.
    if (number > 0 && jednotky[number]) return nullptr;
    std::unique_ptr<TQVUnit> u = new_unit_of_kind(kind);
    fill_created_unit(*u, r, number);
    if (number > 0) {
        jednotky[number] = u.get();
    } else {
        auto item = std::make_unique<tjednabedna>();
        item->obj = u.get();
        item->next = seznam_beden;
        seznam_beden = item.release();
    }
    // Ownership is given up only here, so an exception while filling the unit or allocating the
    // list node still frees it.
    return u.release();
}

bool can_create_unit(const tunitcreate& record) {
    if (record.nident.empty()) return true;
    // Cut to the stored length and lowercased, so "ABCDEFGHIJKLM" clashes with an existing
    // "abcdefghijkl".
    const std::string want = AsciiLower(record.nident.substr(0, max_ident_length));
    for (int32_t i = 1; i <= njednotek && i <= maxjednotky; ++i) {
        const TQVUnit* u = jednotky[i];
        if (u && !u->ident.empty() && AsciiLower(u->ident) == want) {
            errormesg = "Identifier '" + record.nident + "' already used";
            return false;
        }
    }
    return true;
}

std::function<void(TQVUnit&)> FreeUnitPicturesHook;

void free_unit_object(TQVUnit* unit) {
    std::unique_ptr<TQVUnit> owned(unit);
    if (!owned) return;
    // A unit asked to step aside that never serves (a crate on a factory's exit lane, say)
    // still holds the request; gone, it serves it no more, and what it asked for is dropped.
    zrus_podane_i_plnene_zadosti(owned.get());
    // Runs while the object is still whole; the unit is deleted when owned leaves scope.
    if (FreeUnitPicturesHook) FreeUnitPicturesHook(*owned);
}

} // namespace kelm
