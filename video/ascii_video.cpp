// The character-cell film; see ascii_video.h.
#include "video/ascii_video.h"

#include "core/archive/file_loader.h"
#include "core/text/file_hooks.h"
#include "core/text/little_endian.h"
#include "platform/path.h"
#include "render/image_decoders.h"
#include "video/ogl_video.h"
#include "video/prcx.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <png.h>

namespace kelm {

// Has to be set before a film is opened and left alone afterwards: the constructor sizes the
// picture by it and DrawFrame lays out the characters by it.
bool ASCII_DOUBLE = false;

// Replaceable source of the font files. It may be empty or return null; LoadASCIIFont then reports
// failure.
std::function<std::unique_ptr<TStream>(const std::string& name)> AsciiFileLoader =
    [](const std::string& name) { return QV_FileLoader(name, false); };

namespace {

// One font is shared by all films. As a function-local static it is built on first use, whatever
// the order of static initialisation.
TASCIIFont& Font() {
    static TASCIIFont font;
    return font;
}

// Frames a file may hold, empty ones inserted for gaps included.
constexpr int64_t kMaxFrmFrames = int64_t(1) << 20;
// The constructor reads one byte more than this, which is how it tells a file at the limit from a
// longer one.
constexpr size_t kMaxFrmBytes = size_t(1) << 30;

} // namespace

const TASCIIFont& ASCIIFont() {
    return Font();
}

void ResetASCIIFont() {
    Font() = TASCIIFont();
}

// Takes over a ready font, so LoadASCIIFont reads no files afterwards. A brightness table of the
// wrong size is computed anew from font.Brightness, which must then be filled.
void InstallASCIIFont(TASCIIFont font) {
    if (font.BT.size() != size_t(ASCII_Font_CharCount) * ASCII_Font_CharCount)
        MakeASCIIBrightnessTable(font);
    font.Loaded = true;
    Font() = std::move(font);
}

// Cuts the font picture, 16 glyphs to a row, into cells stored bottom row first and sums up each
// cell's brightness on a 7 by 14 grid for MakeASCIIBrightnessTable. The input has four bytes per
// pixel and its bottom line first.
void ReadASCIIGlyphs(TASCIIFont& font, const uint8_t* bgra, int32_t w, int32_t h) {
    font.Glyphs.assign(ASCII_Font_CharCount, {});
    font.Brightness.assign(ASCII_Font_CharCount, {});
    for (int32_t g = 0; g < ASCII_Font_CharCount; ++g) {
        int32_t sum[7][14] = {};
        for (int32_t y = 0; y < kAsciiCellH; ++y) {
            // Picture line (from the top) of glyph row y, whose row 0 is the cell's bottom.
            const int32_t line = (g / 16) * kAsciiCellH + 14 - y;
            for (int32_t x = 0; x < kAsciiCellW; ++x) {
                const int32_t px = (g % 16) * kAsciiCellW + x;
                uint8_t* out = &font.Glyphs[size_t(g)][size_t(y * kAsciiCellW + x) * 3];
                // Pixels beyond a picture that is too small stay black instead of being read.
                if (line < h && px < w) {
                    const uint8_t* in = bgra + (size_t(h - 1 - line) * size_t(w) + size_t(px)) * 4;
                    out[0] = in[0];
                    out[1] = in[1];
                    out[2] = in[2];
                }
                // The 8 by 15 pixels fall on 7 by 14 bins by integer division: columns 0 and 1
                // share bin 0, column 7 lands in bin 6, and rows do likewise.
                sum[(x * 7) / 8][(y * 14) / 15] += (out[0] + out[1] + out[2]) / 3;
            }
        }
        // 120 pixels spread over 98 bins, so the sums are divided by the average number of pixels
        // in a bin.
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 14; ++y)
                font.Brightness[size_t(g)][size_t(x)][size_t(y)] =
                    int32_t(std::nearbyint(double(sum[x][y]) / (120.0 / 98.0)));
    }
}

