// The in-game hints on the hint bar; see hint_bar.h.
#include "front/hint_bar.h"

#include "core/diag/debug_log.h"
#include "core/sound/sound_system.h"
#include "core/startup/global_init.h"
#include "core/text/lang_texts.h"
#include "front/game_hints.h"
#include "front/game_screen.h"
#include "front/main_window.h"
#include "kgui/kgui_element.h"
#include "kgui/kgui_registry.h"
#include "kgui/kgui_types.h"
#include "lua/game_lua.h"
#include "lua/lua_args.h"
#include "lua/lua_instance.h"
#include "lua/lua_register.h"
#include "map/hex_map.h"
#include "map/view_rect.h"
#include "pictures/view_geometry.h"
#include "platform/clock.h"
#include "platform/utf.h"
#include "session/control/game_session.h"
#include "sound/game_music.h"

#include <algorithm>

namespace kelm {

// Keeps the hints in order of arrival and works out each one's place on the bar from its age.
// AddHint runs a Lua statement that makes the element and returns its id through QV_SETHINTELEMENT
// into HINT_Element, which AddHint reads as soon as the statement ends. HintTick then slides,
// queues and expires the hints, while a click comes back through the element's callback and
// QV_HINTCLICK to KGUI_DoHint. Elements are held by id and looked up at each use, so one that has
// gone is passed over.
std::vector<std::unique_ptr<THint>> GameHints;
int32_t HINT_Element = 0;
int32_t KGUI_Hintbar = 0;
THintHooks HintHooks;

namespace {

constexpr int32_t kChatFirst = 20, kChatLast = 29;
constexpr int32_t kTipText = 713, kCampaignStartText = 714;
// Both are in pixels: how far from the bar's right end a new hint starts, and the least distance
// between the left edges of neighbours.
constexpr int32_t kEntryGap = 20, kSpacing = 22;
const char* const kHintSound = "effects\\interface\\hint.wav";
// The values put in for %id and %b arrive as arguments 1 and 2 of QV_HINTCLICK.
const char* const kHintClick = "FROMKGUI_HINT_HIDE();QV_HINTCLICK(%id,%b);";

TKGUI_Element* ElementOf(int32_t id) {
    return id > 0 ? KGUI_Registry.GetElement(id) : nullptr;
}

uint32_t HintClockNow() {
    return HintHooks.Clock ? HintHooks.Clock() : platform::GetTickCount();
}

// The first non-empty line (lines end at CR; a LF after it is dropped).
std::u16string FirstLine(const std::u16string& text) {
    size_t start = 0;
    // The test allows start to equal the size, where substr still gives an empty string; the next
    // step goes past the end and stops the loop.
    while (start <= text.size()) {
        size_t end = text.find(u'\r', start);
        if (end == std::u16string::npos) end = text.size();
        std::u16string line = text.substr(start, end - start);
        // For CR LF "Attack" CR LF "Now" the first piece is empty, the second is LF "Attack", and
        // "Attack" is returned.
        while (!line.empty() && line.front() == u'\n')
            line.erase(0, 1);
        if (!line.empty()) return line;
        start = end + 1;
    }
    return {};
}

// Outside multiplayer the start of a campaign explains the hints.
bool AtCampaignStart() {
    if (Multiplayer || current_camp_save.empty() || !SessionHooks.camp_save) return false;
    const std::optional<TCampSaveView> save = SessionHooks.camp_save(current_camp_save);
    return save && save->first;
}

void FreeElement(int32_t id) {
    if (TKGUI_Element* e = ElementOf(id)) e->Destroy();
}

} // namespace

std::string HintPicture(int32_t Typ) {
    // The conditional yields a string by value, and binding it to the reference keeps it alive to
    // the end of the function.
    const std::string& name =
        Typ >= 0 && Typ <= 255 ? GameHintsParams[static_cast<size_t>(Typ)].FName : std::string();
    if (name.empty()) return "hint-default.png";
    std::string file = name;
    // Folders go before the extension, or a dot in a folder name would cut too early:
    // "v1.2\attack.tga" becomes "attack.tga", then "attack", then "attack.png".
    const size_t folder = file.find_last_of("\\/");
    if (folder != std::string::npos) file.erase(0, folder + 1);
    const size_t dot = file.rfind('.');
    if (dot != std::string::npos) file.erase(dot);
    return TLUA::FixFilename(file + ".png");
}

void AddHint(const std::u16string& Hint, uint32_t ExpireTime, int32_t Typ, int32_t x, int32_t y) {
    if (Sound) Sound->Play(kHintSound, false, VolumeEffects, false);
    if (Typ >= kChatFirst && Typ <= kChatLast) {
        AddToChatLog(Hint, Typ);
        return;
    }
    // A logging run notes each hint with its text, for the driven tests and for diagnosis.
    DebugLog(LOG_DX, "Hint: " + platform::Utf16ToUtf8(Hint));
    if (Typ < 0 || Typ > 255) Typ = 0;
    auto hint = std::make_unique<THint>();
    hint->Hint = Hint;
    hint->Time = HintClockNow();
    // This is a length of time counted from Time, not a moment on the clock.
    hint->ExpireTime = ExpireTime;
    hint->Typ = Typ;
    hint->x = x;
    hint->y = y;
    // The scripts make the element while the statement runs; a script that fails to hand one
    // back leaves the hint out instead of waiting for it.
    HINT_Element = 0;
    const std::string statement =
        "QV_SETHINTELEMENT(MakeHint(" + TLUA::SafeAnsiString(HintPicture(Typ)) + "));";
    if (HintHooks.RunLua) HintHooks.RunLua(statement);
    // With no RunLua hook the id is still 0 here, so the hint is dropped although its sound has
    // been played.
    TKGUI_Element* element = ElementOf(HINT_Element);
    if (!element) return;
    hint->Element = HINT_Element;
    std::u16string hover = Kelm2Ostr(FirstLine(Hint));
    // In single player a type 0 hint at a campaign's start reads: text 713, a space, the first
    // line, a CR, text 714.
    if (!Multiplayer) {
        if (AtCampaignStart()) hover += u"\r" + LangGetString(kCampaignStartText);
        if (Typ == 0) hover = LangGetString(kTipText) + u" " + hover;
    }
    element->SetHint(hover);
    element->FCallbacks[CALLBACK_MOUSEDOWN] = kHintClick;
    // Adding at the end keeps the oldest hint first, which HintTick needs to queue from the left.
    GameHints.push_back(std::move(hint));
}

void HintTick() {
    const TKGUI_Element* bar = ElementOf(KGUI_Hintbar);
    const int32_t width = bar ? static_cast<int32_t>(bar->FW) : 0;
    bool removed = false;
    bool restart = true;
    while (restart) {
        restart = false;
        int32_t e = 0;
        const uint32_t now = HintClockNow();
        for (auto it = GameHints.begin(); it != GameHints.end(); ++it) {
            THint& h = **it;
            // The unsigned difference stays right when the clock wraps: from 0xFFFFFF00 to 0x100
            // is 512 ms. A hint with 5000 ms is still kept at exactly 5000.
            if (h.ExpireTime != 0 && now - h.Time > h.ExpireTime) {
                FreeElement(h.Element);
                // Erasing invalidates the iterator, so the pass starts again with e at 0 and the
                // remaining hints close the gap.
                GameHints.erase(it);
                removed = restart = true;
                break;
            }
            // Hints move one pixel per millisecond. With a width of 600, an age of 100 gives 480;
            // ages of 700 and 650 give -120 and -70, which the queue raises to 0 and 22. The sum
            // is 64-bit because the age of a hint without expiry can exceed an int32_t.
            const int64_t wanted = int64_t{width} - kEntryGap - int64_t{now - h.Time};
            const int32_t x = static_cast<int32_t>(std::max<int64_t>(wanted, e));
            e = x + kSpacing;
            TKGUI_Element* element = ElementOf(h.Element);
            // The slot has already been counted in e, so a hint whose element is gone still holds
            // its place until it is removed.
            if (!element) continue;
            if (element->FX != x) {
                element->FX = x;
                // A hidden element is shown only after FX has its place on the bar, so it does not
                // first appear where the script put it.
                if (!element->FVisible) {
                    element->FVisible = true;
                    element->BringToFront();
                }
            }
        }
    }
    if (removed) return;
    // Raising from the newest to the oldest leaves the oldest hint in front.
    for (auto it = GameHints.rbegin(); it != GameHints.rend(); ++it)
        if (TKGUI_Element* element = ElementOf((*it)->Element)) element->BringToFront();
}

void HintPauseAdjust(uint32_t now, bool standing) {
    static uint32_t LastHintCheckTime = 0;
    const uint32_t since = now - LastHintCheckTime;
    if (since < 100) return;
    // Noted while the game runs as well, so a pause adds only the time since the last check and
    // not the running time before it.
    LastHintCheckTime = now;
    if (!standing) return;
    // Time is left alone, so hints go on sliding during a pause. A zero must stay zero, or a hint
    // without expiry would gain one.
    for (const auto& h : GameHints)
        if (h->ExpireTime != 0) h->ExpireTime += since;
}

void ClearHints() {
    if (!KGUI_IS_RESTARTING)
        for (const auto& h : GameHints)
            FreeElement(h->Element);
    GameHints.clear();
}

void FreeHints() {
    GameHints.clear();
}

void KGUI_DoHint(int32_t ElementId, bool Left) {
    const auto it = std::find_if(GameHints.begin(), GameHints.end(),
                                 [&](const auto& h) { return h->Element == ElementId; });
    if (it == GameHints.end()) return;
    THint& h = **it;
    if (Left) {
        h.Deleted = true;
        const bool go = HintHooks.ShowHint && HintHooks.ShowHint(h.Hint, h.x != -1);
        if (go && h.x != -1 && valid_hex(h.x, h.y)) {
            int32_t px = 0, py = 0;
            hex_coordinates(h.x, h.y, px, py);
            // Centres the view on the hex: px 1000 with a view 800 wide gives x 600, before
            // NormalizeMvrXY adjusts it.
            mvr.x = px - mvr.dx / 2;
            mvr.y = py - mvr.dy / 2;
            NormalizeMvrXY();
        }
    }
    FreeElement(h.Element);
    GameHints.erase(std::find_if(GameHints.begin(), GameHints.end(),
                                 [&](const auto& g) { return g->Element == ElementId; }));
}

int QV_SETHINTELEMENT(lua_State* L) {
    const int32_t id = LuaInt(L, 1);
    // An id that finds no element is stored as 0, which AddHint takes as a failure.
    HINT_Element = ElementOf(id) ? id : 0;
    return 0;
}

int QV_HINTBAR_SET(lua_State* L) {
    const int32_t id = LuaInt(L, 1);
    KGUI_Hintbar = ElementOf(id) ? id : 0;
    return 0;
}

int QV_HINTCLICK(lua_State* L) {
    KGUI_DoHint(LuaInt(L, 1), LuaInt(L, 2) == 0);
    return 0;
}

void BindHintLuaFunctions() {
    // These names must match the ones written into the statement in AddHint and into kHintClick.
    SetLuaApiFunction("QV_SETHINTELEMENT", QV_SETHINTELEMENT);
    SetLuaApiFunction("QV_HINTBAR_SET", QV_HINTBAR_SET);
    SetLuaApiFunction("QV_HINTCLICK", QV_HINTCLICK);
}

} // namespace kelm
