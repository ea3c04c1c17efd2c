// kelm_mktexts: builds a language table file (Texts\texts.bin) from its readable source.
//   kelm_mktexts SOURCE.txt OUTPUT.bin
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
    if (argc != 3) {
        std::cerr << "usage: kelm_mktexts SOURCE.txt OUTPUT.bin\n";
        return kelm::platform::kExitFatal;
    }
    const std::string SourcePath = argv[1], OutPath = argv[2];
    const std::optional<std::string> Text = kelm::platform::ReadWholeFile(SourcePath);
    if (!Text) {
        std::cerr << "Cannot open \"" << SourcePath << "\"\n";
        return kelm::platform::kExitFatal;
    }

    const kelm::LangSource Source = kelm::ParseLangSource(*Text);
    for (const auto& E : Source.Errors)
        std::cerr << SourcePath << ":" << E << "\n";
    if (!Source.Errors.empty()) return kelm::platform::kExitFatal;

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
