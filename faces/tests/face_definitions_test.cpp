// The readers of the face definition files: the error texts of malformed files, the structures
// well-formed ones give, and the part pictures.
#include "faces/face_types.h"
#include "faces/tests/face_files.h"
#include "pictures/colour_formats.h"

#include <gtest/gtest.h>

namespace kelm::test {
namespace {

// Feeds short texts to the five definition readers through files held in memory and compares the
// error message or the structures that result. The value of TFile selects both the file name and
// the reader in read_error, so its order must match the names listed there. Tests that look at
// what was read pass in a face type of their own; the others use one that ends with the call. The
// last test builds part pictures byte by byte and needs no files.
enum class TFile { dro, dep, cmp, col, ani };

// Reads one definition file of a fresh face type "t\" and gives the exception's text ("" when
// the file reads).
std::string read_error(TFile which, const std::string& text, TXichtTyp* keep = nullptr) {
    MemoryFaceFiles files;
    const char* names[] = {"dro", "dep", "cmp", "col", "ani"};
    // The enum value is the index into names: TFile::dep is 1 and gives "t\dep", the path that the
    // error texts repeat.
    const std::string name = std::string("t\\") + names[static_cast<int>(which)];
    files.set(name, text);
    TXichtTyp local;
    // Init runs on every call, on a kept type as well, so the tests below check the result of one
    // read before starting the next.
    TXichtTyp& t = keep ? *keep : local;
    t.Init("t\\");
    tsoubor f;
    try {
        otevri_soubor_face(f, name);
        switch (which) {
        case TFile::dro:
            t.NactiPoradiKresleni(f);
            break;
        case TFile::dep:
            t.NactiZavislosti(f);
            break;
        case TFile::cmp:
            t.NactiKomp(f);
            break;
        case TFile::col:
            t.NactiBarvy(f);
            break;
        case TFile::ani:
            t.NactiAnimace(f);
            break;
        }
    } catch (const Exception& e) {
        // The file is closed on both ways out, here and after a read without error.
        zavri_soubor(f);
        return e.Message();
    }
    zavri_soubor(f);
    return "";
}

// Each text breaks off at or soon after its faulty word, as the reader is expected to throw there.
// Messages are compared whole, spacing included.
TEST(FaceDefinitions, MalformedFilesGiveTheirTexts) {
    struct Case {
        TFile file;
        const char* text;
        const char* error;
    };
    // Some cases are valid up to one number. "BODY 2 OCI NOSY" announces two points for the kind,
    // while the component "round" brings BODY 1 with ten values, so the count is refused; "OREZAT
    // 2" fails because no PICFILE 2 came before it.
    const Case cases[] = {
        {TFile::dro, "ORDER", "TXichtTyp.NactiPoradiKresleni: not draworder t\\dro"},
        {TFile::dro, "DRAWORDER N POZADI 1 X POZADI 1",
         "Xicht ERROR: END_OF_DRAWORDER expected instead of X"},
        {TFile::dep, "DEPS", "TXichtTyp.NactiZavislosti: not deps t\\dep"},
        {TFile::dep, "DEPENDENCIES OBLICEJE NOSE END_OF_DEPENDENCIES",
         "Xicht ERROR: Unknown DEPENDENCY OBLICEJE:NOSE"},
        {TFile::cmp, "COMPS", "TXichtTyp.NactiKomp: no components in t\\cmp, giving up"},
        {TFile::cmp, "COMPONENTS TYP NOSE", "Xicht ERROR: Unknown TYP NOSE"},
        {TFile::cmp, "COMPONENTS KIND", "Xicht ERROR: END_OF_COMPONENTS expected instead of KIND"},
        {TFile::cmp, "COMPONENTS TYP OCI BARVY 1 2 12 0",
         "Xicht ERROR: TYP: Unknown COLOR type 12"},
        {TFile::cmp, "COMPONENTS TYP OBLICEJE BODY 2 OCI NOSE",
         "Xicht ERROR: Unknown component NOSE"},
        {TFile::cmp, "COMPONENTS TYP OCI SIZE 3",
         "Xicht ERROR: END_OF_TYP expected instead of SIZE"},
        {TFile::cmp, "COMPONENTS TYP OCI COMP blue SIZE",
         "Xicht ERROR: END_OF_COMP expected instead of SIZE"},
        {TFile::cmp,
         "COMPONENTS TYP OBLICEJE BODY 2 OCI NOSY COMP round BODY 1 1 2 3 4 5 6 7 8 9 10",
         "Xicht ERROR: Wrong number of snapping points in round"},
        {TFile::cmp, "COMPONENTS TYP OCI COMP blue OREZAT 2 END_OF_COMP",
         "Xicht ERROR: OREZAT of a picture not declared in blue"},
        {TFile::col, "COLOURS", "TXichtTyp.NactiBarvy: not colors t\\col"},
        {TFile::col, "COLORS COLOR_TYPE 12 Skin", "Xicht ERROR: COLORS: Unknown COLOR type12"},
        {TFile::col, "COLORS SKIN", "Xicht ERROR: END_OF_COLORS expected instead of SKIN"},
        {TFile::col, "COLORS COLOR_TYPE 2 Skin NUMBER",
         "Xicht ERROR: END_OF_COLOR_TYPE expected instead ofNUMBER"},
        {TFile::col, "COLORS COLOR_TYPE 2 Skin COUNT 1 1 1 COLOUR",
         "COLOR expected instead of COLOUR"},
        {TFile::col, "COLORS COLOR_TYPE 2 Skin COUNT 1 1 1 COLOR FFC0A0 KONT 40 SHADE",
         "END_OF_COLOR expected instead of SHADE"},
        {TFile::ani, "ANIMS", "TXichtTyp.NactiAnimace: not animations t\\ani"},
        {TFile::ani, "ANIMACE TYP NOSE", "Xicht ERROR: NactiAnimace: Unknown TYP NOSE"},
        {TFile::ani, "ANIMACE TYP PUSY COMP smile",
         "TXichtKompKontejner: NactiAnimace: no kompbyname smile"},
        {TFile::ani, "ANIMACE TYP PUSY WORD", "Xicht ERROR: END_OF_TYP expected instead of WORD"},
        {TFile::ani, "ANIMACE TYPE", "Xicht ERROR: END_OF_ANIMACE expected instead of TYPE"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read_error(c.file, c.text), c.error) << c.text;
}

// Animation entries refer to components by name, so the components must be read into the same type
// first. Here "mouth" becomes component 1 and "open" component 2.
TEST(FaceDefinitions, AnimationsNameFramesOfTheKind) {
    const std::string cmp = "COMPONENTS TYP PUSY COMP mouth END_OF_COMP COMP open ANIMACE "
                            "END_OF_COMP END_OF_TYP END_OF_COMPONENTS";
    struct Case {
        const char* text;
        const char* error;
    };
    // The first two cases fail for different reasons: ANIM 5 is refused for its number although
    // "open" exists, ANIM 2 for the name "shut", which no component has.
    const Case cases[] = {
        {"ANIMACE TYP PUSY COMP mouth ANIM 5 open END_OF_COMP END_OF_TYP END_OF_ANIMACE",
         "TXichtKompKontejner: NactiAnimace: too many anims"},
        {"ANIMACE TYP PUSY COMP mouth ANIM 2 shut END_OF_COMP END_OF_TYP END_OF_ANIMACE",
         "TXichtKompKontejner: NactiAnimace: no kompbyname shut"},
        {"ANIMACE TYP PUSY COMP mouth WORD", "Xicht ERROR: END_OF_COMP expected instead of WORD"},
        {"ANIMACE TYP PUSY COMP mouth ANIM 2 open END_OF_COMP END_OF_TYP END_OF_ANIMACE", ""},
    };
    for (const Case& c : cases) {
        TXichtTyp t;
        ASSERT_EQ(read_error(TFile::cmp, cmp, &t), "");
        MemoryFaceFiles files;
        files.set("t\\ani", c.text);
        tsoubor f;
        std::string error;
        try {
            otevri_soubor_face(f, "t\\ani");
            // Called directly instead of through read_error, which would run Init again on the
            // type whose components were just read.
            t.NactiAnimace(f);
        } catch (const Exception& e) {
            error = e.Message();
        }
        // Stands after the try block, so the file is closed with or without an exception.
        zavri_soubor(f);
        EXPECT_EQ(error, c.error) << c.text;
        // Only the well-formed case goes on to the frames: frame 2 is the component "open", while
        // frames 0 and 3 fall back to the mouth.
        if (!*c.error) {
            TXichtKomp& mouth = t.kont(C_Pusa).komp(1);
            EXPECT_EQ(mouth.VratAnimaci(2), &t.kont(C_Pusa).komp(2));
            EXPECT_EQ(mouth.VratAnimaci(3), &mouth) << "a frame not given is the mouth itself";
            EXPECT_EQ(mouth.VratAnimaci(0), &mouth);
        }
    }
}

// Reads one dense definition and checks where each value ends up, including entries that must be
// ignored without an error.
TEST(FaceDefinitions, ComponentsPointsAndDependencies) {
    TXichtTyp t;
    ASSERT_EQ(read_error(TFile::dep, "DEPENDENCIES OBLICEJE OCI END_OF_DEPENDENCIES", &t), "");
    // One dependency is stored in both directions: the eyes point back to the face, and the face
    // lists the eyes.
    EXPECT_EQ(t.kont(C_Oci).OpacnaZavislost, C_Oblicej);
    EXPECT_EQ(t.kont(C_Oblicej).Zavislost, std::vector<int32_t>{C_Oci});

    // The kind's BODY names the two points, OCI and NOSY. The component's BODY repeats the count
    // and then gives ten numbers a point: 10 20 -1 1 -2 2 5 6 0 1 for the first, 30 40 and eight
    // zeros for the second.
    ASSERT_EQ(read_error(TFile::cmp,
                         "COMPONENTS TYP OBLICEJE PATH obl BARVY 2 0 0 10 BODY 2 OCI NOSY "
                         "SROZESUNEM STIN 2 "
                         "COMP round PICFILE 1 round.pic PICFILE 2 mask.pic OREZAT 2 REF 2 -3 4 "
                         "REF 3 9 9 PICFILE 7 x.pic CETNOST 60 DRUH 4 SIG ab VL 1 100 VL 9 5 "
                         "BODY 2 10 20 -1 1 -2 2 5 6 0 1 30 40 0 0 0 0 0 0 0 0 END_OF_COMP "
                         "END_OF_TYP END_OF_COMPONENTS",
                         &t),
              "");
    const TXichtKompKontejner& k = t.kont(C_Oblicej);
    EXPECT_EQ(k.TypUmistBoduCount, 2);
    // The two arrays are inverse to each other: TypUmistBodu goes from point number to kind,
    // TypNaUmBod from kind to point number, and points count from 1.
    EXPECT_EQ(k.TypUmistBodu[1], C_Oci);
    EXPECT_EQ(k.TypUmistBodu[2], C_Nos);
    EXPECT_EQ(k.TypNaUmBod[C_Oci], 1);
    EXPECT_EQ(k.TypNaUmBod[C_Nos], 2);
    EXPECT_TRUE(k.SRozesunem);
    EXPECT_EQ(k.StinSubKomp, 2);
    // The four values after BARVY fill elements 1 to 4; element 0 stays 0.
    EXPECT_EQ(k.Barvy, (std::array<int32_t, 5>{0, 2, 0, 0, 10}));
    ASSERT_EQ(k.KompCount(), 1);
    const TXichtKomp& c = *k.Komp[0];
    EXPECT_EQ(c.Nazev, "round");
    EXPECT_EQ(c.Cetnost, 60);
    EXPECT_EQ(c.Druh, 4);
    EXPECT_EQ(c.Signatura, "ab");
    // VL 1 100 sets property 1, VL 9 5 lies outside the five properties and is dropped, and the
    // others keep their 50.
    EXPECT_EQ(c.Vlastnosti, (std::array<int32_t, 6>{0, 100, 50, 50, 50, 50}));
    ASSERT_TRUE(c.Pic[2]);
    EXPECT_TRUE(c.Pic[2]->Orezat);
    EXPECT_EQ(c.Pic[2]->Ref.x, -3);
    EXPECT_EQ(c.Pic[2]->Ref.y, 4);
    EXPECT_FALSE(c.Pic[3]) << "REF of a picture not declared is ignored";
    ASSERT_EQ(c.UmistBodyCount(), 2);
    EXPECT_EQ(c.UmistBody[0].Pozice.x, 10);
    // The lower bound of the spread is the seventh of the point's ten numbers, after the position
    // and four other values.
    EXPECT_EQ(c.UmistBody[0].MaxRozesun.xmin, 5);
    EXPECT_EQ(c.UmistBody[1].Pozice.y, 40);

    // A kind the file never mentions still has a component.
    const TXichtKompKontejner& ears = t.kont(C_Ucho);
    ASSERT_EQ(ears.KompCount(), 1);
    EXPECT_EQ(ears.Komp[0]->Nazev, "NONE! check color depth");
    EXPECT_EQ(ears.Komp[0]->Cetnost, 100);
    EXPECT_EQ(ears.Bits, 16);
    EXPECT_EQ(ears.KompPath, "uch");

    EXPECT_EQ(KompBySlovo("PUSY"), C_Pusa);
    // Keywords are matched with their case, and an unknown one gives -1 instead of throwing.
    EXPECT_EQ(KompBySlovo("pusy"), -1);
}

// Both reads go into the same type, and the colours are checked before the draw order is read.
TEST(FaceDefinitions, ColoursAndTheDrawOrder) {
    TXichtTyp t;
    ASSERT_EQ(read_error(TFile::col,
                         "COLORS COLOR_TYPE 3 Hair COUNT 2 2 1 "
                         "COLOR 201810 CETN 70 KONT 60 VL 3 90 END_OF_COLOR "
                         "COLOR C8A050 END_OF_COLOR END_OF_COLOR_TYPE END_OF_COLORS",
                         &t),
              "");
    const TDruhBarvy& hair = *t.DruhyBarev[3];
    EXPECT_EQ(hair.Nazev, "Hair");
    ASSERT_EQ(hair.BarvaCount(), 2);
    EXPECT_EQ(hair.Aktivni, 2);
    EXPECT_EQ(hair.Barva[0].Barva, 0x201810);
    EXPECT_EQ(hair.Barva[0].Cetnost, 70);
    // KONT in the text ends up in ProcBile, just as CETN ends up in Cetnost and VL 3 90 in element
    // 3 of the properties.
    EXPECT_EQ(hair.Barva[0].ProcBile, 60);
    EXPECT_EQ(hair.Barva[0].Vlastnosti[3], 90);
    // The second colour has nothing between its value and END_OF_COLOR, which shows that CETN,
    // KONT and VL may be left out.
    EXPECT_EQ(hair.Barva[1].Barva, 0xC8A050);

    ASSERT_EQ(read_error(TFile::dro, "DRAWORDER Mask OBLICEJE 2 Copy NOSE 1 END_OF_DRAWORDER", &t),
              "");
    ASSERT_EQ(t.PoradiKresleniCount(), 2);
    // The action word is kept as one letter, so "Mask" is stored as 'M'.
    EXPECT_EQ(t.PoradiKresleni[0].Co, 'M');
    EXPECT_EQ(t.PoradiKresleni[0].Komp, C_Oblicej);
    EXPECT_EQ(t.PoradiKresleni[0].SubKomp, 2);
    EXPECT_EQ(t.PoradiKresleni[1].Komp, 1) << "an unknown kind keyword gives kind 1";
}

// Gives all six texts to all five readers. A text meant for another reader fails at its first
// word, and the empty one at once; the matching text stops in the middle of an entry, where the
// end of the file must raise an error and not keep the reader looping.
TEST(FaceDefinitions, TruncatedFilesEndInAnError) {
    for (TFile file : {TFile::dro, TFile::dep, TFile::cmp, TFile::col, TFile::ani})
        for (const char* text :
             {"DRAWORDER N POZADI", "DEPENDENCIES OBLICEJE", "COMPONENTS TYP OCI COMP a",
              "COLORS COLOR_TYPE 2 Skin COUNT 3 1 1 COLOR", "ANIMACE TYP OCI", ""})
            EXPECT_NE(read_error(file, text), "") << text;
}

// Builds a picture file: one byte for the depth, then width and height with the low byte first,
// then pixel bytes counting up from 1. A width of 400 is stored as 144, 1, since 1 * 256 + 144 =
// 400.
std::vector<uint8_t> picture(uint8_t bits, uint16_t dx, uint16_t dy, size_t pixel_bytes) {
    std::vector<uint8_t> b = {bits, static_cast<uint8_t>(dx), static_cast<uint8_t>(dx >> 8),
                              static_cast<uint8_t>(dy), static_cast<uint8_t>(dy >> 8)};
    for (size_t i = 0; i < pixel_bytes; ++i)
        b.push_back(static_cast<uint8_t>(i + 1));
    return b;
}

TEST(FaceDefinitions, PartPictures) {
    struct Case {
        std::vector<uint8_t> bytes;
        const char* error;
    };
    // The first case has three bytes, fewer than the five of the header; the third needs 2 * 2 = 4
    // pixel bytes and has 3. The oversized ones carry no pixels at all, so their message shows
    // that the size is judged before the length. 65535 * 65535 = 4294836225 does not fit a signed
    // 32-bit number, so the product has to be formed in a wider or unsigned type.
    const Case cases[] = {
        {{8, 1, 0}, "Xicht ERROR: Picture too short: p"},
        {picture(24, 1, 1, 3), "Xicht ERROR: Picture of 24 bits: p"},
        {picture(8, 2, 2, 3), "Xicht ERROR: Picture too short: p"},
        {picture(8, 400, 321, 0), "Picture 4x bigger than size of the window: p 128400"},
        {picture(16, 65535, 65535, 0), "Picture 4x bigger than size of the window: p 4294836225"},
        {picture(8, 2, 3, 6), ""},
        {picture(16, 2, 1, 4), ""},
    };
    for (const Case& c : cases) {
        TXichtSubKomp sub;
        std::string error;
        try {
            decode_xicht_picture(c.bytes, "p", sub);
        } catch (const Exception& e) {
            error = e.Message();
        }
        EXPECT_EQ(error, c.error);
        // A picture counts as loaded exactly when no error came, so a refused one must not leave
        // its part looking usable.
        EXPECT_EQ(sub.Loaded(), !*c.error);
    }
    // PixForm565 is shared by the whole program, so its value is kept here and put back at the end
    // for the tests that follow.
    const bool was565 = PixForm565;
    PixForm565 = false;
    TXichtSubKomp sub;
    // The bytes E0 07 are the pixel 0x07E0, all six green bits of 5-6-5. Shifted down by one and
    // cut to five green bits, it becomes 0x03E0.
    decode_xicht_picture({16, 1, 0, 1, 0, 0xE0, 0x07}, "green", sub);
    EXPECT_EQ(sub.data16[0], 0x03E0) << "565 green becomes 555 green";
    PixForm565 = true;
    // Decodes into the same part again: the two shades go to data8, and the empty data16 shows
    // that the green pixel of the picture before is gone.
    decode_xicht_picture({8, 2, 0, 1, 0, 7, 9}, "shades", sub);
    EXPECT_EQ(sub.data8, (std::vector<uint8_t>{7, 9}));
    EXPECT_TRUE(sub.data16.empty());
    PixForm565 = was565;
}

} // namespace
} // namespace kelm::test
