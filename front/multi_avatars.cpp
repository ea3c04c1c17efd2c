// The room's avatar pieces that need no room: the part lists of the face types for the scripts'
// avatar editor.
#include "faces/face_types.h"
#include "front/multi_room.h"
#include "lua/game_lua.h"
#include "lua/lua_args.h"
#include "lua/lua_register.h"
#include "lua/lua_strings.h"

#include <lua5.2/lua.h>

namespace kelm {

namespace {

// The avatar's parts as the editor names them, with the face type's component kind of each.
struct TAvatarPart {
    const char* Name;
    int32_t Kind;
};
constexpr TAvatarPart kAvatarParts[] = {
    {"FACE", C_Oblicej}, {"NECK", C_Krk},    {"CHEEK", C_Lice},      {"EYE", C_Oci},
    {"NOSE", C_Nos},     {"MOUTH", C_Pusa},  {"EAR", C_Ucho},        {"EYEBROW", C_Oboci},
    {"HAIR", C_Vlasy},   {"BEARD", C_Vousy}, {"BACKGROUND", C_Saty}, {"GLASSES", C_Bryle}};

int L_xicht_parts(lua_State* L) {
    const std::string parts = GetXichtParts(LuaInt(L, 1));
    if (TLUA* lua = GameLua()) lua->ToLua("FROMQV_XICHT_PORTRAIT_PARTS(" + parts + ")");
    return 0;
}

} // namespace

std::string GetXichtParts(int32_t Sex) {
    TXichtTyp* type = AddXichtPak(Sex == 1 ? "female" : "male");
    std::string out = "{";
    for (const TAvatarPart& part : kAvatarParts) {
        std::string names, joined;
        int32_t count = 0;
        if (type && type->Typ[size_t(part.Kind)])
            for (const auto& komp : type->kont(part.Kind).Komp) {
                names += "[" + std::to_string(++count) + "]=" + SafeString_UTF8(komp->Nazev) + ",";
                if (count > 1) joined += '\r';
                joined += komp->Nazev;
            }
        out += std::string(part.Name) + "={PARTS={" + names + "},COUNT=" + std::to_string(count) +
               ",STR=" + SafeString_UTF8(joined) + "},";
    }
    return out + "}";
}

void BindMultiAvatarLuaFunctions() {
    SetLuaApiFunction("QV_XICHT_PORTRAIT_GETPARTS", L_xicht_parts);
}

} // namespace kelm
