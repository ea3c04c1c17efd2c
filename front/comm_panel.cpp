// The command panel model, its rebuild, clicks, shortcuts and artifacts. See comm_panel.h; the
// native states, substitutions and hints are in comm_button_states.cpp.
#include "front/comm_panel.h"

#include "core/archive/pak_stacks.h"
#include "core/diag/debug_log.h"
#include "core/diag/serr.h"
#include "core/startup/globals.h"
#include "core/text/lang_texts.h"
#include "front/comm_button_states.h"
#include "front/comm_panel_lua.h"
#include "front/icon_states.h"
#include "front/part_lists.h"
#include "kgui/kgui_buttons.h"
#include "kgui/kgui_listbox.h"
#include "kgui/kgui_registry.h"
#include "lua/lua_args.h"
#include "lua/lua_register.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_table.h"
#include "session/command/build_orders.h"
#include "session/command/selection.h"
#include "session/control/game_session.h"

#include <algorithm>
#include <lua.hpp>

namespace kelm {

// Each of the nine slots has two halves. NewTechType clears the array, fills it from the page's
// layout and then runs Lua->getButtons; FillSlots reads it afterwards to build Shown, which
// ShowGui copies to the interface elements.
std::array<std::array<TLUAButtonData, 2>, 9> LUAButtonData;
std::unique_ptr<TCommButtonMenu> ButtonMenu;
// An index into Pages, not a page ID; -1 stands for no page.
int32_t CurrentComButtonPage = -1;
uint8_t CurrentComButtonNation = 0;
// Element ids per slot, entered by QV_COMMBUTTON_SETUP. An id of 0 means the slot has no group,
// and SlotGroup then gives null.
std::array<int32_t, 9> KGUI_CommButtons{};
std::array<int32_t, 5> KGUI_CommCombos{};

namespace {

// With this answer from Lua->getButtons the substitutions and NativeState decide the buttons; with
// another answer the states in LUAButtonData stand.
constexpr int32_t kScriptNative = -3;
// The key code of a command is this base plus the command.
constexpr uint32_t kIconActionBase = 0xBB00;
// Counted in the units of the Clock hook. Idle rebuilds a main page once at least this much has
// passed since its last rebuild there.
constexpr uint32_t kMainPageRefresh = 251;
const char* const kSlotLetters = "QWEASDZXC";

// Without a clock hook the time stays 0, so the timed refresh in Idle does not come due; the other
// reasons for a rebuild still work.
uint32_t Now() {
    return CommPanelHooks.Clock ? CommPanelHooks.Clock() : 0;
}

void RunMainLua(const std::string& statement) {
    if (CommPanelHooks.RunLua) CommPanelHooks.RunLua(statement);
}

// The element is looked up again on each call instead of keeping a pointer. An element of another
// type also gives null, so callers must test the result.
TKGUI_SpriteMapButtons* SlotGroup(int32_t slot) {
    const int32_t id = KGUI_CommButtons[size_t(slot)];
    return id > 0 ? dynamic_cast<TKGUI_SpriteMapButtons*>(KGUI_Registry.GetElement(id)) : nullptr;
}

// The picture rows of a slot's texture (0 when it has none loaded).
int32_t PictureRows(int32_t slot) {
    TKGUI_SpriteMapButtons* g = SlotGroup(slot);
    TKGUI_SpriteMapButton* b = g ? g->getButton(0) : nullptr;
    if (!b) return 0;
    const TKGUI_Texture& t = b->FTextures[0];
    // For example, a texture 640 high with frames 64 high has 640 / 64 = 10 rows. The test on the
    // frame height prevents a division by zero.
    return t.Anim.H > 0 ? t.Height / t.Anim.H : 0;
}

// Each byte becomes one UTF-16 unit without decoding, so the text is expected to be ASCII.
std::u16string Utf16(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

// Packs the mouse button and the modifier keys held now into one byte. A left click with Shift and
// Ctrl gives 8 + 1 + 4 = 13.
uint8_t MakeShiftState(bool LeftMouse, bool DoubleClick) {
    uint8_t s = LeftMouse ? 8 : 16;
    if (DoubleClick) s |= 64;
    if (K_SHIFT) s |= 1;
    if (K_CTRL) s |= 4;
    if (K_ALT) s |= 2;
    return s;
}

} // namespace

// The frames of a picture index in a texture of R rows: the row, and the column group that the
// rows beyond R count.
void ButtonPicture(int32_t BtnIndex, int32_t R, TIconStateState state, bool pressed, uint16_t& row,
                   std::array<uint16_t, 4>& frames) {
    // Index 23 with 10 rows goes 23, 13, 3, so it ends as row 3 of group 2, with frames 11, 12, 14
    // and 10, or 13 as the last when Invented. With R at 0 the index itself is the row and the
    // group stays 0.
    int32_t r = BtnIndex, rest = BtnIndex, C = 0;
    if (R > 0)
        while (rest >= R) {
            r = std::max(0, r - R);
            rest -= R;
            ++C;
        }
    row = uint16_t(std::max(0, r));
    frames[0] = uint16_t(5 * C + 1);
    frames[1] = uint16_t(5 * C + 2);
    frames[2] = uint16_t(5 * C + 4);
    frames[3] = uint16_t(state == TIconStateState::Invented ? 5 * C + 3 : 5 * C);
    if (pressed) frames[0] = frames[2];
}

TCommButtonMenu::TCommButtonMenu() : Lua(std::make_unique<TCommPanelScreenLUA>()) {}

TCommButtonMenu::~TCommButtonMenu() = default;

// The script is opened only after the button file has been read. On failure the caller gets the
// reason in error.
bool TCommButtonMenu::Load(std::string_view bytes, std::string& error) {
    if (!ReadCommButtons(bytes, Pages, Buttons, error)) return false;
    Lua->Open();
    return true;
}

// Null for an index outside the list, which covers both an empty slot's negative ID and a page
// entry beyond the buttons.
const TCommButton* TCommButtonMenu::GetButton(int32_t index) const {
    return index >= 0 && index < int32_t(Buttons.size()) ? &Buttons[size_t(index)] : nullptr;
}

const TCommButtonPage* TCommButtonMenu::GetPage(int32_t index) const {
    return index >= 0 && index < int32_t(Pages.size()) ? &Pages[size_t(index)] : nullptr;
}

const TCommButtonPage* TCommButtonMenu::GetPageWithID(int32_t id) const {
    for (const TCommButtonPage& p : Pages)
        if (p.ID == id) return &p;
    return nullptr;
}

// Ids below 70 are searched for among the page IDs; from 70 on the number is a position in Pages,
// so 70 gives Pages[1] and 72 gives Pages[3].
const TCommButtonPage* TCommButtonMenu::LookupPage(int32_t id) const {
    return id < 70 ? GetPageWithID(id) : GetPage(id - 69);
}

// Layers the page over its bases. Base is 1-based, so 0 ends the chain. The deepest base is
// applied first and the page last, which lets the page win: -1 clears an inherited entry, 0 keeps
// it and a positive number replaces it. If the base has 12 in a slot and the page has 0, the
// result is 12. Entries stay 1-based, with 0 for empty.
void TCommButtonMenu::BuildButtons(const TCommButtonPage& page, TCommButtons& out) const {
    // The chain from the page to its last base; a base already on the chain ends it.
    std::vector<const TCommButtonPage*> chain{&page};
    for (const TCommButtonPage* p = GetPage(page.Base - 1); p; p = GetPage(p->Base - 1)) {
        // Without this test two pages naming each other as base would loop forever.
        if (std::find(chain.begin(), chain.end(), p) != chain.end()) break;
        chain.push_back(p);
    }
    for (auto& nation : out)
        for (auto& slot : nation)
            slot = {0, 0};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (size_t n = 0; n < 4; ++n)
            for (size_t s = 0; s < 9; ++s)
                for (size_t h = 0; h < 2; ++h) {
                    const int16_t e = (*it)->Buttons[n][s][h];
                    if (e == -1)
                        out[n][s][h] = 0;
                    else if (e > 0)
                        out[n][s][h] = e;
                }
}

// Makes NewTech the active page and rebuilds the panel in a fixed order: page history, acting
// unit, page lookup, script data, script answer, shown slots, interface. PrevPage tells it that
// PrevMenu is going back, so the page being left is not recorded.
void TCommButtonMenu::NewTechType(int32_t NewTech, bool PrevPage) {
    FPlaceWeaponVisible = FConstructVehicleVisible = false;
    // Kept so that Idle can notice when Shift is pressed or released after this rebuild.
    FLastShift = K_SHIFT;
    // The history lists the latest page first. Going from main page 3 to 7 and then to 12 leaves
    // "7;3;". Reaching the main page empties it, and rebuilding the same page leaves it alone.
    if (NewTech == FMainTech)
        FPageOrders.clear();
    else if (NewTech != FActiveTech && !PrevPage)
        FPageOrders = std::to_string(FActiveTech) + ";" + FPageOrders;
    FActiveTech = NewTech;

    TQVUnit* unit = nullptr;
    // Shift gives the fictive unit precedence, then comes the active unit. A selected unit counts
    // only when it belongs to the player's side.
    if (K_SHIFT && fictive_unit)
        unit = fictive_unit;
    else if (ActiveUnit)
        unit = ActiveUnit;
    else if (SelectedUnit && SelectedUnit->strana == ktery_hrac)
        unit = SelectedUnit;
    const TQVHuman* human = as_human(unit);
    TQVUnit* container = human ? human->jeuvnitr : nullptr;
    // For a human inside something, the readiness of the container counts, not that of the human.
    FCurUnitReady = container ? unit_ready(container) : unit ? unit_ready(unit) : false;

    FUnitInside = FUnitInsideBuilding = FUnitInsideVehicle = false;
    FUnitHuman = FUnitVehicle = FUnitBuilding = false;
    FCurHuman = nullptr;
    FUnitNation = FUnitSide = 0;
    FCurUnit = unit;
    if (unit) {
        FUnitNation = unit->narod;
        FUnitSide = unit->strana;
        FUnitHuman = unit->FTyp == jednclovek;
        FUnitVehicle = unit->FTyp == jednvozidlo;
        FUnitBuilding = unit->FTyp == jednbudova;
        if (FUnitHuman) {
            FCurHuman = static_cast<TQVHuman*>(unit);
            FUnitInside = container != nullptr;
        }
    }
    // These four flags are set before the container replaces FUnitNation below, so they describe
    // the unit itself, as does CurrentComButtonNation.
    FUnitNature = FUnitNation == 0;
    FUnitAmer = FUnitNation == 1;
    FUnitArab = FUnitNation == 2;
    FUnitRus = FUnitNation == 3;
    FUnitInsideBuilding = container && container->FTyp == jednbudova;
    FUnitInsideVehicle = container && container->FTyp == jednvozidlo;
    CurrentComButtonNation = FUnitNation;
    // From here the container is the current unit and gives nation, side and page, while FCurHuman
    // and the human flag still refer to the person inside.
    if (container) {
        FCurUnit = container;
        FUnitNation = container->narod;
        FUnitSide = container->strana;
    }

    const TCommButtonPage* page = nullptr;
    // A unit's own page replaces the main page only. Once a submenu is active, the page follows
    // from FActiveTech.
    if (FCurUnit && FActiveTech == FMainTech && FCurUnit->GetPage() >= 0)
        page = GetPage(FCurUnit->GetPage());
    else
        page = LookupPage(FActiveTech);
    // The subtraction is valid because both lookups return pointers into Pages.
    CurrentComButtonPage = page ? int32_t(page - Pages.data()) : -1;
    if (FUnitBuilding || FUnitInsideBuilding) DoArtifacts();

    if (page) {
        TCommButtons layout{};
        BuildButtons(*page, layout);
        // Layouts have four nation columns, so a higher nation number uses the last one.
        const size_t nation = std::min<size_t>(FCurUnit ? FCurUnit->narod : 0, 3);
        for (auto& slot : LUAButtonData)
            for (TLUAButtonData& d : slot)
                d = TLUAButtonData{};
        const bool anyUnit = FCurUnit || SelectedUnit;
        for (size_t s = 0; s < 9; ++s) {
            const auto& entry = layout[nation][s];
            // The first half decides whether the slot is used at all; an entry in the second half
            // alone is ignored.
            if (entry[0] <= 0 || !anyUnit) continue;
            for (size_t h = 0; h < 2; ++h) {
                // This runs for both halves, so a split slot has Half set on each of its records.
                // FillSlots relies on the one in the second record.
                if (entry[1] > 0) LUAButtonData[s][h].Half = true;
                if (h == 1 && entry[1] <= 0) continue;
                TLUAButtonData& d = LUAButtonData[s][h];
                // A number beyond the button list is kept: the slot then shows no button.
                d.ID = entry[h] - 1;
                const TCommButton* b = GetButton(d.ID);
                if (!b) continue;
                d.Command = b->Command;
                d.Next = b->Next;
                d.TechReq = b->TechReq;
                d.LabTech = b->LabTech;
                d.CommandStr = b->CommandStr;
                d.State = TIconStateState::Normal;
            }
        }
        int32_t answer = kScriptNative;
        if (anyUnit) {
            answer = Lua->getButtons(page->ID);
            // The class changes belong to one rebuild. They are dropped each time and worked out
            // again only when the native rules apply to a building or to a human inside one.
            FChangeProf.reset();
            if (answer == kScriptNative && (FUnitBuilding || FUnitInsideBuilding))
                FChangeProf = GetChangeProf();
        }
        // Cleared first so that slots the new page leaves empty do not keep buttons of the
        // previous one.
        for (TShownSlot& slot : Shown)
            slot = TShownSlot{};
        if (anyUnit) FillSlots(*page, layout, answer == kScriptNative);
        ShowGui();
        LogShown(page->ID);
    }
    RunMainLua("FROMQV_INFO_COMMCOMBO_VISIBLITY(" +
               std::string(FPlaceWeaponVisible ? "true" : "false") + "," +
               (FConstructVehicleVisible ? "true" : "false") + ");");
}

// Turns LUAButtonData into Shown: picks the button for each half, its state, tag, hint, shortcut
// and picture frames. The layout is needed only for the native tags, which must name the button
// before substitution.
void TCommButtonMenu::FillSlots(const TCommButtonPage& page, const TCommButtons& layout,
                                bool native) {
    (void)page;
    const size_t nation = std::min<size_t>(FCurUnit ? FCurUnit->narod : 0, 3);
    for (int32_t s = 0; s < 9; ++s) {
        TShownSlot& shown = Shown[size_t(s)];
        const auto& rec = LUAButtonData[size_t(s)];
        if (rec[0].ID < 0) continue;
        shown.Visible = true;
        for (int32_t h = 0; h < 2; ++h) {
            if (h == 1 && !rec[1].Half) break;
            const TLUAButtonData& d = rec[size_t(h)];
            const TCommButton* b = GetButton(d.ID);
            // The substitution may return another button or null. A result that is not null must
            // point into Buttons, because its index is computed by subtraction below.
            if (native && FCurUnit) b = HandleButtonOverrides(b);
            // No button for either half hides the whole group.
            if (!b) {
                // Nothing later in the loop sets this back to true, so one missing half hides the
                // slot even when the other half is valid.
                shown.Visible = false;
                continue;
            }
            if (h == 1) shown.Half = true;
            TShownButton& e = shown.Buttons[size_t(h)];
            e.Button = int32_t(b - Buttons.data());
            // The sign tells CommButtonClick how to treat the tag. Layout entry 41 gives tag 40,
            // and the click substitutes again; script ID 40 gives -40, and the click takes button
            // 40 as it stands.
            e.Tag = native ? layout[nation][size_t(s)][size_t(h)] - 1 : -d.ID;
            if (native) {
                e.State = NativeState(*b);
            } else {
                e.State.State = d.State;
                e.State.Pressed = d.Pressed;
                e.State.DisReason = Utf16(d.DisReason);
            }
            std::u16string hint;
            GetShortcut(b->LangID, s, e.Shortcut, hint);
            if (b->Command == IT_ConstructVehicle) hint += u"\r(" + GetVehicleCostHint() + u")";
            if (b->Command == IT_PlaceWeapon || b->Command == IT_PlaceWeapon2)
                hint += u"\r(" + GetPlaceWeaponCostHint() + u")";
            if (e.State.State == TIconStateState::Disabled && !e.State.DisReason.empty())
                hint += u"\r(" + e.State.DisReason + u")";
            if (FCurUnit) hint += GetBuildingHint(*b);
            e.Hint = hint.empty() ? hint : Kelm2Ostr(hint);
            // The frames depend on the texture loaded for this slot, so the same button can have
            // another row and column group in a slot whose texture has a different number of rows.
            ButtonPicture(b->BtnIndex, PictureRows(s), e.State.State, e.State.Pressed, e.Row,
                          e.Frames);
            e.Visible = e.State.State != TIconStateState::Hidden;
        }
        // A slot whose only button is hidden shows nothing.
        if (!shown.Buttons[0].Visible && !shown.Buttons[1].Visible) shown.Visible = false;
    }
}

void TCommButtonMenu::LogShown(int32_t page) {
    // A logging run notes each new set of buttons, for the driven tests and for diagnosis.
    std::string text = "Command panel: page " + std::to_string(page) + " for unit " +
                       std::to_string(FCurUnit ? FCurUnit->cislo : 0) + ":";
    for (const TShownSlot& slot : Shown)
        for (const TShownButton& b : slot.Buttons)
            if (slot.Visible && b.Visible) text += " " + std::to_string(b.Button);
    // The main page is rebuilt again and again; comparing the whole line keeps an unchanged panel
    // from filling the log. A change of page, unit or visible button writes a new line.
    if (text == FLastLogged) return;
    FLastLogged = text;
    DebugLog(LOG_DX, text);
}

// Copies Shown to the interface. A slot without a group is skipped, and a hidden group keeps the
// old values in its buttons until it is shown again.
void TCommButtonMenu::ShowGui() {
    for (int32_t s = 0; s < 9; ++s) {
        TKGUI_SpriteMapButtons* g = SlotGroup(s);
        if (!g) continue;
        const TShownSlot& shown = Shown[size_t(s)];
        g->SetVisible(shown.Visible);
        if (!shown.Visible) continue;
        g->setIsHalf(shown.Half);
        for (int32_t h = 0; h < 2; ++h) {
            TKGUI_SpriteMapButton* e = g->getButton(h);
            if (!e) continue;
            const TShownButton& b = shown.Buttons[size_t(h)];
            if (h == 1 && !shown.Half) continue;
            e->FRow = b.Row;
            e->FIndexs = b.Frames;
            e->FCustomMouseClick = CommButtonClick;
            e->FShortcut = b.Shortcut;
            e->FTag = b.Tag;
            e->SetHint(b.Hint);
            // Invented buttons keep their own picture frame but take no clicks, just like disabled
            // ones.
            e->SetDisabled(b.State.State == TIconStateState::Disabled ||
                           b.State.State == TIconStateState::Invented);
            e->SetVisible(b.Visible);
        }
    }
}

// Goes back one page: "7;3;" opens page 7 and leaves "3;". With an empty history it does nothing.
void TCommButtonMenu::PrevMenu() {
    const size_t semi = FPageOrders.find(';');
    if (semi == std::string::npos) return;
    int32_t page = 0;
    // std::stoi throws when the text is not a number or is out of range; the whole history is then
    // dropped and the current page stays.
    try {
        page = std::stoi(FPageOrders.substr(0, semi));
    } catch (...) {
        FPageOrders.clear();
        return;
    }
    // The entry is removed before the rebuild, since NewTechType may itself clear the history.
    FPageOrders.erase(0, semi + 1);
    NewTechType(page, true);
}

// Returns true when a button in a visible slot owns the key, even if it cannot be clicked. Key 0
// means no shortcut and must not match the buttons that have none.
bool TCommButtonMenu::TestShortcuts(uint16_t key) {
    if (key == 0 || !SlotGroup(0)) return false;
    for (int32_t s = 0; s < 9; ++s) {
        TKGUI_SpriteMapButtons* g = SlotGroup(s);
        if (!g || !g->FVisible) continue;
        for (int32_t h = 0; h < (g->FIsHalf ? 2 : 1); ++h) {
            TKGUI_SpriteMapButton* e = g->getButton(h);
            if (!e || e->FShortcut != key) continue;
            // The key is the button's, but a greyed or hidden button gives no command.
            if (e->FVisible && e->GetEnabled()) {
                // Plays a full mouse click, so the key takes the same path as the mouse. The click
                // may rebuild the panel, and the function returns without touching the elements
                // again.
                e->DoMouseDown(0, 0, 0);
                e->DoMouseUp(0, 0, 0);
                e->DoMouseClick(0, 0, 0);
            }
            return true;
        }
    }
    return false;
}

// Lists the artifacts usable in the current building, packed from the front with 0 for unused
// places. A positive lab names one building by number. Otherwise the building must be of kind 6 to
// 8: lab 0 fits all three, and a negative lab is a kind to be matched with the building's first or
// second extra kind. With lab -12, a building of kind 7 needs 12 as its first.
void TCommButtonMenu::DoArtifacts() {
    ArtifactList = {};
    const TQVBuilding* b = fictive_building.get();
    if (!b) return;
    const size_t side = size_t(std::clamp(ktery_hrac, 0, 9));
    const int32_t kind = get_kind(b->druh);
    // The -1 for a missing extra kind cannot match, because lab is negative when it is compared
    // and -a.lab is then at least 1.
    const int32_t kind1 = b->druh1 ? get_kind(b->druh1) : -1;
    const int32_t kind2 = b->druh2 ? get_kind(b->druh2) : -1;
    size_t n = 0;
    for (int32_t k = 1; k <= 15 && n < ArtifactList.size(); ++k) {
        const tartuse& a = artifact_use[side][size_t(k)];
        bool ok = false;
        if (a.lab > 0)
            ok = a.lab == b->cislo;
        else if (kind >= 6 && kind <= 8)
            ok = a.lab == 0 || (kind >= 7 && -a.lab == kind1) || (kind == 8 && -a.lab == kind2);
        // State 0 leaves the artifact out. The stored values run from 216 for k = 1 to 230 for k =
        // 15.
        if (ok && a.state != 0) ArtifactList[n++] = uint16_t(215 + k);
    }
}

// Decides on each call whether the panel needs a rebuild. A changed icon flag rebuilds the active
// page first; if the unit changed too, FMainTech stays -1 and the next call moves to the main
// page.
void TCommButtonMenu::Idle(int32_t M, bool unitChanged) {
    if (unitChanged) FMainTech = -1;
    if (ikony_zmeneny) {
        // Cleared before the rebuild, so that a change flagged during it is still seen on the next
        // call.
        ikony_zmeneny = false;
        NewTechType(FActiveTech, false);
        return;
    }
    const uint32_t now = Now();
    // The main page is opened for a new unit or main page, when Shift is released on a page opened
    // with it, or when the refresh is due. The unsigned difference also holds when the clock
    // wraps: from 0xFFFFFFF0 to 5 is 21. An open submenu is not closed by the timer.
    if (FMainTech == -1 || FMainTech != M || (FWithShift && !K_SHIFT) ||
        (FActiveTech == FMainTech && now - FLastMainRebuild >= kMainPageRefresh)) {
        FWithShift = false;
        // Set before the call, because NewTechType compares with it to empty the history and
        // choose the unit's own page.
        FMainTech = M;
        NewTechType(M, false);
        FLastMainRebuild = now;
    } else if (!FWithShift && K_SHIFT != FLastShift) {
        // Shift can change which unit the panel stands for, so the same page is rebuilt when the
        // key changes.
        NewTechType(FActiveTech, false);
    }
}

// A bar marks the letter after it as the shortcut: "Sto|p" gives key P and the hint "[P] Stop".
// Text without a bar is returned unchanged with key 0, even when slot letters are forced.
void GetShortcutOfText(const std::u16string& text, int32_t slot, uint16_t& key,
                       std::u16string& hint) {
    hint = text;
    key = 0;
    const size_t bar = text.find(u'|');
    if (bar == std::u16string::npos) return;
    // As a 0-based index, P points at the character after the bar.
    const size_t P = bar + 1; // 1-based
    const auto opening = [](char16_t c) { return c == u'(' || c == u'[' || c == u'{'; };
    const auto closing = [](char16_t c) { return c == u')' || c == u']' || c == u'}'; };
    const bool follows = text.size() > P;
    const char16_t letter = follows ? text[P] : 0;
    // A letter in brackets is cut out with them when more text follows: "(|M) Move" becomes "
    // Move", and the leading space is removed below to give "[M] Move". In other cases only the
    // bar goes.
    if (P > 1 && text.size() > P + 2 && opening(text[P - 2]) && closing(text[P + 1]))
        hint = text.substr(0, P - 2) + text.substr(P + 2);
    else
        hint = text.substr(0, bar) + text.substr(P);
    if ((follows || CommPanelForceShortcuts) && !hint.empty()) {
        if (CommPanelForceShortcuts)
            key = uint16_t(kSlotLetters[std::clamp(slot, 0, 8)]);
        else if (letter < 128 && std::isalpha(int(letter)))
            key = uint16_t(std::toupper(int(letter)));
        else
            key = uint16_t(letter);
        if (hint[0] == u' ') hint.erase(0, 1);
        hint = u"[" + std::u16string(1, char16_t(key)) + u"] " + hint;
    }
}

void GetShortcut(int32_t LangID, int32_t slot, uint16_t& key, std::u16string& hint) {
    GetShortcutOfText(LangGetString(LangID), slot, key, hint);
}

// Replaces the old model. The new one exists even when the file cannot be read, so ButtonMenu
// being set does not mean that pages are loaded.
void CommPanelInit() {
    CommPanelFree();
    ButtonMenu = std::make_unique<TCommButtonMenu>();
    const std::string name = "interface\\CommButtons.dat";
    int32_t size = 0;
    // A missing or empty file leaves the panel empty; it never stops the start.
    const auto bytes = GamePakGetMemAndReadFile_RS(name, size);
    if (!bytes || bytes->empty()) return;
    std::string error;
    if (!ButtonMenu->Load(
            std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), error))
        DebugLog(LOG_DX, error, true);
}

void CommPanelFree() {
    ButtonMenu.reset();
    CurrentComButtonPage = -1;
}

// Handles a click by tag: a button with Next opens that page, commands 0 and 1 go back, and the
// rest are sent to the game as a key. Next is tested first, so a button that has one does not send
// its command.
void CommButtonClick(int32_t tag) {
    if (!ButtonMenu) return;
    TCommButtonMenu& m = *ButtonMenu;
    const uint8_t saved = ShiftState;
    const uint8_t shift = MakeShiftState(true, false);
    const TCommButton* b = tag >= 0 ? m.HandleButtonOverrides(m.GetButton(tag)) : m.GetButton(-tag);
    if (!b) return;
    const bool cancel = b->Command == 0 || b->Command == 1 || b->Command == IT_Stop;
    if (CommPanelHooks.PlaySound)
        CommPanelHooks.PlaySound(std::string("Effects\\Interface\\") +
                                 (cancel ? "cancel.wav" : "funkce.wav"));
    if (b->Next != 0) {
        const TCommButtonPage* next = m.GetPage(b->Next - 1);
        if (!next) return;
        m.NewTechType(next->ID, false);
        // Marks the page as opened under Shift; Idle returns to the main page when the key is
        // released.
        if (K_SHIFT) m.FWithShift = true;
    } else if (b->Command == 0 || b->Command == 1) {
        // On a page opened with Shift, a click after the release gives no command.
        m.PrevMenu();
    } else if (!(m.FWithShift && !K_SHIFT)) {
        // Set before the key is sent, so the command's text is already in place while GameKeyDown
        // runs.
        CommPanelButton_CommandStr = b->CommandStr;
        // The key code is 16 bits: a command beyond the icon types wraps like any key.
        uint32_t key = uint16_t(kIconActionBase + b->Command);
        DebugLog(LOG_DX, "Command panel: button " + std::to_string(b - m.Buttons.data()) +
                             " gives command " + std::to_string(b->Command));
        ShiftState = shift;
        // After this call m and b may point to freed memory and must not be used.
        GameKeyDown(key, shift);
        // The key handler may have freed the model (a mod switch); it is looked up again.
        if (ButtonMenu) ButtonMenu->NewTechType(ButtonMenu->FMainTech, false);
        // Restored even when the model is gone, so the click's modifiers do not remain in the
        // global state.
        ShiftState = saved;
    }
}

} // namespace kelm

