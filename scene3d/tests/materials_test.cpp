// Material files: one command a line, shared by file name with a use count; textures and
// programs come from stand-ins that record what was asked of them.
#include "core/text/file_hooks.h"
#include "core/text/stream.h"
#include "render/shader.h"
#include "scene3d/materials.h"

#include <bit>
#include <gtest/gtest.h>
#include <map>

namespace kelm {
namespace {

// A function-local static outlives a single test, so SetUp clears it; otherwise a file written by
// one test would still be found by the next.
std::map<std::string, std::string>& MaterialFiles() {
    static std::map<std::string, std::string> files;
    return files;
}

// The hook answers null for a name not in the map, which is how a test makes a file missing. Names
// match exactly, backslashes and letter case included. The stream gets its own copy of the text,
// so a test may rewrite the entry afterwards.
std::unique_ptr<TStream> OpenMaterialFile(const std::string& name, bool) {
    auto it = MaterialFiles().find(name);
    if (it == MaterialFiles().end()) return nullptr;
    return std::make_unique<TMemoryStream>(
        std::vector<uint8_t>(it->second.begin(), it->second.end()));
}

// Textures 100 + n for the n-th name loaded (index n), none for names starting with "missing";
// one program whose uniforms are "time" (location 4) and "tint" (location 7).
class Resources : public TMaterialResources {
public:
    std::vector<std::string> loaded;
    // Loads and increments minus frees, by texture index; 0 means every use was given back.
    std::map<int32_t, int32_t> users;
    int32_t shaderUsers = 0;
    TKGUI_Shader shader;

    // Failed requests are recorded too and use up a number: if the second name loaded is a missing
    // one, the third gets index 3 and texture 103. The same name asked for twice gets two indices,
    // so sharing seen in a test comes from the material system, not from here.
    uint32_t LoadTexture(const std::string& name, int32_t& index) override {
        loaded.push_back(name);
        if (name.rfind("missing", 0) == 0) {
            index = -1;
            return 0;
        }
        index = static_cast<int32_t>(loaded.size());
        ++users[index];
        return 100 + static_cast<uint32_t>(index);
    }
    void IncTexture(int32_t index) override { ++users[index]; }
    void FreeTexture(int32_t index) override { --users[index]; }
    // Only this pair of paths gives a program, so a material line "shader lit.glsl" works only if
    // the loader turns it into both file names under shaders.
    TKGUI_Shader* CreateShader(const std::string& vs, const std::string& fs) override {
        if (vs != "shaders\\lit.vglsl" || fs != "shaders\\lit.fglsl") return nullptr;
        ++shaderUsers;
        return &shader;
    }
    void IncShader(TKGUI_Shader*) override { ++shaderUsers; }
    void FreeShader(TKGUI_Shader*) override { --shaderUsers; }
    int32_t GetLocation(TKGUI_Shader*, const std::string& name) override {
        if (name == "time") return 4;
        if (name == "tint") return 7;
        return -1;
    }
    // The built-in textures stay below 100, so an id alone tells them from loaded ones.
    uint32_t DefaultTexture() override { return 1; }
    uint32_t WhiteTexture() override { return 2; }
    uint32_t BlackTexture() override { return 3; }
};

class Materials : public ::testing::Test {
protected:
    void SetUp() override {
        // The file hook is a global of the whole test program; TearDown puts the old one back.
        saved_ = CustomFileLoader;
        CustomFileLoader = OpenMaterialFile;
        MaterialFiles().clear();
        auto r = std::make_unique<Resources>();
        // The raw pointer must be taken before the move, which leaves r null. It lets tests read
        // the counters of the object handed to the system.
        res = r.get();
        system.SetResources(std::move(r));
    }
    void TearDown() override { CustomFileLoader = saved_; }
    // Reuses one file name, and materials are shared by name: a second Load in the same test must
    // free the first material, or it gets the old one back instead of the new text.
    const TKRAM3_Material& Load(const std::string& text) {
        MaterialFiles()["materials\\m.mat"] = text;
        const int32_t index = system.LoadMaterial("materials\\m.mat", false);
        EXPECT_GE(index, 0);
        return system.Material(index);
    }

