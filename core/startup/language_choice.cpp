// The language choice (see language_choice.h).
#include "core/startup/language_choice.h"

#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/startup/command_line.h"
#include "core/startup/globals.h"
#include "core/startup/lang_load.h"
#include "core/text/ascii_text.h"
#include "core/text/lang_texts.h"

namespace kelm {

// Works out the text and speech language in two passes over shared globals. FindInstalledLang
// resets them and rebuilds them from the detected or forced codes; FindLang then overwrites what a
// "#" word names, so it has to run second. ReloadLanguage chains both before it loads the texts
// again.
std::string LangDirExt2 = "\\";
std::string VideosDir = "Videos\\";
TextoutLoadFntProc TextoutLoadFntHook = nullptr;

namespace {

void ReloadFont() {
    if (TextoutLoadFntHook) TextoutLoadFntHook();
}

} // namespace

void FindInstalledLang() {
    LangSignature.clear();
    LangSignature2.clear();
    LangDirExt = LangDirExt2 = "\\";
    JapMode = false;

    auto useDetected = [](const std::string& code) {
        LangDirExt = LangDirExt2 = "." + code + "\\";
        LangSignature = LangSignature2 = "#" + code;
        JapMode = code == "JAP";
    };
    if (!DefaultInstLang.empty()) {
        useDetected(DefaultInstLang);
    } else {
        for (const char* code : kLanguageCodes) {
            if (DoesGamePakFileExist(std::string("Texts\\#") + code + "\\Texts.bin", false)) {
                useDetected(code);
                break;
            }
        }
    }

    // Filled only after detection, so the archive probe above still ran in this pass; while it
    // stays filled, a later call takes the first branch and probes nothing.
    if (DefaultInstLang.empty()) DefaultInstLang = ForceInstLang;

    if (!ForceInstLang.empty()) {
        // Only the comparison is upper-cased: "ger" gives ".ger\" and "#ger" in the spelling it
        // came with.
        std::string code = AsciiUpper(ForceInstLang);
        if (code != "ENG") {
            LangDirExt = "." + ForceInstLang + "\\";
            LangSignature = "#" + ForceInstLang;
        } else {
            LangDirExt = "\\";
            LangSignature.clear();
        }
        JapMode = code == "JAP";
    }

    if (!ForceDubbingLang.empty()) LangDirExt = LangDirExt2 = "." + ForceDubbingLang + "\\";

    VideosDir = "Videos" + LangDirExt;
    ReloadFont();
}

void FindLang() {
    auto given = [](const std::string& word) {
        for (int i = 1; i <= ParamCount(); ++i)
            if (AsciiUpper(ParamStr(i)) == word) return true;
        return false;
    };
    // There is no break, so table order decides, not word order: "#GER #FRA" ends as GER. "#ENG",
    // tested afterwards, beats them all.
    for (const char* code : kLanguageCodes) {
        if (given(std::string("#") + code)) {
            LangDirExt = std::string(".") + code + "\\";
            LangSignature = std::string("#") + code;
            JapMode = std::string(code) == "JAP";
        }
    }
    if (given("#ENG")) {
        LangDirExt = "\\";
        LangSignature.clear();
        JapMode = false;
    }
}

void ReloadLanguage() {
    FindInstalledLang();
    FindLang();
    // Loaded a second time because FindLang may have changed JapMode since FindInstalledLang
    // loaded it.
    ReloadFont();
    InitLang();
    LangReadMineralNames();
}

} // namespace kelm
