// The avatar cache; see steam_avatars.h.
#include "front/steam_avatars.h"

#include "core/archive/active_folders.h"
#include "core/diag/error_system.h"
#include "core/diag/serr.h"
#include "core/startup/profile.h"
#include "core/text/wide_string.h"
#include "kgui/kgui_registry.h"
#include "lua/lua_args.h"
#include "lua/lua_register.h"
#include "net/steam.h"
#include "platform/atomic_file.h"
#include "render/png_writer.h"

#include <epoxy/gl.h>
#include <filesystem>
#include <lua5.2/lua.h>
#include <optional>

namespace kelm {

// Turns Steam avatars into OpenGL textures, keeps one texture per Steam ID for the scripts'
// elements and stores each fetched picture as a PNG under the profile. A script call looks in the
// cache first; on a miss the picture is fetched, saved, flipped and uploaded, or an empty texture
// takes its place. A later persona change refills that same texture. While Steam is not running,
// elements get the stored PNG instead. The cache calls OpenGL directly, so it needs a current
// context.
TSAvatarSystem SAvatarSystem;

namespace {

constexpr uint8_t kAvatarChanged = 0x40;
// The largest picture taken from the wrapper: Steam's avatars are at most 184 pixels square.
constexpr uint32_t kMaxSide = 1024;

// Tightly packed RGBA rows, top row first, so rgba holds w * h * 4 bytes: 16384 for a 64 by 64
// picture.
struct TPicture {
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> rgba;
};

// Gives nothing when a wrapper function is not bound, when the handle is 0 or -1, or when the size
// is zero or above kMaxSide. Callers treat all of these alike, as no picture yet.
std::optional<TPicture> SteamPicture(uint64_t id) {
    if (!QVSteam.GetMediumAvatar_ID || !QVSteam.GetImageSize || !QVSteam.GetImage)
        return std::nullopt;
    const int32_t handle = QVSteam.GetMediumAvatar_ID(id);
    if (handle == 0 || handle == -1) return std::nullopt;
    TPicture p;
    if (!QVSteam.GetImageSize(handle, &p.w, &p.h) || p.w == 0 || p.h == 0 || p.w > kMaxSide ||
        p.h > kMaxSide)
        return std::nullopt;
    // The size check above bounds this buffer to 4 MiB, and the widening to size_t comes before
    // the multiplication.
    p.rgba.assign(static_cast<size_t>(p.w) * p.h * 4, 0);
    if (!QVSteam.GetImage(handle, p.rgba.data(), p.w, p.h)) return std::nullopt;
    return p;
}

// The rows bottom up, as OpenGL takes them.
std::vector<uint8_t> Flipped(const TPicture& p) {
    std::vector<uint8_t> out(p.rgba.size());
    const size_t row = static_cast<size_t>(p.w) * 4;
    // With h = 64, row 0 lands in row 63 and row 63 in row 0.
    for (uint32_t y = 0; y < p.h; ++y)
        std::copy_n(p.rgba.data() + y * row, row, out.data() + (p.h - 1 - y) * row);
    return out;
}

// Null pixels reserve storage with undefined content. The new texture stays bound on return.
uint32_t NewTexture(GLsizei w, GLsizei h, const uint8_t* pixels) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // OpenGL's default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return id;
}

// A failing save is dropped: the picture stays on screen, only the stored copy is missing.
void SavePicture(uint64_t id, const TPicture& p) {
    const TIgnoreErrorsScope quiet;
    const std::string png = EncodePNG_RGBA(p.rgba.data(), p.w, p.h);
    if (png.empty()) return;
    try {
        const std::string folder = AvatarFolder();
        std::filesystem::create_directories(folder);
        platform::WriteFileAtomically(folder + std::to_string(id) + ".png", png);
        // The user's own picture is stored a second time as 0.png, the file L_assign_avatar names
        // when its ID comes out as 0.
        if (id == Steam_GetSteamID()) platform::WriteFileAtomically(folder + "0.png", png);
    } catch (const std::exception&) {
    }
}

} // namespace

// Ends in a slash, so callers append the file name directly.
std::string AvatarFolder() {
    std::string profile = Utf16ToUtf8(Profile());
    for (char& c : profile)
        if (c == '\\') c = '/';
    return ProfilesRootFolder() + profile + "/avatars/";
}

