// The application host's file opener; see host_files.h.
#include "programs/kguiapp/host_files.h"

#include "core/archive/exe_pack.h"
#include "lua/lua_instance.h"
#include "platform/path.h"
#include "programs/kguiapp/dll_bridge.h"

#include <algorithm>
#include <lua5.2/lua.hpp>

namespace kelm {

namespace {

// The prefix is five characters long, and HostOpenFile cuts it off with a literal 5, so a change
// here needs the same change there.
constexpr const char* kAppPrefix = "%app%";

// A name from a script stays below its folder.
bool Confined(const std::string& name) {
    // The colon test refuses drive names such as "C:x" whatever the platform's own test for
    // absolute paths makes of them.
    return !platform::IsAbsolutePath(name) && !platform::HasParentReference(name) &&
           (name.size() < 2 || name[1] != ':');
}

// Gives the spelling used for pack lookups: '/' becomes '\', then a run of '\' shrinks to one, so
// "lua//a.lua" gives "lua\a.lua". Letter case is kept.
std::string Collapsed(std::string s) {
    std::replace(s.begin(), s.end(), '/', '\\');
    std::string out;
    for (const char c : s)
        if (c != '\\' || out.empty() || out.back() != '\\') out += c;
    return out;
}

std::unique_ptr<TStream> OpenOnDisk(const std::string& path) {
    const std::string resolved = platform::ResolvePath(path);
    if (!platform::FileExists(resolved)) return nullptr;
    return std::make_unique<TFileStream>(resolved, TFileMode::fmOpenRead);
}

} // namespace

std::unique_ptr<TStream> HostOpenFile(const std::string& name) {
    if (name.rfind(kAppPrefix, 0) == 0) {
        const std::string rest = name.substr(5);
        // The check runs on what follows the prefix: "%app%/etc/passwd" as a whole does not start
        // with a slash, but its rest does.
        if (!Confined(rest)) return nullptr;
        return OpenOnDisk(ProgramFolder + "/" + rest);
    }
    if (!Confined(name)) return nullptr;
    // DataDir brings its own closing separator, so the name is simply appended.
    const std::string packed = Collapsed(DataDir + name);
    if (std::unique_ptr<TMemoryStream> found = EXEFileSystem().Find(packed)) return found;
    return OpenOnDisk(ProgramFolder + "/" + DataDir + name);
}

// True means the file was found and handed to Lua. A chunk that fails to compile still gives true,
// since the load status goes on to RunChunk.
bool HostLuaInclude(const std::string& name) {
    const std::string file = platform::ChangeFileExtension("lua\\" + name, ".lua");
    std::unique_ptr<TStream> stream = HostOpenFile(file);
    if (!stream || !LUAScript || !LUAScript->IsOpen()) return false;
    std::string text;
    char buffer[65536];
    for (int32_t n; (n = stream->Read(buffer, int32_t(sizeof buffer))) > 0;)
        text.append(buffer, size_t(n));
    // The file is closed before the chunk runs, so it is not held open while the script works.
    stream.reset();
    lua_State* L = LUAScript->Lua();
    const std::string chunk = platform::ChangeFileExtension(name, ".lua");
    const int status = luaL_loadbuffer(L, text.data(), text.size(), chunk.c_str());
    LUAScript->RunChunk(status, chunk);
    return true;
}

// Only files directly in the folder count: a further '\' after the prefix drops a packed name. A
// file both packed and on disk is listed once, matching HostOpenFile, which opens the packed one.
std::vector<std::string> HostFontFiles() {
    std::vector<std::string> files;
    const std::string prefix = Collapsed(DataDir + "fonts\\");
    for (const std::string& packed : EXEFileSystem().Names())
        if (packed.rfind(prefix, 0) == 0 && packed.size() > prefix.size() &&
            packed.find('\\', prefix.size()) == std::string::npos)
            files.push_back("fonts\\" + packed.substr(prefix.size()));
    const std::string folder = platform::ResolvePath(ProgramFolder + "/" + DataDir + "fonts");
    for (const platform::DirEntry& e : platform::ListDirectory(folder)) {
        const std::string name = "fonts\\" + e.Name;
        if (!e.IsDirectory && std::find(files.begin(), files.end(), name) == files.end())
            files.push_back(name);
    }
    return files;
}

} // namespace kelm
