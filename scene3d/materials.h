// The toolkit's materials: text files (kept in "materials\") naming a GLSL program, up to eight
// textures and uniform values, one command a line ("copy", "shader", "texture<N>",
// "uniform<N><type>"). A material loads once per file name and is shared by use count; binary
// models load the materials their groups name. Applying materials while drawing is switched by
// Ready, which nothing sets: models draw with their plain textures.
#pragma once

#include "core/text/kram3_text_reader.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

struct TKGUI_Shader;

constexpr int32_t KRAM3_MAT_TEX_LIMIT = 8;
extern std::string DEFAULT_MATERIAL_FN;
extern const char* const DEFAULT_MATERIAL_FILE;

struct TKRAM3_Material_Uniform {
    int32_t ID = 0;
    uint8_t TYP = 0; // 1 float, 2 Boolean, 0 integer
    uint8_t Count = 0;
    std::vector<uint32_t> Data; // Count values: float bits for type 1, integers otherwise
};

struct TKRAM3_Material_Uniforms {
    std::vector<TKRAM3_Material_Uniform> Uniforms;
};

struct TKRAM3_Material {
    std::string FN;
    std::array<uint32_t, KRAM3_MAT_TEX_LIMIT> OIDs{};
    std::array<int32_t, KRAM3_MAT_TEX_LIMIT> TIDs{};
    std::array<bool, KRAM3_MAT_TEX_LIMIT> Used{};
    uint32_t Count = 0;
    TKGUI_Shader* Shader = nullptr;
    std::unique_ptr<TKRAM3_Material_Uniforms> Uniforms;
    int32_t TimeID = -1;
};

// What materials load: textures through the texture manager, programs through the shader
// manager. Tests put their own in place.
class TMaterialResources {
public:
    virtual ~TMaterialResources() = default;
    // The texture's OpenGL name (0 when it did not load) and its manager index.
    virtual uint32_t LoadTexture(const std::string& name, int32_t& index);
    virtual void IncTexture(int32_t index);
    virtual void FreeTexture(int32_t index);
    virtual TKGUI_Shader* CreateShader(const std::string& vs, const std::string& fs);
    virtual void IncShader(TKGUI_Shader* shader);
    virtual void FreeShader(TKGUI_Shader* shader);
    virtual int32_t GetLocation(TKGUI_Shader* shader, const std::string& name);
    virtual uint32_t DefaultTexture();
    virtual uint32_t WhiteTexture();
    virtual uint32_t BlackTexture();
};

// The next parameter part: up to a blank or tab outside double quotes (the quotes dropped);
// rest becomes what follows that character, trailing blanks removed.
std::string ExtractNextPart(std::string& rest);
uint8_t GetUniformType(char letter);

class TKRAM3_MaterialSystem : public TKRAM3_TextReader {
public:
    TKRAM3_MaterialSystem();
    int32_t FindMat(const std::string& fileName) const;
    // The material's index, sharing a loaded one; a missing file gives the default material
    // when asked (never for the default itself), else -1.
    int32_t LoadMaterial(const std::string& fileName, bool loadDefaultOnFail);
    void FreeMaterial(int32_t index);
    // Releases every material still held (those only copied from keep a user of their own):
    // the GUI's close, before the managers holding their programs and textures are emptied.
    void Clear();
    void Process(const std::string& line, void* user) override;
    void UpdateMatrixs();
    void ApplyMaterial(int32_t index);

    bool Ready() const { return FReady; }
    int32_t Count() const { return static_cast<int32_t>(FMats.size()); }
    const TKRAM3_Material& Material(int32_t index) const { return FMats[size_t(index)]; }
    // Null restores the managers.
    void SetResources(std::unique_ptr<TMaterialResources> resources);

private:
    void ReleaseMaterial(TKRAM3_Material& m);

    std::vector<TKRAM3_Material> FMats;
    std::unique_ptr<TMaterialResources> FResources;
    TKGUI_Shader* FLastShader = nullptr;
    int32_t FLastMat = -1;
    bool FReady = false;
    int32_t FDepth = 0;
};

extern TKRAM3_MaterialSystem MaterialSystem;

} // namespace kelm
