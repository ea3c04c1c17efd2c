// The room's faces: the gallery of the players' faces, kept in step with the avatars the host
// relays, and the pieces that need no room: the part lists of the face types and free-standing
// portrait textures for the scripts' avatar editor.
#include "core/diag/debug_log.h"
#include "core/diag/serr.h"
#include "core/startup/reg_tree.h"
#include "faces/face_gallery.h"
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
    RunInGameLua("FROMQV_XICHT_PORTRAIT_PARTS(" + parts + ")");
    return 0;
}

const char* FaceTypeName(int32_t Sex) {
    return Sex == 1 ? "female" : "male";
}

std::array<int32_t, 14> AvatarParts(const TMultiPlayer& Player) {
    std::array<int32_t, 14> parts{};
    for (size_t k = 0; k < parts.size(); ++k)
        parts[k] = Player.Avatar[k];
    return parts;
}

} // namespace

TAvatarType::TAvatarType() {
    ChangeSex(0);
}

TAvatarType::~TAvatarType() = default;

void TAvatarType::ChangeSex(uint8_t Sex) {
    LastSex = Sex;
    AvatarType = AddXichtPak(FaceTypeName(Sex));
    Own.reset();
    AvatarPortrait = nullptr;
    Taken.reset();
    if (!AvatarType) return;
    const TOwnFaceRandom own;
    Own = std::make_unique<TXichtPortret>(AvatarType);
    Own->VyberNahodneKomponenty();
    Own->VyberNahodneBarvy();
    AvatarPortrait = Own.get();
}

void TSMulti::SetupAvatars() {
    if (!Gallery) {
        auto gallery = std::make_unique<TXichtGallery>();
        gallery->init(MultiAvatarsGallery, MultiAvatarsGallery);
        // A gallery of that name left by someone else gives way to the room's.
        FreeGallery(MultiAvatarsGallery);
        for (auto& entry : AvatarGallery) {
            if (!entry) entry = std::make_unique<TAvatarType>();
            // A face type that cannot be had leaves an empty face; the slots keep their order.
            gallery->Portret.push_back(std::move(entry->Own));
        }
        Gallery = AddGallery2(MultiAvatarsGallery, std::move(gallery));
    }
    if (!Multi) return;
    const std::string parts = GameOpt ? GameOpt->ReadString("AVSettings", "") : std::string();
    if (!parts.empty()) {
        Multi->ChangeParam(TCPParam::CPAVATAR, GameOpt->ReadInt("AVSex", 0), 0, 0, 0, parts);
        return;
    }
    // A player who never made a face enters with a random one of a random sex.
    const int32_t me = Multi->MyPosition();
    if (me < 0 || me >= int32_t(AvatarGallery.size())) return;
    TAvatarType& entry = *AvatarGallery[size_t(me)];
    entry.ChangeSex(uint8_t(std::random_device{}() & 1));
    if (!entry.AvatarPortrait) return;
    Multi->ChangeParam(TCPParam::CPAVATAR, entry.LastSex, 0, 0, 0,
                       GetPartList(*entry.AvatarPortrait));
}

void TSMulti::UpdateFace(int32_t Owner, const std::vector<TMultiPlayer>& Players) {
    if (Owner < 0 || Owner >= int32_t(AvatarGallery.size()) || size_t(Owner) >= Players.size())
        return;
    // A face that arrives before the room's gallery exists (a joining player hears of the others
    // before its own set-up) is taken once the gallery is there, so that it is drawn.
    if (!Gallery) return;
    const TMultiPlayer& player = Players[size_t(Owner)];
    auto& entry = AvatarGallery[size_t(Owner)];
    if (!entry) entry = std::make_unique<TAvatarType>();
    const TAvatarType::TTaken given{player.AvatarSex, player.Nation, AvatarParts(player),
                                    player.Name};
    // An unchanged player leaves the face alone. Whether the face is the player's is what it last
    // took, never a comparison with the random face the slot starts with: that one may share
    // every part the player has, and the face would then never be named, drawn or announced.
    if (entry->Taken == given) return;
    if (entry->LastSex != player.AvatarSex) entry->ChangeSex(player.AvatarSex);
    TXichtPortret* portrait = entry->AvatarPortrait;
    if (!portrait) return;
    SetAvatarParts(*portrait, player.Nation, given.Parts);
    auto& slots = Gallery->Portret;
    if (slots.size() < size_t(Owner) + 1) slots.resize(size_t(Owner) + 1);
    if (entry->Own) slots[size_t(Owner)] = std::move(entry->Own);
    portrait->Nazev = player.Name;
    try {
        portrait->NactiData();
        portrait->GenerujPortret();
    } catch (const std::exception& e) {
        // A face whose parts cannot be drawn stays in the gallery as chosen; the room goes on.
        DebugLog(LOG_DX, std::string("Multiplayer: room face: ") + e.what());
    }
    entry->Taken = given;
    DebugLog(LOG_DX, "Multiplayer: room face of player " + std::to_string(Owner + 1));
}

void TSMulti::ReleaseAvatars() {
    if (Gallery) FreeGallery(MultiAvatarsGallery);
    Gallery = nullptr;
    for (auto& entry : AvatarGallery)
        entry.reset();
}

std::string GetXichtParts(int32_t Sex) {
    TXichtTyp* type = AddXichtPak(FaceTypeName(Sex));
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
    TXichtTyp* type = AddXichtPak(FaceTypeName(Sex));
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
