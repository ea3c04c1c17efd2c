// The face boxes' order and flashing.
#include "front/face_boxes.h"
#include "front/interface_actions.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace kelm {
namespace {

// Puts units straight into the global table jednotky, lets RefreshFaces build the face lists from
// them at a clock value the test chooses, and reads the result from MyFaces and FaceBoxes. The
// fixture owns the units through its units vector while the table holds plain pointers, so
// TearDown must empty the slots before the vector goes. Later tests use the same fixture to run
// _UICloseGame and check the globals it leaves behind.
class FaceBoxesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ktery_hrac = 1;
        njednotek = 0;
        FaceHooks = {};
    }
    void TearDown() override {
        ClearFaceBoxes();
        // Slots count from 1 up to njednotek, so the count may be zeroed only after this loop.
        for (int32_t n = 1; n <= njednotek; ++n)
            jednotky[n] = nullptr;
        njednotek = 0;
    }
    TQVHuman* human(int32_t number, int32_t sort, int16_t importance, uint8_t side = 1) {
        auto h = std::make_unique<TQVHuman>();
        h->cislo = int16_t(number);
        h->strana = side;
        h->placed = true;
        h->SortNumber = sort;
        h->dulezitost = importance;
        jednotky[number] = h.get();
        njednotek = std::max(njednotek, number);
        units.push_back(std::move(h));
        return static_cast<TQVHuman*>(units.back().get());
    }
    std::vector<int32_t> listed() {
        std::vector<int32_t> numbers;
        // FaceIndexes holds positions in MyFaces; the unit's number is that entry's Index.
        for (int32_t i : FaceBoxes[0]->FaceIndexes)
            numbers.push_back(MyFaces[size_t(i)].Index);
        return numbers;
    }
    std::vector<std::unique_ptr<TQVUnit>> units;
};

TEST_F(FaceBoxesTest, SortNumberThenNewerFirstAndImportantHumansBeforeAll) {
    human(1, 5, 0);
    human(2, 5, 0);
    human(3, 1, 0);
    human(4, 9, 100);
    human(5, 0, 0, 2); // another side's unit is not listed
    jednotky_zmeneny = true;
    RefreshFaces(1000);
    // Unit 4 leads through its importance of 100 despite sort number 9; then unit 3 with sort
    // number 1; units 2 and 1 tie at 5, so the higher number comes first.
    EXPECT_EQ(listed(), (std::vector<int32_t>{4, 3, 2, 1}));
    EXPECT_EQ(FaceBoxes[0]->FaceCount, 4);
    EXPECT_EQ(FaceBoxes[1]->FaceCount, 0);
    // Starting at -1 shows that an empty box still writes all four values: left untouched they
    // would add up to -4.
    int32_t col = -1, row = -1, h = -1, w = -1;
    FaceBoxes[1]->GetSizesEtc(300, 300, col, row, h, w);
    EXPECT_EQ(col + row + h + w, 0);
}

TEST_F(FaceBoxesTest, AHurtFaceBlinksForASecond) {
    TQVHuman* h = human(1, 0, 0);
    jednotky_zmeneny = true;
    RefreshFaces(4700);
    const TDXFace& face = *MyFaces[0].Face;
    EXPECT_FALSE(face.DoFlash[1]);
    // The first lighting falls in the first half of a 400 ms period of the clock; each lighting
    // then starts a fresh period.
    h->FlashState[1] = 4800;
    // 4800 is 12 * 400, so 4810 lies 10 ms into a period, in its lit half.
    RefreshFaces(4810);
    EXPECT_TRUE(face.DoFlash[1]);
    RefreshFaces(4810 + 200);
    EXPECT_FALSE(face.DoFlash[1]);
    RefreshFaces(4810 + 400);
    EXPECT_TRUE(face.DoFlash[1]);
    // 1001 ms after the stamp of 4800 the second is over, and the refresh itself resets the stamp
    // to 0.
    RefreshFaces(5801);
    EXPECT_EQ(h->FlashState[1], 0u);
    EXPECT_FALSE(face.DoFlash[1]);
}

} // namespace
} // namespace kelm

#include "drawing/frame_prepare.h"
#include "front/game_screen.h"
#include "front/info_panel.h"
#include "pictures/layer.h"
#include "sound/game_music.h"

namespace kelm {
namespace {

TEST_F(FaceBoxesTest, ClosingAGameChecksThatNothingOfItIsLeft) {
    human(1, 0, 0);
    jednotky_zmeneny = true;
    RefreshFaces(1000);
    try {
        _UICloseGame();
        FAIL() << "a unit left in the table passed";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "CloseGame:   Unit no.1 not fully dealocated");
    }
    // The faces are gone even though the close ended in an exception.
    EXPECT_TRUE(MyFaces.empty());
    jednotky[1] = nullptr;
    EXPECT_NO_THROW(_UICloseGame());
}

TEST_F(FaceBoxesTest, ClosingAGameClearsThePictureThePanelAndTheMissionsMusic) {
    PLayer picture = create_layer(8, 4, "final");
    clear_layer(picture.get(), 0x1234);
    FrameHooks.final_layer = [&picture] { return picture.get(); };
    ipdata.number = 7;
    ipdata.typ = 1;
    ResourcePanel.Num = 3;
    struct Case {
        int16_t music_class, after;
    } cases[] = {{4, 2}, {3, 3}, {0, 0}};
    for (const Case& c : cases) {
        // music_class_play is 4 in every case, so only the class decides whether the music is
        // reset.
        music_class = music_class_act = c.music_class;
        music_class_play = 4;
        MusicID = 9;
        _UICloseGame();
        EXPECT_EQ(music_class, c.after);
        EXPECT_EQ(music_class_act, c.after);
        EXPECT_EQ(MusicID, c.music_class == 4 ? 0 : 9);
        EXPECT_EQ(music_class_play, c.music_class == 4 ? 0 : 4);
    }
    EXPECT_EQ(ipdata.number, 0);
    EXPECT_EQ(ipdata.typ, -1);
    EXPECT_EQ(ResourcePanel.Num, 0) << "the closed game's pools are not listed";
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 8; ++x)
            EXPECT_EQ(layer_getline(picture.get(), y)[x], 0) << x << "," << y;
    // The hook refers to the local picture, so it must go before the layer is killed.
    FrameHooks = {};
    music_class = music_class_act = music_class_play = 0;
    MusicID = 0;
    kill_layer(picture);
}

} // namespace
} // namespace kelm
