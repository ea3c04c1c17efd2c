// GLSL shaders and programs. Shader texts come in pairs of files, ".vglsl" (vertex) and ".fglsl"
// (fragment), and may pull in other files with a line "£include <name>" (the pound sign as the
// 8-bit byte 0xA3 or in UTF-8), read from the top-level shader's folder through the game's file
// loader; an include that leads back to a file already being included is an error, not an
// endless expansion. Failures are shown in a "Shader Error" box and leave the program unusable
// (uniform locations -1), which OpenGL then ignores.
//
// Vertex data is interleaved 32-bit floats; TVAATypes says which attribute kinds each vertex has
// (bit n for kind n), and kind k present is generic attribute k-th in bit order.
#pragma once

#include "render/matrix.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

class TStream;
class TStringList;
class TOGL_FrameBuffer;

enum TVAAType : uint8_t {
    vaatV = 0,
    vaatT1 = 1,
    vaatT2 = 2,
    vaatT3 = 3,
    vaatT4 = 4,
    vaatC_3 = 5,
    vaatC_4 = 6,
    vaatN = 7,
    vattTA = 8,
    vaatLast = 9,
};
using TVAATypes = uint16_t;
constexpr TVAATypes VAAT(TVAAType t) {
    return static_cast<TVAATypes>(1u << t);
}

extern const uint8_t VAASize[vaatLast];
extern const char* const VAAName[vaatLast];

constexpr uint8_t SHADERTYPE_VERTEX = 0;
constexpr uint8_t SHADERTYPE_FRAGMENT = 1;
constexpr uint8_t SHADERTYPE_GEOMETRY = 2;

uint8_t GetVAATSize(TVAATypes types);
void SetVertexAttribArrays(TVAATypes types);
std::string VAATToShaderName(TVAATypes types);
std::string GetShaderLog(int32_t objectId);
std::string GetProgramLog(int32_t objectId);
bool GetShaderStatus(int32_t objectId, bool compiled);
// The file's text through the game's file loader; empty when it does not exist.
std::string LoadTxTFile(const std::string& fileName);
// Resolves the include lines; returns false with the reason in error on an include cycle.
bool ParseShader(TStringList& lines, const std::string& dir, std::string& error);

class TGLSL_Shader {
public:
    explicit TGLSL_Shader(uint8_t shaderType);
    virtual ~TGLSL_Shader();
    TGLSL_Shader(const TGLSL_Shader&) = delete;
    TGLSL_Shader& operator=(const TGLSL_Shader&) = delete;

    virtual void LoadFromFile(const std::string& fileName);
    virtual void LoadFromStream(const std::string& fileName, TStream& stream);
    virtual void SetShader(const std::string& code);

    int32_t ObjectID() const { return FObjectID; }
    const std::string& FileName() const { return FFilename; }
    const std::string& Error() const { return FError; }
    uint8_t ShaderType() const { return FShaderType; }
    // The vertex attribute kinds whose input names the last text set mentions.
    TVAATypes DeclaredKinds() const { return FDeclaredKinds; }

private:
    void CompileShader(const std::string& code);

    int32_t ShaderFileSize = 0;
    uint8_t FShaderType;
    int32_t FObjectID = -1;
    std::string FFilename;
    std::string FError;
    TVAATypes FDeclaredKinds = 0;
};

class TGLSL_Program {
public:
    // Takes the given shaders, or makes empty vertex and fragment shaders.
    explicit TGLSL_Program(std::unique_ptr<TGLSL_Shader> vs = nullptr,
                           std::unique_ptr<TGLSL_Shader> fs = nullptr);
    virtual ~TGLSL_Program();
    TGLSL_Program(const TGLSL_Program&) = delete;
    TGLSL_Program& operator=(const TGLSL_Program&) = delete;

