// Loading the language texts of core/text/lang_texts.h from the archive stacks: the table
// "Texts\texts.bin" of the current language, the override files "Texts\Lang<LNG>.wri" (and the
// English ones), the question about a table of another ident list, the fatal errors, and the
// translators' dump written to a file. It sits above the archives, which themselves read texts.
#pragma once

#include "core/text/lang_texts.h"

#include <string>

namespace kelm {

// The language code of the override files: LangSignature without its "#", "ENG" when empty.
std::string LangCode();
// (Re)loads texts.bin and the override lists. A missing or damaged table is fatal (exit code 2);
// a table of another ident list asks whether to go on (No: exit code 87).
void InitLang();
void LoadLang();
void LoadALang(TLang& List, const std::string& FileName, bool OnlyVanilla);
// Fills the list from an override file read through the game's file loader; returns whether the
// file was found.
bool LoadFromFile(TSUnicodeStringList& List, const std::string& FileName, bool Localise,
                  bool OnlyVanilla);

// Writes the translators' dump (LangBinTxtData) to "LangBinTxt<LNG>.txt" in the program's folder
// (the writable folder when the program's is not); returns the file's path.
std::string BuildTextBinWri();

// Shows the message in a box titled "Fatal error" and ends the program with exit code 2.
[[noreturn]] void Err(const std::string& Message);

// Exit code when the player stops at the question about another ident list.
constexpr int LangVersionExitCode = 87;

} // namespace kelm
