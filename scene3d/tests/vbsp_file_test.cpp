// The compiled-level reader against the file layout: a 1036-byte header of "VBSP", version, 64
// lump entries of offset, length, version and tag (16 bytes each) and revision; faces of 56
// bytes, texture projections of 72, textures of 32 and models of 48, built here byte by byte.
// Counts, indices and offsets that lead outside the file are refused with a clear error.
#include "core/text/stream.h"
#include "scene3d/vbsp.h"
#include "scene3d/vbsp_file.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace kelm {
namespace {

// Little-endian bytes put at an offset of a growing block.
class Bytes {
public:
    std::vector<uint8_t> data;
    void Put(size_t at, const void* p, size_t n) {
        if (data.size() < at + n) data.resize(at + n);
        std::memcpy(data.data() + at, p, n);
    }
    void I32(size_t at, int32_t v) { Put(at, &v, 4); }
    void I16(size_t at, int16_t v) { Put(at, &v, 2); }
    void U16(size_t at, uint16_t v) { Put(at, &v, 2); }
    void F32(size_t at, float v) { Put(at, &v, 4); }
    void U8(size_t at, uint8_t v) { Put(at, &v, 1); }
};

// A level of one triangle (vertices, edges, surfedges), a face with a texture projection, one
// texture named "tri", one model; every lump placed by hand after the header.
struct LevelBytes {
    Bytes b;
    size_t next = 1036;
    // Places a lump's bytes and writes its entry.
    void Lump(int32_t number, const Bytes& lump) {
        b.Put(next, lump.data.data(), lump.data.size());
        b.I32(8 + size_t(number) * 16, static_cast<int32_t>(next));
        b.I32(12 + size_t(number) * 16, static_cast<int32_t>(lump.data.size()));
        next += lump.data.size();
    }
    LevelBytes() {
        b.Put(0, "VBSP", 4);
        b.I32(4, 20);
        b.I32(1032, 7);
        Bytes vertices;
        const float v[9] = {0, 0, 0, 4, 0, 0, 0, 0, 4};
        vertices.Put(0, v, sizeof v);
        Lump(VBSP_LUMP_VERTEXS, vertices);
        Bytes edges;
        const uint16_t e[8] = {0, 0, 0, 1, 1, 2, 0, 2};
        edges.Put(0, e, sizeof e);
        Lump(VBSP_LUMP_EDGES, edges);
        Bytes surf;
        surf.I32(0, 1);
        surf.I32(4, 2);
        surf.I32(8, -3); // edge 3, (0, 2), walked backwards: its second vertex, 2
        Lump(VBSP_LUMP_SURFEDGES, surf);
        Bytes face;
        face.U16(0, 5);   // PlanceNum
        face.U8(2, 1);    // Side
        face.I32(4, 0);   // FirstEdge
        face.I16(8, 3);   // NumEdges
        face.I16(10, 0);  // TexInfo
        face.I16(12, -1); // DispInfo
        face.U8(16, 0);   // Styles
        face.U8(17, 255);
        face.U8(18, 255);
        face.U8(19, 255);
        face.I32(20, 0);    // LightOffset
        face.F32(24, 8.0f); // Area
        face.I32(28, 0);    // LightmapTextureMinsInLuxels
        face.I32(32, 0);
        face.I32(36, 1); // LightmapTextureSizeInLuxels
        face.I32(40, 0);
        face.U16(48, 9);  // FirstPrimId
        face.I32(52, 77); // SmoothingGroup, ending the 56 bytes
        Lump(VBSP_LUMP_FACES, face);
        Bytes texinfo;
        texinfo.F32(0, 16);  // TextureVects[0].x
        texinfo.F32(28, 16); // TextureVects[1].w
        texinfo.F32(32, 1);  // LightmapVects[0].x
        texinfo.I32(64, 0);  // Flags
        texinfo.I32(68, 0);  // Texdata, ending the 72 bytes
        Lump(VBSP_LUMP_TEXINFO, texinfo);
        Bytes texdata;
        texdata.I32(12, 0);  // NameStringTabelID
        texdata.I32(16, 64); // Width
        texdata.I32(20, 32); // Height
        texdata.I32(28, 0);  // ViewHeight, ending the 32 bytes
        Lump(VBSP_LUMP_TEXDATA, texdata);
        Bytes model;
        model.F32(12, 4); // Max.x
        model.I32(40, 0); // FirstFace
        model.I32(44, 1); // NumFaces, ending the 48 bytes
        Lump(VBSP_LUMP_MODELS, model);
        Bytes light;
        // 2 x 1 samples: (128, 64, 255) at exponent 1 and (255, 0, 51) at exponent -1.
        const uint8_t l[8] = {128, 64, 255, 1, 255, 0, 51, 0xFF};
        light.Put(0, l, sizeof l);
        Lump(VBSP_LUMP_LIGHTMAPS, light);
        Bytes names;
        names.Put(0, "tri\0", 4);
        Lump(VBSP_LUMP_TEXDATASTRINGD, names);
        Bytes table;
        table.I32(0, 0);
        Lump(VBSP_LUMP_TEXDATASTRINGT, table);
        Bytes ents;
        ents.Put(0, "{\n\"classname\" \"worldspawn\"\n}\n", 29);
        Lump(VBSP_LUMP_ENTITYS, ents);
    }
};

// Where a lump lies in the level's bytes, from its header entry.
size_t LumpAt(const LevelBytes& l, int32_t number) {
    int32_t offset = 0;
    std::memcpy(&offset, l.b.data.data() + 8 + size_t(number) * 16, 4);
    return size_t(offset);
}

TVBSPFile Read(const std::vector<uint8_t>& bytes) {
    TMemoryStream stream(bytes);
    TVBSPFile file;
    EXPECT_TRUE(ReadVBSPFile(stream, file));
    return file;
}

TEST(VBSPFile, ReadsTheLumpsFieldByField) {
    LevelBytes level;
    const TVBSPFile f = Read(level.b.data);
    EXPECT_EQ(f.Header.Version, 20);
    EXPECT_EQ(f.Header.Revision, 7);
    ASSERT_EQ(f.Faces.size(), 1u);
    const TVBSPFace& face = f.Faces[0];
    EXPECT_EQ(face.PlanceNum, 5);
    EXPECT_EQ(face.Side, 1);
    EXPECT_EQ(face.NumEdges, 3);
    EXPECT_EQ(face.TexInfo, 0);
    EXPECT_EQ(face.DispInfo, -1);
    EXPECT_EQ(face.Styles, (std::array<uint8_t, 4>{0, 255, 255, 255}));
    EXPECT_EQ(face.Area, 8.0f);
    EXPECT_EQ(face.LightmapTextureSizeInLuxels[0], 1);
    EXPECT_EQ(face.FirstPrimId, 9);
    EXPECT_EQ(face.SmoothingGroup, 77u);
    ASSERT_EQ(f.TexInfos.size(), 1u);
    EXPECT_EQ(f.TexInfos[0].TextureVects[1][3], 16);
    EXPECT_EQ(f.TexInfos[0].LightmapVects[0][0], 1);
    ASSERT_EQ(f.TexDatas.size(), 1u);
    EXPECT_EQ(f.TexDatas[0].Width, 64);
    EXPECT_EQ(f.TexDatas[0].Height, 32);
    EXPECT_EQ(TexDataName(f, f.TexDatas[0]), "tri");
    ASSERT_EQ(f.Models.size(), 1u);
    EXPECT_EQ(f.Models[0].Max[0], 4);
    EXPECT_EQ(f.Models[0].NumFaces, 1);
    EXPECT_EQ(f.Vertexs.size(), 3u);
    EXPECT_EQ(f.Edges.size(), 4u);
}

TEST(VBSPFile, CornersTexturesAndLightSamplesFollowTheFormulas) {
    LevelBytes level;
    const TVBSPFile f = Read(level.b.data);
    std::vector<TVertexData> vertices;
    std::vector<TFaceData> faces;
    BuildGeometry(f, vertices, faces);
    ASSERT_EQ(vertices.size(), 3u);
    EXPECT_EQ(faces[0].Start, 0);
    EXPECT_EQ(faces[0].Count, 3);
    // Surfedges 1, 2, -3: vertex First of edge 1, First of edge 2, Second of edge 3.
    EXPECT_EQ(vertices[0].V, (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(vertices[1].V, (std::array<float, 3>{4, 0, 0}));
    EXPECT_EQ(vertices[2].V, (std::array<float, 3>{0, 0, 4}));
    // u = 16 x / 64; v = 1 - 16 / 32; light s = x / (1 + 1).
    EXPECT_FLOAT_EQ(vertices[1].T1[0], 1.0f);
    EXPECT_FLOAT_EQ(vertices[1].T1[1], 0.5f);
    EXPECT_FLOAT_EQ(vertices[1].T2[0], 2.0f);
    int32_t w = 0;
    int32_t h = 0;
    const std::vector<float> rgb = DecodeLightmap(f, f.Faces[0], 0, w, h);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 1);
    ASSERT_EQ(rgb.size(), 6u);
    // channel x 2^exponent / 255, clamped to 0..1.
    EXPECT_FLOAT_EQ(rgb[0], 1.0f);
    EXPECT_FLOAT_EQ(rgb[1], 128.0f / 255);
    EXPECT_FLOAT_EQ(rgb[2], 1.0f);
    EXPECT_FLOAT_EQ(rgb[3], 127.5f / 255);
    EXPECT_FLOAT_EQ(rgb[5], 25.5f / 255);
    // The empty style slots have none.
    EXPECT_TRUE(DecodeLightmap(f, f.Faces[0], 1, w, h).empty());
}

TEST(VBSPFile, RefusesWhatLeadsOutsideTheFile) {
    struct Case {
        const char* what;
        std::function<void(LevelBytes&)> damage;
    };
    const Case cases[] = {
        {"lump beyond the end",
         [](LevelBytes& l) { l.b.I32(8 + VBSP_LUMP_VERTEXS * 16, 1 << 30); }},
        {"negative lump length", [](LevelBytes& l) { l.b.I32(12 + VBSP_LUMP_FACES * 16, -56); }},
        {"face edges beyond the list",
         [](LevelBytes& l) { l.b.I16(LumpAt(l, VBSP_LUMP_FACES) + 8, 40); }},
        {"negative edge count", [](LevelBytes& l) { l.b.I16(LumpAt(l, VBSP_LUMP_FACES) + 8, -1); }},
        {"missing projection", [](LevelBytes& l) { l.b.I16(LumpAt(l, VBSP_LUMP_FACES) + 10, 3); }},
        {"surfedge beyond the edges",
         [](LevelBytes& l) { l.b.I32(LumpAt(l, VBSP_LUMP_SURFEDGES) + 4, 99); }},
        {"edge beyond the vertices",
         [](LevelBytes& l) { l.b.U16(LumpAt(l, VBSP_LUMP_EDGES) + 6, 3); }},
        {"projection names a missing texture",
         [](LevelBytes& l) { l.b.I32(LumpAt(l, VBSP_LUMP_TEXINFO) + 68, 1); }},
        {"texture names a missing name",
         [](LevelBytes& l) { l.b.I32(LumpAt(l, VBSP_LUMP_TEXDATA) + 12, 5); }},
        {"model faces beyond the faces",
         [](LevelBytes& l) { l.b.I32(LumpAt(l, VBSP_LUMP_MODELS) + 44, 1000000); }},
    };
    for (const Case& c : cases) {
        LevelBytes level;
        c.damage(level);
        TMemoryStream stream(level.b.data);
        TVBSPFile file;
        EXPECT_THROW(ReadVBSPFile(stream, file), EVBSPError) << c.what;
        // A level object given the file stays empty.
        TMemoryStream again(level.b.data);
        TKRAM3_VBSP object;
        object.LoadFromStream(again);
        EXPECT_FALSE(object.Loaded()) << c.what;
        EXPECT_NE(object.LastError().find("Level file damaged"), std::string::npos) << c.what;
    }
}

// Models whose face ranges repeat faces, or faces whose edge ranges repeat the edge list, would
// multiply the vertex buffer far beyond the file; such levels are refused before it is made.
TEST(VBSPFile, RefusesRangesThatRepeatFacesOrEdges) {
    const TVBSPFile good = Read(LevelBytes().b.data);
    struct Case {
        const char* what;
        std::function<void(TVBSPFile&)> damage;
        bool loads;
    };
    const Case cases[] = {
        {"as built", [](TVBSPFile&) {}, true},
        {"a second model naming the world's face",
         [](TVBSPFile& f) { f.Models.push_back(f.Models[0]); }, false},
        {"many models naming the world's face",
         [](TVBSPFile& f) { f.Models.resize(5000, f.Models[0]); }, false},
        {"a second face on the same edges",
         [](TVBSPFile& f) {
             f.Faces.push_back(f.Faces[0]);
             f.Models[0].NumFaces = 2;
         },
         false},
        {"a second face on the same edges in no model",
         [](TVBSPFile& f) { f.Faces.push_back(f.Faces[0]); }, true},
        {"models of empty faces beyond the face count",
         [](TVBSPFile& f) {
             f.Faces[0].NumEdges = 0;
             f.Models.resize(3, f.Models[0]);
         },
         false},
    };
    for (const Case& c : cases) {
        TVBSPFile level = good;
        c.damage(level);
        TMemoryStream stream(WriteVBSPFile(level));
        TVBSPFile file;
        if (c.loads) {
            EXPECT_TRUE(ReadVBSPFile(stream, file)) << c.what;
        } else {
            EXPECT_THROW(ReadVBSPFile(stream, file), EVBSPError) << c.what;
        }
    }
}

TEST(VBSPFile, OtherFilesAreNoLevel) {
    LevelBytes level;
    level.b.Put(0, "IBSP", 4);
    TMemoryStream stream(level.b.data);
    TVBSPFile file;
    EXPECT_FALSE(ReadVBSPFile(stream, file));
    TMemoryStream shortFile(std::vector<uint8_t>(1035, 0));
    EXPECT_FALSE(ReadVBSPFile(shortFile, file));
    // A light offset beyond the light lump gives no light map, and no read outside.
    LevelBytes far;
    far.b.I32(LumpAt(far, VBSP_LUMP_FACES) + 20, 1 << 20);
    const TVBSPFile f = Read(far.b.data);
    int32_t w = 0;
    int32_t h = 0;
    EXPECT_TRUE(DecodeLightmap(f, f.Faces[0], 0, w, h).empty());
}

TEST(VBSPEntities, OriginsOfBrushModels) {
    const std::string text = "{\n\"classname\" \"worldspawn\"\n}\n"
                             "{\n\"origin\" \"1 2.5 -3\"\n\"model\" \"*2\"\n}\n"
                             "{\n\"origin\" \"9 9 9\"\n\"model\" \"*99\"\n}\n"
                             "{\n{\n\"origin\" \"5 5 5\"\n\"model\" \"*1\"\n}\n}\n"
                             "  {  \r\n\"ORIGIN\" \"4\"\r\n\"model\" \"*0\"\r\n}\r\n";
    const std::vector<TEntity> entities = ProcessEntities(text);
    // The entity nested two deep is not one; the outer one around it has no keys.
    ASSERT_EQ(entities.size(), 5u);
    const std::vector<TVector3f> origins = ModelOrigins(entities, 3);
    EXPECT_EQ(origins[2], (TVector3f{1, 2.5f, -3}));
    EXPECT_EQ(origins[0], (TVector3f{4, 0, 0}));
    EXPECT_THROW(ModelOrigins(ProcessEntities("{\n\"model\" \"*two\"\n}\n"), 3), EVBSPError);
}

// Three numbers separated by single blanks, "." as decimal point; a missing or bad number is 0.
TEST(VBSPEntities, OriginNumbers) {
    const struct {
        const char* text;
        TVector3f origin;
    } cases[] = {
        {"1 2.5 -3", {1, 2.5f, -3}},
        {"4", {4, 0, 0}},
        {"", {0, 0, 0}},
        {"1.5abc 2 3", {0, 2, 3}},
        {"1,5 2 3", {0, 2, 3}},
        {"1  2 3", {1, 0, 2}},
        {"0x10 7 nan", {0, 7, 0}},
        {"-0.25 1e2 8", {-0.25f, 100, 8}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetOrigin(c.text), c.origin) << c.text;
}

} // namespace
} // namespace kelm