    TKRAM3_MaterialSystem system;
    Resources* res = nullptr;

private:
    TCustomFileLoader saved_ = nullptr;
};

TEST_F(Materials, SharedByNameUntilTheLastFree) {
    MaterialFiles()["materials\\a.mat"] = "texture0 stone.png\n";
    EXPECT_EQ(system.LoadMaterial("materials\\a.mat", false), 0);
    EXPECT_EQ(system.LoadMaterial("materials\\a.mat", false), 0);
    EXPECT_EQ(system.Material(0).Count, 2u);
    system.FreeMaterial(0);
    EXPECT_EQ(system.Material(0).Count, 1u);
    // Two loads of the material took the texture once, and the first free leaves it held for the
    // remaining user.
    EXPECT_EQ(res->users[1], 1);
    system.FreeMaterial(0);
    EXPECT_EQ(system.Material(0).Count, 0u);
    EXPECT_EQ(res->users[1], 0);
    // Slots are never reused.
    EXPECT_EQ(system.LoadMaterial("materials\\a.mat", false), 1);
    // Indices outside the list, above or below, must be ignored.
    system.FreeMaterial(7);
    system.FreeMaterial(-1);
}

TEST_F(Materials, MissingFilesFallBackToTheDefaultOnce) {
    EXPECT_EQ(system.LoadMaterial("materials\\gone.mat", true), -1);
    // The default is itself missing here, so falling back from it has to end with -1 rather than
    // try again without end.
    EXPECT_EQ(system.LoadMaterial("materials\\default.mat", true), -1);
    MaterialFiles()["materials\\default.mat"] = "texture0 WHITE\n";
    // The default file now exists, but the false argument asks for no fallback.
    EXPECT_EQ(system.LoadMaterial("materials\\gone.mat", false), -1);
    const int32_t index = system.LoadMaterial("materials\\gone.mat", true);
    ASSERT_GE(index, 0);
    // The material carries the name of the file it was read from, not the one asked for.
    EXPECT_EQ(system.Material(index).FN, "materials\\default.mat");
}

TEST_F(Materials, TextureLines) {
    const TKRAM3_Material& m = Load("texture3 WHITE\n"
                                    "TEXTURE1 BLACK\n"
                                    "texture2 white\n"
                                    "texture4 DISABLE\n"
                                    "texture5 missing.png\n"
                                    "texture8 WHITE\n"
                                    "texture0\tWHITE\n"
                                    "texturex WHITE\n");
    EXPECT_TRUE(m.Used[3]);
    EXPECT_EQ(m.OIDs[3], 2u);
    // A keyword texture has no index, so there is nothing to give back for it when the material is
    // freed.
    EXPECT_EQ(m.TIDs[3], -1);
    // The command word, unlike the keyword after it, may be in any letter case.
    EXPECT_EQ(m.OIDs[1], 3u);
    // Keywords are case-sensitive: "white" is a file name.
    EXPECT_EQ(res->loaded.front(), "white");
    EXPECT_EQ(m.OIDs[2], 101u);
    EXPECT_EQ(m.TIDs[2], 1);
    EXPECT_FALSE(m.Used[4]);
    // A texture that does not load gives the fallback texture's file.
    EXPECT_EQ(res->loaded[1], "missing.png");
    EXPECT_EQ(res->loaded[2], DEFAULT_MATERIAL_FN);
    // "white" took index 1 and "missing.png" 2, so the fallback is the third load: 100 + 3.
    EXPECT_EQ(m.OIDs[5], 103u);
    // A tab does not split a command from its parameter; unit 8 and "x" are no units.
    EXPECT_FALSE(m.Used[0]);
    EXPECT_EQ(res->loaded.size(), 3u);
}

TEST_F(Materials, UniformLinesNeedAProgramWithTheUniform) {
    const TKRAM3_Material& m = Load("uniform3f tint 1 2 3\n"
                                    "shader lit.glsl\n"
                                    "uniform3f tint 0.5 0.25\n"
                                    "uniform2b tint 5 0\n"
                                    "uniform1i tint x\n"
                                    "uniform1f nothing 1\n"
                                    "uniform-1f tint 1\n"
                                    "uniform2f \"tint\" \"1.5\" 2\n");
    ASSERT_NE(m.Shader, nullptr);
    // No line of the material names "time"; the loader looks its location up by itself.
    EXPECT_EQ(m.TimeID, 4);
    ASSERT_NE(m.Uniforms, nullptr);
    const auto& u = m.Uniforms->Uniforms;
    // Four of the seven uniform lines count: the first stands before the shader line, "nothing"
    // has no location and "-1" is no component count.
    ASSERT_EQ(u.size(), 4u);
    EXPECT_EQ(u[0].ID, 7);
    EXPECT_EQ(u[0].TYP, 1);
    EXPECT_EQ(u[0].Count, 3);
    EXPECT_EQ(std::bit_cast<float>(u[0].Data[0]), 0.5f);
    EXPECT_EQ(std::bit_cast<float>(u[0].Data[1]), 0.25f);
    // Two values for three components: the missing one is filled with 0.
    EXPECT_EQ(std::bit_cast<float>(u[0].Data[2]), 0.0f);
    EXPECT_EQ(u[1].TYP, 2);
    // The b type stores truth values, so 5 becomes 1.
    EXPECT_EQ(u[1].Data, (std::vector<uint32_t>{1, 0}));
    EXPECT_EQ(u[2].TYP, 0);
    EXPECT_EQ(u[2].Data, (std::vector<uint32_t>{0}));
    // Quotes around the name and the value are stripped before use.
    EXPECT_EQ(std::bit_cast<float>(u[3].Data[0]), 1.5f);
}

// Values are read in turn; floats with "." as the decimal point, and text that is no number of
// the uniform's type gives 0.
TEST_F(Materials, UniformValuesOfBadTextAreZero) {
    const struct {
        const char* text;
        uint32_t value;
    } floats[] = {
        {"2", std::bit_cast<uint32_t>(2.0f)},
        {"-0.5", std::bit_cast<uint32_t>(-0.5f)},
        {"1e1", std::bit_cast<uint32_t>(10.0f)},
        {"1.5abc", 0},
        {"1,5", 0},
        {"0x10", 0},
        {"x", 0},
    };
    // A negative value keeps its two's complement bits, and a number too large for 32 bits gives 0
    // instead of wrapping.
    const struct {
        const char* text;
        uint32_t value;
    } ints[] = {
        {"7", 7}, {"-2", uint32_t(-2)}, {"12x", 0}, {"1.5", 0}, {"99999999999", 0},
    };
    for (const auto& c : floats) {
        const TKRAM3_Material& m = Load(std::string("shader lit.glsl\nuniform1f tint ") + c.text);
        ASSERT_NE(m.Uniforms, nullptr) << c.text;
        EXPECT_EQ(m.Uniforms->Uniforms[0].Data, (std::vector<uint32_t>{c.value})) << c.text;
        // Drops the only use, so the next round's Load reads the new text.
        system.FreeMaterial(system.FindMat("materials\\m.mat"));
    }
    for (const auto& c : ints) {
        const TKRAM3_Material& m = Load(std::string("shader lit.glsl\nuniform1i tint ") + c.text);
        ASSERT_NE(m.Uniforms, nullptr) << c.text;
        EXPECT_EQ(m.Uniforms->Uniforms[0].Data, (std::vector<uint32_t>{c.value})) << c.text;
        system.FreeMaterial(system.FindMat("materials\\m.mat"));
    }
}

TEST_F(Materials, CopyTakesTheSourcesProgramAndTextures) {
    MaterialFiles()["materials\\base.mat"] =
        "shader lit.glsl\ntexture0 stone.png\nuniform1f tint 1\n";
    const TKRAM3_Material& m = Load("copy materials\\base.mat\ntexture1 WHITE\n");
    EXPECT_EQ(m.Shader, &res->shader);
    EXPECT_EQ(m.OIDs[0], 101u);
    // Uniform values are not copied, though the source sets one.
    EXPECT_EQ(m.Uniforms, nullptr);
    // The source and the copy each hold a use of the program, and likewise of the texture, so
    // either can be freed first.
    EXPECT_EQ(res->shaderUsers, 2);
    EXPECT_EQ(res->users[1], 2);
    // A material copying itself takes nothing.
    MaterialFiles()["materials\\self.mat"] = "copy materials\\self.mat\n";
    const int32_t self = system.LoadMaterial("materials\\self.mat", false);
    // One load gives a count of 2: the copy line finds the material already listed under its own
    // name and adds a use, instead of loading the file again.
    EXPECT_EQ(system.Material(self).Count, 2u);
}

} // namespace
} // namespace kelm
