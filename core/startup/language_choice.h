// The choice of the text and speech languages: what "language.dat" names or what the archive
// stacks hold, then the forced languages of "kelm.ini" or the command line, then the "#<code>"
// words of the command line.
//
// Results (with the archive layer's LangSignature, LangSignature2 and LangDirExt):
//   LangSignature   "#" + code of the text language, empty for English
//   LangSignature2  the detected language's signature, kept when a forced one overrides it
//   LangDirExt      "." + code + "\" of the speech and video language, "\" for English
#pragma once

#include <string>

namespace kelm {

// The eight language codes, in the order they are tried.
inline constexpr const char* kLanguageCodes[8] = {"FRA", "GER", "ITA", "SPA",
                                                  "CZE", "JAP", "POL", "RUS"};

extern std::string LangDirExt2;
extern std::string VideosDir; // "Videos" + LangDirExt

// `textout_loadfnt`: the text layer reloads its font for the language (Japanese needs its own).
// The drawing side installs it; nothing until then.
using TextoutLoadFntProc = void (*)();
extern TextoutLoadFntProc TextoutLoadFntHook;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_CORE_STARTUP_LANGUAGE_CHOICE_SINGLE_HOOKS(X) X(kelm, TextoutLoadFntHook)

void FindInstalledLang();
void FindLang();
// The language detected again (both steps), the font and the texts reloaded, the mineral's
// names cached again.
void ReloadLanguage();

} // namespace kelm
