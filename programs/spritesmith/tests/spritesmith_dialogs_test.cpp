// The sprite editor's other windows: the open window's listing and previews, the new-document
// and save options windows, the three set adjustment windows and the SHP import, and the hooks
// the program sets.
#include "programs/census/hook_census.h"
#include "programs/spritesmith/adjust_windows.h"
#include "programs/spritesmith/shp_import_window.h"
#include "programs/spritesmith/tests/spritesmith_test_util.h"
#include "tools/content/file_write.h"
#include "tools/content/shp.h"
#include "tools/content/smd_export.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <fstream>

namespace kelm::spritesmith::test {
namespace {

// The Qt application of the test program is registered by spritesmith_window_test.cpp.

using Bytes = std::vector<uint8_t>;

// A set of one picture covering the whole w x h canvas: index 5, depth depthOf(pixel number).
fs::path MakeDepthSet(const fs::path& dir, const std::string& name, int32_t w, int32_t h,
                      const std::function<uint8_t(int32_t)>& depthOf) {
    content::TGM_File gm(content::GM_Type_Z);
    gm.SetSize(w, h);
    gm.AddFrames(1);
    std::vector<uint8_t> idx(size_t(w) * size_t(h), 5), depth(idx.size());
    for (size_t p = 0; p < depth.size(); ++p)
        depth[p] = depthOf(int32_t(p));
    gm.SetFrameRGB8(0, idx.data(), depth.data());
    const fs::path file = dir / name;
    gm.SaveToFile(file.string());
    return file;
}

TEST(SpriteSmithOpen, ListsSpriteFilesAndPreviewsThem) {
    Fixture f;
    const fs::path sets = f.dir / "sets";
    fs::create_directories(sets / "sub");
    MakeSet(sets, "walk.gmz", content::GM_Type_Z, 3);
    MakeSet(sets, "LOUD.GMZ", content::GM_Type_Z, 2);
    std::ofstream(sets / "notes.txt") << "x";
    TFrmOpen& o = *f.w->FrmOpen;
    o.SetFileDirectory(sets.string());
    std::vector<std::string> captions;
    captions.reserve(size_t(o.FileList->count()));
    for (int i = 0; i < o.FileList->count(); ++i)
        captions.push_back(o.FileList->item(i)->text().toStdString());
    // Folders come first, then files with capitals before small letters, and notes.txt is left
    // out. The rows used below follow from this: 2 is LOUD.GMZ and 3 is walk.gmz.
    EXPECT_EQ(captions, (std::vector<std::string>{"..", "sub", "LOUD.GMZ", "walk.gmz"}));
    EXPECT_TRUE(o.UpFolderButton->isEnabled());
    // The file written in capitals is listed, without a thumbnail or a preview.
    EXPECT_EQ(o.Thumbnail(1), nullptr);
    // Thumbnail numbers do not follow the rows: number 0 exists and number 1 does not, although
    // the list has four rows.
    const QImage* thumb = o.Thumbnail(0);
    ASSERT_NE(thumb, nullptr);
    const auto doc = content::LoadGM((sets / "walk.gmz").string(), false);
    EXPECT_EQ(thumb->width(), doc->Width());
    o.FileList->setCurrentRow(2);
    EXPECT_EQ(o.PreviewDoc, nullptr);
    EXPECT_TRUE(o.FileNameEdit->text().isEmpty());
    EXPECT_FALSE(o.OkButton->isEnabled());
    o.FileList->setCurrentRow(3);
    ASSERT_NE(o.PreviewDoc, nullptr);
    EXPECT_EQ(o.FileNameEdit->text().toStdString(), "walk.gmz");
    EXPECT_TRUE(o.OkButton->isEnabled());
    EXPECT_TRUE(o.PreviewTimer->isActive());
    EXPECT_EQ(o.FullPreview->pixmap().height(), 3 * doc->Height());
    // The timer's handler is called directly, so the step from frame 0 to 1 needs no waiting.
    o.PreviewTimerTimer();
    EXPECT_EQ(o.PreviewFrame, 1);

    // Choosing the file opens it in the editor; the folder is kept for the next start.
    f.onDialog = [&](QDialog& d) {
        // Windows are told apart by address, and any other one is answered as cancelled.
        if (&d != &o) return false;
        o.FileListClick(o.FileList->item(3));
        return o.Result;
    };
    f.w->OpenClick();
    ASSERT_TRUE(f.w->HasDocument());
    EXPECT_EQ(f.w->ED.GetFilename(), (sets / "walk.gmz").string());
    // FormClose stores the folder, and a new window with the same program folder must start there.
    // The expected path is made canonical because the test folder may be reached through a link.
    o.FormClose();
    TFrmOpen again(f.dir.string(), nullptr);
    EXPECT_EQ(again.CurrentDir, fs::weakly_canonical(sets).string() + "/");
    TFrmOpen fresh(kelm::test::FreshFolder("kelm_spritesmith_fresh").string(), nullptr);
    EXPECT_NE(
        fs::path(fresh.CurrentDir).parent_path().filename().string().find("kelm_spritesmith_fresh"),
        std::string::npos);
}

TEST(SpriteSmithOpen, PicturesFitTheirRectangle) {
    struct Case {
        int32_t w, h;
        QRect expected;
    };
    const QRect cell(0, 0, 100, 80);
    // A picture smaller than the cell keeps its size and is centred: (100 - 50) / 2 = 25 and (80 -
    // 40) / 2 = 20. A larger one fills the cell along its longer side and is centred across the
    // other.
    const Case cases[] = {{50, 40, QRect(25, 20, 50, 40)},
                          {200, 100, QRect(0, 20, 100, 40)},
                          {100, 200, QRect(25, 0, 50, 80)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        EXPECT_EQ(GetPNGRectangle(c.w, c.h, cell), c.expected);
    }
}

TEST(SpriteSmithNew, EditsKeepDigitsOnly) {
    Fixture f;
    // QLineEdit does not reject text set from code through a validator, so the letter has to be
    // removed by the window itself.
    f.w->FrmNew->Width->setText("1a2");
    EXPECT_EQ(f.w->FrmNew->Width->text().toStdString(), "12");
    EXPECT_EQ(f.w->FrmNew->Frames->maxLength(), 4);
}

TEST(SpriteSmithSaveOptions, PreviewAndPaletteFollowTheOptions) {
    struct Case {
        int32_t w, h;
        QSize shown;
    };
    // 300 x 200 shrinks by 192 / 300 to 192 x 128, while 100 x 100 already fits and is not
    // enlarged.
    const Case cases[] = {{300, 200, QSize(192, 128)}, {100, 100, QSize(100, 100)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        Fixture f;
        f.New(c.w, c.h, 2);
        TFrmSaveOptions& o = *f.w->FrmSaveOptions;
        o.SetGM("x.gmz", f.w->ED.Doc.get());
        EXPECT_EQ(o.Preview->size(), c.shown);
        EXPECT_EQ(o.NameLabel->text().toStdString(), "x.gmz");
        EXPECT_FALSE(o.UnitFall->isEnabled());
        o.IsUnit->setChecked(true);
        EXPECT_TRUE(o.UnitFall->isEnabled());
        // Entry 25 is the unit ramp's first: (8, 4, 0); entry 0 the transparent green.
        EXPECT_EQ(o.PaletteImage->Picture().pixel(1 * 12 + 2, 9 * 12 + 2), qRgb(8, 4, 0));
        // Cells are 12 pixels apart and entries run down the columns, 16 to a column, so entry 25
        // above is column 1, row 9 (1 * 16 + 9). The + 2 lands inside the cell.
        EXPECT_EQ(o.PaletteImage->Picture().pixel(2, 2), qRgb(32, 96, 32));
        // "Unit Fall" is the fall ramp (entry 50: (2, 1, 1)), not the mammoth's table.
        o.UnitFall->setChecked(true);
        // Entry 50 is column 3, row 2, and the next check reads entry 26 at column 1, row 10.
        EXPECT_EQ(o.PaletteImage->Picture().pixel(3 * 12 + 2, 2 * 12 + 2), qRgb(2, 1, 1));
        EXPECT_EQ(o.PaletteImage->Picture().pixel(1 * 12 + 2, 10 * 12 + 2), qRgb(18, 12, 5));
        o.TimerTimer();
        EXPECT_EQ(o.Frame, 1);
    }
}

TEST(SpriteSmithSaveOptions, TheExportTakesTheTickedOptions) {
    Fixture f;
    f.New(8, 8, 1);
    // Saving to a .gmz file asks for the options, so the stub ticks them and presses Ok; a window
    // of another type is refused.
    f.onDialog = [](QDialog& d) {
        auto* o = dynamic_cast<TFrmSaveOptions*>(&d);
        if (!o) return false;
        o->IsUnit->setChecked(true);
        o->UnitFall->setChecked(true);
        o->OkClick();
        return true;
    };
    f.w->Save((f.dir / "unit.gmz").string());
    // The palette is read back from the written .p16 file and not from the window, which covers
    // the whole way from the tick boxes to the export.
    content::TGM16_Palette pal{};
    content::LoadQVPalette16((f.dir / "unit.p16").string(), pal);
    // Entry 49 is the first of the fall ramp: (0, 0, 0); entry 50: (2, 1, 1).
    EXPECT_EQ(pal[50], content::rgb2w565(2, 1, 1));
    // A refused options window must stop the save. The first file is removed beforehand, or the
    // check would find that one.
    f.onDialog = [](QDialog&) { return false; };
    fs::remove(f.dir / "unit.gmz");
    f.w->Save((f.dir / "unit.gmz").string());
    EXPECT_FALSE(fs::exists(f.dir / "unit.gmz"));
}

TEST(SpriteSmithAdjust, OffsetsMoveEveryPictureAndGrowTheCanvas) {
    Fixture f;
    const fs::path file = MakeSet(f.dir, "walk.gmz", content::GM_Type_Z, 4);
    TFrmChangeOffset& o = *f.w->FrmChangeOffset;
    f.openAnswers = {file.string()};
    f.onDialog = [&](QDialog& d) {
        if (&d != &o) return false;
        int pos = 0;
        QString minus = "-";
        // A lone minus sign can begin a number but is not a finished one. validate takes text and
        // position by reference, hence the two variables.
        EXPECT_NE(o.XOff->validator()->validate(minus, pos), QValidator::Acceptable);
        o.XOff->setText("12");
        o.YOff->setText("0");
        o.TimerTimer();
        EXPECT_FALSE(o.Image2->pixmap().isNull());
        o.OkClick();
        return true;
    };
    f.w->ChangeOffsetClick();
    EXPECT_EQ(f.openFilters.back(), AllSpriteSetsFilter);
    content::TGM_File back(content::GM_Type_Z);
    back.LoadFromFile(file.string());
    EXPECT_GT(back.Width(), 20);
    for (int32_t n = 0; n < 4; ++n) {
        const std::vector<uint8_t> trans = back.GetFrameTrans(n);
        // The old canvas was 20 wide and stays centred, so its column c is now at Width / 2 - 10 +
        // c. The marked pixel of frame n was at (4 + n, 6) and moved 12 to the right. On a canvas
        // 44 wide, frame 2 has it at 22 - 10 + 4 + 2 + 12 = 30.
        const int32_t x = back.Width() / 2 - 10 + 4 + n + 12;
        const int32_t y = back.Height() / 2 - 10 + 6;
        EXPECT_EQ(trans[size_t(y) * size_t(back.Width()) + size_t(x)], 255) << n;
    }
}

TEST(SpriteSmithAdjust, DepthRangesMapOntoTheTypedRange) {
    struct Case {
        int32_t pixels; // depth p at pixel p
        const char *minZ, *maxZ;
        int32_t added;
    };
    // Pixel p has depth p, so 256 pixels cover 0 to 255 and 128 pixels cover 0 to 127. Mapping 0
    // to 127 onto 128 to 255 keeps the width of the range, so each depth just grows by 128.
    const Case cases[] = {{256, "0", "255", 0}, {128, "128", "255", 128}, {128, "", "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minZ);
        Fixture f;
        const fs::path file =
            MakeDepthSet(f.dir, "d.gmz", 16, c.pixels / 16, [](int32_t p) { return uint8_t(p); });
        TFrmZBufferChange& z = *f.w->FrmZBufferChange;
        z.LoadGM(file.string());
        EXPECT_EQ(z.OrigMin, 0);
        EXPECT_EQ(z.OrigMax, c.pixels - 1);
        EXPECT_EQ(z.MaxZ->text().toInt(), c.pixels - 1);
        z.MinZ->setText(c.minZ);
        z.MaxZ->setText(c.maxZ);
        // Only the minimum stays empty in the last case, as the maximum is set back to 127. The
        // depths must then come out unchanged.
        if (!*c.maxZ) z.MaxZ->setText(QString::number(c.pixels - 1));
        z.OkClick();
        content::TGM_File back(content::GM_Type_Z);
        back.LoadFromFile(file.string());
        const std::vector<uint8_t> depth = back.GetFrameZBuffer(0);
        for (int32_t p = 0; p < c.pixels; ++p)
            ASSERT_EQ(depth[size_t(p)], p + c.added) << p;
    }
}

TEST(SpriteSmithAdjust, ExtraDataGoesToARunOfFrames) {
    Fixture f;
    const fs::path file = MakeDepthSet(f.dir, "big.gmz", 64, 48, [](int32_t) { return 9; });
    content::TGM_File three(content::GM_Type_Z);
    three.LoadFromFile(file.string());
    three.AddFrames(2);
    for (int32_t n = 1; n < 3; ++n) {
        std::vector<uint8_t> idx(64 * 48, 5), depth(64 * 48, 9);
        three.SetFrameRGB8(n, idx.data(), depth.data());
    }
    three.SaveToFile(file.string());
    TFrmChangeExtraData& e = *f.w->FrmChangeExtraData;
    e.Load(file.string());
    // A cell is the frame's 64 pixels plus a gap of 4, so x = 73 falls in frame 1. The left button
    // sets the start of the run and the right button its last frame; 1 to 2 makes a count of 2.
    e.Image1MouseUp(1 * 68 + 5, Qt::LeftButton);
    e.Image1MouseUp(2 * 68 + 5, Qt::RightButton);
    EXPECT_EQ(e.StartF_2, 1);
    EXPECT_EQ(e.CountF_2, 2);
    e.Image1MouseUp(9 * 68, Qt::LeftButton); // past the frames
    EXPECT_EQ(e.StartF_2, 1);
    // The label counts from the left edge of the frame under the pointer: 75 - 68 = 7.
    e.Image1MouseMove(68 + 7, 3);
    EXPECT_EQ(e.PixelLabel->text().toStdString(), "7,3");
    // The point typed here is the middle of the 64 x 48 canvas and is stored relative to it, so x
    // and y become 0. The six bytes expected below are three 16-bit values, low byte first: 0, 0
    // and 5.
    e.EDX->setText("32");
    e.EDY->setText("24");
    e.EDZ->setText("5");
    e.EDAddButtonClick();
    e.ApplyToFrames();
    EXPECT_TRUE(e.Doc->Frame(0)->ExtraData.empty());
    EXPECT_EQ(e.Doc->Frame(1)->ExtraData, (Bytes{0, 0, 0, 0, 5, 0}));
    EXPECT_EQ(e.Doc->Frame(2)->ExtraData, (Bytes{0, 0, 0, 0, 5, 0}));
    // An empty list removes the points of the chosen frames.
    e.ExtraDataList->setCurrentRow(0);
    e.EDDeleteButtonClick();
    // StartF_2 is still 1, so a count of 1 empties frame 1 only and frame 2 keeps its six bytes.
    e.CountF_2 = 1;
    e.ApplyToFrames();
    EXPECT_EQ(e.Doc->Frame(1)->ExtraDataSize, 0);
    EXPECT_EQ(e.Doc->Frame(2)->ExtraDataSize, 6);
    e.OkClick();
    content::TSMD doc(0, 0);
    doc.LoadFromFile((f.dir / "big.smd").string());
    EXPECT_EQ(doc.FrameCount(), 3);
    EXPECT_EQ(doc.Frame(2)->ExtraData, (Bytes{0, 0, 0, 0, 5, 0}));
}

TEST(SpriteSmithAdjust, CopyExtraDataNeedsEqualFrameCounts) {
    Fixture f;
    const fs::path a = MakeSet(f.dir, "a.gmz", content::GM_Type_Z, 3);
    const fs::path b = MakeSet(f.dir, "b.gmz", content::GM_Type_Z, 2);
    content::TGM_File target(content::GM_Type_Z);
    target.LoadFromFile(a.string());
    // Each frame of c.gmz gets four bytes of extra data and no point behind them, so a point found
    // there later must come from the copy. The size field is separate from the vector and has to
    // be set with it.
    for (int32_t n = 0; n < 3; ++n) {
        target.Frame(n)->ExtraData.resize(4);
        target.Frame(n)->ExtraDataSize = 4;
    }
    const fs::path c = f.dir / "c.gmz";
    target.SaveToFile(c.string());
    f.openAnswers = {a.string(), b.string()};
    f.w->CopyExtraDataClick();
    ASSERT_EQ(f.messages.size(), 1u);
    EXPECT_EQ(f.messages[0].second, "GM files contain different number of frames! Aborting!");
    f.answer = QMessageBox::Ok;
    f.openAnswers = {a.string(), c.string()};
    f.w->CopyExtraDataClick();
    EXPECT_EQ(f.questions.back(), "Copy Extra Data From a.gmz to c.gmz ?");
    content::TGM_File back(content::GM_Type_Z);
    back.LoadFromFile(c.string());
    // Four leading bytes and one point of three 16-bit values make 10. The point of frame 2 reads
    // 2, 4, 3.
    ASSERT_EQ(back.Frame(2)->ExtraDataSize, 10);
    EXPECT_EQ(Bytes(back.Frame(2)->ExtraData.begin() + 4, back.Frame(2)->ExtraData.end()),
              (Bytes{2, 0, 4, 0, 3, 0}));
}

TEST(SpriteSmithSHP, RunsOfDifferentLengthPickFramesEvenly) {
    struct Case {
        int32_t count, count2;
        std::vector<int32_t> ids;
    };
    // Doubling a run shows each frame twice. Halving it takes every second frame beginning with
    // frame 1, so the last frame, 15, is included.
    const Case cases[] = {{8, 16, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7}},
                          {16, 8, {1, 3, 5, 7, 9, 11, 13, 15}},
                          {3, 3, {0, 1, 2}}};
    for (const Case& c : cases) {
        std::vector<int32_t> ids;
        ids.reserve(size_t(c.count2));
        for (int32_t i = 0; i < c.count2; ++i)
            ids.push_back(GetID(i, c.count, c.count2));
        EXPECT_EQ(ids, c.ids) << c.count << " onto " << c.count2;
    }
    // 14 * 25 / 50 is exactly 7, which gives 6. A quotient that came out slightly above 7 would
    // round up to 8 and give 7.
    EXPECT_EQ(GetID(13, 25, 50), 6);
    // The x is no number and becomes 0. The fourth field is all that follows the third comma, here
    // 2,1, and its comma makes it 0 as well.
    const TSHPMapping m = ParseMapping("3,x,5,2,1");
    EXPECT_EQ(m.Start, 3);
    EXPECT_EQ(m.Count, 0);
    EXPECT_EQ(m.Dest, 5);
    EXPECT_EQ(m.Count2, 0);
    EXPECT_EQ(ParseMapping("1,2,3,4").Count2, 4);
}

// A sheet of 8 x 8 in the newer layout: frame 0 one opaque row at y 5, frame 1 rows 2 and 6.
Bytes Sheet() {
    auto put16 = [](Bytes& b, uint32_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    Bytes b;
    // The header is four 16-bit values, low byte first: zero, width, height and the number of
    // frames.
    put16(b, 0);
    put16(b, 8);
    put16(b, 8);
    put16(b, 2);
    Bytes f0(64, 0), f1(64, 0);
    for (int x = 0; x < 8; ++x) {
        f0[5 * 8 + size_t(x)] = 40;
        f1[2 * 8 + size_t(x)] = 40;
        f1[6 * 8 + size_t(x)] = 40;
    }
    // Pixel data begins after the 8-byte header and two 24-byte entries, at byte 56, and the
    // second frame's at 120. An entry holds four 16-bit and four 32-bit values, the last of which
    // is this position.
    uint32_t at = 8 + 2 * 24;
    for (int k = 0; k < 2; ++k) {
        for (uint32_t v : {0u, 0u, 8u, 8u})
            put16(b, v);
        for (uint32_t v : {0u, 0u, 0u, at}) {
            put16(b, v & 0xFFFF);
            put16(b, v >> 16);
        }
        at += 64;
    }
    b.insert(b.end(), f0.begin(), f0.end());
    b.insert(b.end(), f1.begin(), f1.end());
    return b;
}

TEST(SpriteSmithSHP, MappingsReplaceFramesWithADepthRampAndDeletingRestoresThem) {
    Fixture f;
    const fs::path shp = f.dir / "tank.shp";
    content::WriteFileReplacing(shp.string(), Sheet(), false);
    const fs::path set =
        MakeDepthSet(f.dir, "tank.gmz", 8, 8, [](int32_t p) { return uint8_t(30 + p % 20); });
    content::TGM_File four(content::GM_Type_Z);
    four.LoadFromFile(set.string());
    four.AddFrames(3);
    for (int32_t n = 1; n < 4; ++n) {
        std::vector<uint8_t> idx(64, 5), depth(64);
        for (size_t p = 0; p < 64; ++p)
            depth[p] = uint8_t(30 + p % 20);
        four.SetFrameRGB8(n, idx.data(), depth.data());
    }
    four.SaveToFile(set.string());

    TFrmSHPImport& s = *f.w->FrmSHPImport;
    f.openAnswers = {shp.string(), set.string()};
    f.onDialog = [&](QDialog& d) { return &d == &s; };
    f.w->SHPImportClick();
    EXPECT_EQ(f.openFilters, (std::vector<std::string>{SHPFilesFilter, SHPTargetsFilter}));
    ASSERT_NE(s.Doc, nullptr);
    ASSERT_EQ(s.Sheet->GetCount(), 2);
    // The set's depths are 30 + p % 20, so they run from 30 to 49. Heights count from the bottom:
    // row 6 of the sheet has height 2 and row 2 has height 6.
    EXPECT_EQ(s.SetDepth.Min, 30);
    EXPECT_EQ(s.SetDepth.Diff, 19);
    EXPECT_EQ(s.SheetHeight.Min, 2);
    EXPECT_EQ(s.SheetHeight.Diff, 4);
    const content::TSMDFrame before = *s.Doc->Frame(2);

    // SHP frames 0 and 1 onto document frames 2 and 3.
    s.Image1MouseUp(1 * 12 + 3, Qt::RightButton);
    // A cell is 8 pixels plus a gap of 4. The right click above hit sheet frame 1 while StartF was
    // still 0, which makes a count of 2. Here x = 27 is document frame 2, which becomes DestF.
    s.Image2MouseUp(2 * 12 + 3, Qt::LeftButton);
    s.Image2MouseUp(3 * 12 + 3, Qt::RightButton);
    EXPECT_EQ(s.CountF, 2);
    EXPECT_EQ(s.DestF, 2);
    EXPECT_EQ(s.Count2F, 2);
    s.AddClick();
    ASSERT_EQ(s.ListBox->count(), 1);
    EXPECT_EQ(s.ListBox->item(0)->text().toStdString(), "0,2,2,2");
    // These refer to the document's own frames, so they also show the result of the deletion
    // below, which rewrites the frames in place.
    const content::TSMDFrame& two = *s.Doc->Frame(2);
    const content::TSMDFrame& three = *s.Doc->Frame(3);
    EXPECT_EQ((*two.Layers[1].Trans)[5 * 8 + 3], 255);
    EXPECT_EQ((*two.Layers[1].Trans)[4 * 8 + 3], 0);
    // The ramp starts at each frame's own lowest row: this one has height 3 while the sheet's
    // smallest is 2, and it still gets 30.
    EXPECT_EQ((*two.ZBuff)[5 * 8 + 3], 30); // one row: the set's smallest depth
    EXPECT_EQ((*two.ZBuff)[4 * 8 + 3], 0);
    EXPECT_EQ((*three.ZBuff)[6 * 8 + 1], 30);
    EXPECT_EQ((*three.ZBuff)[2 * 8 + 1], 49); // 4 rows up of a range of 4: the whole depth range
    EXPECT_EQ(two.ExtraData, before.ExtraData);

    // Deleting the mapping puts the set's frames back exactly.
    s.ListBox->setCurrentRow(0);
    EXPECT_TRUE(s.DeleteButton->isEnabled());
    s.DeleteButtonClick();
    EXPECT_EQ(s.ListBox->count(), 0);
    EXPECT_FALSE(s.DeleteButton->isEnabled());
    EXPECT_EQ(*two.ZBuff, *before.ZBuff);
    EXPECT_EQ(*two.SideCol, *before.SideCol);
    EXPECT_EQ(*two.Layers[1].Trans, *before.Layers[1].Trans);
    EXPECT_EQ(*two.Layers[1].RGB16, *before.Layers[1].RGB16);

    // Runs reaching past the frames are refused.
    s.StartF = 1;
    // 1 + 2 goes past the sheet's 2 frames. The target run, 2 + 2 of 4, would fit, so the sheet's
    // side alone causes the refusal.
    s.CountF = 2;
    s.AddClick();
    EXPECT_EQ(s.ListBox->count(), 0);

    // "Ok" writes the document and the list; the next import of the sheet starts from it.
    s.StartF = 1;
    s.CountF = 1;
    s.DestF = 0;
    s.Count2F = 1;
    s.AddClick();
    // A shadow set beside the set gets its own document.
    content::TGM_File shadows(content::GM_Type_S);
    // Three frames against the main document's four let the count below tell the two documents
    // apart.
    shadows.SetSize(8, 8);
    shadows.AddFrames(3);
    for (int32_t n = 0; n < 3; ++n) {
        std::vector<uint8_t> idx(64, 1), depth(64, 0);
        shadows.SetFrameRGB8(n, idx.data(), depth.data());
    }
    shadows.SaveToFile((f.dir / "tank.gms").string());
    s.HasShadows->setChecked(true);
    // Shifted by half of the sheet's 2 frames, the mapping 1,1,0,1 starts at 2, past the end, so
    // the shadow document keeps the shadow set's own frames.
    s.OkClick();
    EXPECT_TRUE(fs::exists(f.dir / "tank.smd"));
    content::TSMD shadowDoc(0, 0);
    shadowDoc.LoadFromFile((f.dir / "tank_shadows.smd").string());
    EXPECT_EQ(shadowDoc.FrameCount(), 3);
    // getline stops at the line feed, so the carriage return left in the line shows which line
    // ending was written.
    std::ifstream in(f.dir / "tank.import");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "1,1,0,1\r");
    // Loading again clears the list and fills it from tank.import. The set itself has depth 47 at
    // this pixel, so 49 shows that the mapping was applied and not just listed.
    s.Load(shp.string(), set.string());
    ASSERT_EQ(s.ListBox->count(), 1);
    EXPECT_EQ((*s.Doc->Frame(0)->ZBuff)[2 * 8 + 1], 49);
}

TEST(SpriteSmithSHP, ASheetAndASetTooLargeTogetherAreRefused) {
    // A sheet 65535 wide and a set 2000 high are small each, but a document of both would hold
    // 65535 x 2000 pixels per frame.
    Fixture f;
    // The layout is that of Sheet(): an 8-byte header and one 24-byte entry, so the data starts at
    // byte 32. The frame itself is 1 x 1, so a single byte of data is enough.
    Bytes wide;
    for (uint32_t v : {0u, 65535u, 1u, 1u, 0u, 0u, 1u, 1u, 0u, 0u, 0u, 0u, 0u, 0u, 32u, 0u})
        wide.insert(wide.end(), {uint8_t(v), uint8_t(v >> 8)});
    wide.push_back(5);
    const fs::path shp = f.dir / "wide.shp";
    content::WriteFileReplacing(shp.string(), wide, false);
    const fs::path set = MakeDepthSet(f.dir, "tall.gmz", 4, 2000, [](int32_t) { return 7; });
    bool shown = false;
    // The single = both records that a window was shown and answers true.
    f.onDialog = [&](QDialog&) { return shown = true; };
    f.openAnswers = {shp.string(), set.string()};
    f.w->SHPImportClick();
    // The size check throws inside Load, before the window is shown, and the message reaches the
    // error box.
    ASSERT_EQ(f.errors.size(), 1u);
    EXPECT_NE(f.errors[0].find("65535 x 2000"), std::string::npos) << f.errors[0];
    EXPECT_FALSE(shown);
    // Load empties Doc before reading and creates it only after the size check has passed.
    EXPECT_EQ(f.w->FrmSHPImport->Doc, nullptr);
}

TEST(SpriteSmithWiring, EveryHookIsSetOrDeliberatelyAbsent) {
    census::THookCensus census;
    KELM_TOOLS_CONTENT_SMD_EXPORT_SINGLE_HOOKS(KELM_CENSUS_SINGLE)
    TFrmMain window(kelm::test::FreshFolder("kelm_spritesmith_census").string());
    const std::vector<std::string> faults = census.run([&] { WireSpritesmith(window); }, {});
    std::string text;
    for (const std::string& fault : faults)
        text += fault + "\n";
    EXPECT_TRUE(faults.empty()) << text;
    // Without this, a census that holds no hooks would pass as well.
    EXPECT_GT(census.size(), 0u);
    // The hooks outlive this test but the window does not, so they are cleared before a later test
    // could call them.
    content::OnSpriteSetExport = nullptr;
    content::ShowSaveOptionsDialog = nullptr;
}

} // namespace
} // namespace kelm::spritesmith::test
