// The interface's element bindings and face panels; see interface_bindings.h.
#include "front/interface_bindings.h"

#include "faces/bio_names.h"
#include "faces/interface/unit_faces.h"
#include "front/comm_panel.h"
#include "front/face_boxes.h"
#include "front/info_panel.h"
#include "kgui/kgui_desktop.h"
#include "kgui/kgui_registry.h"
#include "kgui/kgui_types.h"
#include "kgui/kgui_unitlist.h"
#include "lua/game_lua.h"
#include "lua/lua_args.h"
#include "lua/lua_instance.h"
#include "lua/lua_register.h"
#include "platform/clock.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/unit_predicates.h"
#include "rules/unit_table.h"
#include "session/command/interface_orders.h"
#include "session/command/mouse_input.h"
#include "session/command/selection.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace kelm {

// Links elements of the scripted interface to the game and supplies the three face panels with
// live unit data. The Lua functions at the end store element ids in these globals. Each id is
// checked when it is bound, and BoundElement looks it up again at use, so the globals hold ids and
// not pointers. For the panels, QV_UNITLIST_SETUP hangs procedures on a unit list; these go from a
// cell through FaceBoxes and MyFaces to a unit number, and then read or click that unit.
// SortFaceList sends the same faces through the scripts' sort function named by QV_FACESORT, which
// has to be named after the panels are set up.
int32_t KGUI_Film1 = 0, KGUI_Film2 = 0;
int32_t KGUI_Minimap = 0, KGUI_MinimapImg = 0;
std::array<int32_t, 4> KGUI_Minimap_Corner{};
int32_t KGUI_InGameLog = 0;
std::array<int32_t, 3> KGUI_FaceBoxes{};
int32_t KGUI_PausedLabel = 0;
int32_t KGUI_Lobby_ServerLB = 0;
std::string KGUI_FACESORTCALLBACK;

TKGUI_Element* BoundElement(int32_t id) {
    return id > 0 ? KGUI_Registry.GetElement(id) : nullptr;
}

namespace {

constexpr uint32_t kHPCol[3] = {0x46D646, 0xFFFF00, 0xFF0000};
// Indexed by flash kind, which counts from 1; entry 0 only fills the place and is not read.
constexpr uint32_t kFlashCol[5] = {0, 0xFF0000, 0x77FF3D, 0x66FCFF, 0xFFFF00};
constexpr uint32_t kPhaseBar = 0xFAAA32, kOilBar = 0xFAAA32, kPowerBar = 0x00B0EF;
constexpr uint32_t kActiveFrame = 0xEBFDFF, kSelectedFrame = 0x68FF17;
constexpr int32_t kGapW = 6, kGapH = 12;
// The activities whose phases a building's second bar shows.
constexpr int32_t kPhasedActivities[] = {18, 22, 23, 26, 37, 48, 52, 58};
// The command whose target may be one more remote vehicle.
constexpr uint8_t kRemoteControlCommand = 9;

// The element of an id, or 0 when the id names none.
int32_t Bound(int32_t id) {
    return BoundElement(id) ? id : 0;
}

// Panels count from 1 here while FaceBoxes counts from 0, so panel 3 is FaceBoxes[2]. The result
// is null for a number outside 1..3 and also for a box not yet created; callers must test it.
const TFaceBox* Box(int32_t n) {
    return n >= 1 && n <= 3 ? FaceBoxes[static_cast<size_t>(n - 1)].get() : nullptr;
}

// The face entry of cell i of panel n.
const TMyFace* FaceOf(int32_t n, int32_t i) {
    // Two lookups, each with its own bounds check: the cell picks an entry of the box's
    // FaceIndexes, and that entry picks a face in MyFaces. With FaceIndexes[0] = 7, cell 0 shows
    // MyFaces[7]. The -1 that a move off the cells passes in ends here as null.
    const TFaceBox* box = Box(n);
    if (!box || i < 0 || static_cast<size_t>(i) >= box->FaceIndexes.size()) return nullptr;
    const int32_t f = box->FaceIndexes[static_cast<size_t>(i)];
    return f >= 0 && static_cast<size_t>(f) < MyFaces.size() ? &MyFaces[static_cast<size_t>(f)]
                                                             : nullptr;
}

// A whole of 0 or less gives an empty bar instead of a division by zero; 30 of 120 gives 0.25. The
// result is not clamped, so a value above the whole gives more than 1.
float Ratio(int32_t value, int32_t whole) {
    return whole > 0 ? static_cast<float>(value) / static_cast<float>(whole) : 0.0f;
}

// A Lua function name: letters, digits, "_" and "." between names, not starting with a digit.
bool IsLuaName(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])) || name[0] == '.')
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
    });
}

} // namespace

