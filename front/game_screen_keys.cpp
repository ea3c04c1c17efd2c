// The game screen's keys, the map view's mouse, the interface hint line, the chat lines and the
// right-hand text lines. Texts that may come from players, scripts or peers reach the interface
// scripts only as quoted Lua strings (SafeString_UTF8), never as Lua code.
#include "core/diag/debug_log.h"
#include "core/diag/exception.h"
#include "core/diag/serr.h"
#include "core/startup/global_routines.h"
#include "core/startup/kelm_init.h"
#include "core/text/wide_string.h"
#include "drawing/frame_prepare.h"
#include "drawing/minimap.h"
#include "faces/interface/unit_faces.h"
#include "front/face_boxes.h"
#include "front/game_hints.h"
#include "front/game_screen.h"
#include "front/hint_bar.h"
#include "front/info_panel.h"
#include "front/interface_actions.h"
#include "front/interface_bindings.h"
#include "front/main_window.h"
#include "kgui/kgui_desktop.h"
#include "kgui/kgui_element.h"
#include "kgui/kgui_registry.h"
#include "lua/game_lua.h"
#include "lua/lua_args.h"
#include "lua/lua_register.h"
#include "lua/lua_strings.h"
#include "map/face_portrait.h"
#include "map/hex_map.h"
#include "map/unit_creators.h"
#include "map/view_rect.h"
#include "net/multi.h"
#include "pictures/change_list.h"
#include "pictures/layer.h"
#include "platform/clock.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/unit_predicates.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "sail/campaign/camp_save.h"
#include "session/command/mouse_input.h"
#include "session/command/selection.h"
#include "session/control/game_session.h"
#include "session/game_clock.h"
#include "session/mission/mission_load.h"
#include "session/multi_def.h"
#include "session/tick/game_tick.h"
#include "sound/game_music.h"

#include <algorithm>
#include <array>
#include <lua5.2/lua.h>
#include <string>

