// TKRAM3_VBSP: a compiled level drawn for the scripts. Loading reads the level file
// (vbsp_file.h), takes the brush entities' origins from the entity text, loads the level's base
// textures ("materials/" + name, any image extension), decodes the light maps of up to four
// light styles per face into textures shared by faces of the same light offset, and puts the
// polygons of every model into one vertex buffer; drawing binds base texture and light maps per
// face and culls the brush models against the view frustum (the world, model 0, always draws).
#pragma once

#include "render/garbage.h"
#include "scene3d/lua_matrix.h"
#include "scene3d/vbsp_file.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

class TOGL_VBO;
struct TKGUI_Shader;

struct TVertexData {
    std::array<float, 3> V{};
    std::array<float, 2> T1{};
    std::array<float, 2> T2{};
};

struct TFaceData {
    int32_t Start = 0;
    int32_t Count = 0;
    int32_t Lightmap = -1;
};

struct TLightmap {
    int32_t Offset = 0;
    std::array<uint32_t, 4> Styles{};
};

struct TEntity {
    TVector3f Origin{};
    std::string Model;
};

// The entities of the entity text: "{" and "}" at depth one make one entity of its "origin"
// and "model" keys.
std::vector<TEntity> ProcessEntities(const std::string& text);
// The first token of a line: up to the first blank outside double quotes, quotes dropped; rest
// is what follows that blank.
std::string GetCommand(const std::string& line, std::string& rest);
// Three numbers separated by single blanks; missing or bad ones are 0.
TVector3f GetOrigin(const std::string& text);
// Each model's origin from the brush entities ("*" + model number). Raises EVBSPError when
// the text after "*" is no number; numbers naming no model are ignored.
std::vector<TVector3f> ModelOrigins(const std::vector<TEntity>& entities, size_t modelCount);
// The vertex buffer's contents and every face's part of it, models in order.
void BuildGeometry(const TVBSPFile& file, std::vector<TVertexData>& vertices,
                   std::vector<TFaceData>& faces);
// A face's light samples for one style slot as red, green, blue floats (0..1), width and
// height; empty when the face has none there or its samples lie outside the light lump.
std::vector<float> DecodeLightmap(const TVBSPFile& file, const TVBSPFace& face, int32_t slot,
                                  int32_t& w, int32_t& h);

class TKRAM3_VBSP : public TGarbageItem {
public:
    TKRAM3_VBSP();
    ~TKRAM3_VBSP() override;
    TKRAM3_VBSP(const TKRAM3_VBSP&) = delete;
    TKRAM3_VBSP& operator=(const TKRAM3_VBSP&) = delete;

    void ClearWorld();
    // Through the game's file loader; a missing or untagged file leaves the level empty, and
    // so does a damaged one (its reason goes to the engine's log).
    void LoadFromFile(const std::string& fileName);
    void LoadFromStream(TStream& stream);
    void Draw();

    bool Loaded() const { return FLoaded; }
    int32_t FindLightmap(int32_t offset) const;
    const std::vector<TFaceData>& FaceData() const { return FFaceData; }
    const std::vector<TLightmap>& Lightmaps() const { return FLightmaps; }
    const std::vector<TVector3f>& ModelOriginList() const { return FModelOrigins; }
    const std::string& LastError() const { return FLastError; }

private:
    int32_t AddLightmap(int32_t offset, int32_t style, uint32_t texture);
    void CreateLightmap(size_t face, int32_t slot);
    void LoadTextures();

    TVBSPFile FFile;
    std::vector<uint32_t> FTextures;
    std::vector<uint8_t> FTexturesTT;
    std::vector<TVector3f> FModelOrigins;
    std::vector<TFaceData> FFaceData;
    std::vector<TLightmap> FLightmaps;
    std::vector<TEntity> FEntities;
    TKGUI_Shader* FPShader = nullptr;
    std::unique_ptr<TOGL_VBO> FVBO;
    bool FLoaded = false;
    // Light samples decoded into light maps so far while loading.
    int64_t FLightSamples = 0;
    std::string FLastError;
};

} // namespace kelm