// Splits 0xRRGGBB into parts of 0..1: 0xFAAA32 is 250, 170, 50, which becomes about 0.98, 0.67,
// 0.20.
TKGUI_Colour FaceColour(uint32_t rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
            alpha};
}

void FacePanelUpdate(int32_t n, int32_t width, int32_t height, TKGUI_UL_UpdateData& layout) {
    // Without a box the layout stays exactly as the caller passed it in.
    const TFaceBox* box = Box(n);
    if (!box) return;
    layout.Count = box->FaceCount;
    // GetSizesEtc takes the height before the width among its last two arguments; swapping them
    // would turn the cells on their side.
    box->GetSizesEtc(width, height, layout.Col, layout.Row, layout.H, layout.W);
    layout.GapW = kGapW;
    layout.GapH = kGapH;
}

// Fills one cell from the unit behind the face. A face whose unit number finds no unit still gets
// its icons and flash, with health 0 and no second bar; a cell without a face is left untouched.
void FacePanelUpdateUnit(int32_t n, int32_t i, uint32_t now, TKGUI_UL_UpdateUnitData& cell) {
    const TMyFace* face = FaceOf(n, i);
    if (!face) return;
    const int32_t u = face->Index;
    if (u >= 1 && u <= kMaxUnitFaces) cell.Texture = UnitFaces[static_cast<size_t>(u)].OGLTex;
    const TQVUnit* unit = unit_by_number(u);
    cell.Health = unit ? Ratio(unit->health, unit->maxhealth) : 0.0f;
    // Both limits are exclusive: 50 of 100 health is exactly 0.5 and already takes the second
    // colour, 25 of 100 the third.
    cell.HealthCol = FaceColour(cell.Health > 0.5f    ? kHPCol[0]
                                : cell.Health > 0.25f ? kHPCol[1]
                                                      : kHPCol[2]);
    cell.SecondBar = false;
    if (const TQVBuilding* b = as_building(unit)) {
        if (std::find(std::begin(kPhasedActivities), std::end(kPhasedActivities), b->FActivity) !=
            std::end(kPhasedActivities)) {
            cell.SecondBar = true;
            cell.SecondBarValue = Ratio(b->faze, b->nfazi);
            cell.SecondBarCol = FaceColour(kPhaseBar);
        }
    } else if (const TQVVehicle* v = as_vehicle(unit)) {
        // Only motor types 1 and 2 get a fuel bar, each in its own colour; other vehicles show
        // health alone.
        if (v->motor == 1 || v->motor == 2) {
            cell.SecondBar = true;
            cell.SecondBarValue = Ratio(v->fuel, v->maxfuel);
            cell.SecondBarCol = FaceColour(v->motor == 1 ? kOilBar : kPowerBar);
        }
    }
    cell.Selected = unit && unit->selected != 0;
    if (cell.Selected)
        cell.SelectedCol = FaceColour(unit == ActiveUnit ? kActiveFrame : kSelectedFrame);
    const TGreyState grey = unit ? GetGreyState(unit) : grey_none;
    // This comes after the selection colour because the pulse replaces it: a grey_no unit shows
    // the pulsing frame whether or not it is selected.
    if (grey == grey_no) {
        // A pulse of green, one period every 510 ms.
        cell.Selected = true;
        const double phase = 2 * std::numbers::pi * static_cast<double>((now / 2) % 255) / 255;
        // The sine moves g between 1 and 255 around 128, so the frame never goes fully black; at
        // now = 0 it is 128, a green of about 0.5.
        const int32_t g = static_cast<int32_t>(std::trunc(127 * std::sin(phase) + 128));
        cell.SelectedCol = {0, static_cast<float>(g) / 255.0f, 0, 1};
    } else if (grey == grey_yes) {
        cell.TextureCol = {0.5f, 0.5f, 0.5f, 1};
    }
    cell.LIcon = face->Face ? face->Face->LIcon : 0;
    cell.RIcon = face->Face ? face->Face->RIcon : 0;
    cell.RemCnt.clear();
    if (const TQVHuman* h = as_human(unit)) {
        // While the player picks a target for the remote control command, a human who can take one
        // more vehicle shows the counter even at zero, for example "0/3" with skills[3] = 3.
        // Otherwise it appears only once RemoteCount is not 0.
        const bool more = GetCursorState() == CursorState_WaitForTarget &&
                          akt_command == kRemoteControlCommand &&
                          Unit_can_control_next_remote_vehicle(h);
        if (h->RemoteCount != 0 || more)
            cell.RemCnt = std::to_string(h->RemoteCount) + "/" + std::to_string(h->skills[3]);
    }
    cell.DoFlash = false;
    // The lowest flash kind that is set wins, because the loop stops at the first one.
    for (size_t k = 1; k <= 4 && face->Face; ++k)
        if (face->Face->DoFlash[k]) {
            cell.FlashColor = FaceColour(kFlashCol[k], 0.5f);
            cell.DoFlash = true;
            break;
        }
}

