// Script-drawn textures; see custom_textures.h.
#include "front/textures/custom_textures.h"

#include "core/diag/serr.h"
#include "core/text/little_endian.h"
#include "kgui/kgui_element.h"
#include "kgui/kgui_registry.h"
#include "lua/lua_args.h"
#include "lua/lua_register.h"
#include "render/frame_digest.h"
#include "render/renderer.h"

#include <algorithm>
#include <cmath>
#include <epoxy/gl.h>
#include <lua.hpp>
#include <optional>
#include <string>
#include <utility>

namespace kelm {

std::vector<std::unique_ptr<TCustTexture>> TexList;

TCustTexture* GetCTex(int32_t id) {
    for (const auto& t : TexList)
        if (t->CID == id) return t.get();
    return nullptr;
}

int32_t FindFreeTexID() {
    int32_t id = 0;
    while (GetCTex(id))
        ++id;
    return id;
}

namespace {

void MakeGLTexture(TCustTexture& t) {
    if (!Renderer || t.AW == 0 || t.AH == 0 || !t.HasBuffer) return;
    t.ID =
        Renderer->CreateTexture(t.AW, t.AH, GL_RGBA, GL_BGRA, t.Buffer.data(), false, false, false);
}

void Upload(TCustTexture& t) {
    if (!t.HasBuffer) return;
    if (!t.ID) {
        MakeGLTexture(t);
        return;
    }
    // Four-byte pixels need no row alignment: the renderer's one-byte unpacking stays, which every
    // other upload of rows of one, two or three bytes a pixel relies on.
    glBindTexture(GL_TEXTURE_2D, t.ID);
    FrameDigest.Uploaded();
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.AW, t.AH, GL_BGRA, GL_UNSIGNED_BYTE, t.Buffer.data());
}

void FreeTexture(TCustTexture& t) {
    if (t.ID && Renderer) glDeleteTextures(1, &t.ID);
    t.ID = 0;
}

// The texture of argument 1 and the whole numbers from argument 2 on; null when any is wrong.
TCustTexture* TextureArgs(lua_State* L, int32_t* out, int count) {
    const std::optional<int32_t> id = LuaInt32(L, 1);
    if (!id) return nullptr;
    for (int i = 0; i < count; ++i) {
        const std::optional<int32_t> v = LuaInt32(L, 2 + i);
        if (!v) return nullptr;
        out[i] = *v;
    }
    return GetCTex(*id);
}

int L_NEWTEXTURE(lua_State* L) {
    const std::optional<int32_t> w = LuaInt32(L, 1), h = LuaInt32(L, 2);
    if (!w || !h || *w < 0 || *w > 65535 || *h < 0 || *h > 65535) {
        SError("APP_CTEXAPI_NEWTEXTURE", "a texture is 0 to 65535 pixels wide and high", L);
        lua_pushnumber(L, -1);
        return 1;
    }
    // The buffer is allocated and cleared at once: a script's 65535 x 65535 would be 17 GB.
    if (int64_t(*w) * *h > kMaxCustomTexturePixels) {
        SError("APP_CTEXAPI_NEWTEXTURE",
               "a texture holds at most " + std::to_string(kMaxCustomTexturePixels) + " pixels", L);
        lua_pushnumber(L, -1);
        return 1;
    }
    lua_pushnumber(L, NewCustomTexture(uint16_t(*w), uint16_t(*h)).CID);
    return 1;
}

int L_FREETEXTURE(lua_State* L) {
    const std::optional<int32_t> id = LuaInt32(L, 1);
    if (!id) return 0;
    for (auto it = TexList.begin(); it != TexList.end(); ++it)
        if ((*it)->CID == *id) {
            FreeTexture(**it);
            TexList.erase(it);
            break;
        }
    return 0;
}

int L_UPLOADTEXTURE(lua_State* L) {
    if (TCustTexture* t = TextureArgs(L, nullptr, 0)) Upload(*t);
    return 0;
}

int L_FINISHTEXTURE(lua_State* L) {
    if (TCustTexture* t = TextureArgs(L, nullptr, 0)) {
        Upload(*t);
        t->Buffer.clear();
        t->Buffer.shrink_to_fit();
        t->HasBuffer = false;
    }
    return 0;
}

int L_SETELEMENT(lua_State* L) {
    int32_t element = 0;
    TCustTexture* t = TextureArgs(L, &element, 1);
    if (!t || !t->ID) return 0;
    TKGUI_Element* target = KGUI_Registry.GetElement(element);
    if (!target) {
        SError("APP_CTEXAPI_SETELEMENT",
               "Unable to find Element with ID <" + std::to_string(element) + ">", L);
        return 0;
    }
    target->SetTextureID(t->ID, t->AW, t->AH, t->W, t->H);
    return 0;
}

int L_DRAWBOX(lua_State* L) {
    int32_t a[8];
    if (TCustTexture* t = TextureArgs(L, a, 8))
        DrawBoxToBuffer(*t, a[0], a[1], a[2], a[3], CustomTextureColour(a[4], a[5], a[6], a[7]));
    return 0;
}

int L_DRAWLINE(lua_State* L) {
    int32_t a[8];
    if (TCustTexture* t = TextureArgs(L, a, 8))
        LineToBuffer(*t, a[0], a[1], a[2], a[3], CustomTextureColour(a[4], a[5], a[6], a[7]));
    return 0;
}

} // namespace