// For each ordered pair of glyphs, finds the character whose brightness grid is nearest, by
// squared differences, to the average of the two. DrawFrame uses it for the in-between characters
// at double size. The work grows with the cube of the character count, so a ready table saves much
// time.
void MakeASCIIBrightnessTable(TASCIIFont& font) {
    font.BT.assign(size_t(ASCII_Font_CharCount) * ASCII_Font_CharCount, 32);
    for (int32_t p = 0; p < ASCII_Font_CharCount; ++p)
        for (int32_t n = 0; n < ASCII_Font_CharCount; ++n) {
            int32_t mix[7][14];
            for (int x = 0; x < 7; ++x)
                for (int y = 0; y < 14; ++y)
                    mix[x][y] = (uint8_t(font.Brightness[size_t(p)][size_t(x)][size_t(y)]) +
                                 uint8_t(font.Brightness[size_t(n)][size_t(x)][size_t(y)])) /
                                2;
            int64_t best = 100000000;
            int32_t bestCode = 32;
            for (int32_t c = 0; c < ASCII_Font_CharCount; ++c) {
                int64_t total = 0;
                // A sum already as large as the best cannot win: lower codes win ties.
                for (int x = 0; x < 7 && total < best; ++x)
                    for (int y = 0; y < 14; ++y) {
                        const int64_t d =
                            font.Brightness[size_t(c)][size_t(x)][size_t(y)] - mix[x][y];
                        total += d * d;
                    }
                if (total < best) {
                    best = total;
                    // The table holds character codes, which start at 32; DrawFrame subtracts 32
                    // again to get a glyph index.
                    bestCode = c + 32;
                }
            }
            // The first glyph selects the row and the second the column; match in DrawFrame
            // indexes the same way.
            font.BT[size_t(p) * ASCII_Font_CharCount + size_t(n)] = uint8_t(bestCode);
        }
}

// The constructor of TASCII calls this for every film, but the files are read only until it
// succeeds once. A failure leaves Loaded unset, so the next film tries again.
bool LoadASCIIFont() {
    TASCIIFont& font = Font();
    if (font.Loaded) return true;
    std::unique_ptr<TStream> png = AsciiFileLoader ? AsciiFileLoader(kAsciiFontFile) : nullptr;
    if (!png) return false;
    int32_t w = 0, h = 0, bits = 0;
    uint8_t trans = 0;
    std::vector<uint8_t> pixels;
    // A damaged picture counts as a missing font; the exception does not reach the film's
    // constructor.
    try {
        pixels = LoadPNG(*png, w, h, bits, trans);
    } catch (const std::exception&) {
        return false;
    }
    ReadASCIIGlyphs(font, pixels.data(), w, h);
    font.Loaded = true;
    std::unique_ptr<TStream> bright = AsciiFileLoader(kAsciiBrightFile);
    // Reading one byte beyond the table's size lets the size test reject a file that is too long.
    // The table is optional: without a fitting one it is computed from the glyphs.
    const std::string table = bright ? ReadToEnd(*bright, 224 * 224 + 1) : std::string();
    if (table.size() == size_t(224) * 224)
        font.BT.assign(table.begin(), table.end());
    else
        MakeASCIIBrightnessTable(font);
    return true;
}

// Three box blurs in a row come close to a Gaussian blur. The result holds their radii, the first
// m from the smaller odd width and the rest from the next odd one.
std::array<int32_t, 3> BoxRadiiForGauss(double R) {
    const double wIdeal = std::sqrt(12 * R * R / 3 + 1);
    int32_t wl = int32_t(wIdeal);
    // Widths must be odd so that a box has a middle value. For R = 5 the ideal is about 10.05,
    // giving 9 and 11; mIdeal is 1.5, which rounds to 2, and the radii are 4, 4 and 5.
    if (wl % 2 == 0) --wl;
    const int32_t wu = wl + 2;
    const double mIdeal = (12 * R * R - 3.0 * wl * wl - 12.0 * wl - 9) / (-4.0 * wl - 4);
    const int32_t m = int32_t(std::nearbyint(mIdeal));
    std::array<int32_t, 3> radii{};
    for (int i = 0; i < 3; ++i)
        radii[size_t(i)] = ((i < m ? wl : wu) - 1) / 2;
    return radii;
}