void FacePanelClick(int32_t n, int32_t i, uint8_t shift) {
    const TMyFace* face = FaceOf(n, i);
    if (!face) return;
    TQVUnit* unit = unit_by_number(face->Index);
    // The unit is looked up anew at the click, since it may have died or gone after the cell was
    // drawn; such a click does nothing.
    if (unit && !unit->DeadUnit) click_on_unit(unit, shift, true);
}

std::u16string MakeShortName(const std::u16string& name) {
    return BioShortName(name);
}

void FacePanelMove(int32_t n, int32_t i) {
    const TMyFace* face = FaceOf(n, i);
    // Moving off the cells, or over a face without a unit, clears the pointer, so no earlier unit
    // stays marked as hovered.
    LastFaceMouseOver = face ? unit_by_number(face->Index) : nullptr;
}

// Works on positions within faces, not on the face numbers: a result of {2, 0, 1} puts the third
// face first. The unsorted order doubles as the fallback and as the reference for checking the
// script's answer.
std::vector<int32_t> SortFaceList(const std::vector<int32_t>& faces) {
    std::vector<int32_t> order(faces.size());
    for (size_t x = 0; x < order.size(); ++x)
        order[x] = static_cast<int32_t>(x);
    if (KGUI_FACESORTCALLBACK.empty() || !LUAScript) return order;
    std::string list = "{";
    for (size_t x = 0; x < faces.size(); ++x) {
        const int32_t f = faces[x];
        // A face number outside MyFaces is sent as unit 0 instead of being skipped, so the table
        // keeps one entry for each position.
        const int32_t u = f >= 0 && static_cast<size_t>(f) < MyFaces.size()
                              ? MyFaces[static_cast<size_t>(f)].Index
                              : 0;
        std::string table;
        MakeInfoPanelData(u, false, static_cast<int32_t>(x), table, true);
        list += "[" + std::to_string(x + 1) + "]=" + table + ",";
    }
    list += "}";
    // Cleared before the call, so that a script that fails cannot pass off the result of an
    // earlier sort as its own.
    LUASortList.clear();
    LUAScript->ToLua("KGUI_SORTTABLE(" + list + "," + KGUI_FACESORTCALLBACK + ");");
    // A sort that fails or hands back anything but the positions, each once, leaves the list as
    // it was: no face is lost or shown twice.
    std::vector<int32_t> sorted = LUASortList;
    std::sort(sorted.begin(), sorted.end());
    // Comparing a sorted copy with 0..n-1 proves a permutation: {2, 0, 1} sorts to {0, 1, 2} and
    // is accepted, while {2, 2, 1} or a short list is refused.
    return sorted == order ? LUASortList : order;
}

namespace {

// Reads the Lua argument at index and stores 0 if no element has that id, so a wrong id from a
// script unbinds the global instead of leaving the old one.
void Bind(int32_t& global, lua_State* L, int index) {
    global = Bound(LuaInt(L, index));
}

// The procedures capture the raw list pointer for its size and double-click state, so they must
// not be called after the list is gone. The panel number travels as user data, which lets one set
// of procedures serve all three panels.
void InstallFacePanel(TKGUI_UnitList* list, int32_t n) {
    list->FUserData = n;
    list->SetUpdateProcs(
        [list](int32_t user, TKGUI_UL_UpdateData& layout) {
            FacePanelUpdate(user, static_cast<int32_t>(list->FW), static_cast<int32_t>(list->FH),
                            layout);
        },
        [](int32_t user, int32_t i, TKGUI_UL_UpdateUnitData& cell) {
            FacePanelUpdateUnit(user, i, platform::GetTickCount(), cell);
        },
        [list](int32_t user, int32_t i, uint8_t button) {
            const uint8_t shift =
                KGUIDesktop ? KGUIDesktop->MakeShiftState(button, list->FLastClickDouble) : 0;
            FacePanelClick(user, i, shift);
        },
        FacePanelMove,
        // The faces draw nothing of their own.
        [](int32_t, int32_t, const TKGUI_UL_UpdateData&, int32_t, int32_t) {}, MakeShortName,
        nullptr, nullptr);
}

} // namespace