namespace kelm {

int32_t LastRTextTop = 0;
int32_t GameHintsWidth = 0;
int32_t KGUI_GameWindowID = -1;

namespace {

// QV_GAMEWINDOW_SET (element id): the GUI element the scripts made for the map view.
int L_gamewindow_set(lua_State* L) {
    const int32_t id = LuaInt(L, 1);
    if (!KGUI_Registry.GetElement(id)) {
        SError("GameScreen_Set", "Unable to find Element with ID <" + std::to_string(id) + ">", L);
        return 0;
    }
    KGUI_GameWindowID = id;
    return 0;
}

bool in_multiplayer() {
    return IsMultiplayerHook && IsMultiplayerHook();
}

// Virtual keys of the table.
constexpr uint32_t VK_TAB = 9, VK_RETURN = 13, VK_SPACE = 32, VK_ADD = 107, VK_SUBTRACT = 109,
                   VK_DIVIDE = 111, VK_F3 = 114, VK_F10 = 121, VK_E = 69, VK_X = 88;
constexpr uint32_t kShiftBits = ssShift | ssAlt | ssCtrl;

// Hands a key to the game's key handler.
void game_key(uint32_t key, uint32_t shift) {
    uint32_t k = key;
    GameKeyDown(k, shift);
}

} // namespace

bool TGameWindow::HandleEvent(TDXEvent& event) {
    if (!event.IsMouseEv) return false;
    MouseX = event.X;
    MouseY = event.Y;
    MouseKnown = true;
    // The interface's elements lie over the map view: a pointer over one of them is over the
    // interface, so the unit under it is the portrait's and the cursor is the system's.
    MouseInInterface = KGUIDesktop && KGUIDesktop->FNoMouseEventOnlyThis &&
                       KGUIDesktop->MouseOverElements(event.X + AbsLeft(), event.Y + AbsTop());
    // The middle button plays no part on the map.
    uint32_t shift = event.ShiftState & (ssShift | ssAlt | ssCtrl | ssLeft | ssRight | ssDouble);
    // A press holds the mouse for the view until every button is released, so a drag that
    // leaves the view still ends here.
    if (event.Typ == TDXEventType::evLDown || event.Typ == TDXEventType::evRDown)
        MouseOwner = this;
    else if ((event.Typ == TDXEventType::evLUp || event.Typ == TDXEventType::evRUp) &&
             !(shift & (ssLeft | ssRight)) && MouseOwner == this)
        MouseOwner = nullptr;
    if (event.Typ == TDXEventType::evMouseLeave || event.Typ == TDXEventType::evMouseEnter)
        return true;
    GameMouse(shift, event.X, event.Y, event.WheelDif);
    return true;
}

void TGameScreen::FormKeyDown(uint32_t Key, uint32_t Shift) {
    const bool multi = in_multiplayer();
    const uint32_t bits = Shift & kShiftBits;
    if (Key == VK_RETURN && multi) {
        FormKeyDownResult = true;
        RunInInterfaceLua("FROMQV_SHOWCHAT();");
    }
    if ((Key == VK_ADD || Key == VK_SUBTRACT || Key == VK_DIVIDE) && !multi && bits == 0 &&
        GameSpeedLocked == 0) {
        if (Key == VK_ADD && current_speed < 7) ++current_speed;
        if (Key == VK_SUBTRACT && current_speed > 0) --current_speed;
        if (Key == VK_DIVIDE) current_speed = 4;
    }
    if (Key == VK_TAB) GameKeyTab(Shift);
    if (Key == VK_SPACE) {
        if (!multi) {
            GamePaused = !GamePaused;
            GamePausedByUser = GamePaused;
            if (Desktop) Desktop->Invalidate();
        } else if (Multi) {
            if (MultiPaused)
                Multi->SendUnPause();
            else
                Multi->SendPause();
        }
    }
    if (Key == VK_F3 && !multi) {
        if (bits == 0)
            FormCommand(590);
        else if (bits == ssCtrl)
            FormCommand(596);
        else if (bits == (ssShift | ssCtrl))
            FormCommand(595);
    }
    if (Key == VK_F10) FormCommand(791);
    if (Key == VK_E && (Shift & ssCtrl)) game_key(Key, Shift);
    if (Key == VK_X && !(Shift & ssAlt)) game_key(Key, Shift);
    if (!(Key >= 65 && Key <= 89) && !(Key >= 97 && Key <= 122)) game_key(Key, Shift);
}

void TGameScreen::FormKeyUp(uint32_t Key, uint32_t Shift) {
    uint32_t k = Key;
    GameKeyUp(k, Shift);
}

void TGameScreen::GameKeyTab(uint32_t Shift) {
    const int32_t last = njednotek;
    if (last < 1) return;
    if (Shift & ssCtrl) {
        if (!ActiveUnit) return;
        const int32_t own = ActiveUnit->cislo;
        for (int32_t step = 1; step <= last + 1; ++step) {
            const int32_t n = (own + step) % (last + 1);
            TQVUnit* u = n >= 1 ? jednotky[n] : nullptr;
            if (u && unit_can_be_controled(u) && u->selected == 1 && u->placed) {
                click_on_unit(u, uint8_t(ssCtrl | ssLeft), true);
                return;
            }
        }
        return;
    }
    const int32_t start = ActiveUnit ? ActiveUnit->cislo + 1 : 0;
    const bool same_class = (Shift & ssShift) && ActiveUnit && ActiveUnit->FTyp == jednclovek;
    const uint8_t cls = same_class ? static_cast<const TQVHuman*>(ActiveUnit)->povolani : 0;
    for (int32_t step = 0; step <= last; ++step) {
        const int32_t n = (start + step) % (last + 1);
        TQVUnit* u = n >= 1 ? jednotky[n] : nullptr;
        const TQVHuman* h = as_human(u);
        if (!h || !unit_can_be_controled(u) || !u->placed) continue;
        if ((Shift & ssShift) && ActiveUnit && h->povolani != cls) continue;
        click_on_unit(u, uint8_t(ssLeft), true);
        return;
    }
}

void SetInterfaceHint(const std::u16string& text, int32_t DispTime) {
    uint32_t end = 0;
    if (text.empty()) {
        if (GameScreen && GameScreen->GameWindow) GameScreen->GameWindow->InterfaceHintEndTime = 0;
        RunInInterfaceLua("FROMQV_INGAME_HINT({HINT=\"\",TIME=0})");
        return;
    }
    if (DispTime != 0) end = platform::GetTickCount() + static_cast<uint32_t>(DispTime);
    if (GameScreen && GameScreen->GameWindow) GameScreen->GameWindow->InterfaceHintEndTime = end;
    RunInInterfaceLua("FROMQV_INGAME_HINT({HINT=" + TLUA::SafeString_UTF8(text) +
                      ",TIME=" + std::to_string(static_cast<uint32_t>(DispTime)) + "})");
}

void _SIHProc(const std::u16string& text, int32_t DispTime, bool AddToConsole) {
    SetInterfaceHint(text, DispTime);
    if (AddToConsole) ConsoleAddLine(Utf16ToUtf8(text));
}

void AddToChatLog(const std::u16string& text, int32_t Typ) {
    std::u16string t;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            t += u'\r';
            ++i;
        } else {
            t += text[i] == u'\n' ? u'\r' : text[i];
        }
    }
    std::vector<std::u16string> lines;
    size_t from = 0;
    for (;;) {
        const size_t cr = t.find(u'\r', from);
        if (cr == std::u16string::npos) {
            // A CR at the very end adds no empty line; an empty text is one empty line.
            if (from < t.size() || lines.empty()) lines.push_back(t.substr(from));
            break;
        }
        lines.push_back(t.substr(from, cr - from));
        from = cr + 1;
    }
    for (const std::u16string& line : lines)
        RunInInterfaceLua("FROMQV_ADDCHAT({FROM=0,TEXT=" + TLUA::SafeString_UTF8(line) +
                          ",TYPE=" + std::to_string(Typ) + "})");
    constexpr int32_t lt_Dialog = 0, la_None = 0;
    if (UnitStateHooks.DialogLog) UnitStateHooks.DialogLog(nullptr, text, lt_Dialog, la_None);
    ConsoleAddLine(Utf16ToUtf8(text));
}

