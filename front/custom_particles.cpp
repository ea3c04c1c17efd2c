// The custom particle system's image list (see custom_particles.h).
#include "front/custom_particles.h"

#include "core/text/ascii_text.h"
#include "core/text/file_hooks.h"
#include "rules/gameinit.h"

namespace kelm {

std::function<bool(const std::string& picSet, const std::string& palette)> ParticlePicSetLoader =
    [](const std::string& picSet, const std::string& palette) {
        if (!GameFileHooks.Exists || !GameFileHooks.Exists(picSet)) return false;
        return palette.empty() || GameFileHooks.Exists(palette);
    };

std::unique_ptr<TQV_CustomParticleSystem> QV_CPS = std::make_unique<TQV_CustomParticleSystem>();

void TQV_CustomParticleSystem::ClearImages() {
    images_.clear();
}

void TQV_CustomParticleSystem::AddImage(const std::string& Name) {
    TParticleImage image;
    image.Name = AsciiLower(Name).substr(0, 50);
    const std::string base = "efects\\" + Name;
    if (ParticlePicSetLoader(base + ".gma", "")) {
        image.PicSetFile = base + ".gma";
    } else if (ParticlePicSetLoader(base + ".gmz", base + ".p16")) {
        image.PicSetFile = base + ".gmz";
        image.PaletteFile = base + ".p16";
    } else {
        return;
    }
    images_.push_back(std::move(image));
}

void InstallCustomParticleHooks() {
    ClearParticleImagesHook = [] { QV_CPS->ClearImages(); };
    AddParticleImageHook = [](const std::string& name) { QV_CPS->AddImage(name); };
}

} // namespace kelm