int QV_FILM_SET(lua_State* L) {
    Bind(KGUI_Film1, L, 1);
    Bind(KGUI_Film2, L, 2);
    return 0;
}

int QV_MINIMAP_SET(lua_State* L) {
    Bind(KGUI_Minimap, L, 1);
    Bind(KGUI_MinimapImg, L, 2);
    // The corners are Lua arguments 3 to 6, after the minimap and its picture.
    for (int c = 0; c < 4; ++c)
        Bind(KGUI_Minimap_Corner[static_cast<size_t>(c)], L, c + 3);
    return 0;
}

int QV_INGAMELOG_SET(lua_State* L) {
    Bind(KGUI_InGameLog, L, 1);
    return 0;
}

int QV_UNITLIST_SETUP(lua_State* L) {
    // Each setup drops the sort function, even one with a bad panel number, so scripts must call
    // QV_FACESORT after their last setup.
    KGUI_FACESORTCALLBACK.clear();
    const int32_t panel = LuaInt(L, 1);
    if (panel < 0 || panel > 2) return 0;
    int32_t& global = KGUI_FaceBoxes[static_cast<size_t>(panel)];
    Bind(global, L, 2);
    auto* list = dynamic_cast<TKGUI_UnitList*>(KGUI_Registry.GetElement(global));
    // An element that exists but is not a unit list is unbound again; the global must not name
    // something that the panel procedures were never installed on.
    if (!list) {
        global = 0;
        return 0;
    }
    InstallFacePanel(list, panel + 1);
    return 0;
}

int QV_FACESORT(lua_State* L) {
    // The name is run as Lua code in the sort: anything but a function name is refused.
    const std::string name = LuaText(L, 1);
    KGUI_FACESORTCALLBACK = IsLuaName(name) ? name : std::string();
    // Raised for a refused name too, since dropping the earlier sort function changes the order
    // just as a new one does.
    jednotky_zmeneny = true;
    return 0;
}

int QV_SETPAUSELABEL(lua_State* L) {
    Bind(KGUI_PausedLabel, L, 1);
    return 0;
}

int QV_UI_SET_LOBBY_SERVERLISTBOX(lua_State* L) {
    Bind(KGUI_Lobby_ServerLB, L, 1);
    return 0;
}

// Also clears the command buttons and combos, whose globals are not defined here. The sort
// function goes as well, so the scripts have to name it again after a restart.
void ResetInterfaceBindings() {
    KGUI_Film1 = KGUI_Film2 = 0;
    KGUI_Minimap = KGUI_MinimapImg = 0;
    KGUI_Minimap_Corner.fill(0);
    KGUI_InGameLog = 0;
    KGUI_CommButtons.fill(0);
    KGUI_FaceBoxes.fill(0);
    KGUI_CommCombos.fill(0);
    KGUI_PausedLabel = 0;
    KGUI_Lobby_ServerLB = 0;
    KGUI_FACESORTCALLBACK.clear();
}

void BindInterfaceElementLua() {
    SetLuaApiFunction("QV_FILM_SET", QV_FILM_SET);
    SetLuaApiFunction("QV_MINIMAP_SET", QV_MINIMAP_SET);
    SetLuaApiFunction("QV_INGAMELOG_SET", QV_INGAMELOG_SET);
    SetLuaApiFunction("QV_UNITLIST_SETUP", QV_UNITLIST_SETUP);
    SetLuaApiFunction("QV_FACESORT", QV_FACESORT);
    SetLuaApiFunction("QV_SETPAUSELABEL", QV_SETPAUSELABEL);
    SetLuaApiFunction("QV_UI_SET_LOBBY_SERVERLISTBOX", QV_UI_SET_LOBBY_SERVERLISTBOX);
}

} // namespace kelm
