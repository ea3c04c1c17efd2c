// The compiled-level file ("VBSP", the published Valve BSP layout) as records: the header of 64
// lump entries and the lumps the level renderer uses, read field by field. Levels come from
// strangers: every lump must lie inside the file and every count, index and offset that one
// record gives into another is checked before anything is allocated or followed; a file that
// breaks one raises EVBSPError naming what is wrong.
#pragma once

#include "core/diag/exception.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

class TStream;

class EVBSPError : public Exception {
    using Exception::Exception;
};

constexpr int32_t MAX_VBSP_LUMPS = 64;
constexpr int32_t VBSP_HEADER_SIZE = 1036;

enum TVBSPLumpNumber : int32_t {
    VBSP_LUMP_ENTITYS = 0,
    VBSP_LUMP_PLANES = 1,
    VBSP_LUMP_TEXDATA = 2,
    VBSP_LUMP_VERTEXS = 3,
    VBSP_LUMP_VISIBILITY = 4,
    VBSP_LUMP_NODES = 5,
    VBSP_LUMP_TEXINFO = 6,
    VBSP_LUMP_FACES = 7,
    VBSP_LUMP_LIGHTMAPS = 8,
    VBSP_LUMP_OCCLUSION = 9,
    VBSP_LUMP_LEAFS = 10,
    VBSP_LUMP_FACEIDS = 11,
    VBSP_LUMP_EDGES = 12,
    VBSP_LUMP_SURFEDGES = 13,
    VBSP_LUMP_MODELS = 14,
    VBSP_LUMP_TEXDATASTRINGD = 43,
    VBSP_LUMP_TEXDATASTRINGT = 44,
};

struct TVBSP_Lump {
    int32_t Offset = 0;
    int32_t Length = 0;
    int32_t Version = 0;
    std::array<char, 4> ID{};
};

struct TVBSPHeader {
    std::array<char, 4> ID{};
    int32_t Version = 0;
    std::array<TVBSP_Lump, MAX_VBSP_LUMPS> Lumps{};
    int32_t Revision = 0;
};

using TVBSPVertex = std::array<float, 3>;

struct TVBSPFace {
    uint16_t PlanceNum = 0;
    uint8_t Side = 0;
    uint8_t OnNode = 0;
    int32_t FirstEdge = 0;
    int16_t NumEdges = 0;
    int16_t TexInfo = -1;
    int16_t DispInfo = -1;
    int16_t SurfaceFogVolumeID = -1;
    std::array<uint8_t, 4> Styles{255, 255, 255, 255};
    int32_t LightOffset = -1;
    float Area = 0;
    std::array<int32_t, 2> LightmapTextureMinsInLuxels{};
    std::array<int32_t, 2> LightmapTextureSizeInLuxels{};
    int32_t OrigFace = 0;
    uint16_t FirstPrimId = 0;
    uint32_t SmoothingGroup = 0;
};

struct TVBSPEdge {
    uint16_t First = 0;
    uint16_t Second = 0;
};

struct TVBSPTexInfo {
    std::array<std::array<float, 4>, 2> TextureVects{};
    std::array<std::array<float, 4>, 2> LightmapVects{};
    int32_t Flags = 0;
    int32_t Texdata = -1;
};

struct TVBSPTexData {
    TVBSPVertex Reflectivity{};
    int32_t NameStringTabelID = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t ViewWidth = 0;
    int32_t ViewHeight = 0;
};

struct TVBSPModel {
    TVBSPVertex Min{};
    TVBSPVertex Max{};
    TVBSPVertex Origin{};
    int32_t Node = 0;
    int32_t FirstFace = 0;
    int32_t NumFaces = 0;
};

// Record sizes in the file.
constexpr int32_t VBSP_FACE_SIZE = 56;
constexpr int32_t VBSP_TEXINFO_SIZE = 72;
constexpr int32_t VBSP_TEXDATA_SIZE = 32;
constexpr int32_t VBSP_MODEL_SIZE = 48;

// A level's lumps as read and checked.
struct TVBSPFile {
    TVBSPHeader Header;
    std::string Entities;
    std::vector<TVBSPTexData> TexDatas;
    std::vector<TVBSPVertex> Vertexs;
    std::vector<TVBSPTexInfo> TexInfos;
    std::vector<TVBSPFace> Faces;
    std::vector<uint8_t> Lighting;
    std::vector<TVBSPEdge> Edges;
    std::vector<int32_t> SurfEdges;
    std::vector<TVBSPModel> Models;
    std::vector<char> TexStringData;
    std::vector<int32_t> TexStringTable;
};

// False (nothing read) when the stream is shorter than a header or not tagged "VBSP".
bool ReadVBSPFile(TStream& stream, TVBSPFile& file);
// The name at the offset of the string data, up to a zero byte or the end; empty outside.
std::string GetString(const std::vector<char>& data, int32_t start);
// The texture name of a texdata entry; empty when its table index names nothing.
std::string TexDataName(const TVBSPFile& file, const TVBSPTexData& texData);

// Writes a level of these lumps (the others empty), for the demo level and the tests.
std::vector<uint8_t> WriteVBSPFile(const TVBSPFile& file);

} // namespace kelm
