// Fonts: the distance-field reader on hand-built and generated files, the font objects'
// measuring and drawing (read back from the pixels), and the manager's sharing by name and
// scale.
#include "core/text/stream.h"
#include "gl_fixture.h"
#include "render/dff_writer.h"
#include "render/font_manager.h"

#include <cmath>
#include <epoxy/gl.h>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kelm::test {
namespace {

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string s = ss.str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

// A one-page font whose glyph 'A' (cell 1) is 10 x 12 and whose 'B' shows 'A'.
TDFFImage SmallFont() {
    TDFFImage f;
    f.maxW = 20;
    f.maxH = 20;
    f.padding = 2;
    f.row = 25;
    f.col = 25;
    f.pages.emplace_back(512 * 512, 0);
    f.glyphs.push_back({'A', 1, 10, 12});
    f.spaceWidth = 6;
    return f;
}

TDistanceFieldFont* Load(const std::vector<uint8_t>& bytes, bool* ok = nullptr) {
    TMemoryStream s(bytes);
    auto* font = std::make_unique<TDistanceFieldFont>().release();
    const bool loaded = font->LoadFromStream(s);
    if (ok) *ok = loaded;
    return font;
}

TEST(DffReader, VersionsScaleAndSpace) {
    auto bytes = WriteDFF(SmallFont());
    bool ok = false;
    TDistanceFieldFont* f = Load(bytes, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(f->GetChar('A').W, 10);
    EXPECT_EQ(f->GetChar(' ').W, 6);
    EXPECT_TRUE(f->HasScale());
    EXPECT_EQ(f->CellInfo(26).Y, 20); // cell 26: second row of cells
    EXPECT_EQ(f->CellInfo(26).X, 20);
    f->Free();

    // Version 3 with space width 0: 10.
    auto noSpace = SmallFont();
    noSpace.spaceWidth = 0;
    f = Load(WriteDFF(noSpace));
    EXPECT_EQ(f->GetChar(' ').W, 10);
    f->Free();

    // Version 2: HasScale from the file, no space field.
    auto v2 = WriteDFF(SmallFont());
    v2[3] = 2;
    v2.pop_back();
    v2.pop_back();
    v2.back() = 0;
    f = Load(v2, &ok);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(f->HasScale());
    f->Free();

    // Version 1: scalable, no trailer at all.
    auto v1 = WriteDFF(SmallFont());
    v1[3] = 1;
    v1.resize(v1.size() - 3);
    f = Load(v1, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(f->HasScale());
    f->Free();
}

TEST(DffReader, DamagedFilesGiveAnEmptyFont) {
    const auto good = WriteDFF(SmallFont());
    struct Damage {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Damage> cases;
    auto magic = good;
    magic[0] = 'X';
    cases.push_back({"magic", magic});
    auto version = good;
    version[3] = 4;
    cases.push_back({"version", version});
    cases.push_back({"short", std::vector<uint8_t>(good.begin(), good.end() - 5)});
    auto pageSize = good;
    pageSize[22] = 0x7F; // the page's packed size: now past the end
    pageSize[23] = 0x7F;
    cases.push_back({"page size", pageSize});
    auto pages = good;
    pages[18] = 50; // 50 pages claimed
    cases.push_back({"page count", pages});
    for (const Damage& d : cases) {
        bool ok = true;
        TDistanceFieldFont* f = Load(d.bytes, &ok);
        EXPECT_FALSE(ok) << d.what;
        EXPECT_EQ(f->GetChar('A').W, 0) << d.what;
        EXPECT_EQ(f->DCount(), 0) << d.what;
        f->Free();
    }
    // A glyph whose cell lies past the pages, or which would leave its page, keeps no pixels.
    auto outside = SmallFont();
    outside.glyphs.push_back({'C', 625, 10, 12}); // 25 x 25 cells: 625 is on page 2
    outside.glyphs.push_back({'D', 24, 40, 12});  // last column: 480 + 40 + 4 > 512
    TDistanceFieldFont* f = Load(WriteDFF(outside));
    EXPECT_EQ(f->GetChar('C').W, 0);
    EXPECT_EQ(f->GetChar('D').W, 0);
    EXPECT_EQ(f->GetChar('A').W, 10);
    f->Free();
}

// Pages cost 256 KiB each once inflated, however small they are packed: only the pages the
// glyphs use are inflated, and no more than the limit.
TEST(DffReader, PagesAreBoundByTheGlyphsAndALimit) {
    auto many = SmallFont();
    many.pages.assign(DFF_MAX_PAGES + 44, std::vector<uint8_t>(512 * 512, 0));
    bool ok = false;
    TDistanceFieldFont* f = Load(WriteDFF(many), &ok); // the glyph is on the first page
    EXPECT_TRUE(ok);
    EXPECT_EQ(f->DCount(), 1);
    EXPECT_EQ(f->GetChar('A').W, 10);
    f->Free();
    auto within = many;
    within.glyphs.push_back({'Z', uint16_t(625 * 3 + 1), 10, 12}); // on the fourth page
    f = Load(WriteDFF(within), &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(f->DCount(), 4);
    f->Free();
    // 625 cells a page: one glyph on a page past the limit refuses the font.
    many.row = many.col = 1;
    many.maxW = many.maxH = 500;
    many.glyphs = {{'A', 1, 10, 12}, {'Z', uint16_t(DFF_MAX_PAGES + 10), 10, 12}};
    f = Load(WriteDFF(many), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(f->DCount(), 0);
    EXPECT_EQ(f->GetChar('A').W, 0);
    f->Free();
}

TEST(FontMetrics, WidthsIndexesAndRanges) {
    auto base = SmallFont();
    base.glyphs = {{'a', 1, 10, 12}, {'b', 2, 10, 12}, {'c', 3, 10, 12}};
    TDistanceFieldFont* data = Load(WriteDFF(base));
    TOGL_Font_DFF half("x.dff", 0.5, data);
    half.SetCharGap(2);
    EXPECT_EQ(half.CharW(u'a'), 8); // 5 + 1 + 2
    EXPECT_EQ(half.TextWidth(u"abc", 0), 18);
    EXPECT_EQ(half.CharGap(), 2);
    TOGL_Font_DFF one("x.dff", 1.0, data);
    data->Free();
    // Characters 9 wide measure 10 at scale 1 (one pixel of spacing).
    base.glyphs = {{'a', 1, 9, 12}, {'b', 2, 9, 12}, {'c', 3, 9, 12}};
    data = Load(WriteDFF(base));
    TOGL_Font_DFF nine("x.dff", 1.0, data);
    EXPECT_EQ(nine.TextIndex(u"abc", 14, 0), 1);
    EXPECT_EQ(nine.TextIndex(u"abc", 16, 0), 2);
    EXPECT_EQ(nine.TextIndex(u"abc", 100, 0), 3);
    one.AutoGenRange();
    EXPECT_DOUBLE_EQ(one.Range(), 0.3);
    EXPECT_DOUBLE_EQ(one.Range2(), 0.58);
    half.AutoGenRange();
    EXPECT_NEAR(half.Range(), 0.1, 1e-12);
    EXPECT_NEAR(half.Range2(), 0.68, 1e-12);
    EXPECT_EQ(one.GetStepH(), 20);
    data->Free();

    // A font without data measures every character as 1 plus the gap and draws nothing.
    TDistanceFieldFont* empty = Load({'N', 'O', 'P', 'E'});
    TOGL_Font_DFF none("bad.dff", 1.0, empty);
    none.SetCharGap(3);
    EXPECT_EQ(none.CharW(u'A'), 4);
    EXPECT_EQ(none.DrawChar(u'A', 0, 0), 4);
    empty->Free();
}

// Scripts choose the scale: at a scale beyond the range of pixel counts the measures stay at
// their largest instead of wrapping round to negative widths.
TEST(FontMetrics, HugeScalesSaturate) {
    auto base = SmallFont();
    base.glyphs = {{'a', 1, 10, 12}, {'b', 2, 10, 12}};
    TDistanceFieldFont* data = Load(WriteDFF(base));
    TOGL_Font_DFF huge("x.dff", 1e12, data);
    data->Free();
    EXPECT_EQ(huge.CharW(u'a'), INT32_MAX);
    EXPECT_EQ(huge.CharW(u' '), INT32_MAX);
    EXPECT_EQ(huge.TextWidth(u"ab a", 5), INT32_MAX);
    EXPECT_EQ(huge.TextIndex(u"ab", 100, 0), 0);
    EXPECT_EQ(huge.TextIndex(u"ab", INT32_MAX, 0), 1);
    EXPECT_GT(huge.CDS(u'a').W, 0.0f);
    EXPECT_GT(huge.CDS(u'a').H, 0.0f);
}

using FontTest = GLTest;

TEST_F(FontTest, GeneratedFontDrawsTextWhereItIsMeasured) {
    TMemoryStream s(ReadFileBytes(std::string(KELM_FONT_DIR) + "/DejaVuSans.dff"));
    TOGL_Font_Base* font = LoadDFF("fonts\\DejaVuSans.dff", &s, 1.0);
    ASSERT_NE(font, nullptr);
    auto* dff = static_cast<TOGL_Font_DFF*>(font);
    ASSERT_TRUE(dff->CD(u'H').Used);
    EXPECT_GT(font->GetStepH(), 20);
    const int32_t w = font->TextWidth(u"HH", 0);
    EXPECT_EQ(w, 2 * font->CharW(u'H'));

    OGL->BeginFrame(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, false);
    OGL->QuadBegin2D(0, 0);
    glEnable(GL_BLEND);
    font->SetFontShader(1, 1, 0, 1);
    const int32_t drawn = font->DrawText(u"H", 20, 10);
    glDisable(GL_BLEND);
    EXPECT_EQ(drawn, font->CharW(u'H'));
    // The H stands in the line below y 10 (from the top): its left stem is yellow, the middle
    // above its bar is background.
    const int32_t lineTop = kHeight - 10, lineBottom = lineTop - font->GetStepH();
    int yellowInStem = 0, yellowInGap = 0;
    const int32_t hw = font->CharW(u'H');
    for (int32_t y = lineBottom; y < lineTop; ++y) {
        for (int32_t x = 20; x < 20 + hw / 3; ++x) {
            auto p = Pixel(x, y);
            if (p[0] > 200 && p[1] > 200 && p[2] < 100) ++yellowInStem;
        }
        auto mid = Pixel(20 + hw / 2, y);
        if (mid[0] > 200 && mid[2] < 100) ++yellowInGap;
    }
    EXPECT_GT(yellowInStem, 20);
    EXPECT_LT(yellowInGap, 6); // only the bar crosses the middle
    // Nothing outside the measured box.
    auto right = Pixel(20 + hw + 3, (lineTop + lineBottom) / 2);
    EXPECT_EQ(right[0], 58);
    MainShaderUse();
    OGL->QuadEnd2D();
    font->Free();
}

// Measuring and drawing agree for text with blanks, in every font the build makes, at every
// scale and gap: labels, wrapping and carets rely on it.
TEST_F(FontTest, EveryFontMeasuresTextAsItDrawsIt) {
    const std::u16string texts[] = {u" ", u"a b", u"  two  blanks  ", u"Hello, world!",
                                    u"tab\tand \u00e9 \u4e2d"};
    int fonts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KELM_FONT_DIR)) {
        if (entry.path().extension() != ".dff") continue;
        ++fonts;
        for (double scale : {1.0, 0.5, 1.5}) {
            TMemoryStream s(ReadFileBytes(entry.path().string()));
            TOGL_Font_Base* font = LoadDFF("fonts\\" + entry.path().filename().string(), &s, scale);
            ASSERT_NE(font, nullptr);
            OGL->BeginFrame(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, false);
            OGL->QuadBegin2D(0, 0);
            for (int32_t gap : {0, 3})
                for (const std::u16string& text : texts) {
                    font->SetTempGap(gap);
                    const int32_t drawn = font->DrawText(text, 10, 10);
                    font->RemoveTempGap();
                    EXPECT_EQ(font->TextWidth(text, gap), drawn)
                        << entry.path().filename() << " scale " << scale << " gap " << gap
                        << " text of " << text.size();
                }
            EXPECT_GT(font->TextWidth(u" ", 0), 1) << "a space is wider than the spacing";
            OGL->QuadEnd2D();
            font->Free();
        }
    }
    EXPECT_GT(fonts, 0);
}

TEST_F(FontTest, TheManagerSharesFontsByNameAndScale) {
    SetTestFile("fonts\\DejaVuSans.dff", [] {
        auto b = ReadFileBytes(std::string(KELM_FONT_DIR) + "/DejaVuSans.dff");
        return std::string(b.begin(), b.end());
    }());
    TOGL_Font_Manager manager;
    TOGL_Font_Base* a = manager.GetFont("fonts\\DejaVuSans.dff", 1.0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(manager.GetFont("fonts\\DejaVuSans.dff", 1.00005), a);
    TOGL_Font_Base* b = manager.GetFont("fonts\\DejaVuSans.dff", 0.75);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(static_cast<TOGL_Font_DFF*>(a)->Font(), static_cast<TOGL_Font_DFF*>(b)->Font());
    EXPECT_EQ(manager.Count(), 2u);
    EXPECT_EQ(manager.GetFont("fonts\\missing.dff", 1.0), nullptr);
    EXPECT_EQ(manager.GetFont("fonts\\DejaVuSans.ttf", 1.0), nullptr); // no loader
    // A name without an extension goes to the bitmap-font loader, which draws nothing.
    SetTestFile("fonts\\ADMUI3Lg10x10", "QVFONT2");
    TOGL_Font_Base* bmp = manager.GetFont("fonts\\ADMUI3Lg10x10", 1.0);
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(bmp->CharW(u'A'), 1);
    EXPECT_EQ(manager.GetFont("fonts\\ADMUI3Lg10x10", 2.0), bmp);
    manager.Clear();
    EXPECT_EQ(manager.Count(), 0u);
}

// A script animating its font scale asks for a new scale at every frame. Each font object of
// one file holds one reference on the shared pages, so their count shows how many font objects
// are alive.
TEST_F(FontTest, TheManagerKeepsABoundedNumberOfScales) {
    SetTestFile("fonts\\DejaVuSans.dff", [] {
        auto b = ReadFileBytes(std::string(KELM_FONT_DIR) + "/DejaVuSans.dff");
        return std::string(b.begin(), b.end());
    }());
    const size_t cap = TOGL_Font_Manager::kMaxFonts;
    TOGL_Font_Manager manager;
    TOGL_Font_Base* used = manager.GetFont("fonts\\DejaVuSans.dff", 1.0);
    ASSERT_NE(used, nullptr);
    used->AddReference(); // a label drawing with it
    TDistanceFieldFont* pages = static_cast<TOGL_Font_DFF*>(used)->Font();
    const int32_t width = pages->GetChar(pages->GetChar('A').Link).W;
    for (int i = 1; i <= 1000; ++i)
        ASSERT_NE(manager.GetFont("fonts\\DejaVuSans.dff", 1.0 + i / 1000.0), nullptr);
    EXPECT_LE(manager.Count(), cap);
    EXPECT_LE(pages->RefCount(), static_cast<int32_t>(cap));
    // The font in use stays shared; a scale let go of is made anew, from the same pages.
    EXPECT_EQ(manager.GetFont("fonts\\DejaVuSans.dff", 1.0), used);
    TOGL_Font_Base* again = manager.GetFont("fonts\\DejaVuSans.dff", 1.5);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(static_cast<TOGL_Font_DFF*>(again)->Font(), pages);
    EXPECT_EQ(again->CharW(u'A'), static_cast<int32_t>(std::ceil(width * 1.5)) + 1);

    // A scale a script gave its own edge range keeps it when it is let go of and made anew.
    again->SetRange(0.25, 0.75);
    for (int i = 1; i <= 2 * static_cast<int>(cap); ++i)
        ASSERT_NE(manager.GetFont("fonts\\DejaVuSans.dff", 3.0 + i / 1000.0), nullptr);
    // (Twice as many newer scales as the manager keeps: the one at 1.5 was let go of.)
    TOGL_Font_Base* remade = manager.GetFont("fonts\\DejaVuSans.dff", 1.5);
    ASSERT_NE(remade, nullptr);
    EXPECT_EQ(remade->Range(), 0.25);
    EXPECT_EQ(remade->Range2(), 0.75);
    EXPECT_EQ(manager.GetFont("fonts\\DejaVuSans.dff", 1.5 + 1 / 1000.0)->Range(), 0)
        << "a scale the script never gave a range";

    // More fonts in use than the manager keeps: the ones it lets go of live on with their users.
    std::vector<TOGL_Font_Base*> held;
    for (size_t i = 0; i < cap + 8; ++i) {
        TOGL_Font_Base* f = manager.GetFont("fonts\\DejaVuSans.dff", 2.0 + double(i));
        ASSERT_NE(f, nullptr);
        f->AddReference();
        held.push_back(f);
    }
    EXPECT_LE(manager.Count(), cap);
    for (size_t i = 0; i < held.size(); ++i)
        EXPECT_EQ(held[i]->CharW(u'A'), width * static_cast<int32_t>(2 + i) + 1) << i;
    for (TOGL_Font_Base* f : held)
        f->Free();
    used->Free();
    EXPECT_EQ(pages->RefCount(), static_cast<int32_t>(manager.Count()));
    manager.Clear();
}

} // namespace
} // namespace kelm::test
