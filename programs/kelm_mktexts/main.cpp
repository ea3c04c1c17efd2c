// kelm_mktexts: builds a language table file (Texts\texts.bin) from its readable source.
//   kelm_mktexts SOURCE.txt OUTPUT.bin [REPLACEMENTS.txt]
// A mod's table is the game's source with the texts of REPLACEMENTS.txt (the same form, any
// subset of the texts) put in place of the game's.
// The table carries the version text of the ident list built into the program, so the game
// accepts it without asking. Exit code 2 when the source has faults or cannot be read or written.
#include "core/text/lang_source.h"
#include "core/text/lang_texts.h"
#include "platform/atomic_file.h"
#include "platform/file.h"
#include "platform/process.h"

#include <cstdio>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: kelm_mktexts SOURCE.txt OUTPUT.bin [REPLACEMENTS.txt]\n";
        return kelm::platform::kExitFatal;
    }
    const std::string SourcePath = argv[1], OutPath = argv[2];
    const std::optional<std::string> Text = kelm::platform::ReadWholeFile(SourcePath);
    if (!Text) {
        std::cerr << "Cannot open \"" << SourcePath << "\"\n";
        return kelm::platform::kExitFatal;
    }

    kelm::LangSource Source = kelm::ParseLangSource(*Text);
    for (const auto& E : Source.Errors)
        std::cerr << SourcePath << ":" << E << "\n";
    if (!Source.Errors.empty()) return kelm::platform::kExitFatal;
    if (argc == 4) {
        const std::string ReplacementsPath = argv[3];
        const std::optional<std::string> Replacements =
            kelm::platform::ReadWholeFile(ReplacementsPath);
        if (!Replacements) {
            std::cerr << "Cannot open \"" << ReplacementsPath << "\"\n";
            return kelm::platform::kExitFatal;
        }
        const kelm::LangSource Mod = kelm::ParseLangSource(*Replacements, false);
        for (const auto& E : Mod.Errors)
            std::cerr << ReplacementsPath << ":" << E << "\n";
        if (!Mod.Errors.empty()) return kelm::platform::kExitFatal;
        for (const int32_t ID : Mod.GivenIds) {
            const size_t Index = static_cast<size_t>(ID - 1);
            if (Source.Texts.size() <= Index) Source.Texts.resize(Index + 1);
            Source.Texts[Index] = Mod.Texts[Index];
        }
    }

    const std::string Table = kelm::LangBuildTable(kelm::VersionOfThisFile, Source.Texts);
    // Written aside and moved into place, so a failed build never leaves half a table.
    try {
        kelm::platform::WriteFileAtomically(OutPath, Table);
    } catch (const kelm::platform::FileWriteError& E) {
        std::cerr << E.what() << "\n";
        return kelm::platform::kExitFatal;
    }
    return kelm::platform::kExitNormal;
}