    virtual void LoadFromFile(const std::string& fileName);
    virtual void LoadFromFile(const std::string& vsFileName, const std::string& fsFileName);
    virtual void LoadFromFile(const std::string& directory, TVAATypes types);
    virtual void LoadFromStream(const std::string& vsFileName, const std::string& fsFileName,
                                TStream* vsStream, TStream* fsStream);
    virtual void SetShader(const std::string& vs, const std::string& fs);
    virtual void Link();

    void Use();
    void SetTexUniforms();
    void SetMatrixs(const TMatrix4f& modelMatrix, const TMatrix4f& viewMatrix,
                    const TMatrix4f& projMatrix);
    // The renderer's current matrices.
    void SetMatrixs();
    void SetModelMatrix(const TMatrix4f& modelMatrix);
    void SetVertexAttribArrays(TVAATypes types) { kelm::SetVertexAttribArrays(types); }
    int32_t GetLocation(const std::string& name) const;

    void SetUniformF(int32_t location, float value);
    void SetUniformFV(int32_t location, int32_t count, const float* values);
    void SetUniform2F(int32_t location, float x, float y);
    void SetUniform3F(int32_t location, float x, float y, float z);
    void SetUniform4F(int32_t location, float x, float y, float z, float w);
    void SetUniformI(int32_t location, int32_t value);
    void SetUniformIV(int32_t location, int32_t count, const int32_t* values);
    void SetUniform2I(int32_t location, int32_t x, int32_t y);
    void SetUniform3I(int32_t location, int32_t x, int32_t y, int32_t z);
    void SetUniform4I(int32_t location, int32_t x, int32_t y, int32_t z, int32_t w);
    void SetUniformMatrix4F(int32_t location, const TMatrix4f& matrix);

    TGLSL_Shader* VS() const { return FVS.get(); }
    TGLSL_Shader* FS() const { return FFS.get(); }
    int32_t ProgID() const { return FProgID; }
    const std::string& Error() const { return FError; }
    int32_t TexCount() const { return FTexCount; }
    int32_t uniModelMatrix() const { return FuniModelMatrix; }

private:
    void ShowError();
    // The vertex buffers feed the kinds present at consecutive locations in kind order
    // (SetVertexAttribArrays): the inputs the vertex shader names get exactly those, read or
    // not, and the program links again when the linker had placed them otherwise.
    void BindAttributesInKindOrder();

    std::unique_ptr<TGLSL_Shader> FVS;
    std::unique_ptr<TGLSL_Shader> FFS;
    std::unique_ptr<TGLSL_Shader> FGS; // never attached in this game
    int32_t FProgID = -1;
    int32_t FuniModelMatrix = -1;
    int32_t FuniViewMatrix = -1;
    int32_t FuniProjMatrix = -1;
    std::string FError;
    std::array<int32_t, 32> FTexLocations{};
    int32_t FTexCount = -1;
};

// A program shared by its pair of file names; the GUI element or script that renders with it
// owns the other fields.
struct TKGUI_Shader {
    std::unique_ptr<TGLSL_Program> Shader;
    std::array<uint16_t, 2> Resolution{};
    std::array<uint8_t, 16> Textures{};
    uint8_t TexCount = 0;
    std::array<uint32_t, 4> Locations{};
    int16_t UseCount = 0;
    TOGL_FrameBuffer* FBO = nullptr;
    struct {
        uint32_t CRC = 0;
        uint32_t Size = 0;
    } ShaderUniforms;
};

class TKGUI_ShaderManager {
public:
    ~TKGUI_ShaderManager();
    TKGUI_Shader* FindShader(const std::string& vsFileName, const std::string& fsFileName);
    // A shared program; missing streams are opened through the game's file loader by name.
    TKGUI_Shader* CreateShader(const std::string& vsFileName, const std::string& fsFileName,
                               TStream* vsStream = nullptr, TStream* fsStream = nullptr);
    void FreeShader(TKGUI_Shader* shader);
    void Clear();
    size_t Count() const { return FList.size(); }

private:
    std::vector<std::unique_ptr<TKGUI_Shader>> FList;
};

extern TKGUI_ShaderManager KGUIShaderManager;

} // namespace kelm
