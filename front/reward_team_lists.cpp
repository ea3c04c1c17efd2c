// The reward list and the character selection. See reward_team_lists.h.
#include "front/reward_team_lists.h"

#include "faces/interface/unit_faces.h"
#include "front/info_panel.h"
#include "front/interface_actions.h"
#include "front/interface_bindings.h"
#include "front/interface_data.h"
#include "kgui/kgui_registry.h"
#include "kgui/kgui_unitlist.h"
#include "lua/game_lua.h"
#include "lua/lua_args.h"
#include "lua/lua_register.h"
#include "lua/lua_strings.h"
#include "map/experience.h"
#include "map/unit_info.h"
#include "render/renderer.h"
#include "rules/game_data.h"
#include "rules/name_tables.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/unit_table.h"
#include "units/unit_tick.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kelm {

std::vector<TRewardItem> KGUI_RewardList;
// A position in KGUI_RewardList, not a unit number. It is not reset when the list empties, so
// readers check it against the size first.
int32_t RLIndex = 0;
int32_t KGUI_RewardFaces = 0;
// Scratch results of MakeRewardSkillsUnitData_Skills, overwritten for each person. Only indexes 1
// to 4 are used, one per skill, and each row's pips also count from 1.
std::array<TPip, 5> Pips{};
std::array<std::string, 5> ExpStr, ExpNxtStr;
std::array<uint8_t, 5> ExpProg{};

std::array<std::vector<TCharSelItem>, 4> CharList;
std::array<TCharProf, 100> Prof{};
// The selected position in each panel, -1 for none. The code here keeps at most one panel
// selected: a click clears all four before setting its own, and a swap clears both of its panels
// before choosing one.
std::array<int32_t, 4> CSLIndex{-1, -1, -1, -1};
std::array<int32_t, 4> KGUI_SelectFaces{};

