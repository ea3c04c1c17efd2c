// The dialogue on the interface: QV_XICHT_SET binds the face and its label (the label's colours
// flow), the speaker's line fills the label and shows it only when not empty, and a portrait
// reaches the face element as a 5-6-5 texture that is shown, a missing one hiding the element.
#include "front/dialogue_face.h"
#include "kgui/kgui_desktop.h"
#include "kgui/kgui_element.h"
#include "kgui/kgui_label.h"
#include "kgui/kgui_registry.h"
#include "kgui/kgui_types.h"
#include "pictures/layer.h"
#include "render/tests/gl_fixture.h"

#include <epoxy/gl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <lua.hpp>
#include <vector>

namespace kelm {
namespace {

class DialogueFace : public test::GLTest {
protected:
    static void SetShaderFiles() {
        for (const auto& entry : std::filesystem::directory_iterator(std::string(KELM_SOURCE_DIR) +
                                                                     "/data/Data1/shaders")) {
            std::ifstream in(entry.path(), std::ios::binary);
            test::SetTestFile("shaders\\" + entry.path().filename().string(),
                              std::string(std::istreambuf_iterator<char>(in), {}));
        }
    }
    static void SetUpTestSuite() {
        SetShaderFiles();
        GLTest::SetUpTestSuite();
    }
    void SetUp() override {
        GLTest::SetUp();
        KGUI_MakeDesktop(800, 600);
        face = KGUI_Registry.CreateElement(TYPE_ELEMENT, 0);
        label = dynamic_cast<TKGUI_Label*>(KGUI_Registry.CreateElement(TYPE_LABEL, 0));
        ASSERT_NE(label, nullptr);
        face->FVisible = label->FVisible = false;
        L = luaL_newstate();
        lua_pushinteger(L, face->FID);
        lua_pushinteger(L, label->FID);
        QV_XICHT_SET(L);
    }
    void TearDown() override {
        lua_close(L);
        FreeDialogFace();
        KGUI_FreeTree();
    }
    TKGUI_Element* face = nullptr;
    TKGUI_Label* label = nullptr;
    lua_State* L = nullptr;
};

TEST_F(DialogueFace, TheLineShowsInTheLabelOnlyWhenThereIsOne) {
    EXPECT_EQ(KGUI_Dialog_Xicht, face->FID);
    EXPECT_EQ(KGUI_Dialog_Xicht_Say, label->FID);
    EXPECT_TRUE(label->FColourFlows);
    ShowDialogSay(u"Anna\r#CFF0000Go north", true);
    EXPECT_TRUE(label->FVisible);
    ASSERT_EQ(label->GetLineCount(), 2) << "the name over the line";
    EXPECT_EQ(label->FTexts[0], u"Anna");
    EXPECT_EQ(label->FTexts[1], u"Go north") << "the colour code is taken out";
    ShowDialogSay(u"Anna\r", false);
    EXPECT_FALSE(label->FVisible);
    // Ids that name no element bind nothing, and the hooks then touch nothing.
    lua_settop(L, 0);
    lua_pushinteger(L, 99999);
    lua_pushinteger(L, -1);
    QV_XICHT_SET(L);
    EXPECT_EQ(KGUI_Dialog_Xicht, 0);
    EXPECT_EQ(KGUI_Dialog_Xicht_Say, 0);
    ShowDialogSay(u"x", true);
    ShowDialogPortrait(nullptr);
}

TEST_F(DialogueFace, APortraitBecomesTheFacesTextureAndNoneHidesIt) {
    PLayer portrait = create_layer(80, 100, "L_XichtLayer");
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 80; ++x)
            portrait->row(y)[x] = y < 50 ? 0xF800 : 0x001F; // red above, blue below
    ShowDialogPortrait(portrait.get());
    EXPECT_TRUE(face->FVisible);
    const TKGUI_Texture& t = face->FTextures[0];
    ASSERT_GT(t.ID, 0);
    EXPECT_EQ(t.Width, 80);
    EXPECT_EQ(t.Height, 100);
    // Read back: one red and one blue half, whichever way the rows lie.
    std::vector<uint8_t> rgba(80 * 100 * 4);
    glBindTexture(GL_TEXTURE_2D, uint32_t(t.ID));
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    int32_t red = 0, blue = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        red += rgba[i] > 200 && rgba[i + 2] < 50;
        blue += rgba[i + 2] > 200 && rgba[i] < 50;
    }
    EXPECT_EQ(red, 4000);
    EXPECT_EQ(blue, 4000);
    // The next frame's picture goes into the same texture.
    const int32_t id = t.ID;
    ShowDialogPortrait(portrait.get());
    EXPECT_EQ(face->FTextures[0].ID, id);
    ShowDialogPortrait(nullptr);
    EXPECT_FALSE(face->FVisible);
}

} // namespace
} // namespace kelm
