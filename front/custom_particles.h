// The custom particle system QV_CPS: the images the scripted particle effects draw with. It
// exists from program start to end, so the rules (CUSTOMPARTICLES) can fill its image list at
// every load. Each image is a picture set "efects\<name>.gma", or "efects\<name>.gmz" with the
// palette "efects\<name>.p16"; the pictures area loads them through ParticlePicSetLoader.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

struct TParticleImage {
    // Lower case, at most 50 characters.
    std::string Name;
    std::string PicSetFile;
    // Empty when the picture set carries its own colours.
    std::string PaletteFile;
};

// Loads a picture set (and its palette when one is named); false when it cannot. Until the
// pictures area replaces it, a set loads when the archive stacks hold its file.
extern std::function<bool(const std::string& picSet, const std::string& palette)>
    ParticlePicSetLoader;

class TQV_CustomParticleSystem {
public:
    // Releases every image and empties the list.
    void ClearImages();
    // Appends the image of that name when its picture set loads; otherwise nothing, silently.
    void AddImage(const std::string& Name);
    const std::vector<TParticleImage>& Images() const { return images_; }

private:
    std::vector<TParticleImage> images_;
};

extern std::unique_ptr<TQV_CustomParticleSystem> QV_CPS;

// Points the rules loader's particle hooks at QV_CPS.
void InstallCustomParticleHooks();

} // namespace kelm