uint32_t TSAvatarSystem::FindSteamAvatar(uint64_t id) const {
    for (const TSAvatar& a : FList)
        if (a.SteamID == id) return a.TextureID;
    return 0;
}

// The record is cached even when it holds just the empty 64 by 64 texture, so later calls return
// that texture without asking Steam again; from then on only PersonaChange fills it.
uint32_t TSAvatarSystem::GetSteamAvatar(uint64_t id) {
    for (const TSAvatar& a : FList)
        if (a.SteamID == id) return a.TextureID;
    TSAvatar record{id, 0};
    const bool fetching =
        QVSteam.RequestUserInformation_ID && QVSteam.RequestUserInformation_ID(id);
    // A true answer from the request means the user's data is still on its way, so no picture is
    // asked for yet.
    std::optional<TPicture> p = fetching ? std::nullopt : SteamPicture(id);
    if (!p) {
        record.TextureID = NewTexture(64, 64, nullptr);
    } else {
        SavePicture(id, *p);
        const std::vector<uint8_t> rows = Flipped(*p);
        record.TextureID =
            NewTexture(static_cast<GLsizei>(p->w), static_cast<GLsizei>(p->h), rows.data());
    }
    Add(record);
    return record.TextureID;
}

// Users without a cached texture are passed over: their picture is fetched when an element first
// asks for it.
void TSAvatarSystem::PersonaChange(uint8_t flags, uint64_t id) {
    if (!(flags & kAvatarChanged)) return;
    const uint32_t texture = FindSteamAvatar(id);
    if (!texture) return;
    std::optional<TPicture> p = SteamPicture(id);
    if (!p) return;
    SavePicture(id, *p);
    const std::vector<uint8_t> rows = Flipped(*p);
    // Writing into the existing texture keeps its ID, so the cache record and elements already
    // given that ID need no update.
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(p->w), static_cast<GLsizei>(p->h),
                    GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
}

// Texture IDs handed out earlier are invalid after this; the next GetSteamAvatar for a user
// creates a new one.
void TSAvatarSystem::Clear() {
    for (const TSAvatar& a : FList) {
        const GLuint id = a.TextureID;
        if (id) glDeleteTextures(1, &id);
    }
    FList.clear();
}

namespace {

// An element shows a Steam user's avatar: the cache's texture while Steam runs, else the stored
// picture of the profile.
int L_assign_avatar(lua_State* L) {
    const int32_t element = LuaInt(L, 1);
    TKGUI_Element* e = KGUI_Registry.GetElement(element);
    if (!e) {
        SError("QV_steam_assign_avatar",
               "Unable to find Element with ID <" + std::to_string(element) + ">", L);
        lua_pushboolean(L, false);
        return 1;
    }
    // Without a second argument the element shows the user's own avatar.
    uint64_t id = Steam_GetSteamID();
    // A Lua number passes this test too, but Lua 5.2 numbers are normally doubles, exact only up
    // to 2^53, so 17-digit Steam IDs should come as strings.
    if (lua_isstring(L, 2)) {
        const std::string text = LuaText(L, 2);
        id = 0;
        for (const char c : text) {
            // The limit is 1844674407370955160; times ten plus 9 it still fits in 64 bits. Any
            // other character or a larger value makes the ID 0.
            if (c < '0' || c > '9' || id > (UINT64_MAX - 9) / 10) {
                id = 0;
                break;
            }
            id = id * 10 + static_cast<uint64_t>(c - '0');
        }
    }
    if (!IsSteamInitialized) {
        e->SetTexture("%profile%\\avatars\\" + std::to_string(id) + ".png");
        lua_pushboolean(L, true);
        return 1;
    }
    const uint32_t texture = SAvatarSystem.GetSteamAvatar(id);
    if (!texture) {
        e->SetTextureID(0, 0, 0, 0, 0);
        lua_pushboolean(L, false);
        return 1;
    }
    // The cache keeps no sizes, so the real one is read back from OpenGL.
    GLint w = 64, h = 64;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    e->SetTextureID(texture, w, h, w, h);
    lua_pushboolean(L, true);
    return 1;
}

} // namespace

void BindSteamAvatarLua() {
    SetLuaApiFunction("QV_steam_assign_avatar", L_assign_avatar);
}

} // namespace kelm
