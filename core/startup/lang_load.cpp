// Language texts: loading the table and the override lists from the archive stacks, the version
// question, the fatal errors, and the translators' dump; see lang_load.h.
#include "core/startup/lang_load.h"

#include "core/archive/file_loader.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/startup/game_folders.h"
#include "core/text/errors.h"
#include "core/text/stream.h"
#include "platform/atomic_file.h"
#include "platform/dialog.h"
#include "platform/process.h"

#include <cstdio>
#include <fstream>

namespace kelm {

namespace {

// Reads the language table and its override lists out of the archives, and writes the translators'
// dump back to disk. InitLang is the full load: it installs the table, checks its version and then
// calls LoadLang, which refills the override lists through LoadALang and LoadFromFile. A table
// that is missing or damaged ends the program in Err, while a missing override file just leaves no
// lines to parse. LangCode supplies the language part of the override and dump file names.
const char* const TableName = "Texts\\texts.bin";

// Asks whether to go on with a table of another ident list; No ends the program.
void CheckTableVersion() {
    // The versions compare as text. Any difference raises the question, and the sign only picks
    // the wording.
    const int Order = LangTableVersion().compare(VersionOfThisFile);
    if (Order == 0) return;
    const std::string Text =
        Order < 0 ? std::string("Ident list contained in TEXTS.BIN is OLDER than ident list "
                                "contained in your EXE. \rPlease rebuild TEXTS.BIN. \r\r"
                                "Continue running ?")
                  : std::string("Ident list contained in TEXTS.BIN is newer than ident list "
                                "contained in your EXE. Please recompile your EXE. Continue "
                                "running ?");
    const uint32_t Flags = platform::MB_YESNO | platform::MB_ICONWARNING | platform::MB_TASKMODAL;
    if (platform::MessageBox(Text, "Warning", Flags) == platform::IDNO)
        platform::TerminateProcess(LangVersionExitCode);
}

} // namespace

void Err(const std::string& Message) {
    platform::MessageBox(Message, "Fatal error",
                         platform::MB_OK | platform::MB_ICONERROR | platform::MB_SYSTEMMODAL);
    platform::TerminateProcess(platform::kExitFatal);
}

// Drops one leading "#" only: "#GER" gives "GER", while "#" alone or an empty signature gives
// "ENG".
std::string LangCode() {
    std::string Code = LangSignature;
    if (!Code.empty() && Code[0] == '#') Code.erase(0, 1);
    return Code.empty() ? std::string("ENG") : Code;
}

void InitLang() {
    // Empties the table first, so a reload does not start from the previous language's texts.
    LangSetTable({});
    const std::string Name = GamePakLocalize(TableName, false);
    int32_t Size = 0;
    const auto Data = GamePakGetMemAndReadFile_RS(Name, Size);
    // Err does not return, so Data can be dereferenced below without another check.
    if (!Data) Err("Cannot open \"" + Name + "\"");
    if (!LangSetTable(std::string(Data->begin(), Data->end())))
        Err("File \"" + Name + "\" is corrupted.");
    CheckTableVersion();
    LoadLang();
}

bool LoadFromFile(TSUnicodeStringList& List, const std::string& FileName, bool Localise,
                  bool OnlyVanilla) {
    // Cleared before the file is opened, so a false return leaves an empty list rather than old
    // lines.
    List = TSUnicodeStringList();
    // The override files are never localised: their names carry the language already.
    const auto Stream = QV_FileLoader_Internal(FileName, Localise, OnlyVanilla, !Localise);
    if (!Stream) return false;
    List.LoadFromStream(ReadToEnd(*Stream));
    return true;
}

void LoadALang(TLang& List, const std::string& FileName, bool OnlyVanilla) {
    TSUnicodeStringList Lines;
    // The result is ignored on purpose of the flow: without a file, the parser simply gets an
    // empty list.
    LoadFromFile(Lines, FileName, false, OnlyVanilla);
    LangParseOverrides(List, Lines);
}

void LoadLang() {
    const std::string Code = LangCode();
    LoadALang(Lang, "Texts\\Lang" + Code + ".wri", false);
    LoadALang(LangOrig, "Texts\\Lang" + Code + ".wri", true);
    if (Code != "ENG") {
        LoadALang(LangENG, "Texts\\LangENG.wri", false);
        LoadALang(LangENGOrig, "Texts\\LangENG.wri", true);
    } else {
        // With English current, Lang and LangOrig already come from LangENG.wri; clearing removes
        // entries left by an earlier load under another language.
        LangENG.LangData.clear();
        LangENGOrig.LangData.clear();
    }
}

std::string BuildTextBinWri() {
    std::string Folder = ExeDir;
    // If neither condition offers another folder, ExeDir stays and a failed write surfaces as
    // EInOutError below.
    if (!FolderIsWritable(Folder) && !WritableFolder.empty()) Folder = WritableFolder;
    // An empty folder gets no separator, which keeps the path relative instead of pointing at the
    // root.
    if (!Folder.empty() && Folder.back() != '/' && Folder.back() != '\\') Folder += '/';
    const std::string Path = Folder + "LangBinTxt" + LangCode() + ".txt";
    const std::string Data = LangBinTxtData();
    // Written aside and moved into place: a translator never finds half a file.
    try {
        platform::WriteFileAtomically(Path, Data);
    } catch (const platform::FileWriteError&) {
        throw EInOutError("Cannot create file \"" + Path + "\"");
    }
    return Path;
}

} // namespace kelm
