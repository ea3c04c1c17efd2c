// Shaders and programs: include lines, the error texts and boxes, sampler binding and the
// shared-program manager.
#include "core/startup/helpers.h"
#include "core/text/stream.h"
#include "core/text/string_list.h"
#include "gl_fixture.h"
#include "platform/dialog.h"
#include "platform/tests/support/temp_folder.h"

#include <epoxy/gl.h>
#include <filesystem>
#include <fstream>

namespace kelm::test {
namespace {

using ShaderTest = GLTest;

// This shader reads only the position. It declares all three matrix uniforms, which later tests
// look up by name.
const char* const kVS =
    "#version 120\nattribute vec3 vaatV;\nuniform mat4 ModelMatrix;\n"
    "uniform mat4 ViewMatrix;\nuniform mat4 ProjMatrix;\nvoid main() {\n"
    "  gl_Position = ProjMatrix * ViewMatrix * ModelMatrix * vec4(vaatV, 1.0);\n}\n";
// Both samplers are read, so the linker must keep both active. The units are 0 and 3 with a gap:
// binding by order of declaration would put tex3 on unit 1.
const char* const kFS = "#version 120\nuniform sampler2D tex0;\nuniform sampler2D tex3;\n"
                        "void main() {\n  gl_FragColor = texture2D(tex0, vec2(0.5)) + "
                        "texture2D(tex3, vec2(0.5));\n}\n";

// A layout is a set of bits, so the order in which kinds are combined can't matter: N, TA and C_4
// come out as c-4, n, ta. Sizes count numbers, not bytes: 3 for the position, 2 for T1 and 3 for
// C_3 make 8.
TEST(ShaderNames, LayoutsNameSizeAndShaderFile) {
    const TVAATypes t = VAAT(vaatV) | VAAT(vaatT1) | VAAT(vaatC_3);
    EXPECT_EQ(VAATToShaderName(t), "v_t1_c-3");
    EXPECT_EQ(GetVAATSize(t), 8);
    EXPECT_EQ(VAATToShaderName(VAAT(vaatN) | VAAT(vattTA) | VAAT(vaatC_4)), "c-4_n_ta");
    EXPECT_EQ(GetVAATSize(VAAT(vaatT4) | VAAT(vaatN)), 5);
    EXPECT_EQ(RemoveExt("shaders\\a.b\\quad.vglsl"), "shaders\\a.b\\quad");
    // With no extension to remove, the dot in the folder a.b must not be taken for one, or the
    // result would be cut to shaders\a.
    EXPECT_EQ(RemoveExt("shaders\\a.b\\quad"), "shaders\\a.b\\quad");
}

TEST(ShaderIncludes, AreResolvedFromTheShadersFolderInEitherEncoding) {
    InstallTestFileLoader();
    ClearTestFiles();
    // The byte A3 is the pound sign in a single-byte encoding. The escape ends before the i
    // because i is no hex digit; a word starting with a to f would be swallowed into it. This file
    // includes a second one, so resolving has to go on inside included text.
    SetTestFile("fx\\common.glsl", "float common_value;\n\xA3include inner.glsl");
    SetTestFile("fx\\inner.glsl", "float inner_value;");
    struct Case {
        const char* line;
        bool resolved;
    } cases[] = {
        {"  \xA3Include common.glsl", true},   // two blanks, a capital I
        {"\xC2\xA3include common.glsl", true}, // the pound sign in UTF-8
        {"\t\xA3INCLUDE common.glsl  ", true}, // trailing blanks are not part of the name
        {"// \xA3include common.glsl", false}, // not at the start of the line
        {"#include common.glsl", false},
    };
    for (const Case& c : cases) {
        TStringList lines;
        lines.SetText(std::string("void a();\n") + c.line + "\nvoid b();");
        std::string error;
        // An include line that isn't recognised is no error: ParseShader still returns true and
        // leaves the line as ordinary text. Only the search for the included values tells the two
        // outcomes apart.
        ASSERT_TRUE(ParseShader(lines, "fx", error)) << error;
        const std::string text = lines.Text();
        EXPECT_EQ(text.find("common_value") != std::string::npos, c.resolved) << c.line;
        EXPECT_EQ(text.find("inner_value") != std::string::npos, c.resolved) << c.line;
        EXPECT_NE(text.find("void b();"), std::string::npos);
    }
    // A missing file is replaced by nothing.
    TStringList lines;
    lines.SetText("a\n\xA3include nowhere.glsl\nb");
    std::string error;
    ASSERT_TRUE(ParseShader(lines, "fx", error));
    // The include line goes away completely, with no blank line left behind, and each remaining
    // line ends in CR LF.
    EXPECT_EQ(lines.Text(), "a\r\nb\r\n");
}

TEST(ShaderIncludes, CyclesAreAnErrorNotAnEndlessLoop) {
    InstallTestFileLoader();
    ClearTestFiles();
    SetTestFile("fx\\self.glsl", "\xA3include self.glsl");
    SetTestFile("fx\\a.glsl", "\xA3include b.glsl");
    // The capitals matter: A.GLSL has to reach a.glsl for the cycle to exist. If the lookup minded
    // case, the file would count as missing, be replaced by nothing and the parse would succeed.
    SetTestFile("fx\\b.glsl", "\xA3include A.GLSL");
    // The same file twice side by side is no cycle.
    SetTestFile("fx\\twice.glsl", "\xA3include leaf.glsl\n\xA3include leaf.glsl");
    SetTestFile("fx\\leaf.glsl", "leaf");
    for (const char* start : {"self.glsl", "a.glsl"}) {
        TStringList lines;
        lines.SetText(std::string("\xA3include ") + start);
        std::string error;
        EXPECT_FALSE(ParseShader(lines, "fx", error)) << start;
        EXPECT_NE(error.find("Include cycle"), std::string::npos);
    }
    TStringList lines;
    lines.SetText("\xA3include twice.glsl");
    std::string error;
    EXPECT_TRUE(ParseShader(lines, "fx", error));
    // Only files still being expanded can form a cycle. The first leaf is finished when the second
    // is met, so remembering every file ever seen would wrongly refuse this.
    EXPECT_EQ(lines.Text(), "leaf\r\nleaf\r\n");
}

TEST(ShaderIncludes, FilesIncludingTheNextTwiceAreRefusedBeforeTheyMultiply) {
    // f0 includes f1 twice, f1 includes f2 twice, ... and the last names a missing file: the text
    // stays empty while the work doubles with every file (2^24 includes here).
    InstallTestFileLoader();
    ClearTestFiles();
    constexpr int kFiles = 24;
    for (int i = 0; i < kFiles; ++i) {
        const std::string next = "f" + std::to_string(i + 1) + ".glsl";
        // The last round writes f23, which names f24, and that file is never set.
        SetTestFile("fx\\f" + std::to_string(i) + ".glsl",
                    "\xA3include " + next + "\n\xA3include " + next);
    }
    TStringList lines;
    lines.SetText("void main();\n\xA3include f0.glsl");
    std::string error;
    EXPECT_FALSE(ParseShader(lines, "fx", error));
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the rest of the message free.
    EXPECT_EQ(error.rfind("Too many includes: ", 0), 0u) << error;
    // A few levels of the same are an ordinary shader.
    TStringList small;
    // From f20 the includes number 1 + 2 + 4 + 8 + 16 = 31, which has to stay under the limit.
    small.SetText("\xA3include f20.glsl");
    EXPECT_TRUE(ParseShader(small, "fx", error)) << error;
}

// A program running without any display has no context: shaders its scripts ask for (a GUI
// element's effect, say) stay unusable, and no GL call is made that would end the process.
TEST(ShaderWithoutContext, ProgramsStayUnusableAndNothingStops) {
    // The test uses no fixture, so it means something only if no earlier test has left a context
    // current.
    ASSERT_FALSE(OGLContextCurrent());
    platform::ScopedDialogScript boxes;
    InstallTestFileLoader();
    ClearTestFiles();
    SetTestFile("ui\\glow.vglsl", kVS);
    SetTestFile("ui\\glow.fglsl", kFS);
    TKGUI_ShaderManager manager;
    TKGUI_Shader* shared = manager.CreateShader("ui\\glow.vglsl", "ui\\glow.fglsl");
    // Both files exist, so the manager hands out an entry even though nothing could be compiled.
    // Null is kept for a missing file.
    ASSERT_NE(shared, nullptr);
    TGLSL_Program& p = *shared->Shader;
    EXPECT_EQ(p.ProgID(), -1);
    EXPECT_EQ(p.VS()->ObjectID(), -1);
    EXPECT_EQ(p.Error(), "No OpenGL context");
    EXPECT_EQ(p.uniModelMatrix(), -1);
    // From here on the calls run with a program and locations of -1 and must simply do nothing.
    p.Use();
    p.SetUniformI(p.GetLocation("tex0"), 0);
    p.SetUniform4F(p.GetLocation("QS"), 1, 2, 3, 4);
    p.SetMatrixs(IdentityMatrix(), IdentityMatrix(), IdentityMatrix());
    EXPECT_TRUE(boxes.Boxes().empty());
    // This was the only use, so the entry is removed; shared and p must not be touched afterwards.
    manager.FreeShader(shared);
    EXPECT_EQ(manager.Count(), 0u);
}

TEST_F(ShaderTest, MissingFilesAndStreamsAreReportedInAShaderErrorBox) {
    platform::ScopedDialogScript boxes;
    TGLSL_Program byFile;
    byFile.LoadFromFile("/nonexistent/quad.vglsl");
    // Only the vertex file was named. The fragment file's name comes from swapping the extension,
    // and both appear in the text, parted by carriage returns.
    EXPECT_EQ(byFile.Error(), "Shader(s) do not exist. \r/nonexistent/quad.vglsl\r"
                              "/nonexistent/quad.fglsl");
    TGLSL_Program byStream;
    TMemoryStream vs;
    // One absent stream is enough to fail, and the message still names both files.
    byStream.LoadFromStream("a.vglsl", "a.fglsl", &vs, nullptr);
    EXPECT_EQ(byStream.Error(), "Shader stream(s) do not exist. \ra.vglsl\ra.fglsl");
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "Shader Error");
    EXPECT_EQ(boxes.Boxes()[1].text, byStream.Error());
    EXPECT_EQ(byStream.uniModelMatrix(), -1);
}

TEST_F(ShaderTest, CompileAndLinkFailuresNameTheirFile) {
    platform::ScopedDialogScript boxes;
    // The caller owns the returned stream and passes only a raw pointer on, so it has to outlive
    // the load call.
    auto stream = [](const std::string& text) {
        return std::make_unique<TMemoryStream>(std::vector<uint8_t>(text.begin(), text.end()));
    };
    {
        TGLSL_Program p;
        auto vs = stream("#version 120\nvoid main() { this is not glsl }\n");
        auto fs = stream(kFS);
        p.LoadFromStream("shaders\\broken.vglsl", "shaders\\fine.fglsl", vs.get(), fs.get());
        EXPECT_EQ(p.Error().rfind("VS (broken.vglsl):\r", 0), 0u) << p.Error();
        EXPECT_EQ(p.Error().find("FS ("), std::string::npos);
        // When a stage fails to compile, no link error is added to the text.
        EXPECT_EQ(p.Error().find("Program: "), std::string::npos);
        EXPECT_EQ(p.Error().back(), '\r');
    }
    {
        TGLSL_Program p;
        auto vs = stream(kVS);
        auto fs = stream("#version 120\nvoid main() { gl_FragColor = nothing; }\n");
        p.LoadFromStream("v.vglsl", "dir\\f.fglsl", vs.get(), fs.get());
        // The vertex stage compiled, so it adds nothing and the text opens with the fragment part.
        // The folder is dropped from the name.
        EXPECT_EQ(p.Error().rfind("FS (f.fglsl):\r", 0), 0u) << p.Error();
    }
    {
        // Both compile, but the vertex shader calls a function nobody defines: only the link
        // fails.
        TGLSL_Program p;
        // GLSL allows a call to a function that is only declared, so the missing body shows up no
        // earlier than the link.
        p.SetShader("#version 120\nvoid helper();\nvoid main() { helper(); gl_Position = "
                    "vec4(0.0); }\n",
                    kFS);
        EXPECT_EQ(p.Error().rfind("Program: ", 0), 0u) << p.Error();
    }
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    for (const auto& box : boxes.Boxes())
        EXPECT_EQ(box.caption, "Shader Error");
}

TEST_F(ShaderTest, LinkedProgramsFindTheirMatricesAndBindSamplersToTheirUnits) {
    platform::ScopedDialogScript boxes;
    TGLSL_Program p;
    p.SetShader(kVS, kFS);
    ASSERT_TRUE(p.Error().empty()) << p.Error();
    EXPECT_GE(p.uniModelMatrix(), 0);
    p.Use();
    EXPECT_EQ(p.TexCount(), 2);
    GLint unit = -1;
    glGetUniformiv(p.ProgID(), p.GetLocation("tex3"), &unit);
    EXPECT_EQ(unit, 3);
    GLfloat m[16];
    glGetUniformfv(p.ProgID(), p.GetLocation("ProjMatrix"), m);
    // Uniforms are zero after a link and this test sends no matrix. Ones on the diagonal therefore
    // show that the program class uploaded one itself.
    EXPECT_EQ(m[0], 1.0f);
    EXPECT_EQ(m[5], 1.0f);
    EXPECT_TRUE(boxes.Boxes().empty());
    // GL puts off deleting a program while it is current, so it is unbound before p goes out of
    // scope.
    glUseProgram(0);
}

TEST_F(ShaderTest, VertexInputsTakeTheirPlaceInTheLayoutEvenWhenUnread) {
    // A model's layout is position, texture coordinate, normal (attributes 0, 1, 2); this shader
    // declares all three but reads no texture coordinate, and a comment names a kind it lacks.
    platform::ScopedDialogScript boxes;
    TGLSL_Program p;
    p.SetShader("#version 120\n// no vaatC_4 here\nattribute vec3 vaatV;\n"
                "attribute vec2 vaatT1; /* vaatT2 */\nattribute vec3 vaatN;\n"
                "varying vec3 n;\nuniform mat4 ModelMatrix;\n"
                "void main() {\n  n = vaatN;\n  gl_Position = ModelMatrix * vec4(vaatV, 1.0);\n}\n",
                "#version 120\nvarying vec3 n;\nvoid main() { gl_FragColor = vec4(n, 1.0); }\n");
    ASSERT_TRUE(p.Error().empty()) << p.Error();
    // T1 counts because it is declared, though never read. C_4 and T2 stand only in comments and
    // must not count.
    EXPECT_EQ(p.VS()->DeclaredKinds(), VAAT(vaatV) | VAAT(vaatT1) | VAAT(vaatN));
    const auto id = static_cast<GLuint>(p.ProgID());
    EXPECT_EQ(glGetAttribLocation(id, "vaatV"), 0);
    // Left to itself, a linker may drop the unread vaatT1 and move the normal to 1. Location 2
    // keeps it in line with the model's vertex data.
    EXPECT_EQ(glGetAttribLocation(id, "vaatN"), 2);
    EXPECT_GE(p.uniModelMatrix(), 0); // looked up after the new link
}

TEST_F(ShaderTest, ProgramsLoadFromDiskFilesWithIncludes) {
    const test::TempFolder temp;
    const std::filesystem::path& dir = temp.Path();
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // program loads it.
    std::ofstream(dir / "v_t1.vglsl") << kVS;
    std::ofstream(dir / "v_t1.fglsl") << kFS;
    TGLSL_Program p;
    // The layout gives the base name v_t1, which is joined straight onto the folder text, hence
    // the slash at its end.
    p.LoadFromFile(dir.string() + "/", VAAT(vaatV) | VAAT(vaatT1));
    EXPECT_TRUE(p.Error().empty()) << p.Error();
    EXPECT_EQ(p.VS()->FileName(), dir.string() + "/v_t1.vglsl");
}

TEST_F(ShaderTest, TheManagerSharesProgramsByTheirNames) {
    platform::ScopedDialogScript boxes;
    SetTestFile("ui\\glow.vglsl", kVS);
    SetTestFile("ui\\glow.fglsl", kFS);
    TKGUI_ShaderManager manager;
    TKGUI_Shader* a = manager.CreateShader("ui\\glow.vglsl", "ui\\glow.fglsl");
    ASSERT_NE(a, nullptr);
    TKGUI_Shader* b = manager.CreateShader("ui\\glow.vglsl", "ui\\glow.fglsl");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->UseCount, 2);
    EXPECT_EQ(manager.FindShader("UI\\glow.vglsl", "ui\\glow.fglsl"), nullptr); // case counts
    // The first release only lowers the count from 2 to 1, so the pointer stays valid for the
    // second, which removes the entry.
    manager.FreeShader(a);
    EXPECT_EQ(manager.Count(), 1u);
    manager.FreeShader(a);
    EXPECT_EQ(manager.Count(), 0u);
    // One file missing: nothing is made.
    EXPECT_EQ(manager.CreateShader("ui\\glow.vglsl", "ui\\none.fglsl"), nullptr);
    EXPECT_EQ(manager.Count(), 0u);
    // A pair that fails to compile is still listed (its failure was shown).
    SetTestFile("ui\\bad.fglsl", "not glsl");
    EXPECT_NE(manager.CreateShader("ui\\glow.vglsl", "ui\\bad.fglsl"), nullptr);
    EXPECT_EQ(manager.Count(), 1u);
    // Only the failed compile showed a box; the pair with a missing file was turned down silently.
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    manager.CreateShader("ui\\glow.vglsl", "ui\\glow.fglsl");
    // Two entries are still in use here, the bad pair and the good one. Clear drops both without
    // waiting for FreeShader.
    manager.Clear();
    EXPECT_EQ(manager.Count(), 0u);
}

} // namespace
} // namespace kelm::test
