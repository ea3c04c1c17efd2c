// The bitmap font file: both variants read back what was written, links carry no pixels, and
// damaged files are refused before anything is read past their end.
#include "core/archive/pak_format.h"
#include "core/text/little_endian.h"
#include "core/text/stream.h"
#include "pictures/qvfont2.h"

#include <cstring>
#include <gtest/gtest.h>

namespace kelm {
namespace {

// Builds four characters, each at an edge of the format. A stores 3 x 2 = 6 pixels, B only a link,
// and the codes 0x4E2D and 0xFFFF lie far beyond the Latin letters. The third value in each record
// is the link; a character that names itself there holds its own pixels.
TQVFont SampleFont() {
    TQVFont f;
    f.FMaxW = 3;
    f.FMaxH = 2;
    f.FChars['A'] = TQVFontChar{3, 2, 'A', {1, 2, 3, 4, 5, 6}, 0};
    f.FChars['B'] = TQVFontChar{3, 2, 'A', {}, 0}; // shows the pixels of A
    f.FChars[0x4E2D] = TQVFontChar{2, 1, int16_t(0x4E2D), {9, 8}, 0};
    // The link is a signed 16-bit number, so 0xFFFF is kept as -1 and must still match its own
    // character.
    f.FChars[0xFFFF] = TQVFontChar{1, 1, int16_t(0xFFFF), {7}, 0};
    return f;
}

TEST(QVFont2, BothVariantsReadBackWhatWasWritten) {
    for (bool plain : {false, true}) {
        std::vector<uint8_t> file = WriteQVFont(SampleFont(), plain);
        // Only the packed variant starts with the seven signature bytes; the reader has to tell
        // the plain one apart without them.
        EXPECT_EQ(std::memcmp(file.data(), QVFONT2, 7) == 0, !plain);
        EXPECT_EQ(Get16(file.data() + 64), 4);
        TMemoryStream stream(file);
        TQVFont f;
        f.LoadFromStream(stream, true, "Fonts\\test");
        EXPECT_EQ(f.FMaxW, 3);
        EXPECT_EQ(f.FMaxH, 2);
        EXPECT_EQ(f.FChars['A'].Data, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(f.FChars['B'].Link, 'A');
        EXPECT_TRUE(f.FChars['B'].Data.empty());
        EXPECT_EQ(f.Glyph('B'), &f.FChars['A']);
        EXPECT_EQ(f.FChars[0x4E2D].Data, (std::vector<uint8_t>{9, 8}));
        EXPECT_EQ(f.FChars[0xFFFF].Data, (std::vector<uint8_t>{7}));
        EXPECT_EQ(f.Glyph('C'), nullptr);

        TQVFont metrics;
        // With the third argument false only the sizes are kept. The width of A is then 3, yet
        // Glyph returns null because there are no pixels to show.
        metrics.LoadFromMemory(file.data(), file.size(), false, "m");
        EXPECT_EQ(metrics.FChars['A'].W, 3);
        EXPECT_TRUE(metrics.FChars['A'].Data.empty());
        EXPECT_EQ(metrics.Glyph('A'), nullptr);
    }
    // A record whose link names another character is followed at once by the next record.
    std::vector<uint8_t> file = WriteQVFont(SampleFont());
    // The first record starts at 70: code, width, height and link take 8 bytes, the packed length
    // at 78 takes 4, then the block follows. The next record's code must come right after it.
    EXPECT_EQ(Get16(file.data() + 70 + 8 + 4 + Get32(file.data() + 78)), 'B');

    TQVFont empty;
    // A bare 70-byte header with a count of zero is a valid font without characters, not a damaged
    // one.
    std::vector<uint8_t> none(70, 0);
    empty.LoadFromMemory(none.data(), none.size(), true, "none");
    EXPECT_EQ(empty.FChars['A'].W, 0);
}

TEST(QVFont2, DamagedFilesAreRefused) {
    std::vector<uint8_t> good = WriteQVFont(SampleFont());
    // Changes a copy of the good file, so each case carries exactly one kind of damage.
    auto with = [&](auto change) {
        auto f = good;
        change(f);
        return f;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        const char* message;
    };
    // A glyph that unpacks to more than its (changed) height allows.
    std::vector<uint8_t> wrongSize = with([](auto& f) { Put16(f.data() + 74, 1); });
    for (const Case& c : std::vector<Case>{
             {"short header", std::vector<uint8_t>(good.begin(), good.begin() + 69),
              "header cut short"},
             {"count past the end", with([](auto& f) { Put16(f.data() + 64, 5000); }),
              "more characters than the file holds"},
             {"block past the end", with([](auto& f) { Put32(f.data() + 78, 100000); }),
              "glyph cut short"},
             {"negative block", with([](auto& f) { Put32(f.data() + 78, 0x80000000u); }),
              "glyph cut short"},
             {"wrong unpacked size", wrongSize, "glyph 65 does not unpack to its size"},
             {"plain glyph past the end",
              [&] {
                  // Offset 72 is the width of A. At 200 x 2 the plain glyph would need 400 bytes,
                  // more than the file has left.
                  auto f = WriteQVFont(SampleFont(), true);
                  Put16(f.data() + 72, 200);
                  return f;
              }(),
              "glyph cut short"},
         }) {
        TQVFont f;
        try {
            f.LoadFromMemory(c.file.data(), c.file.size(), true, "Fonts\\bad");
            // This failure does not end the test, so the remaining cases still run.
            ADD_FAILURE() << "read: " << c.what;
        } catch (const EFontException& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("Font Fonts\\bad is damaged: ") + c.message)
                << c.what;
        }
        // A refused file must leave no half-read character behind, even where the sizes of A were
        // read before the damage showed.
        EXPECT_EQ(f.FChars['A'].W, 0) << c.what;
    }
}

} // namespace
} // namespace kelm
