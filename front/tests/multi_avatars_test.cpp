// The avatar editor's part lists from the demo face set: each part lists the face type's
// components of its kind by name, counted, and joined by carriage returns; the two sexes read
// their own face types.
#include "faces/tests/demo_faces.h"
#include "front/multi_room.h"
#include "lua/game_lua.h"
#include "lua/lua_register.h"
#include "lua/tests/lua_test_support.h"

namespace kelm::test {
namespace {

TEST_F(DemoFaces, AvatarPartListsNameEachKindsComponents) {
    InstallGameLuaApi();
    LUAScript = std::make_unique<TLUA>();
    LUAScript->Open();
    for (const int32_t sex : {0, 1}) {
        TXichtTyp* type = AddXichtPak(sex == 1 ? "female" : "male");
        ASSERT_TRUE(type);
        LUAScript->ToLua("P = " + GetXichtParts(sex));
        const auto eval = [](const std::string& e) { return LuaEvalText(*LUAScript, e); };
        const std::pair<const char*, int32_t> parts[] = {{"FACE", C_Oblicej},
                                                         {"NECK", C_Krk},
                                                         {"HAIR", C_Vlasy},
                                                         {"BACKGROUND", C_Saty},
                                                         {"GLASSES", C_Bryle}};
        for (const auto& [name, kind] : parts) {
            const TXichtKompKontejner& k = type->kont(kind);
            const std::string p = std::string("P.") + name;
            EXPECT_EQ(eval(p + ".COUNT"), std::to_string(k.KompCount())) << name;
            EXPECT_EQ(eval("#" + p + ".PARTS"), std::to_string(k.KompCount())) << name;
            EXPECT_EQ(eval(p + ".PARTS[1]"), k.Komp[0]->Nazev) << name;
            EXPECT_EQ(eval(p + ".PARTS[" + std::to_string(k.KompCount()) + "]"),
                      k.Komp.back()->Nazev)
                << name;
            EXPECT_EQ(eval("select(2, " + p + ".STR:gsub('\\r', ''))"),
                      std::to_string(k.KompCount() - 1))
                << name << ": one carriage return between each two names";
        }
    }
    EXPECT_NE(GetXichtParts(0), GetXichtParts(1));
    LUAScript.reset();
}

} // namespace
} // namespace kelm::test
