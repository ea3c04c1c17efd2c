// The host's file opener: beside the program with "%app%", else the packed data before the
// disk below the data folder; names that would leave their folder open nothing.
#include "programs/kguiapp/host_files.h"
#include "programs/kguiapp/tests/host_fixture.h"

namespace kelm::test {
namespace {

using FileTest = HostFolder;

std::string Content(const std::unique_ptr<TStream>& s) {
    if (!s) return "<none>";
    std::string out;
    char buffer[256];
    for (int32_t n; (n = s->Read(buffer, int32_t(sizeof buffer))) > 0;)
        out.append(buffer, size_t(n));
    return out;
}

std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

TEST_F(FileTest, NamesFindTheirFilesInTheDataFolderOrBesideTheProgram) {
    Write("qvldata/lua/start.lua", "disk start");
    Write("qvldata/fonts/a.dff", "font");
    Write("notes.txt", "beside");
    EXPECT_EQ(Content(HostOpenFile("lua/start.lua")), "disk start");
    EXPECT_EQ(Content(HostOpenFile("lua\\start.lua")), "disk start");
    // Both the folder and the file differ in case from what was written.
    EXPECT_EQ(Content(HostOpenFile("LUA\\Start.lua")), "disk start") << "letter case on disk";
    EXPECT_EQ(Content(HostOpenFile("%app%notes.txt")), "beside");
    // The file exists, but beside the program; without "%app%" only the data folder is searched.
    EXPECT_EQ(Content(HostOpenFile("notes.txt")), "<none>");
    EXPECT_EQ(Content(HostOpenFile("lua/missing.lua")), "<none>");
    EXPECT_EQ(HostFontFiles(), std::vector<std::string>{"fonts\\a.dff"});
}

TEST_F(FileTest, NamesThatWouldLeaveTheirFolderOpenNothing) {
    // This file really exists one level above the data folder, so "../secret.txt" and
    // "lua/../../secret.txt" would find it if names were not confined.
    Write("secret.txt", "secret");
    Write("qvldata/lua/x.lua", "x");
    for (const char* name :
         {"../secret.txt", "..\\secret.txt", "lua/../../secret.txt", "%app%../secret.txt",
          "%app%..\\x", "/etc/passwd", "%app%/etc/passwd", "C:\\windows\\win.ini", "%app%C:x"})
        EXPECT_EQ(HostOpenFile(name), nullptr) << name;
}

TEST_F(FileTest, PackedDataComesBeforeTheDiskButNeverForAppNames) {
    Write("qvldata/lua/start.lua", "disk start");
    Write("app.txt", "disk app");
    std::vector<uint8_t> program(64, 0);
    // The pack is built for the program's 64 bytes and then appended directly behind them, so the
    // size must be taken before the insertion.
    const std::vector<uint8_t> pack =
        BuildExePack(program.size(),
                     {{"qvldata\\lua\\start.lua", Bytes("packed start")},
                      {"qvldata\\fonts\\p.dff", Bytes("f")},
                      {"app.txt", Bytes("packed app")}},
                     true);
    program.insert(program.end(), pack.begin(), pack.end());
    ASSERT_TRUE(EXEFileSystem().Open(std::make_unique<TMemoryExeSource>(program)));
    EXPECT_EQ(Content(HostOpenFile("lua/start.lua")), "packed start");
    // The name holds two backslashes in a row; the pack lookup shrinks them to one.
    EXPECT_EQ(Content(HostOpenFile("lua\\\\start.lua")), "packed start") << "doubled separator";
    // "app.txt" is both packed and on disk with different contents, so the answer shows which was
    // read.
    EXPECT_EQ(Content(HostOpenFile("%app%app.txt")), "disk app");
    // The packed name loses its data folder part. No font was written to disk here, so the pack
    // alone fills the list.
    EXPECT_EQ(HostFontFiles(), std::vector<std::string>{"fonts\\p.dff"});
}

} // namespace
} // namespace kelm::test
