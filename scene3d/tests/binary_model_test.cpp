// The binary model reader against the file layout: a zero byte, the short string "BMMF" (length
// byte 4), the version (uint16, 0, 1 and 3 read), a zero byte, the vertex, index and group counts
// at bytes 9, 13 and 17, then 32-byte vertices, 32-bit indices, 272-byte groups (name at 12,
// texture name at 141) and, in version 3, 48 bytes of centre, size and bounding box. Counts the
// file cannot hold, indices beyond the vertices and groups beyond the indices are refused.
#include "core/text/file_hooks.h"
#include "core/text/stream.h"
#include "lua_test_state.h"
#include "scene3d/binary_model.h"

#include <cstring>
#include <limits>
#include <map>

namespace kelm {
namespace {

// A model file written byte by byte: one triangle, one group, the given version and counts.
std::vector<uint8_t> ModelBytes(uint16_t version, int32_t vertCount = 3, int32_t indexCount = 3,
                                int32_t matCount = 1) {
    std::vector<uint8_t> b(21, 0);
    b[1] = 4;
    std::memcpy(&b[2], "BMMF", 4);
    std::memcpy(&b[6], &version, 2);
    std::memcpy(&b[9], &vertCount, 4);
    std::memcpy(&b[13], &indexCount, 4);
    std::memcpy(&b[17], &matCount, 4);
    for (int v = 0; v < 3; ++v) {
        float f[8] = {float(v), float(v) * 2, float(v) * 3, 0.5f, 0.25f, 0, 1, 0};
        const auto* p = reinterpret_cast<const uint8_t*>(f);
        b.insert(b.end(), p, p + 32);
    }
    for (uint32_t i = 0; i < 3; ++i) {
        const auto* p = reinterpret_cast<const uint8_t*>(&i);
        b.insert(b.end(), p, p + 4);
    }
    std::vector<uint8_t> group(272, 0);
    const int32_t start = 0;
    const int32_t count = 3;
    std::memcpy(&group[0], &start, 4);
    std::memcpy(&group[4], &count, 4);
    group[12] = 5;
    std::memcpy(&group[13], "stone", 5);
    group[141] = 9;
    std::memcpy(&group[142], "stone.tga", 9);
    b.insert(b.end(), group.begin(), group.end());
    if (version == 3)
        for (int k = 0; k < 12; ++k) {
            const float f = float(k + 1);
            const auto* p = reinterpret_cast<const uint8_t*>(&f);
            b.insert(b.end(), p, p + 4);
        }
    return b;
}

TEST(BinaryModelFile, ReadsTheVersionsItKnows) {
    struct Case {
        uint16_t version;
        bool read;
    };
    for (const Case& c :
         {Case{0, true}, Case{1, true}, Case{2, false}, Case{3, true}, Case{4, false}}) {
        TMemoryStream stream(ModelBytes(c.version));
        TBinaryModelFile file;
        EXPECT_EQ(ReadBinaryModel(stream, file), c.read) << "version " << c.version;
        if (!c.read) continue;
        ASSERT_EQ(file.Verts.size(), 3u);
        EXPECT_EQ(file.Verts[2].V, (TVector3f{2, 4, 6}));
        EXPECT_EQ(file.Verts[1].T, (std::array<float, 2>{0.5f, 0.25f}));
        EXPECT_EQ(file.Verts[0].N, (TVector3f{0, 1, 0}));
        EXPECT_EQ(file.Indexs, (std::vector<uint32_t>{0, 1, 2}));
        ASSERT_EQ(file.Materials.size(), 1u);
        EXPECT_EQ(file.Materials[0].Name, "stone");
        EXPECT_EQ(file.Materials[0].TextureName, "stone.tga");
        EXPECT_EQ(file.Materials[0].Count, 3);
        if (c.version == 3) {
            EXPECT_EQ(file.Extra.Center, (TVector3f{1, 2, 3}));
            EXPECT_EQ(file.Extra.BBMax, (TVector3f{10, 11, 12}));
        } else {
            EXPECT_EQ(file.Extra.BBMin, (TVector3f{0, 0, 0}));
        }
    }
    // Another tag is no model.
    std::vector<uint8_t> other = ModelBytes(1);
    other[2] = 'X';
    TMemoryStream stream(other);
    TBinaryModelFile file;
    EXPECT_FALSE(ReadBinaryModel(stream, file));
}

TEST(BinaryModelFile, RefusesCountsAndIndicesBeyondTheFile) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> badIndex = ModelBytes(1);
    badIndex[21 + 96 + 8] = 3; // the third index names vertex 3 of 3
    std::vector<uint8_t> badGroup = ModelBytes(1);
    badGroup[21 + 96 + 12 + 4] = 4; // the group counts 4 indices of 3
    const Case cases[] = {
        {"negative vertex count", ModelBytes(1, -1)},
        {"vertex count beyond the file", ModelBytes(1, 0x7FFFFFFF)},
        {"index count beyond the file", ModelBytes(1, 3, 1 << 28)},
        {"group count beyond the file", ModelBytes(1, 3, 3, 1 << 20)},
        {"extra record missing",
         [] {
             std::vector<uint8_t> b = ModelBytes(3);
             b.resize(b.size() - 1);
             return b;
         }()},
        {"index beyond the vertices", badIndex},
        {"group beyond the indices", badGroup},
    };
    for (const Case& c : cases) {
        TMemoryStream stream(c.bytes);
        TBinaryModelFile file;
        EXPECT_THROW(ReadBinaryModel(stream, file), EBinaryModelError) << c.what;
        TMemoryStream again(c.bytes);
        TKRAM3_BinaryModel model;
        model.LoadFromStream(again);
        EXPECT_EQ(model.VertCount(), 0) << c.what;
        EXPECT_NE(model.LastError().find("Model file damaged"), std::string::npos) << c.what;
        // The creation default bounding box stays.
        EXPECT_EQ(model.Extra().BBMin, (TVector3f{99999, 99999, 99999})) << c.what;
    }
}

TEST(BinaryModelFile, WriterAndReaderAgree) {
    TMemoryStream stream(ModelBytes(3));
    TBinaryModelFile file;
    ASSERT_TRUE(ReadBinaryModel(stream, file));
    EXPECT_EQ(WriteBinaryModel(file), ModelBytes(3));
}

std::map<std::string, std::vector<uint8_t>>& Files() {
    static std::map<std::string, std::vector<uint8_t>> files;
    return files;
}

std::unique_ptr<TStream> OpenFile(const std::string& name, bool) {
    auto it = Files().find(name);
    return it == Files().end() ? nullptr : std::make_unique<TMemoryStream>(it->second);
}

TEST(BinaryModelLua, SharedByExactNameAndFreedByCount) {
    Files()["models\\rock.bmmf"] = ModelBytes(3);
    Files()["models\\ROCK.bmmf"] = ModelBytes(1);
    const TCustomFileLoader saved = CustomFileLoader;
    CustomFileLoader = OpenFile;
    test::ToolkitLua lua;
    lua.Run("a = BINARYMODEL_CREATE('models/rock.bmmf', 0); b = "
            "BINARYMODEL_CREATE('models\\\\rock.bmmf', 0)");
    EXPECT_EQ(lua.Text("a"), lua.Text("b"));
    EXPECT_NE(lua.Text("a"), "0");
    EXPECT_EQ(lua.Text("BINARYMODEL_CREATE('models/none.bmmf', 0)"), "0");
    // Another letter case is another file and another model.
    lua.Run("c = BINARYMODEL_CREATE('models/ROCK.bmmf', 0)");
    EXPECT_NE(lua.Text("c"), lua.Text("a"));
    // BBMin, BBMax, Size, Center, in that order.
    lua.Run("mn, mx, sz, ct = BINARYMODEL_INFO(a)");
    EXPECT_EQ(lua.Number("mn[1]"), 7);
    EXPECT_EQ(lua.Number("mx[3]"), 12);
    EXPECT_EQ(lua.Number("sz[1]"), 4);
    EXPECT_EQ(lua.Number("ct[2]"), 2);
    lua.Run("mn2 = BINARYMODEL_INFO(c)");
    EXPECT_EQ(lua.Number("mn2[1]"), 0);
    lua.Run("BINARYMODEL_FREE(a)");
    EXPECT_EQ(lua.Number("select('#', BINARYMODEL_INFO(a))"), 4);
    lua.Run("BINARYMODEL_FREE(a)");
    EXPECT_EQ(lua.Number("select('#', BINARYMODEL_INFO(a))"), 0);
    // A collision type without a world makes no collision: no body of it.
    lua.Run("w = NEWTON_WORLD_CREATE(); d = BINARYMODEL_CREATE('models/rock.bmmf', 2)");
    EXPECT_EQ(lua.Text("NEWTON_BODY_CREATE_MODEL(w, d, MATRIX_IDENTITY(), 1)"), "0");
    lua.Run("BINARYMODEL_FREE(d); e = BINARYMODEL_CREATE('models/rock.bmmf', 2, w)");
    EXPECT_NE(lua.Text("NEWTON_BODY_CREATE_MODEL(w, e, MATRIX_IDENTITY(), 1)"), "0");
    lua.Run("NEWTON_WORLD_DESTROY(w); BINARYMODEL_FREE(e); BINARYMODEL_FREE(c)");
    EXPECT_TRUE(!BinaryModel_Manager || BinaryModel_Manager->Items().empty());
    CustomFileLoader = saved;
}

// A model whose vertex positions are no numbers, infinite or huge still makes its collisions,
// bodies of them and steps of their world without a crash or a hang.
TEST(BinaryModelLua, CollisionsOfNonsensePositions) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float positions[][3] = {{nan, 0, 0}, {inf, -inf, 0}, {3e38f, -3e38f, 3e38f}};
    std::vector<uint8_t> bytes = ModelBytes(1);
    for (size_t v = 0; v < 3; ++v)
        std::memcpy(&bytes[21 + v * 32], positions[v], 12);
    Files()["models\\odd.bmmf"] = bytes;
    const TCustomFileLoader saved = CustomFileLoader;
    CustomFileLoader = OpenFile;
    test::ToolkitLua lua;
    lua.Run("w = NEWTON_WORLD_CREATE(); tree = BINARYMODEL_CREATE('models/odd.bmmf', 1, w)");
    lua.Run("tb = NEWTON_BODY_CREATE_MODEL(w, tree, MATRIX_IDENTITY(), 0)");
    lua.Run("BINARYMODEL_FREE(tree); hull = BINARYMODEL_CREATE('models/odd.bmmf', 2, w)");
    lua.Run("hb = NEWTON_BODY_CREATE_MODEL(w, hull, MATRIX_IDENTITY(), 1)");
    lua.Run("ball = NEWTON_BODY_CREATE_OBJECT(w, NEWTON_COLLISION_CREATE_SPHERE(w, 1, 0),"
            " MATRIX_TRANSFORM(MATRIX_IDENTITY(), 0, 2, 0), 1)");
    lua.Run("NEWTON_BODY_SETGRAVITY(ball, 0, -10, 0)");
    for (int step = 0; step < 30; ++step)
        lua.Run("NEWTON_WORLD_UPDATE(w, 1 / 60)");
    lua.Run("m = NEWTON_BODY_GET_MATRIX(hb)");
    lua.Run("NEWTON_WORLD_DESTROY(w); BINARYMODEL_FREE(hull)");
    EXPECT_TRUE(!BinaryModel_Manager || BinaryModel_Manager->Items().empty());
    CustomFileLoader = saved;
}

} // namespace
} // namespace kelm
