// Interface portraits: the grid they fit in, the records of unit numbers, the pictures assembled
// over nation backgrounds, and a human's face made into a texture on Mesa's OpenGL, drawn and
// read back.
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/diag/assertion.h"
#include "core/text/file_hooks.h"
#include "faces/face_gallery.h"
#include "faces/interface/unit_faces.h"
#include "map/face_portrait.h"
#include "pictures/colour_formats.h"
#include "platform/tests/support/test_paths.h"
#include "render/tests/gl_fixture.h"
#include "rules/random_streams.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"

#include <cstring>
#include <epoxy/gl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <png.h>

namespace kelm::test {
namespace {

TEST(PortraitGrid, BestGridForTheBox) {
    struct Case {
        int32_t count, w, h, maxw, maxh, framew, frameh;
        int32_t fw, fh, d, e;
    };
    const Case cases[] = {
        {0, 400, 200, 80, 100, 0, 0, 0, 0, 0, 0},
        // 3, 4 and 5 columns all reach 80; the last wins. 6 columns would give 66 x 82.
        {6, 400, 200, 80, 100, 0, 0, 80, 100, 5, 2},
        // One row of 6: each 66 wide (400 / 6), 82.5 high rounds to even 82.
        {6, 400, 100, 80, 100, 0, 0, 66, 82, 6, 1},
        // Frames take their room: 2 columns give 190 x 90, so 72 x 90; 4 columns give 90 x 190,
        // so 80 x 100 in one row.
        {4, 400, 200, 80, 100, 10, 10, 80, 100, 4, 1},
        {4, 200, 200, 80, 100, 10, 10, 72, 90, 2, 2},
        {3, 10, 10, 80, 100, 20, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int32_t fw = -1, fh = -1, d = -1, e = -1;
        FacesFitInRect(c.count, c.w, c.h, c.maxw, c.maxh, c.framew, c.frameh, fw, fh, d, e);
        EXPECT_EQ((std::array<int32_t, 4>{fw, fh, d, e}),
                  (std::array<int32_t, 4>{c.fw, c.fh, c.d, c.e}))
            << c.count << " in " << c.w << " x " << c.h;
    }
}

TEST(PortraitRecords, NamesConversionsAndMoves) {
    EXPECT_EQ(GenUnitFace_i2c(7), "07");
    EXPECT_EQ(GenUnitFace_i2c(123), "123");
    EXPECT_EQ(VehicleFaceName(2, 3, 1, 2, 11), "vehimg-a-03-01-02-11.TGA");
    EXPECT_EQ(VehicleFaceName(0, 10, 1, 1, 1), "vehimg-n-10-01-01-01.TGA");
    EXPECT_EQ(VehicleFaceName(7, 1, 1, 1, 1), "01-01-01-01.TGA");

    const uint8_t rgb[6] = {1, 2, 3, 4, 5, 6};
    uint8_t rgba[8] = {};
    CopyRGBToRGBA(rgb, rgba, 2, 1);
    EXPECT_EQ(std::vector<uint8_t>(rgba, rgba + 8),
              (std::vector<uint8_t>{1, 2, 3, 255, 4, 5, 6, 255}));
    std::vector<uint8_t> block = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
    FlipData32(block, 1, 3);
    EXPECT_EQ(block, (std::vector<uint8_t>{3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1}));

    TFaceList& a = UnitFaces[10];
    a.BigFace.assign(12, 7);
    a.BigFaceW = 2;
    a.BigFaceH = 2;
    CreateBigFace32_V2(a, 3, true);
    EXPECT_EQ(a.BigFace32.size(), 16u);
    EXPECT_EQ(a.BigFace32[3], 255);
    TransferFace(10, 11, false);
    EXPECT_TRUE(UnitFaces[10].Empty());
    EXPECT_EQ(UnitFaces[11].BigFaceW, 2);
    UnitFaces[12].BigFaceH = 1;
    try {
        TransferFace(11, 12, true);
        ADD_FAILURE();
    } catch (const EAssertionFailed& e) {
        EXPECT_NE(e.Message().find("Assertion failure"), std::string::npos);
    }
    EXPECT_EQ(UnitFaces[11].BigFaceW, 2) << "nothing moves into a filled record";
    DestroyFaceList_hook = DestroyUnitFace;
    DestroyFaceList_hook(11);
    EXPECT_TRUE(UnitFaces[11].Empty());
    DestroyFaceList_hook(0);
    DestroyFaceList_hook(20001);
    DestroyFaceList(UnitFaces[12]);

    // An unknown depth leaves the 32-bit copy blank.
    TFaceList odd;
    odd.BigFace.assign(4, 9);
    odd.BigFaceW = odd.BigFaceH = 1;
    CreateBigFace32_V2(odd, 5, true);
    EXPECT_EQ(odd.BigFace32, std::vector<uint8_t>(4, 0));
}

std::string png_of(int32_t w, int32_t h, const std::vector<uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::string out(size, '\0');
    png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
    out.resize(size);
    return out;
}

class UnitFacesGL : public GLTest {
protected:
    // The quad shaders from the demo data's sources, as the game loads them from Data1.
    static void SetShaderFiles() {
        for (const auto& entry : std::filesystem::directory_iterator(std::string(KELM_SOURCE_DIR) +
                                                                     "/data/Data1/shaders")) {
            std::ifstream in(entry.path(), std::ios::binary);
            SetTestFile("shaders\\" + entry.path().filename().string(),
                        std::string(std::istreambuf_iterator<char>(in), {}));
        }
    }
    void SetUp() override {
        GLTest::SetUp();
        SetShaderFiles();
    }
    static void SetUpTestSuite() {
        SetShaderFiles();
        GLTest::SetUpTestSuite();
        SetExeDir(kelm::test::BuiltGameDir());
        FacePak = std::make_unique<TPak>("FacePak", "", "Data3");
        // The face types come from the face archive; the shaders stay with the test's loader.
        GameFileHooks.FaceAssignTextFile = FacePakAssignTextFile;
        PixForm565 = true;
        layers_init();
    }
    static void TearDownTestSuite() {
        FreeXichtPaks();
        FreeGamePaks();
        ResetGameFileHooks();
        ClearTestFiles();
        GLTest::TearDownTestSuite();
    }
};

// In both pixel formats: the texture shows the portrait's own colours.
TEST_F(UnitFacesGL, HumanFaceIsTexturedDrawnAndReadBack) {
    for (const bool f565 : {true, false}) {
        SCOPED_TRACE(f565 ? "5-6-5" : "5-5-5");
        PixForm565 = f565;
        set_randseed(TRandStream::xichty, 4321);
        TQVHuman human;
        human.pohlavi = 1;
        human.povolani = 1;
        human.portret = random_face(1, 0, 1, 1, 0x2040C0, false, 1);
        ASSERT_TRUE(human.portret);
        human.portret->NactiData();
        human.portret->GenerujPortret();
        TFaceList record;
        GenPeopleFace(record, human);
        ASSERT_EQ(record.BigFaceW, 80);
        ASSERT_EQ(record.BigFaceH, 100);
        ASSERT_EQ(record.BigFace.size(), 16000u);
        const tlayer& face = *human.portret->Portret.layer;
        EXPECT_EQ(std::memcmp(record.BigFace.data(), face.row(0), 160), 0) << "the top row first";
        EXPECT_EQ(std::memcmp(record.BigFace.data() + 99 * 160, face.row(99), 160), 0);
        ASSERT_EQ(record.BigFace32.size(), 32000u);
        ASSERT_NE(record.OGLTex, 0u);

        OGL->BeginFrame(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, false);
        OGL->QuadBegin2D(0, 0);
        MainShaderUse();
        glBindTexture(GL_TEXTURE_2D, record.OGLTex);
        OGL->QuadRender(0, 0, 80, 100, 0, 0, 1, 1, false, false);
        OGL->QuadEnd2D();
        // The quad counts y from the bottom: the portrait's row r shows at y = 99 - r.
        for (auto [x, row] : {std::pair{5, 5}, {40, 30}, {40, 60}, {20, 95}, {70, 90}}) {
            uint8_t r = 0, g = 0, b = 0;
            hicolor_to_rgb(face.row(row)[x], r, g, b);
            const auto px = Pixel(x, 99 - row);
            EXPECT_NEAR(px[0], r, 8) << x << "," << row;
            EXPECT_NEAR(px[1], g, 8) << x << "," << row;
            EXPECT_NEAR(px[2], b, 8) << x << "," << row;
        }
        DestroyFaceList(record);
        EXPECT_TRUE(record.Empty());
    }
    PixForm565 = true;
}

TEST_F(UnitFacesGL, VehiclePictureOverItsNationBackground) {
    // A 2 x 2 picture: red, transparent; green, white. The background is blue all over.
    SetTestFile("interface\\Faces\\vehimg-a-03-01-02-11.png",
                png_of(2, 2, {255, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 255, 255, 255, 255, 255}));
    std::vector<uint8_t> blue;
    for (int i = 0; i < 150 * 120; ++i)
        blue.insert(blue.end(), {0, 0, 255, 255});
    SetTestFile("editor\\ar_veh.png", png_of(150, 120, blue));
    TFaceList record;
    ASSERT_TRUE(GenVehicleFace(record, "interface\\Faces\\" + VehicleFaceName(2, 3, 1, 2, 11),
                               "Arab\\", false));
    ASSERT_EQ(record.BigFaceW, 150);
    ASSERT_EQ(record.BigFaceH, 120);
    ASSERT_EQ(record.BigFace.size(), 54000u);
    // Bottom row first, blue, green, red bytes: the picture's top row is row 119.
    auto at = [&](int x, int row) {
        const uint8_t* p = &record.BigFace[(static_cast<size_t>(row) * 150 + x) * 3];
        return std::array<int, 3>{p[2], p[1], p[0]};
    };
    EXPECT_EQ(at(0, 119), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(at(1, 119), (std::array<int, 3>{0, 0, 255})) << "transparent shows the background";
    EXPECT_EQ(at(0, 118), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(at(100, 50), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(record.BigFace32.size(), 72000u);
    EXPECT_NE(record.OGLTex, 0u);
    DestroyFaceList(record);

    // Without the nation's background, or without the picture, nothing is made.
    EXPECT_FALSE(
        GenVehicleFace(record, "interface\\Faces\\vehimg-a-03-01-02-11.TGA", "Rus\\", false));
    EXPECT_FALSE(GenVehicleFace(record, "interface\\Faces\\none.TGA", "Arab\\", false));
    EXPECT_TRUE(record.Empty());
    // A missing picture file falls back to the interface's missing-face picture.
    SetTestFile("Interface\\MissingFace.png", png_of(2, 2, std::vector<uint8_t>(16, 200)));
    GenBuildingFace(record, "Interface\\Faces\\nothing.tga", true);
    EXPECT_EQ(record.BigFaceW, 2);
    EXPECT_EQ(record.BigFace32.size(), 16u);
    DestroyFaceList(record);
}

TEST_F(UnitFacesGL, VehicleUnitTakesTheInterfaceFolder) {
    // A Russian vehicle under the Russian interface: its picture over the Russian background.
    SetTestFile("interface\\Faces\\vehimg-r-04-02-01-07.png",
                png_of(1, 1, {255, 0, 0, 0})); // transparent
    std::vector<uint8_t> grey;
    for (int i = 0; i < 150 * 120; ++i)
        grey.insert(grey.end(), {90, 90, 90, 255});
    SetTestFile("editor\\ru_veh.png", png_of(150, 120, grey));
    // Only the interface folder holds this one, in a picture of its own size.
    SetTestFile("interface\\Rus\\Faces\\vehimg-r-05-02-01-07.png",
                png_of(2, 1, {10, 20, 30, 255, 40, 50, 60, 255}));
    auto vehicle = std::make_unique<TQVVehicle>();
    vehicle->FTyp = jednvozidlo;
    vehicle->narod = 3;
    vehicle->podvozek = 4;
    vehicle->motor = 2;
    vehicle->controler = 1;
    vehicle->zbran = 7;
    jednotky[5] = vehicle.get();
    InterfaceFolder = "Rus\\";
    GenUnitFace(5);
    const TFaceList& record = UnitFaces[5];
    ASSERT_EQ(record.BigFaceW, 150);
    ASSERT_EQ(record.BigFace.size(), 54000u);
    EXPECT_EQ(record.BigFace[0], 90) << "the nation background of the interface folder";
    DestroyFaceList(UnitFaces[5]);

    vehicle->podvozek = 5;
    GenUnitFace(5);
    EXPECT_EQ(record.BigFaceW, 2) << "the fall-back picture of the interface folder";
    EXPECT_EQ(record.BigFaceH, 1);
    DestroyFaceList(UnitFaces[5]);
    jednotky[5] = nullptr;
    InterfaceFolder.clear();
}

} // namespace
} // namespace kelm::test
