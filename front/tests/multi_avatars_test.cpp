// The room faces from the demo face set: the avatar editor's part lists (each part lists the face
// type's components of its kind by name, counted, and joined by carriage returns; the two sexes
// read their own face types) and the avatar's parts applied to a portrait.
#include "faces/face_gallery.h"
#include "faces/face_portrait.h"
#include "faces/tests/demo_faces.h"
#include "front/multi_room.h"
#include "lua/game_lua.h"
#include "lua/lua_register.h"
#include "lua/tests/lua_test_support.h"
#include "lua/tests/support/lua_wiring.h"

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

// A room face: each part value selects that component of its kind, 0 and values beyond the kind's
// list keep the portrait's own, and the clothing is the nation's uniform whatever its value.
TEST_F(DemoFaces, AvatarPartsSelectComponentsAndTheNationsUniform) {
    TXichtTyp* type = AddXichtPak("male");
    ASSERT_TRUE(type);
    TXichtKompKontejner& clothing = type->kont(C_Saty);
    ASSERT_GE(clothing.KompCount(), 3);
    // The demo set dresses its people by profession; two of its clothes stand in for uniforms.
    const std::string saved1 = clothing.Komp[0]->Nazev, saved2 = clothing.Komp[1]->Nazev;
    clothing.Komp[0]->Nazev = "Rusol";
    clothing.Komp[1]->Nazev = "USsol";
    TXichtPortret p(type);
    p.VyberNahodneKomponenty();
    p.VyberNahodneBarvy();
    TXichtKomp* const eyes = p.AktKomp[C_Oci];
    const int32_t hairCount = type->kont(C_Vlasy).KompCount();
    std::array<int32_t, 14> parts{};
    parts[C_Vlasy - 1] = hairCount;                               // the last hair
    parts[C_Nos - 1] = 1;                                         // the first nose
    parts[C_Oblicej - 1] = type->kont(C_Oblicej).KompCount() + 1; // beyond the list: kept
    parts[C_Saty - 1] = 3; // the uniform follows the nation instead
    TXichtKomp* const face = p.AktKomp[C_Oblicej];
    SetAvatarParts(p, 3, parts);
    EXPECT_EQ(p.AktKomp[C_Vlasy], &type->kont(C_Vlasy).komp(hairCount));
    EXPECT_EQ(p.AktKomp[C_Nos], &type->kont(C_Nos).komp(1));
    EXPECT_EQ(p.AktKomp[C_Oblicej], face);
    EXPECT_EQ(p.AktKomp[C_Oci], eyes) << "0 keeps the random choice";
    EXPECT_EQ(p.AktKomp[C_Saty]->Nazev, "Rusol");
    EXPECT_FALSE(SetAvatarParts(p, 3, parts)) << "nothing changes a second time";
    EXPECT_TRUE(SetAvatarBase(p, 1));
    EXPECT_EQ(p.AktKomp[C_Saty]->Nazev, "USsol") << "no USsol1: USsol";
    clothing.Komp[0]->Nazev = saved1;
    clothing.Komp[1]->Nazev = saved2;
}

} // namespace
} // namespace kelm::test

namespace kelm::test {
namespace {

// A random room face: fourteen component numbers, each within its kind's list and followed by
// ";", read back from the portrait; the game's face stream is left as it was.
TEST_F(DemoFaces, ARandomAvatarIsFourteenPartNumbersAndLeavesTheFaceStream) {
    TXichtTyp* type = AddXichtPak("female");
    ASSERT_TRUE(type);
    TXichtPortret p(type);
    p.AktKomp[C_Vlasy] = &type->kont(C_Vlasy).komp(2);
    EXPECT_EQ(GetPartIndex(p, C_Vlasy), 2);
    EXPECT_EQ(GetPartIndex(p, C_Nos), 0) << "no component chosen";
    const int32_t seed = randomseed(TRandStream::xichty);
    TAvatarType entry;
    entry.ChangeSex(1);
    ASSERT_TRUE(entry.AvatarPortrait);
    EXPECT_EQ(entry.AvatarType, type);
    const std::string text = GetPartList(*entry.AvatarPortrait);
    EXPECT_EQ(randomseed(TRandStream::xichty), seed);
    std::vector<int32_t> numbers;
    size_t start = 0;
    for (size_t semi = text.find(';'); semi != std::string::npos; semi = text.find(';', start)) {
        numbers.push_back(std::stoi(text.substr(start, semi - start)));
        start = semi + 1;
    }
    EXPECT_EQ(start, text.size()) << text;
    ASSERT_EQ(numbers.size(), 14u) << text;
    for (int32_t part = 1; part <= 14; ++part) {
        EXPECT_GE(numbers[size_t(part - 1)], 1) << part;
        EXPECT_LE(numbers[size_t(part - 1)], type->kont(part).KompCount()) << part;
    }
}

} // namespace
} // namespace kelm::test

