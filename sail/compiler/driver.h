// The compile driver: compiles every enabled source of a mission and every library in a fixed
// order (sources in list order are modules 0.., libraries follow), links them, prepares the
// script to run and writes code.bin, crc.bin, the listing output.txt and its line map
// output.txt_lines.txt into the mission's folder. The editor and the SAIL IDE use it too; they
// watch the progress through TSailCompileProgress.
//
// Source and library names come from a mission's description, so they are taken only as plain
// names: a name that would leave the mission's or the game's folders fails the compile.
#pragma once

#include <cstdint>
#include <string>

namespace kelm {

// The compile progress; every call does nothing by default.
class TSailCompileProgress {
public:
    virtual ~TSailCompileProgress() = default;
    virtual void StartCompile() {}
    virtual void AddModule(const std::string& /*name*/, const std::string& /*path*/) {}
    virtual void BeginModule(const std::string& /*name*/) {}
    // The line the lexer reached in the current module, every 10 lines.
    virtual void SetLine(int32_t /*line*/) {}
    virtual void EndModule() {}
    virtual void StartLink() {}
    virtual void Finish() {}
    virtual bool Cancelled() const { return false; }
};

struct TSailCompileSetup {
    // The mission's folder on disk: it holds the sources ("<name>.src") and receives the
    // written files.
    std::string missionFolder;
    // A library is looked up first as "Libraries\<name>.src" in the mod's and community maps'
    // archives (the game's setup).
    bool librariesFromArchives = false;
    // Then in this folder on disk ("" when none).
    std::string libraryFolder;
    // The fall-back: the program's folder + "SAIL/Libraries".
    std::string fallbackLibraryFolder;
    // Write code.bin, crc.bin, output.txt and output.txt_lines.txt (the editor's build).
    bool writeFiles = true;
    TSailCompileProgress* progress = nullptr;
};

// The setup of the current mission (mission_name) from the archives.
TSailCompileSetup game_compile_setup();
// The file of a library: in the mod's or community maps' archives (when the setup asks), else in
// the library folder when it has it, else in the fall-back folder.
std::string library_path(const TSailCompileSetup& setup, const std::string& name);

// The engine start: no script, no state.
void InitSAIL();
void InitCompiler();
bool compile(const std::string& path, const std::string& moduleName);
bool link();
void CloseCompiler();
void CloseLinker();
void count_vars();
void PrepareToRun();

// Compiles and links the mission's sources (mission_source_codes, mission_libary_source_codes)
// and prepares them to run. Compile and link errors raise ESailCompileError with the message
// the user sees; the script is then not compiled.
bool compile_and_link_mission(const TSailCompileSetup& setup);
bool compile_and_link_mission();
// Whether the mission's code.bin exists and no source (nor map.txt) is newer than it.
bool actual_bin_code_exists(const TSailCompileSetup& setup);
bool actual_bin_code_exists();
// Loads an up-to-date code.bin and prepares it to run; false when there is none.
bool read_compiled_mission_code(const TSailCompileSetup& setup);
bool read_compiled_mission_code();

// Whether a source or library name is a plain name (no folder, not "." or ".."); any other
// fails the compile.
bool plain_source_name(const std::string& name);

// The file name of module n ("<name>.src").
std::string module_file_name(int32_t n);

// The writers.
void SAIL_save_bin(const std::string& path);
void SAIL_save_ControlCode(const std::string& path);
void save_listing(const std::string& path);
// One instruction line of the listing ("   0: LD_INT 7"); a advances past it.
std::string list_instruction(int32_t& a);

extern std::string mission_name;

} // namespace kelm