namespace {

// One box pass over a line of n values (step apart); writes n - 1 of them into the target.
void BoxLine(const uint8_t* s, uint8_t* t, int32_t n, int32_t step, int32_t r) {
    // A line shorter than the box is left as the target holds it.
    if (n < 2 * r + 1) return;
    const double width = 2.0 * r + 1;
    auto at = [&](int32_t i) { return int32_t(s[ptrdiff_t(i) * step]); };
    // A running sum gains the value entering the window and drops the one leaving it, so the cost
    // of a line does not depend on r.
    int64_t sum = 0;
    for (int32_t i = 0; i < r; ++i)
        sum += at(i);
    int32_t ti = 0, li = 0, ri = r;
    // At the start nothing leaves the window yet; places before the line add nothing to the sum.
    for (int32_t i = 0; i < r; ++i, ++ti) {
        sum += at(ri++);
        t[ptrdiff_t(ti) * step] = uint8_t(std::nearbyint(double(sum) / width));
    }
    for (int32_t i = 0; i < n - 2 * r - 1; ++i, ++ti) {
        sum += at(ri++) - at(li++);
        t[ptrdiff_t(ti) * step] = uint8_t(std::nearbyint(double(sum) / width));
    }
    // Past the end of the line its last value is repeated in place of the missing ones.
    const int32_t last = at(n - 1);
    for (int32_t i = 0; i < r; ++i, ++ti) {
        sum += last - at(li++);
        t[ptrdiff_t(ti) * step] = uint8_t(std::nearbyint(double(sum) / width));
    }
}

// Blurs the rows and then the columns, leaving the result in dst; src is overwritten on the way.
void BoxBlur(std::vector<uint8_t>& src, std::vector<uint8_t>& dst, int32_t W, int32_t H,
             int32_t r) {
    for (int32_t y = 0; y < H; ++y)
        BoxLine(&src[size_t(y) * size_t(W)], &dst[size_t(y) * size_t(W)], W, 1, r);
    // The column pass has to read the blurred rows. The copy also makes both buffers equal, so the
    // values BoxLine leaves unwritten keep the row pass's result.
    src = dst;
    for (int32_t x = 0; x < W; ++x)
        BoxLine(&src[size_t(x)], &dst[size_t(x)], H, W, r);
}

} // namespace

// Only the middle byte of each pixel, green, is blurred and changed. The picture is tightly packed
// with three bytes per pixel.
void AddGlow(uint8_t* picture, int32_t W, int32_t H, double R) {
    if (W <= 0 || H <= 0) return;
    const size_t count = size_t(W) * size_t(H);
    std::vector<uint8_t> a(count), b(count, 0);
    for (size_t i = 0; i < count; ++i)
        a[i] = picture[i * 3 + 1];
    const std::array<int32_t, 3> radii = BoxRadiiForGauss(R);
    // The buffers swap roles after each pass, so after the third the result is in b.
    BoxBlur(a, b, W, H, radii[0]);
    BoxBlur(b, a, W, H, radii[1]);
    BoxBlur(a, b, W, H, radii[2]);
    for (size_t i = 0; i < count; ++i) {
        uint8_t& g = picture[i * 3 + 1];
        // The sharp picture is dimmed by 60 before the glow is added: 200 with a glow of 90 gives
        // 230, and 40 gives 90. The sum is capped at 255.
        g = uint8_t(std::min(255, std::max(0, int(g) - 60) + int(b[i])));
    }
}

// Reads the whole film into memory, then settles the picture size and the buffer. On failure
// FError gets a message and FReady is not set, which DrawFrame and DoExport check.
TASCII::TASCII(TStream& stream) {
    const bool font = LoadASCIIFont();
    const std::string bytes = ReadToEnd(stream, kMaxFrmBytes + 1);
    if (bytes.size() > kMaxFrmBytes) {
        FError = "the file is too large";
        return;
    }
    // The current format opens with a length byte of 6 and the six characters of the identifier;
    // anything else is tried as the older format.
    const bool current =
        bytes.size() >= 7 && uint8_t(bytes[0]) == 6 && bytes.compare(1, 6, FRM_HEADER_ID) == 0;
    const bool read = current ? ReadCurrent(bytes) : ReadOlder(bytes);
    if (!read) return;
    if (ASCII_DOUBLE) {
        // 32767 is the largest size whose double still fits the 16-bit fields.
        if (FWidth > 32767 || FHeight > 32767) {
            FError = "the picture does not fit 16 bits at double size";
            return;
        }
        FWidth = uint16_t(FWidth * 2);
        FHeight = uint16_t(FHeight * 2);
    }
    if (!font) FError = "the font picture is missing";
    if (int64_t(FWidth) * FHeight > kPrxMaxPixels) FError = "the picture is too large";
    // Decided last, after the doubled size is known, so the buffer is allocated only for a picture
    // within the pixel limit.
    FReady = font && FError.empty() && FWidth > 0 && FHeight > 0;
    if (FReady) FFrameBuf.assign(size_t(FWidth) * FHeight * 3, 0);
    FFinished = false;
}

