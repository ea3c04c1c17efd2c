// The GUI's texture manager; see kgui_textures.h.
#include "render/kgui_textures.h"

#include "core/diag/debug_log.h"
#include "core/diag/exception.h"
#include "core/text/ascii_text.h"
#include "core/text/file_hooks.h"
#include "core/text/stream.h"
#include "core/text/string_list.h"
#include "platform/path.h"
#include "render/image_decoders.h"
#include "render/ogl.h"

#include <algorithm>
#include <cstdlib>
#include <epoxy/gl.h>

namespace kelm {

// Turns image names into OpenGL textures that several users can share, with one counted record per
// slot in FTextures. LoadTexture first asks FindTexture for a live record of the same name;
// failing that it opens the image through the installed hook or from disk, decodes it, uploads it
// through Renderer, reads the optional animation text and records the result with AddTexture. A
// reference keeps its slot number in Index, and FreeTexture gives the use back; the GL texture
// goes when the last use does. Renderer must exist before a texture is created.
TKGUI_TextureManager TextureManager;
TCustomTextureLoader CustomTextureLoader;

namespace {

// Accepts a whole decimal number and nothing after it: "12" gives 12, while "12px" stops at the
// "p" and is refused with out left untouched.
bool ToInt(const std::string& s, int32_t& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end != 0 || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int32_t>(v);
    return true;
}

std::unique_ptr<TStream> OpenDisk(const std::string& name) {
    const std::string path = platform::ResolvePath(name);
    if (!platform::FileExists(path)) return nullptr;
    return std::make_unique<TFileStream>(path, TFileMode::fmOpenRead);
}

} // namespace

// Needs texture.Width and texture.Height to be set already, as they are the default frame size.
// For a 256x64 texture the lines "Frames=4" and "Width=64" give four frames of 64x64 at 1 frame a
// second. When a key is repeated, the last line wins.
void LoadAnim(TStream& stream, TKGUI_Texture& texture) {
    TKGUI_Texture_Anim& a = texture.Anim;
    a.FPS = 1;
    a.Frames = 1;
    a.W = texture.Width;
    a.H = texture.Height;
    a.BottomLeftOrder = true;
    a.Mirror = false;
    TStringList lines;
    lines.SetText(ReadToEnd(stream));
    for (int32_t i = 0; i < lines.Count(); ++i) {
        const std::string line = TrimBlanks(lines[i]);
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = AsciiLower(TrimBlanks(line.substr(0, eq)));
        const std::string value = TrimBlanks(line.substr(eq + 1));
        int32_t n = 0;
        const bool number = ToInt(value, n);
        if (key == "fps")
            a.FPS = number ? n : 1;
        else if (key == "frames")
            a.Frames = number ? n : 1;
        else if (key == "width")
            a.W = number ? n : texture.Width;
        else if (key == "height")
            a.H = number ? n : texture.Height;
        else if (key == "bottomleftorder")
            a.BottomLeftOrder = (number ? n : 1) == 1;
        else if (key == "mirror")
            a.Mirror = (number ? n : 0) == 1;
    }
    // The file is a stranger's: no animation runs at no speed or with no frames, and a frame
    // has a size (the texture's, where the file gives none that is usable).
    if (a.FPS < 1) a.FPS = 1;
    if (a.Frames < 1) a.Frames = 1;
    if (a.W < 1) a.W = texture.Width;
    if (a.H < 1) a.H = texture.Height;
}

TKGUI_TextureManager::~TKGUI_TextureManager() {
    // At program end the GL context is gone; only the records go.
    FTextures.clear();
}

// A match takes a use of the record, so each success must be paired with a FreeTexture. Only the
// name is compared, ignoring ASCII case: a request with another Linear setting gets the texture as
// it was first created.
bool TKGUI_TextureManager::FindTexture(TKGUI_Texture& texture) {
    const std::string wanted = AsciiLower(texture.Filename);
    for (size_t i = 0; i < FTextures.size(); ++i) {
        TKGUI_TextureMItem& item = FTextures[i];
        if (item.Count <= 0 || item.Filename.empty() || item.Filename[0] == '|') continue;
        if (AsciiLower(item.Filename) != wanted) continue;
        texture.ID = static_cast<int32_t>(item.ID);
        texture.Width = static_cast<int32_t>(item.W);
        texture.Height = static_cast<int32_t>(item.H);
        texture.Anim = item.Anim;
        texture.TransType = item.TransType;
        texture.Index = static_cast<int32_t>(i);
        // The position in the animation belongs to the user, not to the shared record, so a new
        // user starts at frame 0.
        texture.AnimLive = {};
        ++item.Count;
        return true;
    }
    return false;
}

// When the image cannot be opened or decoded, the reference ends with ID 0 and Index -1, and a
// later FreeTexture on it does nothing. A slot the reference already holds is not released here,
// so the caller frees it first.
void TKGUI_TextureManager::LoadTexture(TKGUI_Texture& texture, bool forceMipMap) {
    if (texture.Filename.empty() || FindTexture(texture)) return;
    // The mark is cut off for opening the file only: "|a.png" opens a.png, while texture.Filename
    // keeps the "|" and so the record made from it stays private.
    std::string work = texture.Filename[0] == '|' ? texture.Filename.substr(1) : texture.Filename;
    texture.ID = 0;
    texture.Index = -1;
    std::unique_ptr<TStream> stream;
    if (CustomTextureLoader) {
        // The loader may change work to the name it found. The decoder's choice and the side
        // file's name follow that, but the record keeps the name that was asked for, which is what
        // FindTexture compares.
        stream = CustomTextureLoader(work);
    } else {
        const std::string path = AbsolutePath(work) ? work : EXEDir + TextureDirectory + work;
        stream = OpenDisk(path);
    }
    if (!stream) return;
    int32_t w = 0, h = 0, bits = 4;
    std::vector<uint8_t> pixels;
    try {
        pixels = LoadImageData(work, *stream, w, h, bits, texture.TransType);
    } catch (const Exception& e) {
        // Interface images come with mods and scripts: a damaged one is logged and the
        // element goes without it, as without a missing file, instead of ending the frame or
        // unwinding through the Lua call that asked for it.
        DebugLog(LOG_GRERROR, "Texture " + work + " cannot be read: " + e.what());
        texture.TransType = 0;
        return;
    }
    stream.reset();
    const void* data = pixels.empty() ? nullptr : pixels.data();
    // Here bits counts bytes per pixel: 2 for packed 16-bit pixels, 3 without alpha and 4 with it.
    switch (bits) {
    case 2:
        texture.ID = static_cast<int32_t>(
            Renderer->CreateTexture16(w, h, GL_RGB, GL_RGB, data, true, false, forceMipMap));
        break;
    case 3:
    case 4: {
        const uint32_t internal = bits == 3 ? GL_RGB : GL_RGBA;
        const uint32_t format = bits == 3 ? GL_BGR : GL_BGRA;
        texture.ID = static_cast<int32_t>(
            texture.Linear
                ? Renderer->CreateTextureLinear(w, h, internal, format, data, false, false,
                                                forceMipMap)
                : Renderer->CreateTexture(w, h, internal, format, data, false, false, forceMipMap));
        break;
    }
    default:
        return;
    }
    // The order matters: LoadAnim falls back on this size, and AddTexture copies both size and
    // animation into the record for later users.
    texture.Width = w;
    texture.Height = h;
    const std::string animName = TextureDirectory + work + ".anim";
    std::unique_ptr<TStream> anim =
        CustomFileLoader ? CustomFileLoader(animName, false) : OpenDisk(EXEDir + animName);
    texture.Anim.Animated = anim != nullptr;
    if (anim) LoadAnim(*anim, texture);
    AddTexture(texture);
}

void TKGUI_TextureManager::AddEmptyTexture(TKGUI_Texture& texture, int32_t w, int32_t h,
                                           uint32_t format, bool linear) {
    texture = TKGUI_Texture{};
    // The bare mark as a name keeps FindTexture from sharing this record with anyone.
    texture.Filename.assign(1, '|');
    texture.Width = w;
    texture.Height = h;
    texture.Index = -1;
    texture.Linear = linear;
    texture.TransType = 0;
    texture.ID = static_cast<int32_t>(
        linear ? Renderer->CreateTextureLinear(w, h, format, format, nullptr, false, false, false)
               : Renderer->CreateTexture(w, h, format, format, nullptr, false, false, false));
    AddTexture(texture);
}

// Gives the first slot with Count 0, or appends one and reports index -1. The slot is not taken
// until the caller sets its Count, and the pointer holds only until FTextures next grows.
TKGUI_TextureMItem* TKGUI_TextureManager::FindFreeTexture(int32_t& index) {
    for (size_t i = 0; i < FTextures.size(); ++i)
        if (FTextures[i].Count == 0) {
            index = static_cast<int32_t>(i);
            return &FTextures[i];
        }
    FTextures.emplace_back();
    index = -1;
    return &FTextures.back();
}

void TKGUI_TextureManager::AddTexture(TKGUI_Texture& texture) {
    int32_t index = -1;
    TKGUI_TextureMItem* item = FindFreeTexture(index);
    // An appended slot is the last one: with three slots in use the new one gets index 3.
    if (index < 0) index = static_cast<int32_t>(FTextures.size() - 1);
    item->ID = static_cast<uint32_t>(texture.ID);
    item->Filename = texture.Filename;
    item->W = item->PW = static_cast<uint32_t>(texture.Width);
    item->H = item->PH = static_cast<uint32_t>(texture.Height);
    item->Count = 1;
    item->Anim = texture.Anim;
    item->TransType = texture.TransType;
    texture.Index = index;
}

void TKGUI_TextureManager::FreeTexture(TKGUI_Texture& texture) {
    if (texture.Index < 0) return;
    FreeTexture_Index(texture.Index);
    // Clearing Index makes a second call return at once instead of taking away another user's
    // count.
    texture.Index = -1;
    texture.ID = 0;
}

void TKGUI_TextureManager::FreeTexture_Index(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= FTextures.size()) return;
    TKGUI_TextureMItem& item = FTextures[static_cast<size_t>(index)];
    // A count must not fall below 0, because FindFreeTexture looks for exactly 0 and would pass
    // over the slot for good.
    if (item.Count <= 0) return;
    if (--item.Count == 0) ClearTexture(index);
}

void TKGUI_TextureManager::IncUsage(int32_t index) {
    if (index >= 0 && static_cast<size_t>(index) < FTextures.size())
        ++FTextures[static_cast<size_t>(index)].Count;
}

// Frees the slot whatever its count is. The emptied record stays in the vector, since the Index
// values of other references are positions in it.
void TKGUI_TextureManager::ClearTexture(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= FTextures.size()) return;
    TKGUI_TextureMItem& item = FTextures[static_cast<size_t>(index)];
    if (item.ID && OGLContextCurrent()) glDeleteTextures(1, &item.ID);
    item.ID = 0;
    item.Filename.clear();
    item.Count = 0;
}

// References handed out earlier must not be freed after this, as their Index may by then name a
// new texture.
void TKGUI_TextureManager::Clear() {
    // Forgetting the records alone would lose the GL textures still in use, so
    // those are deleted with them.
    for (size_t i = 0; i < FTextures.size(); ++i)
        if (FTextures[i].Count > 0) ClearTexture(static_cast<int32_t>(i));
    FTextures.clear();
}

} // namespace kelm
