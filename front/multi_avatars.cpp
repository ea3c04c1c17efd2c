// The room's avatar pieces that need no room: the part lists of the face types and free-standing
// portrait textures for the scripts' avatar editor.
#include "core/diag/serr.h"
#include "faces/face_portrait.h"
#include "faces/face_types.h"
#include "front/multi_room.h"
#include "kgui/kgui_element.h"
#include "kgui/kgui_registry.h"
#include "lua/game_lua.h"
#include "lua/lua_args.h"
#include "lua/lua_register.h"
#include "lua/lua_strings.h"
#include "pictures/layer.h"
#include "render/renderer.h"
#include "rules/random_streams.h"

#include <cstring>
#include <epoxy/gl.h>
#include <lua5.2/lua.h>
#include <random>
#include <vector>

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

// The room's faces are each player's own: they draw from the face stream seeded afresh and leave
// the stream as it was, so that the peers' streams stay equal.
class TOwnFaceRandom {
public:
    TOwnFaceRandom() : saved_(randomseed(TRandStream::xichty)) {
        set_randseed(TRandStream::xichty, int32_t(std::random_device{}() & 0x7FFFFFFF));
    }
    ~TOwnFaceRandom() { randomseed(TRandStream::xichty) = saved_; }
    TOwnFaceRandom(const TOwnFaceRandom&) = delete;
    TOwnFaceRandom& operator=(const TOwnFaceRandom&) = delete;

private:
    int32_t saved_;
};

// Selects the named component of a kind when the face type has it and it differs; true when the
// portrait changed.
bool SelectByName(TXichtPortret& P, int32_t Kind, const std::string& Name) {
    TXichtKompKontejner& k = P.XichtTyp->kont(Kind);
    const int32_t i = k.KompByName(Name);
    if (i < 1 || P.AktKomp[size_t(Kind)] == &k.komp(i)) return false;
    P.AktKomp[size_t(Kind)] = &k.komp(i);
    return true;
}

int L_xicht_portrait(lua_State* L) {
    const int32_t element = LuaInt(L, 1);
    TKGUI_Element* target = element != 0 ? KGUI_Registry.GetElement(element) : nullptr;
    if (element != 0 && !target) {
        SError("QV_XICHT_PORTRAIT",
               "Unable to find Element with ID <" + std::to_string(element) + ">", L);
        lua_pushinteger(L, 0);
        return 1;
    }
    std::array<int32_t, 14> parts{};
    for (int i = 0; i < 14; ++i)
        parts[size_t(i)] = LuaInt(L, 5 + i);
    const uint32_t texture =
        GetXichtPortraitTexture(LuaInt(L, 2), LuaInt(L, 3), lua_toboolean(L, 4) != 0, parts);
    if (target && texture != 0) target->SetTextureID(texture, 80, 100, 80, 100);
    lua_pushinteger(L, lua_Integer(texture));
    return 1;
}

int L_xicht_free_texture(lua_State* L) {
    const auto texture = GLuint(LuaInt(L, 1));
    if (texture != 0 && Renderer) glDeleteTextures(1, &texture);
    return 0;
}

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

int32_t GetPartIndex(const TXichtPortret& P, int32_t Part) {
    if (!P.XichtTyp || Part < 1 || Part > C_NComp) return 0;
    const TXichtKompKontejner& k = P.XichtTyp->kont(Part);
    for (int32_t i = 1; i <= k.KompCount(); ++i)
        if (k.Komp[size_t(i - 1)].get() == P.AktKomp[size_t(Part)]) return i;
    return 0;
}

std::string GetPartList(const TXichtPortret& P) {
    std::string out;
    for (int32_t part = 1; part <= C_NComp; ++part)
        out += std::to_string(GetPartIndex(P, part)) + ";";
    return out;
}

std::string RandomAvatar(int32_t Sex) {
    TXichtTyp* type = AddXichtPak(Sex == 1 ? "female" : "male");
    if (!type) return {};
    const TOwnFaceRandom own;
    TXichtPortret portrait(type);
    portrait.VyberNahodneKomponenty();
    portrait.VyberNahodneBarvy();
    return GetPartList(portrait);
}

bool SetAvatarBase(TXichtPortret& P, int32_t Nation) {
    if (!P.XichtTyp) return false;
    bool changed = SelectByName(P, C_Pozadi, "normalni");
    const TXichtKompKontejner& clothing = P.XichtTyp->kont(C_Saty);
    const std::string uniform = Nation == 2                          ? "Asol"
                                : Nation == 3                        ? "Rusol"
                                : clothing.KompByName("USsol1") >= 1 ? "USsol1"
                                                                     : "USsol";
    changed = SelectByName(P, C_Saty, uniform) || changed;
    if (changed) P.VyberAktivniBarvy();
    return changed;
}

bool SetAvatarParts(TXichtPortret& P, int32_t Nation, const std::array<int32_t, 14>& Parts) {
    bool changed = SetAvatarBase(P, Nation);
    if (!P.XichtTyp) return changed;
    for (int32_t part = 2; part <= 13; ++part) {
        if (part == C_Saty) continue; // the uniform follows the nation
        const int32_t v = Parts[size_t(part - 1)];
        TXichtKompKontejner& k = P.XichtTyp->kont(part);
        if (v < 1 || v > 200 || v > k.KompCount() || P.AktKomp[size_t(part)] == &k.komp(v))
            continue;
        P.AktKomp[size_t(part)] = &k.komp(v);
        changed = true;
    }
    return changed;
}

uint32_t GetXichtPortraitTexture(int32_t Sex, int32_t Nation, bool Linear,
                                 const std::array<int32_t, 14>& Parts) {
    TXichtTyp* type = AddXichtPak(Sex == 1 ? "female" : "male");
    if (!type || !Renderer) return 0;
    const TOwnFaceRandom own;
    TXichtPortret portrait(type);
    portrait.VyberNahodneKomponenty();
    portrait.VyberNahodneBarvy();
    SetAvatarParts(portrait, Nation, Parts);
    portrait.NactiData();
    portrait.GenerujPortret();
    PLayer picture = create_layer(80, 100, "GetXichtPortraitTexture");
    portrait.Kresli(picture.get());
    std::vector<uint16_t> pixels(size_t(80) * 100);
    for (int32_t y = 0; y < 100; ++y)
        std::memcpy(pixels.data() + size_t(y) * 80, picture->row(y), 160);
    return Linear ? Renderer->CreateTexture16Linear(80, 100, GL_RGB, GL_BGR, pixels.data(), true,
                                                    false, false)
                  : Renderer->CreateTexture16(80, 100, GL_RGB, GL_BGR, pixels.data(), true, false,
                                              false);
}

void BindMultiAvatarLuaFunctions() {
    SetLuaApiFunction("QV_XICHT_PORTRAIT", L_xicht_portrait);
    SetLuaApiFunction("QV_XICHT_PORTRAIT_FREETEXTURE", L_xicht_free_texture);
    SetLuaApiFunction("QV_XICHT_PORTRAIT_GETPARTS", L_xicht_parts);
}

} // namespace kelm