// Reads the header fields at fixed offsets, then one size and its packed cells per frame. Each
// frame shares the header's columns and rows.
bool TASCII::ReadCurrent(const std::string& bytes) {
    if (bytes.size() < size_t(kFrmHeaderSize)) {
        FError = "the file ends inside its header";
        return false;
    }
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    if (p[8] != 0) {
        FError = "the header's zero byte is not zero";
        return false;
    }
    const uint32_t count = Get32(p + 9), columns = Get32(p + 13), rows = Get32(p + 17);
    // The products are taken in 64 bits, so a huge column count cannot wrap around into the
    // permitted range. Passing also means that both counts fit the frame's int16_t fields.
    if (uint64_t(columns) * kAsciiCellW > 65535 || uint64_t(rows) * kAsciiCellH > 65535) {
        FError = "the picture does not fit 16 bits";
        return false;
    }
    size_t at = kFrmHeaderSize;
    // Every record takes at least its size field.
    if (count > (bytes.size() - at) / 4) {
        FError = "the frame count " + std::to_string(count) + " does not fit the file";
        return false;
    }
    FWidth = uint16_t(columns * kAsciiCellW);
    FHeight = uint16_t(rows * kAsciiCellH);
    // The count was checked against the file's length first, so a damaged one cannot ask for an
    // enormous reservation.
    FFrames.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        if (bytes.size() - at < 4) {
            FError = "the file ends inside frame " + std::to_string(i);
            return false;
        }
        const int32_t size = int32_t(Get32(p + at));
        at += 4;
        // The position never passes the end of the data, so the subtraction does not wrap; a
        // negative size is refused before the conversion to size_t.
        if (size < 0 || size_t(size) > bytes.size() - at) {
            FError = "frame " + std::to_string(i) + " does not fit the file";
            return false;
        }
        // An empty frame still takes its place in the list, which keeps the numbers of the later
        // frames right.
        if (size == 0) {
            AddEmptyFrame(1);
            continue;
        }
        TASCII_Frame frame;
        frame.Width = int16_t(columns);
        frame.Height = int16_t(rows);
        frame.Data.assign(p + at, p + at + size);
        at += size_t(size);
        FFrames.emplace_back(std::move(frame));
    }
    return true;
}

// Here each frame carries its own number and size, and the picture size comes from the first
// record. Numbers left out become empty frames.
bool TASCII::ReadOlder(const std::string& bytes) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    if (bytes.size() < 4) {
        FError = "the file is too short";
        return false;
    }
    const int32_t count = int32_t(Get32(p));
    size_t at = 4;
    // The smallest record: 13 bytes of fields, of which the byte after the number is not read, and
    // 4 bytes following the data.
    constexpr size_t kRecord = 4 + 1 + 2 + 2 + 4 + 4;
    if (count < 0 || size_t(count) > (bytes.size() - at) / kRecord) {
        FError = "the frame count " + std::to_string(count) + " does not fit the file";
        return false;
    }
    int64_t previous = -1;
    for (int32_t i = 0; i < count; ++i) {
        if (bytes.size() - at < kRecord) {
            FError = "the file ends inside frame " + std::to_string(i);
            return false;
        }
        const int64_t id = int32_t(Get32(p + at));
        TASCII_Frame frame;
        frame.Width = int16_t(Get16(p + at + 5));
        frame.Height = int16_t(Get16(p + at + 7));
        const int32_t size = int32_t(Get32(p + at + 9));
        at += 13;
        // The 4 bytes behind the data are counted in; the check for a whole record above ensures
        // that they can be subtracted.
        if (size < 0 || size_t(size) > bytes.size() - at - 4) {
            FError = "frame " + std::to_string(i) + " does not fit the file";
            return false;
        }
        // With previous at 1 and id at 5, three empty frames stand for 2, 3 and 4. A number that
        // does not advance adds no gap. The limit is tested before the frames are added.
        if (id > previous + 1) {
            if (int64_t(FFrames.size()) + (id - previous - 1) > kMaxFrmFrames) {
                FError = "the frame numbers jump beyond what a film holds";
                return false;
            }
            AddEmptyFrame(int32_t(id - previous - 1));
        }
        previous = id;
        // Later frames may have other sizes; DrawFrame clips them to this picture.
        if (i == 0) {
            if (frame.Width < 0 || frame.Height < 0 || frame.Width * kAsciiCellW > 65535 ||
                frame.Height * kAsciiCellH > 65535) {
                FError = "the picture does not fit 16 bits";
                return false;
            }
            FWidth = uint16_t(frame.Width * kAsciiCellW);
            FHeight = uint16_t(frame.Height * kAsciiCellH);
        }
        if (size == 0) {
            AddEmptyFrame(1);
        } else {
            frame.Data.assign(p + at, p + at + size);
            FFrames.emplace_back(std::move(frame));
        }
        // Steps over the data and the 4 bytes behind it, also when the frame was empty.
        at += size_t(size) + 4;
    }
    if (bytes.size() - at < 4 || int32_t(Get32(p + at)) != kFrmOldEndMark) {
        FError = "the end mark is missing";
        return false;
    }
    return true;
}

