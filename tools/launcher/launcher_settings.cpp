// The launcher's settings; see launcher_settings.h.
#include "tools/launcher/launcher_settings.h"

#include "core/text/errors.h"
#include "core/text/ini_file.h"
#include "platform/ascii_text.h"
#include "platform/display/window.h"
#include "platform/path.h"
#include "platform/registry.h"
#include "platform/utf.h"
#include "tools/launcher/launcher_bridge.h"

#include <algorithm>

namespace kelm {

namespace {

std::u16string Wide(const std::string& s) {
    return platform::Utf8ToUtf16(s);
}

// A decimal integer and nothing else (an optional sign, then digits, within 32 bits).
bool DecimalValue(const std::string& text, int32_t& out) {
    size_t i = text.size() > 0 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i >= text.size() || text.size() - i > 10) return false;
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
    }
    if (text[0] == '-') v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int32_t>(v);
    return true;
}

} // namespace

void TLauncherRegistry::OpenKey() {
    platform::RegCreateKey(kKey);
}

std::string TLauncherRegistry::ReadString(const std::string& name, const std::string& def) const {
    const std::optional<platform::RegValue> v = platform::RegQueryValue(kKey, Wide(name));
    if (!v || v->kind != platform::RegKind::String) return def;
    const std::string text = platform::Utf16ToUtf8(v->text);
    return text.size() <= 255 ? text : def;
}

bool TLauncherRegistry::ReadBool(const std::string& name, bool def) const {
    return ReadString(name, def ? "1" : "0") == "1";
}

int32_t TLauncherRegistry::ReadInteger(const std::string& name, int32_t def) const {
    int32_t value = 0;
    return DecimalValue(ReadString(name, std::to_string(def)), value) ? value : -1;
}

void TLauncherRegistry::WriteString(const std::string& name, const std::string& text) const {
    platform::RegValue v;
    v.text = Wide(text);
    platform::RegSetValue(kKey, Wide(name), v);
}

void TLauncherRegistry::WriteBool(const std::string& name, bool value) const {
    WriteString(name, value ? "1" : "0");
}

void TLauncherRegistry::WriteInteger(const std::string& name, int32_t value) const {
    WriteString(name, std::to_string(value));
}

std::vector<std::string>
TLauncherSettings::BuildResolutionList(const std::vector<std::pair<int32_t, int32_t>>& modes) {
    std::vector<std::string> list;
    for (const auto& [w, h] : modes) {
        if (w < 1024 || h < 768) continue;
        const std::string text = std::to_string(w) + "x" + std::to_string(h);
        if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
    }
    std::stable_sort(list.begin(), list.end(), [](const std::string& a, const std::string& b) {
        return platform::AsciiLower(a) < platform::AsciiLower(b);
    });
    return list;
}

void TLauncherSettings::Load(const std::string& folder,
                             const std::vector<std::pair<int32_t, int32_t>>& modes) {
    FFolder = folder;
    FLanguages = TStringFile();
    const std::string qvsf = platform::ResolvePath(folder + "kelm.qvsf");
    // A launcher without its language file still starts; its texts are then empty.
    if (platform::FileExists(qvsf)) {
        try {
            FLanguages.LoadFromFile(qvsf);
        } catch (const EInOutError&) {
            // A short file keeps the languages read before its end.
        }
    }
    const std::string kelmIni = platform::ResolvePath(folder + "kelm.ini");
    if (platform::FileExists(kelmIni)) {
        const TIniFile ini(kelmIni);
        const std::string code = ini.ReadString("Main", "Language", "ENG");
        FLanguage = std::max(0, FLanguages.LanguageIndex(Wide(code)));
        FVSync = ini.ReadBool("Main", "EnableVSync", FVSync);
        FFPSCounter = ini.ReadBool("Main", "EnableFPSCounter", FFPSCounter);
        FWindowed = ini.ReadBool("Main", "Windowed", FWindowed);
    }
    FResolutions = BuildResolutionList(modes);
    FRegistry.OpenKey();
    int32_t desktop = 0;
    if (!modes.empty()) {
        const platform::Point screen = platform::PrimaryScreenSize();
        const std::string text = std::to_string(screen.x) + "x" + std::to_string(screen.y);
        const auto it = std::find(FResolutions.begin(), FResolutions.end(), text);
        if (it != FResolutions.end()) desktop = static_cast<int32_t>(it - FResolutions.begin());
    }
    FResolution = FRegistry.ReadInteger("ResDet2011", desktop);
    // A stored number that is none, or lies outside the list, gives the desktop's size.
    if (FResolution < 0 || FResolution >= static_cast<int32_t>(FResolutions.size()))
        FResolution = desktop;
    FSubtitles = FRegistry.ReadBool("EO_VidTit", FSubtitles);
    const std::string esetIni = platform::ResolvePath(folder + "eset.ini");
    if (platform::FileExists(esetIni)) {
        const TIniFile ini(esetIni);
        FUseOpenGL = ini.ReadInteger("Graphics", "UseOpenGL", FUseOpenGL);
        FKGUI = ini.ReadBool("OpenGL", "UseKGUI", FKGUI);
        FSingleRes = ini.ReadBool("OpenGL", "SingleResolution", FSingleRes);
        FSkip = ini.ReadBool("General", "Skip", FSkip);
        FBorder = ini.ReadBool("General", "Border", FBorder);
        const std::string res = platform::AsciiLower(ini.ReadString("General", "Resolution", ""));
        const auto it = std::find(FResolutions.begin(), FResolutions.end(), res);
        if (it != FResolutions.end()) FResolution = static_cast<int32_t>(it - FResolutions.begin());
        FSubtitles = ini.ReadBool("General", "Subtitles", FSubtitles);
    }
}