namespace {

// The frames of a selected face: the active unit's and the others'.
constexpr uint32_t kActiveSelection = 0x46D646, kSelection = 0x68FF17;

// The lists keep unit numbers and not pointers, so each use looks the person up again and has to
// handle null. The range test comes before the lookup.
TQVHuman* HumanOf(int32_t id) {
    return id >= 1 && id <= maxjednotky ? as_human(unit_by_number(id)) : nullptr;
}

std::string N(int64_t n) {
    return std::to_string(n);
}

std::string B(bool b) {
    return b ? "true" : "false";
}

// Gives 0 for a number outside the face table, whose limit is checked separately from the unit
// limit in HumanOf.
uint32_t FaceTexture(int32_t id) {
    return id >= 1 && id <= kMaxUnitFaces ? UnitFaces[size_t(id)].OGLTex : 0;
}

// The progress through a level band in per cent, halves to even.
int64_t Progress(int32_t e, int32_t lo, int32_t hi) {
    // An empty band counts as complete, which also avoids dividing by zero.
    if (hi == lo) return 100;
    // For e = 150 in a band of 100 to 300 this is 50 / 200, so 25. One step into a band of 8 is
    // 12.5 and gives 12. A value below lo gives a negative result and one above hi more than 100,
    // so a caller storing it in a byte has to clamp.
    return std::llrint(double(e - lo) / std::abs(double(hi) - double(lo)) * 100.0);
}

// The grid of a type-1 list (faces with names below) of count cells.
void NamedGrid(int32_t count, int32_t width, int32_t height, int32_t gapW,
               TKGUI_UL_UpdateData& layout) {
    // Cleared first, because an empty list skips the fitting and would otherwise keep the size and
    // columns of the previous layout. The fitting and the layout get the same gaps, so cells are
    // spaced as they were sized.
    layout = {};
    layout.Count = count;
    if (count > 0)
        FacesFitInRect(count, width, height, 80, 100, gapW, 17, layout.W, layout.H, layout.Col,
                       layout.Row);
    layout.GapW = gapW;
    layout.GapH = 17;
    layout._Type = 1;
}

void NamedCell(int32_t id, bool selected, const std::u16string& name, float health,
               TKGUI_UL_UpdateUnitData& cell) {
    cell = {};
    cell.Texture = FaceTexture(id);
    cell.Health = health;
    cell.SecondBar = false;
    cell.Selected = selected;
    // The frame colour is set only for a selected cell. The active unit's colour needs both
    // conditions: being active alone does not frame a face.
    if (selected)
        cell.SelectedCol =
            FaceColour(ActiveUnit && ActiveUnit->cislo == id ? kActiveSelection : kSelection);
    cell.LIcon = cell.RIcon = -1;
    cell.DoFlash = false;
    cell.Name = name;
}

// The sort hand-shake's order, when it is a permutation of the list's positions.
template <class T> void SortByHandShake(std::vector<T>& list) {
    // Entry i of the order names the old position of the element that moves to i: with {2, 0, 1}
    // the list a, b, c becomes c, a, b.
    std::vector<int32_t> order = LUASortList, all(list.size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = int32_t(i);
    std::vector<int32_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    // Sorted, a valid order must equal 0 to size - 1. That rejects a wrong length, a repeated
    // position, which would move one element twice, and a position outside the list. The list then
    // keeps its order.
    if (sorted != all) return;
    std::vector<T> out;
    out.reserve(list.size());
    for (int32_t i : order)
        out.push_back(std::move(list[size_t(i)]));
    list = std::move(out);
}

std::string SortInfo(const std::vector<int32_t>& units) {
    if (units.empty()) return "{}";
    std::string s = "{";
    for (size_t x = 0; x < units.size(); ++x) {
        std::string table;
        MakeInfoPanelData(units[x], false, int32_t(x), table, false);
        // The Lua key counts from 1, while the position given to MakeInfoPanelData counts from 0,
        // as the order used by SortByHandShake does.
        s += "[" + N(int64_t(x) + 1) + "]=" + table + ",";
    }
    return s + "}";
}

// Takes the colour as 0xRRGGBB and scales each byte to 0..1: 0xFFC45E becomes 1.0, about 0.77 and
// about 0.37. The height is fixed at 5, which fits the row step of 6 in both custom draws.
void Pip(float x, float y, float w, uint32_t rgb) {
    DrawColouredQuadRGBA(x, y, w, 5, float((rgb >> 16) & 255) / 255.0f,
                         float((rgb >> 8) & 255) / 255.0f, float(rgb & 255) / 255.0f, 1);
}

// The current, new and potential levels of each skill for a person's reward.
struct TRewardLevels {
    // C holds the levels now, D the levels after the reward goes to the chosen skill, and M the
    // level each skill would reach if it were the chosen one. NE is the experience that belongs to
    // D.
    std::array<int32_t, 5> C{}, D{}, M{}, NE{};
};

// Tries the whole reward on each skill in turn and keeps only that skill's own level, then tries
// it on the chosen skill for the real outcome. It runs again at every draw, so it relies on the
// trial calls leaving the person unchanged.
TRewardLevels RewardLevels(const TRewardItem& item, TQVHuman& p) {
    TRewardLevels r;
    std::array<int32_t, 5> levels{}, exps{};
    for (int32_t k = 1; k <= 4; ++k) {
        try_to_give_experience_reward(p, k, item.Exp, levels, exps);
        r.M[size_t(k)] = levels[size_t(k)];
        r.C[size_t(k)] = p.skills[size_t(k)];
    }
    try_to_give_experience_reward(p, item.Skill, item.Exp, r.D, r.NE);
    return r;
}

void RewardSelectionChanged() {
    if (RLIndex < 0 || RLIndex >= int32_t(KGUI_RewardList.size())) return;
    RunInInterfaceLua("FROMQV_REWARDSKILLS_UPDATESELECTION(" +
                      GetRewardSkillsUnitData(KGUI_RewardList[size_t(RLIndex)]) + ");");
}

} // namespace

// Starts each person with the skill that equals the class type; a type outside 1 to 4 leaves no
// skill marked as chosen until the player picks one. Numbers that are not a human are dropped, so
// the list can be shorter than the input. Nothing is sent to the scripts here.
void MakeRewardList(const std::vector<int32_t>& humans, int32_t exp) {
    RLIndex = 0;
    KGUI_RewardList.clear();
    for (int32_t id : humans)
        if (const TQVHuman* h = HumanOf(id))
            KGUI_RewardList.push_back({id, exp,
                                       uint8_t(std::clamp(int32_t(get_class_type(*h)), 0, 255)),
                                       info_human_name(*h)});
}

void RewardUnitListClick(int32_t, int32_t ID, uint8_t) {
    if (ID < 0 || ID >= int32_t(KGUI_RewardList.size())) return;
    RLIndex = ID;
    RewardSelectionChanged();
}

// Changes the skill of the selected person only. Negative numbers can leave a negative remainder,
// which the clamp turns into 0: for -2, -3 % 4 + 1 is -2 and is stored as 0.
void RewardSkills_SkillSelect(int32_t ID) {
    if (RLIndex < 0 || RLIndex >= int32_t(KGUI_RewardList.size())) return;
    // A truncating remainder: 1..4 stay, 5 gives 1, 0 gives 0 (in 64 bits, so that the lowest
    // number a script can pass does not overflow).
    KGUI_RewardList[size_t(RLIndex)].Skill =
        uint8_t(std::clamp<int64_t>((int64_t(ID) - 1) % 4 + 1, 0, 255));
    RewardSelectionChanged();
}

void RewardSkills(int32_t FormID) {
    for (const TRewardItem& item : KGUI_RewardList)
        if (TQVHuman* h = HumanOf(item.ID)) give_experience_reward(*h, item.Skill, item.Exp);
    // Emptied before the form closes, so a second call finds nobody to reward and the experience
    // is given once.
    KGUI_RewardList.clear();
    if (InterfaceActionHooks.CloseForm) InterfaceActionHooks.CloseForm(FormID, 1);
}

// Leaves its result in Pips, ExpStr, ExpNxtStr and ExpProg, which the caller must read before the
// next person is prepared.
void MakeRewardSkillsUnitData_Skills(const TRewardItem& item, TQVHuman& p) {
    // What a negative reward of a chosen skill should show is open: the last preview stays.
    if (item.Exp < 0 && item.Skill >= 1 && item.Skill <= 4) return;
    const TRewardLevels r = RewardLevels(item, p);
    auto fill = [](TPip& pips, int32_t upto, uint8_t kind) {
        for (int32_t i = 1; i <= std::min(upto, 100); ++i)
            pips[size_t(i)] = kind;
    };
    // The layers are painted from pip 1 upward, and each later one covers the start of the
    // earlier: potential, then new, then current. A chosen skill going from 3 to 5 shows kind 1 on
    // pips 1 to 3 and kind 2 on 4 and 5. An unchosen one at 2 that could reach 4 shows 3, 3, 5, 5.
    for (size_t k = 1; k <= 4; ++k) {
        TPip& pips = Pips[k];
        std::fill(pips.begin() + 1, pips.begin() + 11, 0);
        const bool chosen = int32_t(k) == item.Skill;
        if (!chosen && r.M[k] != r.C[k] && r.M[k] != r.D[k]) fill(pips, r.M[k], 5);
        if (r.C[k] != r.D[k]) fill(pips, r.D[k], chosen ? 2 : 4);
        fill(pips, r.C[k], chosen ? 1 : 3);
        // The stored experience is divided by 30 before it is shown or compared with the level
        // limits.
        const int32_t n = r.NE[k] / 30;
        int32_t lo = 0, hi = 0;
        both_exp_limits(&p, int32_t(k), n, lo, hi);
        // The difference is taken before the division, so the two roundings do not add up: from 50
        // to 100 it shows +1, while 100 / 30 - 50 / 30 would give 2. It is computed in 64 bits so
        // that the subtraction cannot overflow.
        ExpStr[k] = "+" + N((int64_t(r.NE[k]) - p.experiences[k]) / 30);
        ExpNxtStr[k] = N(n) + "/" + N(hi);
        ExpProg[k] = uint8_t(std::clamp<int64_t>(Progress(n, lo, hi), 0, 255));
    }
}

std::string GetRewardSkillsUnitData(const TRewardItem& item) {
    TQVHuman* h = HumanOf(item.ID);
    if (!h) return "{}";
    // Must come before the table is built, since the per-skill lambdas below read the globals that
    // this call fills.
    MakeRewardSkillsUnitData_Skills(item, *h);
    // Writes a Lua table with the explicit keys 1 to 4. The comma after the last entry is valid
    // Lua, so no element needs special handling.
    auto per_skill = [](auto value) {
        std::string s = "{";
        for (size_t k = 1; k <= 4; ++k)
            s += "[" + N(int64_t(k)) + "]=" + value(k) + ",";
        return s + "}";
    };
    std::string S = "{ID=" + N(item.ID) + ",TEXTURE=" + N(FaceTexture(item.ID)) +
                    ",NAME=" + SafeString_UTF8(info_human_name(*h)) +
                    ",CLASSLVL=" + SafeString_UTF8(info_human_class(*h)) + ",";
    S += "EXPSTR=" + per_skill([](size_t k) { return SafeString_UTF8(ExpStr[k]); }) + ",";
    S += "EXPNXTSTR=" + per_skill([](size_t k) { return SafeString_UTF8(ExpNxtStr[k]); }) + ",";
    S += "EXPPROG=" + per_skill([](size_t k) { return N(ExpProg[k]); }) + ",";
    S += "PIPS=" + per_skill([](size_t k) {
             std::string p = "{";
             for (size_t i = 1; i <= 100; ++i)
                 p += "[" + N(int64_t(i)) + "]=" + N(Pips[k][i]) + ",";
             return p + "}";
         }) +
         ",";
    S += "SELSKILL=" + N(item.Skill) + ",VALUES=" + GetHumanValues(*h) + ",}";
    return S;
}

void RewardUnitListUpdate(int32_t width, int32_t height, TKGUI_UL_UpdateData& layout) {
    // The gap of 46 is where RewardCustomDraw paints: pip p starts 4p + 2 right of the face and is
    // 3 wide, so the tenth ends at 45, just before the next cell.
    NamedGrid(int32_t(KGUI_RewardList.size()), width, height, 46, layout);
}

void RewardUnitListUpdateUnit(int32_t i, TKGUI_UL_UpdateUnitData& cell) {
    if (i < 0 || i >= int32_t(KGUI_RewardList.size())) return;
    const TRewardItem& item = KGUI_RewardList[size_t(i)];
    // A type-1 grid draws no bars: the health field carries the chosen skill.
    NamedCell(item.ID, i == RLIndex, item.Name, float(item.Skill), cell);
}

std::string RewardUnitListSortPairInfo() {
    std::vector<int32_t> units;
    units.reserve(KGUI_RewardList.size());
    for (const TRewardItem& item : KGUI_RewardList)
        units.push_back(item.ID);
    return SortInfo(units);
}

void RewardUnitListSortPair() {
    // RLIndex is a position: it stays where it was.
    SortByHandShake(KGUI_RewardList);
}

// --- character selection ---

void CharacterSelectionClear() {
    for (auto& list : CharList)
        list.clear();
    CSLIndex.fill(-1);
    Prof.fill({});
}

void CharacterSelectionAdd(int32_t panel, int32_t unit, bool change_class, bool changeable) {
    const TQVHuman* h = HumanOf(unit);
    if (panel < 0 || panel > 3 || !h) return;
    const int32_t type = int32_t(get_class_type(*h));
    // These class types cannot be retrained, whatever the caller asked for. The flag is stored
    // with the entry and moves with it between panels.
    if (type >= 6 && type <= 8) change_class = false;
    CharList[size_t(panel)].push_back({unit, change_class, changeable, {}});
}

// Class numbers outside 1 to 99 are ignored. Index 0 of Prof is never listed, as GetProfNUnits
// starts at 1.
void CharacterSelectionEnable(int32_t cls) {
    if (cls >= 1 && cls <= 99) Prof[size_t(cls)].Enabled = true;
}

void CharacterSelectionMinProf(int32_t cls, int32_t value) {
    if (cls >= 1 && cls <= 99) Prof[size_t(cls)].MinProf = std::clamp(value, 0, 255);
}

void CharacterSelectionMaxProf(int32_t cls, int32_t value) {
    if (cls >= 1 && cls <= 99) Prof[size_t(cls)].MaxProf = std::clamp(value, 0, 255);
}

namespace {

// Looks the name up at first use and keeps it in the entry, so it survives moves and sorting
// without another lookup. An empty name is tried again at the next call.
const std::u16string& CachedName(TCharSelItem& item) {
    if (item.Name.empty())
        if (const TQVHuman* h = HumanOf(item.ID)) item.Name = info_human_name(*h);
    return item.Name;
}

// GetUnitData returns bare fields without braces, which is why it can be placed inside this table.
// CANHIRE and CANFIRE are always opposites.
void CharacterSelection_Select(bool canHire, int32_t unit, bool changeClass) {
    RunInInterfaceLua("FROMQV_CHARACTERSELECT_SELECT({CANHIRE=" + B(canHire) +
                      ",CANFIRE=" + B(!canHire) + ",CHANGECLASS=" + B(changeClass) + "," +
                      GetUnitData(unit) + "});");
}

// Moves the selected entry of panel A to the end of panel Bl; the two must differ. The selection
// is saved before both are cleared, so an outdated position ends with nothing selected in either
// panel.
void CharacterSelection_Swap(int32_t A, int32_t Bl) {
    auto& from = CharList[size_t(A)];
    auto& to = CharList[size_t(Bl)];
    const int32_t id = CSLIndex[size_t(A)];
    CSLIndex[size_t(A)] = CSLIndex[size_t(Bl)] = -1;
    if (id < 0 || id >= int32_t(from.size())) return;
    to.push_back(std::move(from[size_t(id)]));
    from.erase(from.begin() + id);
    if (!from.empty()) {
        // The entry that slid into the gap becomes selected, so repeated hiring or firing works
        // through the panel. After removing position 2 of three entries, min(2, 1) selects the new
        // last one. When the panel is empty, the selection follows the moved person instead.
        const int32_t at = std::min(id, int32_t(from.size()) - 1);
        CSLIndex[size_t(A)] = at;
        CharacterSelection_Select(A == 2, from[size_t(at)].ID, from[size_t(at)].Change_Class);
    } else {
        CSLIndex[size_t(Bl)] = int32_t(to.size()) - 1;
        CharacterSelection_Select(Bl == 2, to.back().ID, to.back().Change_Class);
    }
    CharacterSelectionInfo();
}

} // namespace

// E must be 1 to 4. The limits are asked for with the divided value, the same scale as the EXP
// field: a stored 900 is sent as 30.
std::string GetSkillEXP(const TQVHuman& h, int32_t E) {
    const int32_t exp = h.experiences[size_t(E)] / 30;
    int32_t lo = 0, hi = 0;
    both_exp_limits(&h, E, exp, lo, hi);
    return "{EXP=" + N(exp) + ",EXP1=" + N(lo) + ",EXP2=" + N(hi) +
           ",PROG=" + N(Progress(exp, lo, hi)) + ",LVL=" + N(h.skills[size_t(E)]) + ",}";
}

// The fields end with a comma and carry no braces, so the caller can put them anywhere in its own
// table. A number that is no human gives only the ID.
std::string GetUnitData(int32_t unit) {
    const TQVHuman* h = HumanOf(unit);
    if (!h) return "ID=" + N(unit) + ",";
    std::string skills = "{";
    for (int32_t E = 1; E <= 4; ++E)
        skills += "[" + N(E) + "]=" + GetSkillEXP(*h, E) + ",";
    skills += "}";
    return "ID=" + N(unit) + ",TEXTURE=" + N(FaceTexture(unit)) +
           ",NAME=" + SafeString_UTF8(info_human_name(*h)) +
           ",CLASSLVL=" + SafeString_UTF8(info_human_class(*h)) + ",UNITEXP=" + skills +
           ",VALUES=" + GetHumanValues(*h) + ",";
}

// Enabled classes get consecutive keys while ID keeps the class number: with 3 and 7 enabled, key
// 1 has ID 3 and key 2 has ID 7. The unit keys run on from the hired to the AI hired, so the first
// UNIT_COUNT entries are the hired and the next UNIT_COUNT_AI the others.
std::string GetProfNUnits() {
    std::string profs;
    int32_t n = 0;
    for (size_t X = 1; X <= 99; ++X)
        if (Prof[X].Enabled)
            profs += "[" + N(++n) + "]={ID=" + N(int64_t(X)) + ",NAME=" +
                     SafeString_UTF8(X < defPeopleNames.size() ? defPeopleNames[X] : u"") +
                     ",MIN=" + N(Prof[X].MinProf) + ",MAX=" + N(Prof[X].MaxProf) + ",},";
    std::string units = "{";
    int32_t key = 0;
    for (int32_t list : {int32_t(CHL_HIRED), int32_t(CHL_AI_HIRED)})
        for (TCharSelItem& item : CharList[size_t(list)]) {
            const TQVHuman* h = HumanOf(item.ID);
            units += "[" + N(++key) + "]={UNITID=" + N(item.ID) +
                     ",UNITCHANGEABLE=" + B(item.Changeable) +
                     ",UNITCHANGECLASS=" + B(item.Change_Class) +
                     ",UNITNAME=" + SafeString_UTF8(CachedName(item)) +
                     ",PROF=" + N(h ? h->povolani : 0) + ",},";
        }
    units += "}";
    return "PROFS={" + profs + "},PROF_COUNT=" + N(n) + ",UNITS=" + units +
           ",UNIT_COUNT=" + N(int64_t(CharList[CHL_HIRED].size())) +
           ",UNIT_COUNT_AI=" + N(int64_t(CharList[CHL_AI_HIRED].size())) + ",";
}

std::string CharacterSelectionShowStatement(int32_t Min, int32_t Max, int32_t FormID) {
    return "FROMQV_CHARACTERSELECT_SHOW({FORMID=" + N(FormID) + ",MIN=" + N(Min) +
           ",MAX=" + N(Max) + "," + GetProfNUnits() + "});";
}

void CharacterSelectionOpen(int32_t Min, int32_t Max, int32_t FormID) {
    RunInInterfaceLua(CharacterSelectionShowStatement(Min, Max, FormID));
    CharacterSelectionInfo();
}

void CharacterSelectionInfo() {
    RunInInterfaceLua("FROMQV_CHARACTERSELECT_INFO({" + GetProfNUnits() + "})");
}

// Appends the hired to whatever result already holds. The people left in the two unhired panels
// have last_mission lowered by one, never below 0. The lists are cleared last because both loops
// read them.
void CharacterSelectionEnd(std::vector<int32_t>& result) {
    for (const TCharSelItem& item : CharList[CHL_HIRED])
        result.push_back(item.ID);
    for (int32_t list : {int32_t(CHL_NOTHIRED), int32_t(CHL_AI_NOTHIRED)})
        for (const TCharSelItem& item : CharList[size_t(list)])
            if (TQVHuman* h = HumanOf(item.ID); h && h->last_mission > 0) --h->last_mission;
    CharacterSelectionClear();
}

// A selection in either AI panel does nothing here, since only the two panels that Swap exchanges
// are looked at.
void CharacterSelection_HireFire() {
    if (CSLIndex[CHL_HIRED] >= 0)
        CharacterSelection_Swap(CHL_HIRED, CHL_NOTHIRED);
    else if (CSLIndex[CHL_NOTHIRED] >= 0)
        CharacterSelection_Swap(CHL_NOTHIRED, CHL_HIRED);
}

void CharacterSelectionChangeClass(int32_t ClassID) {
    TCharSelItem* item = nullptr;
    bool canHire = false;
    // Finds the selected entry among three panels. A selection in the fourth, CHL_AI_NOTHIRED, is
    // not searched for, so a class change has no effect there.
    for (auto [list, hire] : {std::pair{CHL_HIRED, false}, std::pair{CHL_NOTHIRED, true},
                              std::pair{CHL_AI_HIRED, false}}) {
        const int32_t at = CSLIndex[size_t(list)];
        if (at >= 0 && at < int32_t(CharList[size_t(list)].size())) {
            item = &CharList[size_t(list)][size_t(at)];
            canHire = hire;
            break;
        }
    }
    TQVHuman* h = item ? HumanOf(item->ID) : nullptr;
    if (!h || !item->Change_Class) return;
    rekvalifikuj(*h, ClassID);
    // Class and face are both updated before the scripts are told, because the statement below
    // sends the class text and the face texture as they are at that moment.
    GenUnitFace(item->ID);
    CharacterSelection_Select(canHire, item->ID, item->Change_Class);
    CharacterSelectionInfo();
}

void CharacterSelectionUnitListClick(int32_t UserData, int32_t ID, bool doubleClick) {
    if (UserData < 0 || UserData > 3 || ID < 0 || ID >= int32_t(CharList[size_t(UserData)].size()))
        return;
    CSLIndex.fill(-1);
    CSLIndex[size_t(UserData)] = ID;
    // For a double click 3 - UserData turns panel 1 into 2 and 2 into 1. The swap reads the
    // selection set just above and sends its own statements, so the single-click message is
    // skipped. In the other panels a double click acts as a single one.
    if (doubleClick && (UserData == 1 || UserData == 2)) {
        CharacterSelection_Swap(UserData, 3 - UserData);
        return;
    }
    const TCharSelItem& item = CharList[size_t(UserData)][size_t(ID)];
    CharacterSelection_Select(UserData == 2, item.ID, UserData == 3 ? false : item.Change_Class);
}

void CharacterSelectionUnitListUpdate(int32_t list, int32_t width, int32_t height,
                                      TKGUI_UL_UpdateData& layout) {
    const int32_t count = list >= 0 && list <= 3 ? int32_t(CharList[size_t(list)].size()) : 0;
    // The gap of 36 holds the ten pips of TeamCustomDraw: the last starts at 3 * 10 + 3 = 33 and
    // is 2 wide, so it ends at 35.
    NamedGrid(count, width, height, 36, layout);
}

void CharacterSelectionUnitListUpdateUnit(int32_t list, int32_t i, TKGUI_UL_UpdateUnitData& cell) {
    if (list < 0 || list > 3 || i < 0 || i >= int32_t(CharList[size_t(list)].size())) return;
    // Not const, as CachedName may fill in the name during this call.
    TCharSelItem& item = CharList[size_t(list)][size_t(i)];
    NamedCell(item.ID, i == CSLIndex[size_t(list)], CachedName(item), 100.0f, cell);
}

std::string CharacterSelectionUnitListSortPairInfo(int32_t list) {
    std::vector<int32_t> units;
    if (list >= 0 && list <= 3)
        for (const TCharSelItem& item : CharList[size_t(list)])
            units.push_back(item.ID);
    return SortInfo(units);
}

void CharacterSelectionUnitListSortPair(int32_t list) {
    if (list >= 0 && list <= 3) SortByHandShake(CharList[size_t(list)]);
}

namespace {

TKGUI_UnitList* UnitListOf(int32_t id) {
    return dynamic_cast<TKGUI_UnitList*>(BoundElement(id));
}

void RewardCustomDraw(int32_t i, const TKGUI_UL_UpdateData& grid, int32_t X, int32_t Y) {
    if (i < 0 || i >= int32_t(KGUI_RewardList.size())) return;
    const TRewardItem& item = KGUI_RewardList[size_t(i)];
    TQVHuman* h = HumanOf(item.ID);
    if (!h) return;
    const TRewardLevels r = RewardLevels(item, *h);
    // For an unchosen skill with levels 2 now, 3 after and 5 possible, pips 1 and 2 get the
    // current colour, 3 the gain and 4 and 5 the potential. A colour of 0 means that no pip is
    // drawn.
    for (size_t k = 1; k <= 4; ++k) {
        const bool chosen = int32_t(k) == item.Skill;
        const int32_t P = std::max({0, r.C[k], r.D[k], r.M[k]});
        for (int32_t p = 1; p <= std::min(P, 100); ++p) {
            uint32_t rgb = 0;
            if (chosen)
                rgb = p <= r.C[k] ? 0xFFC45E : p <= r.M[k] ? 0xFF0000 : 0;
            else
                rgb = p <= r.C[k] ? 0xAB833F : p <= r.D[k] ? 0xB20000 : p <= r.M[k] ? 0x323B38 : 0;
            if (rgb == 0) continue;
            // Rows start 6 apart and pips 4 apart, so marks 5 high and 3 wide keep one unit
            // between them in both directions.
            Pip(float(X + grid.W + 4 * p + 2), float(Y + 6 * int32_t(k) - 1), 3, rgb);
        }
    }
}

void TeamCustomDraw(int32_t list, int32_t i, const TKGUI_UL_UpdateData& grid, int32_t X,
                    int32_t Y) {
    if (list < 0 || list > 3 || i < 0 || i >= int32_t(CharList[size_t(list)].size())) return;
    const TQVHuman* h = HumanOf(CharList[size_t(list)][size_t(i)].ID);
    if (!h) return;
    const int32_t main = int32_t(get_class_type(*h));
    // All ten places are drawn, filled or dark: a skill of 4 gives four bright pips and six dark
    // ones. The row whose number equals the class type gets the stronger colour.
    for (int32_t C = 1; C <= 4; ++C)
        for (int32_t E = 1; E <= 10; ++E) {
            const uint32_t rgb = h->skills[size_t(C)] < E ? 0x323B38
                                 : C == main              ? 0xFFC45E
                                                          : 0xAB833F;
            Pip(float(X + grid.W + 3 * E + 3), float(Y + 6 * C - 1), 2, rgb);
        }
}

int QV_REWARDUNITLIST_SETUP(lua_State* L) {
    KGUI_RewardFaces = BoundElement(LuaInt(L, 1)) ? LuaInt(L, 1) : 0;
    TKGUI_UnitList* list = UnitListOf(KGUI_RewardFaces);
    if (!list) return 0;
    // There is a single reward list, so the handlers drop the first argument, which the team lists
    // use as their panel number.
    list->SetUpdateProcs(
        [list](int32_t, TKGUI_UL_UpdateData& layout) {
            RewardUnitListUpdate(int32_t(list->FW), int32_t(list->FH), layout);
        },
        [](int32_t, int32_t i, TKGUI_UL_UpdateUnitData& cell) {
            RewardUnitListUpdateUnit(i, cell);
        },
        RewardUnitListClick, nullptr,
        [](int32_t, int32_t i, const TKGUI_UL_UpdateData& grid, int32_t x, int32_t y) {
            RewardCustomDraw(i, grid, x, y);
        },
        MakeShortName, [](int32_t) { return RewardUnitListSortPairInfo(); },
        [](int32_t) { RewardUnitListSortPair(); });
    return 0;
}

int QV_TEAMSELECTUNITLIST_SETUP(lua_State* L) {
    for (int32_t X = 0; X < 4; ++X) {
        const int32_t id = LuaInt(L, X + 1);
        KGUI_SelectFaces[size_t(X)] = BoundElement(id) ? id : 0;
    }
    for (int32_t X = 0; X < 4; ++X) {
        TKGUI_UnitList* list = UnitListOf(KGUI_SelectFaces[size_t(X)]);
        // A panel that is not bound to a unit list is skipped, and the remaining ones are still
        // set up.
        if (!list) continue;
        // This number comes back as the first argument of the handlers, which use it as the index
        // into CharList and CSLIndex.
        list->FUserData = X;
        list->SetUpdateProcs(
            [list](int32_t user, TKGUI_UL_UpdateData& layout) {
                CharacterSelectionUnitListUpdate(user, int32_t(list->FW), int32_t(list->FH),
                                                 layout);
            },
            CharacterSelectionUnitListUpdateUnit,
            [list](int32_t user, int32_t i, uint8_t) {
                // Whether it was a double click is read from the list at the time of the click;
                // the third argument is not used.
                CharacterSelectionUnitListClick(user, i, list->FLastClickDouble);
            },
            nullptr, TeamCustomDraw, MakeShortName, CharacterSelectionUnitListSortPairInfo,
            CharacterSelectionUnitListSortPair);
    }
    return 0;
}

} // namespace

// The lambdas capture nothing, as a Lua C function is a plain function pointer. They return no
// results: the outcome reaches the scripts through the FROMQV statements.
void BindRewardTeamLua() {
    SetLuaApiFunction("QV_REWARDUNITLIST_SETUP", QV_REWARDUNITLIST_SETUP);
    SetLuaApiFunction("QV_REWARDSKILL_SELECT", [](lua_State* L) {
        RewardSkills_SkillSelect(LuaInt(L, 1));
        return 0;
    });
    SetLuaApiFunction("QV_REWARDSKILLS", [](lua_State* L) {
        RewardSkills(LuaInt(L, 1));
        return 0;
    });
    SetLuaApiFunction("QV_TEAMSELECTUNITLIST_SETUP", QV_TEAMSELECTUNITLIST_SETUP);
    SetLuaApiFunction("QV_TEAMSELECT_HIREFIRE", [](lua_State*) {
        CharacterSelection_HireFire();
        return 0;
    });
    SetLuaApiFunction("QV_TEAMSELECT_CHANGECLASS", [](lua_State* L) {
        CharacterSelectionChangeClass(LuaInt(L, 1));
        return 0;
    });
}

} // namespace kelm
