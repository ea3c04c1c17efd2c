// The custom particle system QV_CPS: the images the scripted particle effects draw with. It
// exists from program start to end, so the rules (CUSTOMPARTICLES) can fill its image list at
// every load. Each image is a picture set "efects\<name>.gma", or "efects\<name>.gmz" with the
// palette "efects\<name>.p16" when there is one.
#pragma once

#include "pictures/palette.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct lua_State;

namespace kelm {

class TPicSet;

struct TParticleImage {
    TParticleImage();
    TParticleImage(TParticleImage&&) noexcept;
    TParticleImage& operator=(TParticleImage&&) noexcept;
    ~TParticleImage();

    // Lower case, at most 50 characters.
    std::string Name;
    std::string PicSetFile;
    // Empty when the picture set carries its own colours.
    std::string PaletteFile;
    std::unique_ptr<TPicSet> Image;
    // None for a set with its own colours, or when the palette file is missing.
    PPal Pal;
};

// Opens a picture set of the archives; none when it is not ready. Tests give sets of their own.
extern std::function<std::unique_ptr<TPicSet>(const std::string& file)> ParticlePicSetLoader;
// Loads a palette file of the archives; none when it is missing.
extern std::function<PPal(const std::string& file)> ParticlePaletteLoader;

struct TQV_CustomParticle {
    int32_t X = 0;
    int32_t Y = 0;
    // Above 0: drawn depth-tested at this depth.
    int32_t Z = 0;
    bool Visible = false;
    // Index into the image list; -1: none.
    int32_t Image = -1;
    uint16_t Frame = 0;
};

struct TQV_CustomParticleCloud {
    int32_t X = 0;
    int32_t Y = 0;
    // The unit the cloud follows; 0 or less: a fixed position.
    int32_t UnitID = 0;
    int32_t UniqueID = 0;
    // The handler table's name, at most 50 characters.
    std::string Name;
    std::vector<TQV_CustomParticle> Particles;
};

// The largest cloud a script may ask for; a larger count makes an empty cloud.
constexpr int32_t kMaxParticlesPerCloud = 1 << 16;

// The Lua texts the particle handlers receive.
std::string ParticleAddText(const TQV_CustomParticleCloud& cloud);
std::string ParticleTickText(const TQV_CustomParticleCloud& cloud);
std::string ParticleFadeText(const TQV_CustomParticleCloud& cloud);

// Runs a handler text in the particle Lua instance; the default runs it in QV_CPSLUA.
extern std::function<void(const std::string& text)> ParticleRunLua;

class TQV_CustomParticleSystem {
public:
    // A new cloud of Count fresh particles; its handler's add text runs. Returns the id.
    int32_t Add(const std::string& Name, int32_t Count, int32_t X, int32_t Y, int32_t UnitID);
    void Delete(int32_t id);
    // Tells the handler to fade the cloud away; the cloud stays.
    void FadeAway(int32_t id);
    void Clear();
    // Per game tick: every cloud's particles to its handler.
    void Tick();
    // Per drawn frame: the visible particles over seen hexes as pictures of the animation layer,
    // depth-tested above depth 0 (and for sets with per-pixel depth), flat otherwise.
    void Draw() const;
    TQV_CustomParticleCloud* GetCloud(int32_t id, int32_t* index = nullptr);
    // The first image of exactly that name; -1 when none.
    int32_t GetImage(const std::string& name) const;
    // Sets one field of one particle (the PARTICLE_SET field numbers); false when nothing changed
    // because the cloud, the index or the field is not there.
    bool SetParticle(int32_t cloud, int32_t index, int32_t field, int32_t number, bool truth,
                     const std::string& text);
    const std::vector<std::unique_ptr<TQV_CustomParticleCloud>>& Clouds() const { return clouds_; }

    // Releases every image and empties the list.
    void ClearImages();
    // Appends the image of that name when its picture set loads; otherwise nothing, silently.
    void AddImage(const std::string& Name);
    const std::vector<TParticleImage>& Images() const { return images_; }

private:
    void UpdateXY(TQV_CustomParticleCloud& cloud);

    std::vector<TParticleImage> images_;
    std::vector<std::unique_ptr<TQV_CustomParticleCloud>> clouds_;
    int32_t FUniqueID = 0;
};

extern std::unique_ptr<TQV_CustomParticleSystem> QV_CPS;

// The rules loader's particle hooks (ClearParticleImagesHook, AddParticleImageHook): the images
// change with the rules, and the clouds' references with them.
void ClearParticleImages();
void AddParticleImage(const std::string& name);
// The particle instance's functions PARTICLE_SET and CLOUD_KILL.
int L_PARTICLE_SET(lua_State* L);
int L_CLOUD_KILL(lua_State* L);

} // namespace kelm
