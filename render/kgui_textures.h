// The GUI's texture manager: loads image files into OpenGL textures for the GUI elements, the
// scripts' toolkit and the scripts' own texture functions, and shares each loaded file between
// its users with a use count. Slots are stable (elements keep their Index); a slot whose count
// drops to 0 is freed, its GL texture deleted, and reused by the next texture. A file name
// starting with "|" is private: loaded again for each user and never shared. An image may have
// an ".anim" side file (button.png.anim) that makes it a strip of animation frames.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

class TStream;

struct TKGUI_Texture_Anim {
    bool Animated = false;
    int32_t W = 0;
    int32_t H = 0;
    int32_t Frames = 0;
    int32_t FPS = 0;
    bool BottomLeftOrder = false;
    bool Mirror = false;
};

struct TKGUI_Texture_AnimLive {
    int32_t Frame = 0;
    double FrameTime = 0; // seconds accumulated
};

// The texture reference an element holds.
struct TKGUI_Texture {
    int32_t ID = 0;
    std::string Filename;
    int32_t Height = 0;
    int32_t Width = 0;
    bool Linear = false;
    int32_t Index = -1;
    bool Actual = false;
    int32_t AWidth = 0;
    int32_t AHeight = 0;
    TKGUI_Texture_Anim Anim;
    TKGUI_Texture_AnimLive AnimLive;
    uint8_t TransType = 0; // 0 opaque, 1 fully transparent pixels only, 2 partial alpha
};

struct TKGUI_TextureMItem {
    uint32_t ID = 0;
    std::string Filename;
    uint32_t W = 0, H = 0, PW = 0, PH = 0;
    int32_t Count = 0;
    TKGUI_Texture_Anim Anim;
    uint8_t TransType = 0;
};

// Opens an image for a name, which it may change to the file it found; the game installs it
// when it registers its Lua functions.
using TCustomTextureLoader = std::function<std::unique_ptr<TStream>(std::string& fileName)>;
extern TCustomTextureLoader CustomTextureLoader;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_RENDER_KGUI_TEXTURES_SINGLE_HOOKS(X) X(kelm, CustomTextureLoader)

class TKGUI_TextureManager {
public:
    ~TKGUI_TextureManager();
    void LoadTexture(TKGUI_Texture& texture, bool forceMipMap = false);
    bool FindTexture(TKGUI_Texture& texture);
    void AddEmptyTexture(TKGUI_Texture& texture, int32_t w, int32_t h, uint32_t format,
                         bool linear);
    void AddTexture(TKGUI_Texture& texture);
    TKGUI_TextureMItem* FindFreeTexture(int32_t& index);
    void FreeTexture(TKGUI_Texture& texture);
    void FreeTexture_Index(int32_t index);
    void IncUsage(int32_t index);
    void ClearTexture(int32_t index);
    // Frees every slot and deletes the GL textures still in use.
    void Clear();
    const std::vector<TKGUI_TextureMItem>& Items() const { return FTextures; }

private:
    std::vector<TKGUI_TextureMItem> FTextures;
};

extern TKGUI_TextureManager TextureManager;

// Reads an ".anim" side file into the texture's animation.
void LoadAnim(TStream& stream, TKGUI_Texture& texture);

} // namespace kelm