// An entry without a value makes DrawFrame show a black picture.
void TASCII::AddEmptyFrame(int32_t Count) {
    for (int32_t i = 0; i < Count; ++i)
        FFrames.emplace_back(std::nullopt);
}

// Copies a glyph with its background into the picture, CX and CY being its lower left corner.
// Glyph and picture both store the bottom row first, so the rows need no flipping.
void TASCII::DrawChar(int32_t CX, int32_t CY, int32_t glyph) {
    const TASCIIFont& font = Font();
    if (glyph < 0 || glyph >= ASCII_Font_CharCount || size_t(glyph) >= font.Glyphs.size()) return;
    const auto& g = font.Glyphs[size_t(glyph)];
    for (int32_t y = 0; y < kAsciiCellH; ++y) {
        const int32_t row = CY + y;
        // Rows outside the picture are cut off one by one, but a character that would stick out at
        // the side is not drawn at all.
        if (row < 0 || row >= FHeight || CX < 0 || CX + kAsciiCellW > FWidth) continue;
        std::memcpy(&FFrameBuf[(size_t(row) * FWidth + size_t(CX)) * 3],
                    &g[size_t(y) * kAsciiCellW * 3], size_t(kAsciiCellW) * 3);
    }
}

// Unpacks a frame into keepCols by keepRows codes, top row first. A byte of 255 is followed by a
// run length and a code; other bytes are single codes. Cells the data does not reach stay 0.
std::vector<uint8_t> TASCII::Cells(const TASCII_Frame& frame, int32_t keepCols,
                                   int32_t keepRows) const {
    const int64_t cols = std::max<int16_t>(frame.Width, 0);
    const int64_t rows = std::max<int16_t>(frame.Height, 0);
    keepCols = int32_t(std::min<int64_t>(std::max(keepCols, 0), cols));
    keepRows = int32_t(std::min<int64_t>(std::max(keepRows, 0), rows));
    std::vector<uint8_t> cells(size_t(keepCols) * size_t(keepRows), 0);
    // Runs go on across rows of the frame's own width; what lies beyond the kept rows and
    // columns is read past, not stored.
    const int64_t count = int64_t(keepRows) * cols;
    int64_t cell = 0;
    size_t at = 0;
    auto put = [&](uint8_t code) {
        // In a frame 4 cells wide, the bytes 7, 255, 5, 9 put 7 in the first cell and 9 in the
        // next five, two of which lie in the second row.
        const int64_t x = cell % cols;
        if (x < keepCols) cells[size_t(cell / cols) * size_t(keepCols) + size_t(x)] = code;
        ++cell;
    };
    while (cell < count && at < frame.Data.size()) {
        const uint8_t b = frame.Data[at++];
        if (b != 255) {
            put(b);
            continue;
        }
        // A run cut off by the end of the data ends the decoding; what was read so far is kept.
        if (at + 2 > frame.Data.size()) break;
        const uint8_t n = frame.Data[at], c = frame.Data[at + 1];
        at += 2;
        for (int k = 0; k < n && cell < count; ++k)
            put(c);
    }
    return cells;
}