namespace kelm::test {
namespace {

// The room's gallery: registered with twelve faces when the room is set up; team resolution's
// owner of a side brings its slot's face to the player's sex, avatar parts and name (a mission's
// human made from the gallery wears it); an unchanged player leaves the face alone; leaving the
// room unregisters the gallery.
// A joining player hears of the others' faces before its own gallery is set up: the faces are
// taken, named and drawn once the gallery exists, not left behind as already seen.
TEST_F(DemoFaces, AFaceHeardBeforeTheRoomsGalleryIsTakenOnceTheGalleryExists) {
    TXichtTyp* female = AddXichtPak("female");
    ASSERT_TRUE(female);
    TSMulti room;
    std::vector<TMultiPlayer> players(2);
    players[0].Name = "Host";
    players[1].Name = "Guest";
    players[1].AvatarSex = 1;
    players[1].Nation = 3;
    players[1].Avatar[C_Nos - 1] = 1;
    room.UpdateFace(1, players);
    EXPECT_FALSE(room.Gallery);
    room.SetupAvatars();
    ASSERT_TRUE(room.Gallery);
    room.UpdateFace(1, players);
    TXichtPortret* face = room.Gallery->Portret[1].get();
    ASSERT_TRUE(face);
    EXPECT_EQ(face->XichtTyp, female);
    EXPECT_EQ(face->Nazev, "Guest");
    EXPECT_TRUE(face->Portret.layer) << "the face is drawn";
    room.ReleaseAvatars();
}

// A slot starts with a random face of its own; a player whose face happens to have every part
// that one has (the demo faces have few parts to choose from) still has it taken: named and drawn.
TEST_F(DemoFaces, AFaceThatMatchesTheSlotsRandomFaceIsStillTaken) {
    TXichtTyp* male = AddXichtPak("male");
    ASSERT_TRUE(male);
    TSMulti room;
    room.SetupAvatars();
    ASSERT_TRUE(room.Gallery);
    TXichtPortret* face = room.Gallery->Portret[1].get();
    ASSERT_TRUE(face);
    ASSERT_EQ(face->XichtTyp, male);
    std::vector<TMultiPlayer> players(2);
    players[0].Name = "Host";
    players[1].Name = "Guest";
    players[1].AvatarSex = 0;
    players[1].Nation = 2;
    // The player's face is the slot's own as the nation's uniform and background make it.
    SetAvatarBase(*face, players[1].Nation);
    for (int32_t part = 1; part <= C_NComp; ++part)
        players[1].Avatar[size_t(part - 1)] = uint8_t(GetPartIndex(*face, part));
    const auto before = face->AktKomp;
    EXPECT_FALSE(face->Portret.layer);
    room.UpdateFace(1, players);
    ASSERT_EQ(room.Gallery->Portret[1].get(), face) << "the same face, taken as it is";
    EXPECT_EQ(face->Nazev, "Guest");
    EXPECT_TRUE(face->Portret.layer) << "the face is drawn";
    EXPECT_EQ(face->AktKomp, before) << "the player's parts are the ones it had";
    // Taken once: the same player again leaves it alone; a new name is taken.
    room.UpdateFace(1, players);
    EXPECT_EQ(face->Nazev, "Guest");
    players[1].Name = "Renamed";
    room.UpdateFace(1, players);
    EXPECT_EQ(room.Gallery->Portret[1].get(), face);
    EXPECT_EQ(face->Nazev, "Renamed");
    room.ReleaseAvatars();
}

TEST_F(DemoFaces, RoomGalleryFollowsThePlayersFaces) {
    TXichtTyp* male = AddXichtPak("male");
    TXichtTyp* female = AddXichtPak("female");
    ASSERT_TRUE(male && female);
    TSMulti room;
    room.SetupAvatars();
    ASSERT_TRUE(room.Gallery);
    EXPECT_EQ(FindGallery(MultiAvatarsGallery), room.Gallery);
    ASSERT_EQ(room.Gallery->PortretCount(), 12);
    for (int32_t n = 1; n <= 12; ++n) {
        ASSERT_TRUE(room.Gallery->Portret[size_t(n - 1)]) << n;
        EXPECT_EQ(room.Gallery->Portret[size_t(n - 1)].get(),
                  room.AvatarGallery[size_t(n - 1)]->AvatarPortrait)
            << n;
    }

    std::vector<TMultiPlayer> players(2);
    players[0].Name = "Host";
    players[1].Name = "Guest";
    players[1].AvatarSex = 1;
    players[1].Nation = 3;
    const int32_t hair = female->kont(C_Vlasy).KompCount();
    players[1].Avatar[C_Vlasy - 1] = uint8_t(hair);
    players[1].Avatar[C_Nos - 1] = 1;
    room.UpdateFace(1, players);
    TXichtPortret* face = room.Gallery->Portret[1].get();
    ASSERT_TRUE(face);
    EXPECT_EQ(face, room.AvatarGallery[1]->AvatarPortrait);
    EXPECT_EQ(face->XichtTyp, female) << "the sex changed: a face of the female type";
    EXPECT_EQ(face->AktKomp[C_Vlasy], &female->kont(C_Vlasy).komp(hair));
    EXPECT_EQ(face->AktKomp[C_Nos], &female->kont(C_Nos).komp(1));
    EXPECT_EQ(face->Nazev, "Guest");
    EXPECT_EQ(room.Gallery->Portret[0]->XichtTyp, male) << "the other slots keep their faces";
    const std::unique_ptr<TXichtPortret> human =
        face_from_gallery(MultiAvatarsGallery, 2, 3, 1, 0xFF0000, false, 0);
    ASSERT_TRUE(human);
    EXPECT_EQ(human->AktKomp[C_Vlasy], &female->kont(C_Vlasy).komp(hair));

    room.UpdateFace(1, players);
    EXPECT_EQ(room.Gallery->Portret[1].get(), face) << "nothing changed: the same face";
    players[1].AvatarSex = 0;
    room.UpdateFace(1, players);
    ASSERT_TRUE(room.Gallery->Portret[1]);
    EXPECT_EQ(room.Gallery->Portret[1]->XichtTyp, male);
    room.UpdateFace(2, players); // no such player
    room.UpdateFace(-1, players);
    EXPECT_EQ(room.Gallery->PortretCount(), 12);

    room.ReleaseAvatars();
    EXPECT_FALSE(room.Gallery);
    EXPECT_FALSE(FindGallery(MultiAvatarsGallery));
    EXPECT_FALSE(room.AvatarGallery[1]);
}

} // namespace
} // namespace kelm::test
