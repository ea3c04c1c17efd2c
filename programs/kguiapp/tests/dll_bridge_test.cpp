// The host binds its application library by its own file name, else the fall-back library,
// export by export; the launcher library exports the four functions the host looks up.
#include "platform/library.h"
#include "programs/kguiapp/tests/host_fixture.h"

namespace kelm::test {
namespace {

using BindingTest = HostFolder;

TEST_F(BindingTest, TheLauncherLoadsTheLibraryOfItsOwnName) {
    std::filesystem::copy_file(KELM_TEST_LAUNCHER_LIBRARY, dir_ / "libKelm.so");
    std::filesystem::copy_file(KELM_TEST_DATA_DIR_LIBRARY, dir_ / "libKGUI_Main.so");
    BindApplicationLibrary((dir_ / "kelm").string());
    EXPECT_EQ(ApplicationLibraryPath(), (dir_ / "libKelm.so").string());
    EXPECT_EQ(ProgramFolder, dir_.string());
    EXPECT_EQ(DataDir, "qvldata\\");
    EXPECT_EQ(LuaFolder, "qvldata\\lua\\");
}

TEST_F(BindingTest, AnotherHostLoadsTheFallBackAndReplacesWhatItLacks) {
    std::filesystem::copy_file(KELM_TEST_DATA_DIR_LIBRARY, dir_ / "libKGUI_Main.so");
    BindApplicationLibrary((dir_ / "myapp").string());
    EXPECT_EQ(ApplicationLibraryPath(), (dir_ / "libKGUI_Main.so").string());
    EXPECT_EQ(DataDir, "other\\");
    // The missing exports do nothing.
    AppLibrary.DLL_SEND_BRIDGE(nullptr, nullptr, nullptr, nullptr, nullptr);
    AppLibrary.DLL_LUA_REGISTERS();
    AppLibrary.DLL_KGUI_START();
}

TEST_F(BindingTest, WithoutALibraryTheDataFolderIsData) {
    BindApplicationLibrary((dir_ / "kelm").string());
    EXPECT_EQ(ApplicationLibraryPath(), "");
    EXPECT_EQ(DataDir, "data\\");
    EXPECT_EQ(LuaFolder, "data\\lua\\");
    UnbindApplicationLibrary();
    EXPECT_EQ(DataDir, "");
}

TEST_F(BindingTest, TheLauncherLibraryExportsItsFourFunctionsByName) {
    std::filesystem::copy_file(KELM_TEST_LAUNCHER_LIBRARY, dir_ / "libKelm.so");
    const auto library = platform::SharedLibrary::Open((dir_ / "libKelm.so").string());
    ASSERT_NE(library, nullptr);
    for (const char* name :
         {"DLL_SEND_BRIDGE", "DLL_KGUI_START", "DLL_LUA_REGISTERS", "DLL_GET_DATA_DIR"})
        EXPECT_NE(library->Symbol(name), nullptr) << name;
    // Nothing else of it is visible.
    EXPECT_EQ(library->Symbol(
                  "_ZN4kelm12BridgeRunLuaERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE"),
              nullptr);
    const auto dataDir = library->Function<const char* (*)()>("DLL_GET_DATA_DIR");
    EXPECT_STREQ(dataDir(), "qvldata\\");
}

} // namespace
} // namespace kelm::test