namespace kelm {

namespace {

// Starts at -1, which differs from the 0 used for no unit, so the first idle call counts as a
// change.
int32_t LastPanelUnit = -1;

int QV_COMMBUTTON_SETUP(lua_State* L) {
    const int32_t index = LuaInt(L, 1), id = LuaInt(L, 2);
    if (index < 0 || index > 8) {
        SError("QV_COMMBUTTON_SETUP", "Index needs to be within 0..8", L);
        return 0;
    }
    // An id that is not a button group is stored as 0, which turns the slot off.
    KGUI_CommButtons[size_t(index)] =
        dynamic_cast<TKGUI_SpriteMapButtons*>(KGUI_Registry.GetElement(id)) ? id : 0;
    // Forces a rebuild on the next idle call, which fills the newly registered element.
    if (ButtonMenu) ButtonMenu->FMainTech = -1;
    return 0;
}

int QV_COMMCOMBOS_SETUP(lua_State* L) {
    for (int32_t i = 0; i < 5; ++i) {
        const int32_t id = LuaInt(L, i + 1);
        TKGUI_Element* e = id > 0 ? KGUI_Registry.GetElement(id) : nullptr;
        KGUI_CommCombos[size_t(i)] = e ? id : 0;
        // The tag holds the combo's position, 0 to 4.
        if (e) e->FTag = i;
    }
    return 0;
}

int QV_COMMCOMBOS_UPDATE(lua_State*) {
    COMMCOMBOS_UPDATE();
    return 0;
}

// Applies a choice made in a combo. Combos and their rows count from 0, the part lists and their
// rows from 1: row 2 of combo 0 is stored as row 3 of list 1. No selection, with FIndex at -1,
// gives row 0 and is refused.
int QV_COMMCOMBOS_INDEXCHANGE(lua_State* L) {
    const int32_t n = LuaInt(L, 1);
    if (n < 0 || n > 4) {
        SError("QV_COMMCOMBOS_INDEXCHANGE", "Index needs to be within 0..4", L);
        return 0;
    }
    const int32_t id = KGUI_CommCombos[size_t(n)];
    const auto* box = id > 0 ? dynamic_cast<TKGUI_Listbox*>(KGUI_Registry.GetElement(id)) : nullptr;
    if (!box) return 0;
    const int32_t row = box->FIndex + 1;
    const size_t list = size_t(n) + 1;
    // A row the list does not have chooses nothing.
    if (row < 1 || row > SeznamN[list]) return 0;
    SeznamI[list] = row;
    Vypis_CV();
    // Lets the next idle call rebuild the active page with the chosen parts.
    ikony_zmeneny = true;
    // A logging run notes the choice, for the driven tests and for diagnosis.
    if (const TQVBuilding* f = Seznamf)
        DebugLog(LOG_DX, "Command panel: list " + std::to_string(list) + " chose row " +
                             std::to_string(row) + "; the parts " + std::to_string(f->conchassis) +
                             " " + std::to_string(f->conengine) + " " +
                             std::to_string(f->concontrol) + " " + std::to_string(f->conweapon));
    return 0;
}

} // namespace

// Compares unit numbers rather than pointers, so it does not need the previous unit to still
// exist. zjisti_tlacitka runs even without a model, and before cpTechTypeKGUI is read for the main
// page.
void CommPanelIdle() {
    zjisti_tlacitka();
    if (!ButtonMenu) return;
    const TQVUnit* shown = ActiveUnit ? ActiveUnit : SelectedUnit;
    const int32_t number = shown ? shown->cislo : 0;
    const bool changed = number != LastPanelUnit;
    LastPanelUnit = number;
    ButtonMenu->Idle(cpTechTypeKGUI, changed);
}

void BindCommPanelLuaFunctions() {
    SetLuaApiFunction("QV_COMMBUTTON_SETUP", QV_COMMBUTTON_SETUP);
    SetLuaApiFunction("QV_COMMCOMBOS_SETUP", QV_COMMCOMBOS_SETUP);
    SetLuaApiFunction("QV_COMMCOMBOS_UPDATE", QV_COMMCOMBOS_UPDATE);
    SetLuaApiFunction("QV_COMMCOMBOS_INDEXCHANGE", QV_COMMCOMBOS_INDEXCHANGE);
}

} // namespace kelm