TCustTexture& NewCustomTexture(uint16_t width, uint16_t height) {
    auto t = std::make_unique<TCustTexture>();
    t->W = t->AW = width;
    t->H = t->AH = height;
    t->Buffer.assign(size_t(width) * height * 4, 0);
    t->HasBuffer = true;
    MakeGLTexture(*t);
    t->CID = FindFreeTexID();
    TexList.push_back(std::move(t));
    return *TexList.back();
}

uint32_t CustomTextureColour(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
    auto c = [](int32_t v) { return uint32_t(std::clamp(v, 0, 255)); };
    return c(alpha) << 24 | c(red) << 16 | c(green) << 8 | c(blue);
}

void DrawPixel(TCustTexture& t, int32_t x, int32_t y, uint32_t colour) {
    if (!t.HasBuffer || x < 0 || y < 0 || x >= t.AW || y >= t.AH) return;
    Put32(t.Buffer.data() + (size_t(y) * t.AW + size_t(x)) * 4, colour);
}

uint32_t CustomTexturePixel(const TCustTexture& t, int32_t x, int32_t y) {
    if (!t.HasBuffer || x < 0 || y < 0 || x >= t.AW || y >= t.AH) return 0;
    return Get32(t.Buffer.data() + (size_t(y) * t.AW + size_t(x)) * 4);
}

void DrawBoxToBuffer(TCustTexture& t, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    if (!t.HasBuffer || w <= 0 || h <= 0) return;
    // Rows are clipped at the top, the bottom and the right; a box left of the buffer draws
    // nothing.
    if (x < 0 || x >= t.AW) return;
    const int64_t right = std::min<int64_t>(int64_t(x) + w, t.AW);
    // Only the rows inside the buffer are walked: a script's height may be billions.
    const int64_t first = std::max<int64_t>(0, -int64_t(y));
    const int64_t last = std::min<int64_t>(h, int64_t(t.AH) - y);
    for (int64_t j = first; j < last; ++j)
        for (int64_t px = x; px < right; ++px)
            DrawPixel(t, int32_t(px), int32_t(int64_t(y) + j), colour);
}

namespace {

// The steps i (from 0) of a line coordinate c0 + i * step that can lie within 0 .. size - 1,
// widened by two steps against rounding: [lo, hi). Empty when no step can.
void StepsInside(double c0, double step, int32_t size, int64_t& lo, int64_t& hi) {
    if (step == 0) {
        if (c0 < 0 || c0 >= size) hi = lo;
        return;
    }
    double a = (0 - c0) / step, b = (size - c0) / step;
    if (a > b) std::swap(a, b);
    const double limit = double(hi);
    lo = std::max(lo, int64_t(std::clamp(std::floor(a) - 2, 0.0, limit)));
    hi = std::min(hi, int64_t(std::clamp(std::ceil(b) + 2, 0.0, limit)));
}

} // namespace

void LineToBuffer(TCustTexture& t, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                  uint32_t colour) {
    if (!t.HasBuffer) return;
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    const double n = std::max(1.0, std::nearbyint(std::sqrt(dx * dx + dy * dy)));
    // The steps outside the buffer are passed over, not walked: a script's line may be billions
    // of pixels long. A line that starts inside is walked from its first point.
    int64_t lo = 0, hi = int64_t(n);
    StepsInside(x1, dx / n, t.AW, lo, hi);
    StepsInside(y1, dy / n, t.AH, lo, hi);
    double x = x1 + double(lo) * (dx / n), y = y1 + double(lo) * (dy / n);
    for (int64_t i = lo; i < hi; ++i) {
        if (x >= 0 && y >= 0 && x < t.AW && y < t.AH) DrawPixel(t, int32_t(x), int32_t(y), colour);
        x += dx / n;
        y += dy / n;
    }
}

void FreeCustomTextures() {
    for (const auto& t : TexList)
        FreeTexture(*t);
    TexList.clear();
}

void LUA_Register_CustomTexturesAPI() {
    const std::pair<const char*, TLuaApiFunction> functions[] = {{"NEWTEXTURE", L_NEWTEXTURE},
                                                                 {"FREETEXTURE", L_FREETEXTURE},
                                                                 {"UPLOADTEXTURE", L_UPLOADTEXTURE},
                                                                 {"FINISHTEXTURE", L_FINISHTEXTURE},
                                                                 {"SETELEMENT", L_SETELEMENT},
                                                                 {"DRAWBOX", L_DRAWBOX},
                                                                 {"DRAWLINE", L_DRAWLINE}};
    for (const char* prefix : {"APP_CTEXAPI_", "QV_CTEXAPI_", "CTEXAPI_"})
        for (const auto& [name, func] : functions)
            SetLuaApiFunction(std::string(prefix) + name, func);
}

} // namespace kelm