std::string TLauncherSettings::ShortName() const {
    if (FLanguage < 0 || FLanguage >= static_cast<int32_t>(FLanguages.Languages.size()))
        return "ENG";
    return platform::Utf16ToUtf8(FLanguages.Languages[size_t(FLanguage)].ShortName);
}

void TLauncherSettings::Save() const {
    TIniFile kelm(platform::ResolvePath(FFolder + "kelm.ini"));
    kelm.WriteString("Main", "Language", ShortName());
    kelm.WriteBool("Main", "EnableVSync", FVSync);
    kelm.WriteBool("Main", "EnableFPSCounter", FFPSCounter);
    kelm.WriteBool("Main", "Windowed", FWindowed);
    TIniFile eset(platform::ResolvePath(FFolder + "eset.ini"));
    eset.WriteInteger("Graphics", "UseOpenGL", FUseOpenGL);
    eset.WriteBool("OpenGL", "UseKGUI", FKGUI);
    eset.WriteBool("OpenGL", "SingleResolution", FSingleRes);
    eset.WriteBool("General", "Skip", FSkip);
    eset.WriteBool("General", "Border", FBorder);
    // Without a list entry for the number the stored resolution stays as it was.
    if (FResolution >= 0 && FResolution < static_cast<int32_t>(FResolutions.size()))
        eset.WriteString("General", "Resolution", FResolutions[size_t(FResolution)]);
    eset.WriteBool("General", "Subtitles", FSubtitles);
}

TSettingValue TLauncherSettings::Get(int32_t setting) const {
    auto number = [](int32_t n) { return TSettingValue{true, n, false}; };
    auto truth = [](bool b) { return TSettingValue{false, 0, b}; };
    switch (setting) {
    case SETTING_LANGUAGE:
        return number(FLanguage);
    case SETTING_RENDERER:
        // The stored value is the settings file's; its lowest cannot go lower.
        return number(FUseOpenGL == INT32_MIN ? INT32_MIN : FUseOpenGL - 1);
    case SETTING_RESOLUTION:
        return number(FResolution);
    case SETTING_WINDOWED:
        return truth(FWindowed);
    case SETTING_VSYNC:
        return truth(FVSync);
    case SETTING_SUBTITLES:
        return truth(FSubtitles);
    case SETTING_SINGLERES:
        return truth(FSingleRes);
    case SETTING_KGUI:
        return truth(FKGUI);
    case SETTING_FPSCOUNTER:
        return truth(FFPSCounter);
    default:
        return number(0);
    }
}

bool TLauncherSettings::SetLanguage(int32_t language) {
    if (language < 0 || language >= static_cast<int32_t>(FLanguages.Languages.size())) return false;
    FLanguage = language;
    return true;
}

void TLauncherSettings::Set(int32_t setting, int32_t number, bool truth) {
    switch (setting) {
    case SETTING_LANGUAGE:
        SetLanguage(number);
        break;
    case SETTING_RENDERER:
        if (number < INT32_MAX) FUseOpenGL = number + 1;
        break;
    case SETTING_RESOLUTION:
        if (number >= 0 && number < static_cast<int32_t>(FResolutions.size())) {
            FResolution = number;
            FRegistry.WriteInteger("ResDet2011", number);
        }
        break;
    case SETTING_WINDOWED:
        FWindowed = truth;
        break;
    case SETTING_VSYNC:
        FVSync = truth;
        break;
    case SETTING_SUBTITLES:
        FSubtitles = truth;
        FRegistry.WriteBool("EO_VidTit", truth);
        break;
    case SETTING_SINGLERES:
        FSingleRes = truth;
        break;
    case SETTING_KGUI:
        FKGUI = truth;
        break;
    case SETTING_FPSCOUNTER:
        FFPSCounter = truth;
        break;
    default:
        break;
    }
    Save();
}

std::string TLauncherSettings::Text(int32_t n) const {
    if (FLanguage < 0 || FLanguage >= static_cast<int32_t>(FLanguages.Languages.size())) return "";
    const auto& lines = FLanguages.Languages[size_t(FLanguage)].Lines;
    if (n < 0 || n >= static_cast<int32_t>(lines.size())) return "";
    return platform::Utf16ToUtf8(lines[size_t(n)]);
}

std::string TLauncherSettings::LanguageListText() const {
    std::string items;
    const auto& list = FLanguages.Languages;
    for (size_t i = 0; i < list.size(); ++i) {
        items += "[" + std::to_string(i + 1) + "]={NAME=" + LuaStringLiteral(list[i].Name) +
                 ",SHORTNAME=" + LuaStringLiteral(list[i].ShortName) + ",},";
    }
    return "FROMAPP_LANGLIST({COUNT=" + std::to_string(list.size()) + ",LIST={" + items + "},})";
}

std::string TLauncherSettings::ResolutionListText() const {
    std::string items;
    for (size_t i = 0; i < FResolutions.size(); ++i)
        items += "[" + std::to_string(i + 1) + "]=" + LuaStringLiteral(FResolutions[i]) + ",";
    return "FROMAPP_RESOLUTIONLIST({COUNT=" + std::to_string(FResolutions.size()) + ",LIST={" +
           items + "},})";
}

TLauncherSettings& LauncherSettings() {
    static TLauncherSettings settings;
    return settings;
}

} // namespace kelm