void TASCII::DrawFrame(int32_t FrameID) {
    if (!FReady) return;
    // Clearing comes before the checks, so an empty frame or a number out of range leaves a black
    // picture.
    std::fill(FFrameBuf.begin(), FFrameBuf.end(), 0);
    if (FrameID < 0 || FrameID >= FrameCount() || !FFrames[size_t(FrameID)]) return;
    const TASCII_Frame& frame = *FFrames[size_t(FrameID)];
    // A frame may claim more cells than the picture shows: only those the picture shows are
    // kept, and one more column and row for the in-between characters at its edges.
    const int32_t scale = ASCII_DOUBLE ? 2 : 1;
    const int32_t cols = std::min<int32_t>(std::max<int16_t>(frame.Width, 0),
                                           FWidth / (kAsciiCellW * scale) + 1),
                  rows = std::min<int32_t>(std::max<int16_t>(frame.Height, 0),
                                           FHeight / (kAsciiCellH * scale) + 1);
    std::vector<uint8_t> cells = Cells(frame, cols, rows);
    // Codes outside the font draw nothing.
    for (uint8_t& c : cells)
        if (c >= ASCII_Font_CharCount) c = 0;
    auto draw = [&](const std::vector<uint8_t>& grid, int32_t gc, int32_t gr) {
        for (int32_t y = 0; y < gr; ++y)
            for (int32_t x = 0; x < gc; ++x) {
                const uint8_t code = grid[size_t(y) * size_t(gc) + size_t(x)];
                // Cells count rows from the top, the picture from the bottom: at a height of 30,
                // row 0 is drawn at 15 and row 1 at 0. Code 0 is background and is skipped.
                if (code != 0) DrawChar(kAsciiCellW * x, FHeight - 15 - 15 * y, code);
            }
    };
    if (!ASCII_DOUBLE) {
        draw(cells, cols, rows);
        return;
    }
    // At double size the real characters go to the even places of a grid twice as wide and high,
    // and the gaps are filled with characters chosen by match.
    const int32_t gc = 2 * cols, gr = 2 * rows;
    std::vector<uint8_t> grid(size_t(gc) * size_t(gr), 0);
    auto g = [&](int32_t x, int32_t y) -> uint8_t& {
        return grid[size_t(y) * size_t(gc) + size_t(x)];
    };
    const std::vector<uint8_t>& bt = Font().BT;
    auto match = [&](uint8_t a, uint8_t b) {
        return uint8_t(bt[size_t(a) * ASCII_Font_CharCount + b] - 32);
    };
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x < cols; ++x)
            g(2 * x, 2 * y) = cells[size_t(y) * size_t(cols) + size_t(x)];
    // Even rows come first because the odd rows are blended from them. The last column has no
    // right neighbour and repeats the left one, so cells A and B become A, mix, B, B.
    for (int32_t y = 0; y < gr; y += 2)
        for (int32_t x = 1; x < gc; x += 2)
            g(x, y) = x + 1 < gc ? match(g(x - 1, y), g(x + 1, y)) : g(x - 1, y);
    // Odd rows blend the rows above and below, including the places just filled; the last row and
    // the last column repeat the character above.
    for (int32_t y = 1; y < gr; y += 2)
        for (int32_t x = 0; x < gc; ++x) {
            if (y + 1 >= gr)
                g(x, y) = g(x, y - 1);
            else
                g(x, y) = x + 1 < gc ? match(g(x, y - 1), g(x, y + 1)) : g(x, y - 1);
        }
    draw(grid, gc, gr);
}

