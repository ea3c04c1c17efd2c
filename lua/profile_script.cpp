// The profile switch as the interface scripts see it.
#include "lua/profile_script.h"

#include "core/startup/profile.h"
#include "core/text/wide_string.h"
#include "lua/lua_instance.h"
#include "lua/lua_strings.h"

namespace kelm {

std::string LoadProfileData(const std::u16string& Folder) {
    std::string Table;
    for (const auto& [Key, Value] : ReadProfileData(Folder))
        LUASTR_Add(Table, Key, Utf8ToUtf16(Value), true);
    return Table;
}

std::string SwitchProfileStatement(const std::u16string& Dir, const std::u16string& Name) {
    return "FROMQV_SWITCHPROFILE({DIR=" + SafeString_UTF8(Dir) + ",NAME=" + SafeString_UTF8(Name) +
           ",DATA={" + LoadProfileData(Dir) + "}})";
}

void SendProfileToScripts(const std::u16string& Dir, const std::u16string& Name) {
    if (!LUAScript) return;
    // At once: the scripts know the new profile before anything the switch goes on to load.
    LUAScript->ToLua(SwitchProfileStatement(Dir, Name), "SwitchProfile");
}

} // namespace kelm
