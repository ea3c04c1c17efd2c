// The material reader over outside text: every file name opens the same bytes (so "copy" lines
// nest), programs and textures are stand-ins that need no OpenGL.
#include "core/text/file_hooks.h"
#include "core/text/stream.h"
#include "render/shader.h"
#include "scene3d/materials.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Feeds arbitrary bytes to the material system as the text of each file it opens. A run stores its
// input in gBytes, installs Open as the global file loader and the fake resources, then loads and
// frees one material. The order matters, since Open reads gBytes whenever a load, nested or not,
// asks for a file.
std::vector<uint8_t> gBytes;

class FakeResources : public kelm::TMaterialResources {
public:
    uint32_t LoadTexture(const std::string& name, int32_t& index) override {
        // The name length picks the outcome: 6 letters give index -1 and id 0, which sends the
        // reader to its fallback texture, while 7 letters give index 1 and id 7.
        index = name.size() % 3 == 0 ? -1 : 1;
        return index < 0 ? 0 : 7;
    }
    void IncTexture(int32_t) override {}
    void FreeTexture(int32_t) override {}
    kelm::TKGUI_Shader* CreateShader(const std::string& vs, const std::string&) override {
        return vs.size() % 2 ? &shader_ : nullptr;
    }
    void IncShader(kelm::TKGUI_Shader*) override {}
    void FreeShader(kelm::TKGUI_Shader*) override {}
    int32_t GetLocation(kelm::TKGUI_Shader*, const std::string& name) override {
        return name.empty() ? -1 : int32_t(name.size());
    }
    uint32_t DefaultTexture() override { return 1; }
    uint32_t WhiteTexture() override { return 2; }
    uint32_t BlackTexture() override { return 3; }

private:
    kelm::TKGUI_Shader shader_;
};

std::unique_ptr<kelm::TStream> Open(const std::string&, bool) {
    return std::make_unique<kelm::TMemoryStream>(gBytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gBytes.assign(data, data + size);
    kelm::CustomFileLoader = Open;
    kelm::TKRAM3_MaterialSystem system;
    system.SetResources(std::make_unique<FakeResources>());
    const int32_t index = system.LoadMaterial("materials\\fuzz.mat", true);
    system.FreeMaterial(index);
    return 0;
}