// Writes one numbered PNG per frame into the folder, creating it if needed. It draws in the film's
// own buffer, which is left showing the last frame drawn. The first failed write ends the export
// and earlier pictures stay.
bool TASCII::DoExport(const std::string& Directory, bool DoGlow) {
    if (!FReady) return false;
    std::string folder = Directory;
    std::replace(folder.begin(), folder.end(), '\\', '/');
    if (!platform::CreateDirectories(folder)) return false;
    const size_t row = size_t(FWidth) * 3;
    std::vector<uint8_t> rgb(row * FHeight);
    for (int32_t i = 0; i < FrameCount(); ++i) {
        DrawFrame(i);
        if (DoGlow) AddGlow(FFrameBuf.data(), FWidth, FHeight, 5);
        // Picture row j (bottom first) is PNG line height - 1 - j, red, green, blue.
        for (size_t j = 0; j < FHeight; ++j) {
            const uint8_t* in = &FFrameBuf[j * row];
            uint8_t* out = &rgb[(size_t(FHeight) - 1 - j) * row];
            for (size_t x = 0; x < FWidth; ++x) {
                out[x * 3] = in[x * 3 + 2];
                out[x * 3 + 1] = in[x * 3 + 1];
                out[x * 3 + 2] = in[x * 3];
            }
        }
        std::string number = std::to_string(i);
        // Numbers are padded to four digits, so 7 becomes output0007.png; longer ones are kept
        // whole.
        if (number.size() < 4) number.insert(0, 4 - number.size(), '0');
        png_image image;
        // The simplified libpng interface expects a zeroed structure with its version set before
        // the write call.
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        image.width = FWidth;
        image.height = FHeight;
        image.format = PNG_FORMAT_RGB;
        const std::string file = folder + "/output" + number + ".png";
        if (!png_image_write_to_file(&image, file.c_str(), 0, rgb.data(), png_int_32(row), nullptr))
            return false;
    }
    return true;
}

// Returns true only when Advance has moved to a new frame and it was drawn, so a caller can skip
// an unchanged picture.
bool TASCII::Idle(double FrameTime) {
    if (FFinished) return false;
    if (!Advance(FrameTime)) return false;
    DrawFrame(FFrame);
    // The glow blurs the whole picture for each frame drawn, so during playback it is left to
    // small pictures; DoExport applies it at whatever size.
    if (FWidth <= 640 && FHeight <= 480) AddGlow(FFrameBuf.data(), FWidth, FHeight, 5);
    FLastFrame = FFrame;
    SetSubtitle();
    return true;
}

// The counterpart of Cells. A run takes three bytes, so only four or more equal codes are worth
// one. The length is a single byte: 300 equal cells become runs of 255 and 45.
std::vector<uint8_t> PackFrmCells(const std::vector<uint8_t>& cells) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < cells.size();) {
        size_t run = 1;
        while (i + run < cells.size() && cells[i + run] == cells[i] && run < 255)
            ++run;
        // 255 marks a run in the data, so as a cell value it has to be written as a run even when
        // it stands alone.
        if (run >= 4 || cells[i] == 255) {
            out.insert(out.end(), {255, uint8_t(run), cells[i]});
        } else {
            out.insert(out.end(), cells.begin() + ptrdiff_t(i), cells.begin() + ptrdiff_t(i + run));
        }
        i += run;
    }
    return out;
}

// Builds a film in the format ReadCurrent reads. Each entry of frames holds the cells row by row
// from the top, and its length should be columns times rows, which is not checked here.
std::vector<uint8_t> WriteFrm(uint32_t columns, uint32_t rows,
                              const std::vector<std::vector<uint8_t>>& frames) {
    // Zero filling also provides the zero byte at offset 8 that ReadCurrent insists on.
    std::vector<uint8_t> out(kFrmHeaderSize, 0);
    out[0] = 6;
    std::memcpy(&out[1], FRM_HEADER_ID, 6);
    out[7] = 1;
    Put32(&out[9], uint32_t(frames.size()));
    Put32(&out[13], columns);
    Put32(&out[17], rows);
    for (const auto& cells : frames) {
        // A frame of nothing but zeros is stored with size 0 and reads back as an empty frame,
        // which looks the same on screen.
        const bool empty =
            std::all_of(cells.begin(), cells.end(), [](uint8_t c) { return c == 0; });
        const std::vector<uint8_t> data = empty ? std::vector<uint8_t>() : PackFrmCells(cells);
        uint8_t size[4];
        Put32(size, uint32_t(data.size()));
        out.insert(out.end(), size, size + 4);
        out.insert(out.end(), data.begin(), data.end());
    }
    return out;
}

// Returns null for other extensions. The comparison is exact, so the extension has to arrive in
// lower case with its dot.
std::unique_ptr<TOGL_Video> VideoHandler_FRM(const std::string& EXT, const std::string& Filename,
                                             const std::string& LUACallback, bool Loop, int32_t) {
    if (EXT != ".frm") return nullptr;
    // Without linear filtering the characters stay sharp.
    return OpenFrameVideo<TASCII>(Filename, LUACallback, Loop, false);
}

} // namespace kelm