std::string InterfPath, InterfPath2, InterfPathGameScreen;
int32_t LastInterfSide = 0;

int32_t NationToInterfaceSide(int32_t nation) {
    return nation == 0 ? 4 : nation == 2 ? 3 : nation == 3 ? 2 : nation;
}

int32_t GetSideID() {
    // A campaign names its side; the interface side counts outside one.
    if (campaign.side >= 0) return campaign.side;
    if (InterfSide == 0) return 0;
    if (InterfSide == 2 || InterfSide == 5 || InterfSide == 8) return 2;
    if (InterfSide == 3 || InterfSide == 6 || InterfSide == 9) return 3;
    return 1;
}

void BindGameWindowLua() {
    SetLuaApiFunction("QV_GAMEWINDOW_SET", L_gamewindow_set);
}

void TGameScreen::SetSide(int32_t NewSide) {
    Width = ScrWidth;
    Height = ScrHeight;
    InterfSide = NewSide;
    LastInterfSide = NewSide;
    static const char* const kNations[] = {"Amer\\", "Rus\\", "Arab\\"};
    static const char* const kResolutions[] = {"1024\\", "800\\", "640\\"};
    if (NewSide == 0) {
        InterfPath = "Alien\\";
        InterfaceFolder = InterfPath;
        return;
    }
    if (NewSide >= 1 && NewSide <= 9) {
        InterfPath = kNations[(NewSide - 1) % 3];
        InterfPath2 = InterfPath + kResolutions[(NewSide - 1) / 3];
    }
    // The units' portraits take their nation backgrounds and fall-back pictures from it.
    InterfaceFolder = InterfPath;
    InterfPathGameScreen = InterfPath2 + "GameScreen\\";
    jednotky_zmeneny = true;
    for (int32_t n = 1; n <= njednotek; ++n) {
        TQVUnit* u = jednotky[n];
        if (!u) continue;
        if (TQVHuman* h = as_human(u)) change_human_face_background(*h);
        if (DestroyFaceList_hook) DestroyFaceList_hook(n);
    }
    if (GameWindow) {
        GameWindow->Top = 0;
        GameWindow->Width = ScrWidth;
        GameWindow->Height = ScrHeight;
    }
    RunInInterfaceLua("FROMQV_SETGAMEWINDOW(" + std::to_string(ScrWidth) + "," +
                      std::to_string(ScrHeight) + ",0);");
    // The scripts placed the map view's element: the view takes its place and size.
    if (const TKGUI_Element* e = KGUI_Registry.GetElement(KGUI_GameWindowID); e && GameWindow) {
        const TKGUI_Size r = e->GetSize();
        GameWindow->Left = int32_t(r.X);
        GameWindow->Top = int32_t(r.Y);
        GameWindow->Width = int32_t(r.W);
        GameWindow->Height = int32_t(r.H);
    }
    if (!edit_mode && GameWindow && (mvr.dx != GameWindow->Width || mvr.dy != GameWindow->Height)) {
        mvr.dx = uint16_t(GameWindow->Width);
        mvr.dy = uint16_t(GameWindow->Height);
        chlist_init(mvr.dx, mvr.dy);
    }
    GameHintsWidth = 0;
    // The hint pictures of the new nation; a damaged definition file goes to the caller.
    InitHints();
    if (Desktop) Desktop->Invalidate();
    if (TKGUI_Element* label = BoundElement(KGUI_PausedLabel)) label->SetVisible(false);
    reset_minimap32();
    AdjustRTexts(0);
    TKGUI_Element* film = BoundElement(KGUI_Film1);
    if (!film || !film->Visibility()) RunInInterfaceLua("FROMQV_SHOWFILMS(true)");
    if (in_multiplayer()) {
        try {
            const int32_t side = std::clamp(MultiDef.YourColor, 0, 9);
            RunInInterfaceLua(
                "FROMQV_CHANGEINTERFACE(" +
                std::to_string(NationToInterfaceSide(MultiDef.Colors[size_t(side)].Nation)) + ")");
        } catch (...) {
            // The scripts' answer to the nation is not the switch's concern; it has happened.
        }
    } else {
        RunInInterfaceLua("FROMQV_CHANGEINTERFACE(" + std::to_string(GetSideID()) + ")");
    }
}

