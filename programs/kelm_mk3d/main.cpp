// The demo 3D content's maker: the menu scene's level (a floor and a back wall lit by light
// maps, and a raised step as a brush entity) and the crate model, written by the toolkit's own
// writers from the geometry below.
//   kelm_mk3d <level.bsp> <model.bmmf>
#include "programs/kelm_mk3d/wiring.h"
#include "scene3d/binary_model.h"
#include "scene3d/vbsp_file.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using kelm::TVBSPVertex;

// One four-cornered face of the level: its corners (counter-clockwise seen from its front; the
// file winds them the other way, as compiled levels do, and the level renderer culls so), the
// projection of its texture and light map, and its light samples (width x height, grey levels).
struct Quad {
    std::array<TVBSPVertex, 4> Corners;
    int32_t TexInfo;
    std::array<int32_t, 2> LightSize;
    std::vector<uint8_t> Grey;
};

void AddQuad(kelm::TVBSPFile& f, const Quad& q) {
    const auto first = static_cast<uint16_t>(f.Vertexs.size());
    for (auto c = q.Corners.rbegin(); c != q.Corners.rend(); ++c)
        f.Vertexs.push_back(*c);
    kelm::TVBSPFace face;
    face.FirstEdge = static_cast<int32_t>(f.SurfEdges.size());
    face.NumEdges = 4;
    face.TexInfo = static_cast<int16_t>(q.TexInfo);
    face.Styles = {0, 255, 255, 255};
    face.LightOffset = static_cast<int32_t>(f.Lighting.size());
    face.LightmapTextureSizeInLuxels = {q.LightSize[0] - 1, q.LightSize[1] - 1};
    // Three edges walked forwards, the last one stored the other way round and walked back.
    for (uint16_t k = 0; k < 3; ++k) {
        f.SurfEdges.push_back(static_cast<int32_t>(f.Edges.size()));
        f.Edges.push_back({static_cast<uint16_t>(first + k), static_cast<uint16_t>(first + k + 1)});
    }
    f.SurfEdges.push_back(-static_cast<int32_t>(f.Edges.size()));
    f.Edges.push_back({first, static_cast<uint16_t>(first + 3)});
    for (uint8_t g : q.Grey)
        f.Lighting.insert(f.Lighting.end(), {g, g, static_cast<uint8_t>(g * 15 / 16), 0});
    f.Faces.push_back(face);
}

kelm::TVBSPTexInfo Projection(std::array<float, 4> u, std::array<float, 4> v,
                              std::array<float, 4> s, std::array<float, 4> t, int32_t texData) {
    kelm::TVBSPTexInfo info;
    info.TextureVects = {u, v};
    info.LightmapVects = {s, t};
    info.Texdata = texData;
    return info;
}

kelm::TVBSPFile MenuLevel() {
    kelm::TVBSPFile f;
    f.Header.Version = 20;
    // The edge list's entry 0 cannot be walked backwards: a dummy edge fills it.
    f.Edges.push_back({0, 0});
    f.Vertexs.push_back({0, 0, 0});
    f.TexStringData = {'f', 'l', 'o', 'o', 'r', '\0', 'w', 'a', 'l', 'l', '\0'};
    f.TexStringTable = {0, 6};
    f.TexDatas = {{{0.5f, 0.5f, 0.5f}, 0, 64, 64, 64, 64}, {{0.5f, 0.5f, 0.5f}, 1, 64, 64, 64, 64}};
    // Floor: texture every 4 units, light map 4 x 4 over its 16 x 16 units.
    f.TexInfos.push_back(
        Projection({16, 0, 0, 0}, {0, 0, 16, 0}, {0.25f, 0, 0, 2}, {0, 0, 0.25f, 2}, 0));
    // Wall: light map 2 x 2 over 16 x 4 units.
    f.TexInfos.push_back(
        Projection({16, 0, 0, 0}, {0, 16, 0, 0}, {0.125f, 0, 0, 1}, {0, 0.5f, 0, 0}, 1));
    AddQuad(f, {{{{-8, 0, 8}, {8, 0, 8}, {8, 0, -8}, {-8, 0, -8}}},
                0,
                {4, 4},
                {255, 240, 240, 255, 240, 210, 210, 240, 240, 210, 210, 240, 255, 240, 240, 255}});
    AddQuad(
        f, {{{{-8, 0, -8}, {8, 0, -8}, {8, 4, -8}, {-8, 4, -8}}}, 1, {2, 2}, {200, 200, 255, 255}});
    // The step, a brush model placed by its entity: a 2 x 2 top at height 0.25 around its origin.
    AddQuad(f, {{{{-1, 0.25f, 1}, {1, 0.25f, 1}, {1, 0.25f, -1}, {-1, 0.25f, -1}}},
                0,
                {2, 2},
                {180, 180, 180, 180}});
    f.Models.push_back({{-8, 0, -8}, {8, 4, 8}, {0, 0, 0}, 0, 0, 2});
    f.Models.push_back({{2, 0, -1}, {4, 0.25f, 1}, {0, 0, 0}, 0, 2, 1});
    f.Entities = "{\n\"classname\" \"worldspawn\"\n}\n{\n\"classname\" \"func_detail\"\n"
                 "\"origin\" \"3 0 0\"\n\"model\" \"*1\"\n}\n";
    return f;
}

kelm::TBinaryModelFile Crate() {
    kelm::TBinaryModelFile m;
    m.Ver = 3;
    // Each side of the unit cube: its normal and two axes along it, corners counter-clockwise.
    const float sides[6][3][3] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& side : sides) {
        const auto base = static_cast<uint32_t>(m.Verts.size());
        for (const auto& c : corners) {
            kelm::TKRAM3_BM_Vert v;
            for (size_t k = 0; k < 3; ++k)
                v.V[k] = 0.5f * (side[0][k] + c[0] * side[1][k] + c[1] * side[2][k]);
            v.T = {(c[0] + 1) / 2, (c[1] + 1) / 2};
            v.N = {side[0][0], side[0][1], side[0][2]};
            m.Verts.push_back(v);
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            m.Indexs.push_back(base + i);
    }
    m.Materials.push_back({0, static_cast<int32_t>(m.Indexs.size()), 0, "crate", "crate.tga"});
    m.Extra = {{0, 0, 0}, {1, 1, 1}, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    return m;
}

bool Save(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    // Every hook the program uses, set in one place (programs/kelm_mk3d/wiring.cpp).
    kelm::WireKelmMk3d();
    if (argc != 3) {
        std::fprintf(stderr, "usage: kelm_mk3d <level.bsp> <model.bmmf>\n");
        return 2;
    }
    if (!Save(argv[1], kelm::WriteVBSPFile(MenuLevel())) ||
        !Save(argv[2], kelm::WriteBinaryModel(Crate()))) {
        std::fprintf(stderr, "kelm_mk3d: cannot write the demo 3D files\n");
        return 1;
    }
    return 0;
}
