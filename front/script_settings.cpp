// The settings the interface scripts change and read; see script_settings.h.
#include "front/script_settings.h"

#include "core/archive/pak_globals.h"
#include "core/diag/serr.h"
#include "core/startup/globals.h"
#include "core/startup/helpers.h"
#include "core/startup/kelm_init.h"
#include "core/startup/lang_load.h"
#include "core/startup/language_choice.h"
#include "core/text/ascii_text.h"
#include "core/text/ini_file.h"
#include "front/display.h"
#include "front/main_window.h"
#include "kgui/kgui_start.h"
#include "lua/game_lua.h"
#include "lua/lua_args.h"
#include "lua/lua_register.h"
#include "platform/path.h"
#include "render/renderer.h"

#include <algorithm>
#include <lua5.2/lua.h>

namespace kelm {

namespace {

// Each value is stored at once, the file rewritten whole.
void Store(const char* file, const char* section, const char* key, const std::string& value) {
    // The file lies in the program's folder. The value must be a single line, which the callers
    // ensure by checking texts or by passing "1" and "0".
    TIniFile ini(platform::ResolvePath(ExeDir + file));
    ini.WriteString(section, key, value);
}

void StoreMain(const char* key, bool value) {
    Store("kelm.ini", "Main", key, value ? "1" : "0");
}

// Lets a script pass either type for a text setting; true becomes "1". A TSpecialValue holds a
// text or a boolean, so the second get succeeds once the first test has failed.
std::string TextOf(const TSpecialValue& v) {
    if (const std::string* s = std::get_if<std::string>(&v)) return *s;
    return std::get<bool>(v) ? "1" : "0";
}

// Only the empty text and "0" mean off. Any other text is on, even "false" or "00".
bool SwitchOf(const TSpecialValue& v) {
    if (const bool* b = std::get_if<bool>(&v)) return *b;
    const std::string& s = std::get<std::string>(v);
    return !s.empty() && s != "0";
}

// A stored value is one line of the settings file: a line break or another control byte
// would end it and write keys of the script's choosing.
bool OneLine(const std::string& value) {
    // The cast matters where char is signed: bytes of 128 and above, as in UTF-8 letters, would be
    // negative there and count as control bytes.
    return std::none_of(value.begin(), value.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 32; });
}

// A language code names folders and archive entries ("#" + code, "." + code + "\"): letters
// and digits only, so that a script's text cannot lead a path elsewhere.
bool LanguageCode(const std::string& code) {
    // An empty code passes, and the callers take it as English. Small letters fail, so callers
    // convert to capitals first.
    return code.size() <= 8 && std::all_of(code.begin(), code.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

// A resolution "WxH": false changes nothing (no "x", or a size the game cannot use).
bool SetResolution(const std::string& value) {
    if (!OneLine(value)) {
        SError("QV_SPECIAL_SETTINGS_SET", "unusable resolution <" + value + ">", nullptr);
        return false;
    }
    const std::string lower = AsciiLower(value);
    // Searched in the lowered copy, so "1280X720" works as well as "1280x720".
    const size_t x = lower.find('x');
    if (x == std::string::npos) return false;
    // A half that is not a number falls back to its default: "1280x" is read as 1280 by 768.
    const int32_t w = IntDef(TrimBlanks(lower.substr(0, x)), 1024);
    const int32_t h = IntDef(TrimBlanks(lower.substr(x + 1)), 768);
    // The current size is no change: nothing is stored and no restart is asked for.
    if (w == ScrWidth && h == ScrHeight) return false;
    // A script's text never makes a window the game cannot draw into.
    if (!ScreenSizeUsable(w, h)) {
        SError("QV_SPECIAL_SETTINGS_SET", "unusable resolution <" + value + ">", nullptr);
        return false;
    }
    // Stored as the script wrote it, and only after both checks, so a refused size never reaches
    // the file.
    Store("eset.ini", "General", "Resolution", value);
    ScrWidth = w;
    ScrHeight = h;
    return true;
}

bool SetTextLanguage(const std::string& value) {
    const std::string code = AsciiUpper(value);
    // Compared in capitals, so "cze" is no change while "CZE" is in force.
    if (code == ForceInstLang) return false;
    if (!LanguageCode(code)) {
        SError("QV_SPECIAL_SETTINGS_SET", "unusable language <" + value + ">", nullptr);
        return false;
    }
    Store("kelm.ini", "Main", "Language", code);
    if (!code.empty() && code != "ENG") {
        // For "cze" the signature becomes "#CZE". English has none, so both signatures are cleared
        // in the other branch.
        LangSignature = "#" + code;
        LangSignature2 = LangSignature;
        ForceInstLang = code;
    } else {
        LangSignature.clear();
        LangSignature2.clear();
        ForceInstLang = "ENG";
    }
    return true;
}

bool SetSpeechLanguage(const std::string& value) {
    const std::string code = AsciiUpper(value);
    if (code == ForceDubbingLang) return false;
    if (!LanguageCode(code)) {
        SError("QV_SPECIAL_SETTINGS_SET", "unusable language <" + value + ">", nullptr);
        return false;
    }
    Store("kelm.ini", "Main", "Language_Dubbing", code);
    if (!code.empty() && code != "ENG") {
        // For "cze" this gives ".CZE\", and for English just "\". SpecialSettingsGet takes the
        // code back out of this text, so the two must keep the same form.
        LangDirExt = LangDirExt2 = "." + code + "\\";
        ForceDubbingLang = code;
    } else {
        LangDirExt = LangDirExt2 = "\\";
        ForceDubbingLang.clear();
    }
    return true;
}

int L_set(lua_State* L) {
    std::vector<TSpecialPair> pairs;
    // Arguments come as setting and value in turn. A last setting without a value is dropped: five
    // arguments make two pairs, read at 1 and 3.
    const int count = lua_gettop(L) / 2;
    for (int i = 0; i < count; ++i) {
        const int at = 1 + 2 * i;
        TSpecialPair pair;
        pair.Setting = LuaInt(L, at);
        // Only a real boolean is kept as one. Everything else, numbers included, goes through
        // LuaText and is interpreted later by the setting itself.
        if (lua_isboolean(L, at + 1))
            pair.Value = static_cast<bool>(lua_toboolean(L, at + 1));
        else
            pair.Value = LuaText(L, at + 1);
        pairs.push_back(std::move(pair));
    }
    // All pairs are read before the first is applied, so the changes share one display change and
    // one restart.
    SpecialSettingsSet(pairs);
    return 0;
}

int L_get(lua_State* L) {
    const TSpecialValue v = SpecialSettingsGet(LuaInt(L, 1));
    if (const bool* b = std::get_if<bool>(&v))
        lua_pushboolean(L, *b);
    else {
        const std::string& s = std::get<std::string>(v);
        lua_pushlstring(L, s.data(), s.size());
    }
    return 1;
}

} // namespace

void SpecialSettingsSet(const std::vector<TSpecialPair>& pairs) {
    // Collected over the whole list and acted on once at the end, however many settings changed.
    bool restart = false, windowMode = false;
    for (const TSpecialPair& p : pairs) {
        switch (static_cast<TSpecialSetting>(p.Setting)) {
        case TSpecialSetting::Resolution:
            if (SetResolution(TextOf(p.Value))) restart = windowMode = true;
            break;
        case TSpecialSetting::TextLanguage:
            if (SetTextLanguage(TextOf(p.Value))) restart = true;
            break;
        case TSpecialSetting::SpeechLanguage:
            if (SetSpeechLanguage(TextOf(p.Value))) restart = true;
            break;
        case TSpecialSetting::Windowed: {
            const bool windowed = SwitchOf(p.Value);
            // WindowFullScreen is the opposite of the setting, hence the negation: windowed while
            // in full screen compares true with false, which is a change.
            if (windowed != !WindowFullScreen) {
                WindowFullScreen = !windowed;
                StoreMain("Windowed", windowed);
                restart = windowMode = true;
            }
            break;
        }
        case TSpecialSetting::VSync: {
            const bool on = SwitchOf(p.Value);
            if (on != !EnableNOVSYNC) {
                EnableNOVSYNC = !on;
                // The renderer may not exist yet; the switch and the stored value are updated all
                // the same.
                if (Renderer) Renderer->SetVSync(on);
                StoreMain("EnableVSync", on);
            }
            break;
        }
        case TSpecialSetting::FpsCounter: {
            const bool on = SwitchOf(p.Value);
            if (on != EnableFPSCounter) {
                EnableFPSCounter = on;
                // Two opposite flags describe the same counter and must change together.
                DisableFpsCounter = !on;
                FPSSTR.clear();
                // Hands the scripts an empty text, so the last count does not stay on the screen.
                if (LUAScript) LUAScript->ToLua("FROMQV_FPSCOUNTER(\"\");");
                StoreMain("EnableFPSCounter", on);
            }
            break;
        }
        case TSpecialSetting::MouseLimit: {
            const bool on = SwitchOf(p.Value);
            if (on != LimitMouse2) {
                LimitMouse2 = on;
                LimitWithClipRect = on;
                StoreMain("LimitMouse", on);
            }
            break;
        }
        default:
            break;
        }
    }
    // The display mode is changed before the interface restarts, so that the restart finds the new
    // size and window mode. VSync, the counter and the mouse limit need neither step.
    if (windowMode) ChangeCoopLevel();
    if (restart) KGUI_Restart();
}

TSpecialValue SpecialSettingsGet(int32_t setting) {
    switch (static_cast<TSpecialSetting>(setting)) {
    case TSpecialSetting::Resolution:
        return std::to_string(ScrWidth) + "x" + std::to_string(ScrHeight);
    case TSpecialSetting::TextLanguage:
        return LangCode();
    case TSpecialSetting::SpeechLanguage: {
        // LangDirExt is "." + code + "\" for a speech language other than English.
        const std::string& ext = LangDirExt;
        // Cuts off the leading "." and the final "\": ".CZE\" has 5 characters, and 3 of them from
        // position 1 give "CZE". The plain "\" of English fails the test.
        if (ext.size() > 2 && ext.front() == '.') return ext.substr(1, ext.size() - 2);
        return std::string("ENG");
    }
    case TSpecialSetting::Windowed:
        return !WindowFullScreen;
    case TSpecialSetting::VSync:
        return !EnableNOVSYNC;
    case TSpecialSetting::FpsCounter:
        return EnableFPSCounter;
    case TSpecialSetting::MouseLimit:
        return LimitMouse2;
    default:
        // An unknown number reads as false, just as setting one is ignored.
        return false;
    }
}

// Both names share the TSpecialSetting numbers, so a script reads a setting under the same number
// it sets it with.
void BindSpecialSettingsLua() {
    SetLuaApiFunction("QV_SPECIAL_SETTINGS_SET", L_set);
    SetLuaApiFunction("QV_SPECIAL_SETTINGS_GET", L_get);
}

} // namespace kelm