void _UICloseGame() {
    // The closed game's last picture does not show under the next one.
    if (tlayer* final_layer = get_final_layer()) clear_layer(final_layer, 0);
    GamePaused = false;
    GamePausedByUser = false;
    MultiPaused = false;
    MultiPausedTicks = 0;
    // The info panel forgets the unit it showed, so the next game's first unit is sent anew.
    ipdata.number = 0;
    ipdata.typ = -1;
    jednotky_zmeneny = true;
    info_zmeneno = true;
    ActiveUnit = nullptr;
    ResourcePanel.Num = 0;
    ClearFaceBoxes();
    ClearHints();
    // The closed game's portraits go with it; its units are gone by now.
    for (int32_t n = 1; n <= maxjednotky; ++n)
        if (!jednotky[n]) DestroyUnitFace(n);
    // Everything of the closed game must be gone by now.
    for (int32_t n = 1; n <= maxjednotky; ++n) {
        const TFaceList& face = UnitFaces[size_t(n)];
        if (jednotky[n] || !face.BigFace.empty() || !face.BigFace32.empty() || face.BigFaceW != 0 ||
            face.BigFaceH != 0)
            throw Exception("CloseGame:   Unit no." + std::to_string(n) + " not fully dealocated");
    }
    StopAllSounds();
    // A mission's own music (class 4) gives way to the menus' automatic choice.
    if (music_class == 4) {
        music_class_play = 0;
        MusicID = 0;
        music_class = 2;
        music_class_act = 2;
    }
    if (ResetCursorHook) ResetCursorHook();
}

void AdjustRTexts(int32_t OverH) {
    if (OverH + 10 == LastRTextTop) return;
    for (int32_t C = 1; C <= 15; ++C)
        RunInInterfaceLua("FROMQV_DISPLAY_STRINGS_ADJUST_TOP({ID=" + std::to_string(C) +
                          ",TOP=" + std::to_string(OverH + 15 * C - 5) + "});");
    LastRTextTop = OverH + 10;
}

void animtext_r_draw() {
    // The 15 display strings, each quoted for Lua (texts from scripts never become Lua code),
    // "^" shown as the colour escape "#C".
    // A logging run notes each line whose text changed, for the driven tests and for diagnosis.
    static std::array<std::u16string, 15> logged;
    std::string entries;
    for (int32_t C = 0; C < 15; ++C) {
        std::u16string text;
        if (C < nrvypisu && C < int32_t(rvypisy.size()))
            for (char16_t c : rvypisy[size_t(C)])
                text += c == u'^' ? std::u16string(u"#C") : std::u16string(1, c);
        if (text != logged[size_t(C)]) {
            logged[size_t(C)] = text;
            DebugLog(LOG_DX, "Display string " + std::to_string(C + 1) + ": " +
                                 (C < nrvypisu ? Utf16ToUtf8(rvypisy[size_t(C)]) : std::string()));
        }
        LUASTR_ARRAY_ADD(entries, C, TLUA::SafeString_UTF8(text));
    }
    RunInInterfaceLua("FROMQV_DISPLAY_STRINGS({" + entries + "})");
}

} // namespace kelm
