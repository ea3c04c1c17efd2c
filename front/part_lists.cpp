// The factory part lists. See part_lists.h.
#include "front/part_lists.h"

#include "core/text/lang_texts.h"
#include "core/text/text_ids.h"
#include "core/text/wide_string.h"
#include "front/comm_panel.h"
#include "kgui/kgui_listbox.h"
#include "kgui/kgui_registry.h"
#include "lua/lua_strings.h"
#include "map/extensions.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/name_tables.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/vehicle_rules.h"
#include "session/command/build_orders.h"

#include <algorithm>

namespace kelm {

// Builds the part lists of the selected factory or weapon building and keeps the building's chosen
// parts in step with them. obnov_seznamy notices a new building and fills its lists, Vypis_CV
// copies the selected rows into the building, and COMMCOMBOS_UPDATE shows the lists in the
// interface and sends them to the scripts. Lists 1 to 4 hold chassis, engines, controls and
// weapons, and list 5 the weapons of a weapon building. Lists and rows count from 1, so index 0 of
// the arrays stays unused.
std::array<std::array<TPartRow, kPartListRows + 1>, 6> Seznam;
// SeznamN is the number of valid rows and SeznamI the selected row. Rows past the count may hold
// leftovers from an earlier building, so readers must stop at the count.
std::array<int32_t, 6> SeznamN{}, SeznamI{};
std::array<bool, 6> combo_shown{};

namespace {

// Technology 0 stands for a part that needs no research. A technology or side outside the table
// counts as not researched, which also protects the array access.
bool Researched(int32_t tech, int32_t side) {
    if (tech == 0) return true;
    return tech >= 1 && tech <= maxtechs && side >= 0 && side <= 9 &&
           techs[size_t(tech)][size_t(side)].res;
}

void Empty(int32_t list) {
    SeznamN[size_t(list)] = 0;
    // The selection starts at row 1 even with no rows. If the building's current part is not found
    // while filling, the first row therefore stays selected.
    SeznamI[size_t(list)] = 1;
}

// Adds a row; a list holds 15 rows and the definitions beyond them are left out.
void Add(int32_t list, const std::string& name, int32_t number, int32_t current) {
    int32_t& n = SeznamN[size_t(list)];
    if (n >= kPartListRows) return;
    ++n;
    Seznam[size_t(list)][size_t(n)] = {name, number};
    if (number == current) SeznamI[size_t(list)] = n;
}

int32_t Chosen(int32_t list) {
    const int32_t n = SeznamN[size_t(list)], i = SeznamI[size_t(list)];
    // An empty list names no part.
    return i >= 1 && i <= n ? Seznam[size_t(list)][size_t(i)].i : 0;
}

void FillFactory(TQVBuilding& f) {
    for (int32_t list = 1; list <= 4; ++list)
        Empty(list);
    const int32_t side = f.strana, nation = f.narod;
    for (int32_t c = 1; c <= std::min(nchassis, maxchassis); ++c) {
        const tdefchassis& d = defvehicles.chassis[size_t(c)];
        // The row number stored is the definition's own index, and the last argument is the part
        // the factory has now, so that part's row gets selected if it is still on offer.
        if (d.nation == nation && Researched(d.tech, side) && has_extension(&f, d.produced_in))
            Add(1, d.name, c, f.conchassis);
    }
    for (int32_t e = 1; e <= std::min(nengines, maxengineslots); ++e) {
        const tdefengine& d = defvehicles.engines[size_t(e)];
        if (Researched(d.tech, side) && has_extension(&f, d.produced_in))
            Add(2, d.name, e, f.conengine);
    }
    // Keeps the engine list from being empty: a row with number -1 stands for having no engine. It
    // is added after the loop because it must appear only when no engine qualified.
    if (SeznamN[2] == 0) Add(2, Utf16ToUtf8(LangGetString(TID_info_no_engine)), -1, f.conengine);
    for (int32_t c = 1; c <= std::min(ncontrols, maxcontrols); ++c) {
        const tdefcontrol& d = defvehicles.controls[size_t(c)];
        if (d.tech == 3 && nation != 2) continue;
        if (Researched(d.tech, side) && has_extension(&f, d.produced_in))
            Add(3, d.name, c, f.concontrol);
    }
    for (int32_t w = 1; w <= std::min(nweapons, maxweapons); ++w) {
        const tdefweapon& d = defvehicles.weapons[size_t(w)];
        if (d.tech == 25 && !has_extension(&f, 18)) continue;
        if (d.nation == nation && Researched(d.tech, side) && has_extension(&f, d.produced_in))
            Add(4, d.name, w, f.conweapon);
    }
}

void FillWeaponBuilding(TQVBuilding& b) {
    Empty(5);
    for (int32_t w = 1; w <= std::min(nweapons, maxweapons); ++w) {
        const tdefweapon& d = defvehicles.weapons[size_t(w)];
        if (d.nation != b.narod) continue;
        // Keeps weapons that attack beyond range 1, have a negative sight value or can sit on a
        // turret; the rest are left out even when researched.
        if (!((d.canattack && d.attack.maxrange > 1) || d.sight < 0 || d.turretable)) continue;
        // Here the extension may stand anywhere in the building's base, whereas FillFactory asks
        // the factory itself.
        if (Researched(d.tech, b.strana) && base_has_extension(b.base, d.produced_in, b.narod))
            Add(5, d.name, w, b.conweapon);
    }
}

int32_t KindOf(const TQVBuilding& b) {
    return b.druh >= 1 && b.druh < defbuildings.buildings.size() ? get_kind(b.druh) : -1;
}

std::u16string RowName(int32_t list, const TPartRow& row) {
    // Lists 4 and 5 both hold weapons and share name group 3; lists 1 to 3 use groups 0 to 2. The
    // clamp below turns the -1 of the engine row into entry 0.
    const size_t group = list <= 4 ? size_t(list - 1) : 3;
    const size_t number = size_t(std::clamp(row.i, 0, maxnametable));
    std::u16string name = defVehicleNames[group][number];
    return Kelm2Ostr(name);
}

} // namespace

void obnov_seznamy(TQVUnit* unit) {
    TQVBuilding* b = as_building(unit);
    const int32_t kind = b ? KindOf(*b) : -1;
    if (b && (kind == 2 || kind == 3)) {
        // The same building is not filled again, so repeated calls keep the current selection.
        if (b == Seznamf) return;
        combo_shown.fill(true);
        // Must be set before Vypis_CV, which finds the building through this pointer and returns
        // without it.
        Seznamf = b;
        FillFactory(*b);
        Vypis_CV();
    } else if (b && (kind == 32 || kind == 33)) {
        if (b == Seznamf) return;
        combo_shown.fill(true);
        Seznamf = b;
        FillWeaponBuilding(*b);
        Vypis_CV();
    } else if (Seznamf) {
        combo_shown.fill(false);
        Seznamf = nullptr;
    }
}

// Writes the selected rows back into the building, then refreshes the display. A part that is no
// longer offered is replaced by the first row's, and an empty list writes 0.
void Vypis_CV() {
    TQVBuilding* f = Seznamf;
    if (!f) return;
    const int32_t kind = KindOf(*f);
    if (kind == 32 || kind == 33) {
        f->conweapon = Chosen(5);
    } else {
        f->conchassis = Chosen(1);
        f->conengine = Chosen(2);
        f->concontrol = Chosen(3);
        f->conweapon = Chosen(4);
    }
    COMMCOMBOS_UPDATE();
}

std::string CommComboText(int32_t list) {
    std::string items;
    const int32_t n = SeznamN[size_t(list)];
    for (int32_t r = 1; r <= n; ++r) {
        const TPartRow& row = Seznam[size_t(list)][size_t(r)];
        std::string entry;
        LUASTR_Add(entry, "NAME", RowName(list, row), true);
        LUASTR_Add(entry, "ID", std::max(row.i, 0));
        LUASTR_ARRAY_ADD(items, r - 1, "{" + entry + "}");
    }
    // The selection counts from 0 for the scripts: row 2 of 3 gives SEL=1 with COUNT=3. The -1 of
    // the engine row goes out as ID 0.
    return "{ITEMS={" + items + "},COUNT=" + std::to_string(n) +
           ",SEL=" + std::to_string(SeznamI[size_t(list)] - 1) + "}";
}

void COMMCOMBOS_UPDATE() {
    std::string lists;
    for (int32_t c = 1; c <= 5; ++c) {
        std::u16string text;
        for (int32_t r = 1; r <= SeznamN[size_t(c)]; ++r)
            text += RowName(c, Seznam[size_t(c)][size_t(r)]) + u"\r";
        const int32_t id = KGUI_CommCombos[size_t(c - 1)];
        auto* box = id > 0 ? dynamic_cast<TKGUI_Listbox*>(KGUI_Registry.GetElement(id)) : nullptr;
        // The listbox is touched only when its text or selection differs. The text goes in before
        // the index, so the index applies to the new rows.
        if (box && (box->GetText() != text || box->FIndex != SeznamI[size_t(c)] - 1)) {
            box->SetText(text);
            box->SetIndex(SeznamI[size_t(c)] - 1);
        }
        LUASTR_ARRAY_ADD(lists, c - 1, CommComboText(c));
    }
    if (CommPanelHooks.RunLua) CommPanelHooks.RunLua("FROMQV_COMMCOMBOS_UPDATE({" + lists + "})");
}

// Forgets the building without writing to it. Clearing the pointer matters because obnov_seznamy
// compares addresses: a later building at the same address would otherwise pass for the old one
// and keep the old lists.
void reset_part_lists() {
    Seznamf = nullptr;
    combo_shown.fill(false);
    SeznamN.fill(0);
    SeznamI.fill(1);
}

} // namespace kelm
