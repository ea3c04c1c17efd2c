// The level and model renderers on Mesa's software OpenGL: a lit floor seen from above shows
// its light map's colour over the white of a missing texture, a face without a light map is
// black, and a crate model drawn over the floor shows its texture.
#include "core/text/stream.h"
#include "gl_fixture.h"
#include "render/kgui_textures.h"
#include "render/shader.h"
#include "scene3d/binary_model.h"
#include "scene3d/lua_matrix.h"
#include "scene3d/materials.h"
#include "scene3d/vbsp.h"

#include <epoxy/gl.h>

namespace kelm {
namespace {

// A floor of 16 x 16 units at height 0, wound clockwise seen from above as compiled levels wind
// their faces (the renderer culls the other side), with one light style of
// a single sample of the given grey, or without a light map.
TVBSPFile Floor(int grey) {
    TVBSPFile f;
    f.Vertexs = {{-8, 0, -8}, {8, 0, -8}, {8, 0, 8}, {-8, 0, 8}};
    f.Edges = {{0, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 0}};
    f.SurfEdges = {1, 2, 3, 4};
    f.TexStringData = {'f', '\0'};
    f.TexStringTable = {0};
    f.TexDatas = {{{0, 0, 0}, 0, 64, 64, 64, 64}};
    TVBSPTexInfo t;
    t.TextureVects = {{{16, 0, 0, 0}, {0, 0, 16, 0}}};
    t.Texdata = 0;
    f.TexInfos = {t};
    TVBSPFace face;
    face.NumEdges = 4;
    face.TexInfo = 0;
    if (grey >= 0) {
        face.Styles = {0, 255, 255, 255};
        face.LightOffset = 0;
        f.Lighting = {uint8_t(grey), uint8_t(grey), uint8_t(grey), 0};
    }
    f.Faces = {face};
    f.Models = {{{-8, 0, -8}, {8, 0, 8}, {0, 0, 0}, 0, 0, 1}};
    return f;
}

class SceneDraw : public test::GLTest {
protected:
    void SetUp() override {
        test::GLTest::SetUp();
        OGL->BeginFrame(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, false);
        OGL->Perspective(60, double(kWidth) / kHeight, 0.1, 100, false, true);
        OGL->VMIdentity();
        TMatrix4f look;
        CreateLookAtMatrix_LSM({0, 6, 0.01f}, {0, 0, 0}, {0, 1, 0}, look);
        OGL->VMMultiply(look);
        OGL->MMIdentity();
    }
    void TearDown() override {
        KGUIShaderManager.Clear();
        TextureManager.Clear();
    }
    static std::array<uint8_t, 4> Middle() { return Pixel(kWidth / 2, kHeight / 2); }
};

TEST_F(SceneDraw, LitFloorShowsItsLightMapOverWhite) {
    for (int grey : {200, 90}) {
        TMemoryStream bytes(WriteVBSPFile(Floor(grey)));
        TKRAM3_VBSP level;
        level.LoadFromStream(bytes);
        ASSERT_TRUE(level.Loaded()) << level.LastError();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        level.Draw();
        const auto p = Middle();
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(p[size_t(c)], grey, 2) << "grey " << grey << " channel " << c;
    }
}

// A 2 x 2 picture of one colour as a 24-bit bitmap file.
std::string Bitmap(uint8_t r, uint8_t g, uint8_t b) {
    std::string f(54, '\0');
    const auto put32 = [&f](size_t at, uint32_t v) {
        for (size_t k = 0; k < 4; ++k)
            f[at + k] = static_cast<char>(v >> (8 * k));
    };
    f[0] = 'B';
    f[1] = 'M';
    put32(2, 54 + 16);
    put32(10, 54);
    put32(14, 40);
    put32(18, 2);
    put32(22, 2);
    f[26] = 1;
    f[28] = 24;
    for (int row = 0; row < 2; ++row) {
        for (int x = 0; x < 2; ++x)
            f += {static_cast<char>(b), static_cast<char>(g), static_cast<char>(r)};
        f += std::string(2, '\0');
    }
    return f;
}

TEST_F(SceneDraw, LevelTextureFoundUnderAnyImageExtension) {
    // No "materials\f.png": the finder goes on through the extensions to the bitmap.
    test::SetTestFile("materials\\f.bmp", Bitmap(200, 100, 50));
    TMemoryStream bytes(WriteVBSPFile(Floor(255)));
    TKRAM3_VBSP level;
    level.LoadFromStream(bytes);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    level.Draw();
    const auto p = Middle();
    EXPECT_NEAR(p[0], 200, 2);
    EXPECT_NEAR(p[1], 100, 2);
    EXPECT_NEAR(p[2], 50, 2);
}

// Faces whose light offsets overlap cannot decode more samples than the light lump holds; faces
// sharing an offset share its light map and count once.
TEST_F(SceneDraw, LightMapsHoldNoMoreSamplesThanTheLump) {
    TVBSPFile f = Floor(200);
    f.Lighting = std::vector<uint8_t>(12, 100); // three samples
    TVBSPFace face = f.Faces[0];
    face.LightmapTextureSizeInLuxels = {1, 0}; // 2 x 1 samples
    const struct {
        std::vector<int32_t> offsets;
        std::vector<int32_t> lightmaps; // per face: its entry, or -1 for none
    } cases[] = {
        {{0, 0}, {0, 0}},         {{0, 4}, {0, -1}},  {{4, 0}, {0, -1}},
        {{0, 4, 8}, {0, -1, -1}}, {{-1, 4}, {-1, 0}},
    };
    for (const auto& c : cases) {
        TVBSPFile level = f;
        level.Faces.clear();
        for (int32_t offset : c.offsets) {
            face.LightOffset = offset;
            level.Faces.push_back(face);
        }
        TMemoryStream bytes(WriteVBSPFile(level));
        TKRAM3_VBSP object;
        object.LoadFromStream(bytes);
        ASSERT_TRUE(object.Loaded());
        ASSERT_EQ(object.FaceData().size(), c.lightmaps.size());
        for (size_t k = 0; k < c.lightmaps.size(); ++k)
            EXPECT_EQ(object.FaceData()[k].Lightmap, c.lightmaps[k])
                << "face " << k << " of " << c.offsets.size();
        EXPECT_EQ(object.Lightmaps().size(), 1u);
    }
}

TEST_F(SceneDraw, FaceWithoutLightMapIsBlack) {
    OGL->FClearColour = {0, 0, 1, 1};
    OGL->ApplyClearColour();
    TMemoryStream bytes(WriteVBSPFile(Floor(-1)));
    TKRAM3_VBSP level;
    level.LoadFromStream(bytes);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    level.Draw();
    const auto p = Middle();
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 0);
}

TEST_F(SceneDraw, ModelDrawsItsTriangles) {
    // One upward triangle under the camera, a group of its three indices.
    TBinaryModelFile file;
    file.Ver = 1;
    file.Verts = {{{-4, 0, 4}, {0, 0}, {0, 1, 0}},
                  {{4, 0, 4}, {1, 0}, {0, 1, 0}},
                  {{0, 0, -4}, {0, 1}, {0, 1, 0}}};
    file.Indexs = {0, 1, 2};
    file.Materials = {{0, 3, 0, "none", "none.png"}};
    TMemoryStream bytes(WriteBinaryModel(file));
    TKRAM3_BinaryModel model;
    model.LoadFromStream(bytes);
    model.PrepareForRendering(true);
    ASSERT_TRUE(model.HasBuffers());
    test::SetTestFile(
        "shaders\\flat.vglsl",
        "#version 120\nattribute vec3 vaatV;\nuniform mat4 ModelMatrix;\nuniform mat4 "
        "ViewMatrix;\nuniform mat4 ProjMatrix;\nvoid main() { gl_Position = "
        "ProjMatrix * ViewMatrix * ModelMatrix * vec4(vaatV, 1.0); }\n");
    test::SetTestFile("shaders\\flat.fglsl",
                      "#version 120\nvoid main() { gl_FragColor = vec4(1.0, 0.5, 0.0, 1.0); }\n");
    TKGUI_Shader* shader =
        KGUIShaderManager.CreateShader("shaders\\flat.vglsl", "shaders\\flat.fglsl");
    ASSERT_NE(shader, nullptr);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    model.Draw(shader->Shader.get());
    const auto p = Middle();
    EXPECT_EQ(p[0], 255);
    EXPECT_NEAR(p[1], 128, 1);
    EXPECT_EQ(p[2], 0);
}

} // namespace
} // namespace kelm
