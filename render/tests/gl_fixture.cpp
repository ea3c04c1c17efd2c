// The test renderer; see gl_fixture.h.
#include "gl_fixture.h"

#include "core/text/ascii_text.h"
#include "core/text/file_hooks.h"
#include "platform/path.h"
#include "platform/tests/support/test_paths.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace kelm::test {

namespace {

// The map is built on first call and lives as long as the process, so an override set by one test
// stays until ClearTestFiles drops it.
std::map<std::string, std::string>& Overrides() {
    static std::map<std::string, std::string> files;
    return files;
}

// Setting and looking up both go through here, so "/Shaders/Quad.TXT" and "shaders\quad.txt" name
// the same entry. Slashes are turned before the leading ones are stripped, so either kind is
// removed.
std::string Key(std::string name) {
    name = AsciiLower(name);
    std::replace(name.begin(), name.end(), '/', '\\');
    while (!name.empty() && name[0] == '\\')
        name.erase(0, 1);
    return name;
}

std::unique_ptr<TStream> TestLoader(const std::string& name, bool) {
    auto it = Overrides().find(Key(name));
    if (it != Overrides().end())
        return std::make_unique<TMemoryStream>(
            std::vector<uint8_t>(it->second.begin(), it->second.end()));
    // The key is in lower case, so on a case-sensitive file system only sources with lower-case
    // names are found.
    std::string path = DemoDataDir() + "/" + Key(name);
    for (char& c : path)
        if (c == '\\') c = '/';
    std::ifstream in(path, std::ios::binary);
    // A name with neither an override nor a source file gives a null stream, not an empty one.
    if (!in) return nullptr;
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    return std::make_unique<TMemoryStream>(std::vector<uint8_t>(text.begin(), text.end()));
}

} // namespace

std::string DemoDataDir() {
    // The tests' own data folder need not exist, so the path is shortened by its text.
    return (std::filesystem::path(kelm::test::TestDataDir()) / "../../../data/Data1")
        .lexically_normal()
        .string();
}

void SetTestFile(const std::string& name, const std::string& content) {
    Overrides()[Key(name)] = content;
}

void ClearTestFiles() {
    Overrides().clear();
}

void InstallTestFileLoader() {
    CustomFileLoader = TestLoader;
}

void GLTest::SetUpTestSuite() {
    InstallTestFileLoader();
    CreateOpenGL(0.1, 40000.0, 45.0);
    platform::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.border = true;
    platform::Window* window = nullptr;
    // A failed ASSERT returns from this function, so Init never runs without a window.
    ASSERT_TRUE(OGL->CreateWindow(options, window));
    OGL->Init(window, SetPFD(PFD_GAME_FLAGS, 32, 16, 0), kWidth, kHeight, 0);
    ASSERT_TRUE(OGL->IsCreated());
}

void GLTest::TearDownTestSuite() {
    if (!OGL) return;
    platform::Window* window = OGL->Window();
    OGL->Finish();
    OGL->KillWindow(window);
    DestroyOpenGL();
}

// The suite's tests share one renderer, so what an earlier test may have left is put back here.
void GLTest::SetUp() {
    ASSERT_TRUE(OGL && OGL->IsCreated());
    ClearTestFiles();
    // Resize takes its viewport from this rectangle when one is set, so it must be emptied first.
    OGL->FViewportRect = {};
    OGL->Resize(kWidth, kHeight);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    OGL->ApplyClearColour();
}

std::array<uint8_t, 4> GLTest::Pixel(int32_t x, int32_t y) {
    // glReadPixels writes nothing when it fails, so the result is then four zeros.
    std::array<uint8_t, 4> p{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return p;
}

} // namespace kelm::test
