// Palette building, closest-colour matching and the sprite set export.
#include "tools/content/smd_export.h"

#include "core/text/ascii_text.h"
#include "platform/path.h"
#include "tools/content/color_quantizer.h"
#include "tools/content/gm_file.h"
#include "tools/content/hsl.h"
#include "tools/content/qv_palette.h"
#include "tools/content/smd.h"

#include <cstdlib>
#include <cstring>

namespace kelm::content {

// Turns a sprite document into a game sprite set file. SaveAsGM drives the work: types A and E get
// 24-bit colour frames, the others palette indices. For those, MakePalette collects the document's
// distinct colours, has them quantised into the entries that the reserved ranges leave over, and
// writes fixed colours into those ranges; GetFrameWithPalette then maps each pixel of a frame to
// an entry. Both need the same UseSideCols, or the masked pixels and the side entries no longer
// agree.
std::function<void()> OnSpriteSetExport;
std::function<bool(TSMD&, const std::string&, TExportOptions&)> ShowSaveOptionsDialog;

// The row number is the palette entry: 0 is the colour MakePalette also gives entry 0, 1 to 24 are
// the side entries and 25 to 48 the unit entries, so the order of the rows matters.
const std::array<std::array<uint8_t, 3>, 49> MammothPalette = {{
    {32, 96, 32},   {0, 8, 0},       {0, 12, 0},      {0, 20, 0},      {0, 28, 0},
    {0, 36, 0},     {0, 44, 0},      {0, 52, 0},      {0, 60, 0},      {0, 68, 0},
    {0, 76, 0},     {0, 84, 0},      {0, 92, 0},      {0, 100, 0},     {8, 108, 8},
    {8, 116, 8},    {8, 124, 8},     {8, 132, 8},     {16, 140, 16},   {16, 148, 16},
    {24, 156, 24},  {24, 164, 24},   {32, 172, 32},   {40, 184, 40},   {48, 192, 48},
    {8, 4, 0},      {16, 8, 0},      {24, 12, 0},     {40, 16, 0},     {48, 24, 8},
    {56, 28, 8},    {64, 32, 8},     {80, 40, 16},    {88, 48, 16},    {96, 52, 16},
    {112, 60, 24},  {120, 68, 24},   {128, 76, 32},   {144, 84, 40},   {152, 92, 40},
    {160, 104, 48}, {176, 112, 56},  {184, 120, 64},  {200, 132, 72},  {208, 144, 80},
    {216, 156, 88}, {232, 164, 104}, {240, 176, 112}, {248, 192, 128},
}};

namespace {

// Inclusive ranges without gaps. MakePalette spells their sizes out as 25 (entry 0 included), 24
// and 120, so a changed bound has to be followed there.
constexpr int SideFirst = 1, SideLast = 24, UnitFirst = 25, UnitLast = 48, HairFirst = 49,
              HairLast = 168;

// num / den rounded to nearest, halves to even (num, den >= 0).
int RoundDiv(int num, int den) {
    // 47 * 3 over 6 is 23 remainder 3, a half on an odd quotient, and becomes 24; 47 * 9 over 6 is
    // 70 remainder 3 and stays 70.
    int q = num / den, r = num % den;
    if (2 * r > den || (2 * r == den && (q & 1))) ++q;
    return q;
}

TRGBTriple Mammoth(int i) {
    return MakeTriple(MammothPalette[size_t(i)][0], MammothPalette[size_t(i)][1],
                      MammothPalette[size_t(i)][2]);
}

const TRGBTriple Magenta = MakeTriple(255, 0, 255);

// The distinct colours of the document after the reserved place-holders; a colour equal to a
// place-holder is not added, so it is not quantised either.
class ColourList {
public:
    // Appended without looking at seen_, so the place-holders at the front number exactly as many
    // as the calls; MakePalette relies on this when it skips the first reserved colours.
    void AddPlaceHolder(const TRGBTriple& c) {
        Grow();
        colours_.push_back(c);
        seen_[size_t(TripleToInt(c))] = true;
    }
    void AddIfUnique(const TRGBTriple& c) {
        size_t key = size_t(TripleToInt(c));
        if (seen_[key]) return;
        seen_[key] = true;
        Grow();
        colours_.push_back(c);
    }
    const std::vector<TRGBTriple>& Colours() const { return colours_; }

private:
    void Grow() {
        if (colours_.size() == colours_.capacity()) colours_.reserve(colours_.size() + 1000);
    }
    std::vector<TRGBTriple> colours_;
    // One flag for each 24-bit colour, 16,777,216 in all, so a list is costly to create.
    std::vector<bool> seen_ = std::vector<bool>(size_t(1) << 24, false);
};

// A missing mask, or one too short to reach p, counts as unmasked. Palette building and pixel
// matching both ask here, so they agree on which pixels are ordinary.
bool Masked(const TSMDFrame& f, size_t p, bool useSideCols) {
    return useSideCols && f.SideCol && p < f.SideCol->size() && (*f.SideCol)[p] != 0;
}

int Distance(const TRGBTriple& a, const TRGBTriple& b) {
    return std::abs(a.rgbtRed - b.rgbtRed) + std::abs(a.rgbtGreen - b.rgbtGreen) +
           std::abs(a.rgbtBlue - b.rgbtBlue);
}

// The entry closest to the colour; equal distances go to the entry whose luminosity is nearer
// the colour's, then to the lower index.
int FindClosestFromPalette(const TGM_Palette& pal, const std::array<uint8_t, 256>& lums,
                           const TRGBTriple& c) {
    const int lum = GetLumonisity(c);
    int best = 0, bestDist = 1 << 30, bestLum = 1 << 30;
    for (int i = 0; i < 256; ++i) {
        int d = Distance(pal[size_t(i)], c);
        int l = std::abs(int(lums[size_t(i)]) - lum);
        // Strict comparisons keep the earlier entry on a full tie: at equal distance, luminosity
        // gaps of 5, 3 and 3 pick the second entry.
        if (d < bestDist || (d == bestDist && l < bestLum)) {
            best = i;
            bestDist = d;
            bestLum = l;
        }
    }
    return best;
}

// Every pixel of a canvas of 5-6-5 colours to its closest entry (a colour once).
std::vector<uint8_t> Make8BitBMP(const std::vector<uint16_t>& canvas, const TGM_Palette& pal) {
    std::array<uint8_t, 256> lums{};
    for (size_t i = 0; i < 256; ++i)
        lums[i] = GetLumonisity(pal[i]);
    // A cache by 5-6-5 value, with -1 for not looked up yet, so the 256-entry search runs at most
    // once per distinct value. The elements are signed and 16 bits wide to hold -1 beside 0 to
    // 255.
    std::vector<int16_t> known(65536, -1);
    std::vector<uint8_t> out(canvas.size());
    for (size_t p = 0; p < canvas.size(); ++p) {
        int16_t& k = known[canvas[p]];
        if (k < 0) k = int16_t(FindClosestFromPalette(pal, lums, hicolor_to_color(canvas[p])));
        out[p] = uint8_t(k);
    }
    return out;
}

// The side entry holding exactly this colour, or 0.
int GetSideCol_RGB(const TGM_Palette& pal, const TRGBTriple& c) {
    for (int i = SideFirst; i <= SideLast; ++i)
        if (pal[size_t(i)] == c) return i;
    // 0 can mean not found because the search begins at entry 1.
    return 0;
}

// The side entry whose grey is nearest the luminosity, the lowest on a tie.
int GetSideCol(const TGM_Palette& pal, uint8_t lum) {
    int best = SideFirst, bestDiff = 1 << 30;
    for (int i = SideFirst; i <= SideLast; ++i) {
        const TRGBTriple& e = pal[size_t(i)];
        // In the ordinary ramp entry 1 is (8, 0, 0) with grey 2 and entry 2 is (18, 3, 1) with
        // grey 7, so luminosity 5 is 3 and 2 away and picks entry 2.
        int grey = (e.rgbtRed + e.rgbtGreen + e.rgbtBlue) / 3;
        int diff = std::abs(grey - int(lum));
        if (diff < bestDiff) {
            best = i;
            bestDiff = diff;
        }
    }
    return best;
}

} // namespace

// Place-holders stand at the front of the list while the colours of all frames are collected
// behind them and quantised; the fixed colours are written into the reserved entries last. Without
// UseSideCols the other three flags have no effect, and a mammoth ignores HasHair.
TGM_Palette TSMD::MakePalette(bool UseSideCols, bool IsUnit, bool HasHair, bool IsMammoth) {
    ColourList list;
    // Kept equal to the number of place-holders: 1, 25, 49 or 169. It is both the index of the
    // first document colour in the list and the first palette entry open to the quantiser.
    int reserved = 1;
    list.AddPlaceHolder(Magenta);
    if (UseSideCols) {
        for (int x = SideFirst; x <= SideLast; ++x)
            list.AddPlaceHolder(MakeTriple(0, uint8_t(5 * x), uint8_t((29 * x) % 256)));
        reserved = 25;
        if (IsUnit) {
            if (IsMammoth) {
                for (int x = UnitFirst; x <= UnitLast; ++x)
                    list.AddPlaceHolder(Mammoth(x));
                reserved += 24;
            } else {
                for (int x = UnitFirst; x <= UnitLast; ++x)
                    list.AddPlaceHolder(MakeTriple(0, uint8_t(5 * x), uint8_t(3 * x)));
                reserved += 24;
                if (HasHair) {
                    for (int x = HairFirst; x <= HairLast; ++x)
                        list.AddPlaceHolder(MakeTriple(0, uint8_t((2 * x) % 256), uint8_t(x)));
                    reserved += 120;
                }
            }
        }
    }
    for (int32_t i = 0; i < FrameCount(); ++i) {
        TSMDLayer& layer = GetLayer(i, 0);
        SetupLayer(layer);
        const TSMDFrame& f = *Frame(i);
        for (size_t p = 0; p < PlaneSize(); ++p)
            if ((*layer.Trans)[p] != 0 && !Masked(f, p, UseSideCols))
                list.AddIfUnique(hicolor_to_color((*layer.RGB16)[p]));
    }

    TGM_Palette pal;
    pal.fill(Magenta);
    const auto& colours = list.Colours();
    if (colours.size() > size_t(reserved)) {
        // The collected colours as one row of a 24-bit bitmap.
        std::vector<uint8_t> row;
        row.reserve((colours.size() - size_t(reserved)) * 3);
        // Each distinct colour goes in once, so a colour used by one pixel weighs as much as one
        // that fills a frame.
        for (size_t i = size_t(reserved); i < colours.size(); ++i) {
            row.push_back(colours[i].rgbtBlue);
            row.push_back(colours[i].rgbtGreen);
            row.push_back(colours[i].rgbtRed);
        }
        TColorQuantizer quantizer(256 - reserved, 8);
        quantizer.ProcessImage(row.data(), row.size() / 3);
        std::vector<TRGBQuad> table = quantizer.GetColorTable();
        // The second bound keeps the copy inside the palette whatever table size comes back; a
        // shorter table leaves the remaining entries magenta.
        for (size_t i = 0; i < table.size() && size_t(reserved) + i < 256; ++i)
            pal[size_t(reserved) + i] =
                TRGBTriple{table[i].rgbBlue, table[i].rgbGreen, table[i].rgbRed};
    }
    // This green is what the palette stores; GetFrameWithPalette puts magenta in its own copy for
    // matching.
    pal[0] = MakeTriple(32, 96, 32);
    if (UseSideCols) {
        if (IsMammoth) {
            for (int i = 0; i <= UnitLast; ++i)
                pal[size_t(i)] = Mammoth(i);
        } else {
            // Two ramps of twelve steps, (8, 0, 0) to (120, 28, 16) and (120, 28, 16) to (248,
            // 128, 96). Entries 12 and 13 therefore hold the same colour, and an exact match
            // returns 12.
            for (int e = SideFirst; e <= SideLast; ++e) {
                int f;
                TRGBTriple t;
                if (e <= 12) {
                    f = e - 1;
                    t = MakeTriple(uint8_t(RoundDiv(112 * f, 11) + 8),
                                   uint8_t(RoundDiv(28 * f, 11)), uint8_t(RoundDiv(16 * f, 11)));
                } else {
                    f = e - 13;
                    t = MakeTriple(uint8_t(RoundDiv(128 * f, 11) + 120),
                                   uint8_t(RoundDiv(100 * f, 11) + 28),
                                   uint8_t(RoundDiv(80 * f, 11) + 16));
                }
                pal[size_t(e)] = t;
            }
            if (IsUnit) {
                for (int e = UnitFirst; e <= UnitLast; ++e) {
                    // f runs from 0 to 23, giving (8, 4, 0) up to (238, 184, 123), so each channel
                    // fits its byte.
                    int f = e - UnitFirst;
                    pal[size_t(e)] =
                        MakeTriple(uint8_t(10 * f + 8), uint8_t(RoundDiv(47 * f, 6) + 4),
                                   uint8_t(RoundDiv(16 * f, 3)));
                }
                if (HasHair)
                    for (int e = HairFirst; e <= HairLast; ++e) {
                        int f = e - HairFirst;
                        pal[size_t(e)] = MakeTriple(uint8_t(2 * f), uint8_t(RoundDiv(4 * f, 3)),
                                                    uint8_t(RoundDiv(2 * f, 3)));
                    }
            }
        }
    }
    return pal;
}

std::vector<uint8_t> TSMD::GetFrameWithPalette(int32_t frame, const TGM_Palette& pal,
                                               bool UseSideCols) {
    // No ordinary pixel may land on a side-colour entry, and entry 0 stands for transparency.
    TGM_Palette matching = pal;
    matching[0] = Magenta;
    if (UseSideCols)
        for (int i = SideFirst; i <= SideLast; ++i)
            matching[size_t(i)] = Magenta;

    TSMDLayer& layer = GetLayer(frame, 0);
    SetupLayer(layer);
    const TSMDFrame& f = *Frame(frame);
    const uint16_t magenta565 = color_to_hicolor(Magenta);
    std::vector<uint16_t> canvas(PlaneSize());
    // Transparent and masked pixels get their index after the matching, so here they share one
    // value and cost a single search.
    for (size_t p = 0; p < PlaneSize(); ++p)
        canvas[p] =
            ((*layer.Trans)[p] == 0 || Masked(f, p, UseSideCols)) ? magenta565 : (*layer.RGB16)[p];
    std::vector<uint8_t> indices = Make8BitBMP(canvas, matching);
    for (size_t p = 0; p < PlaneSize(); ++p) {
        if ((*layer.Trans)[p] == 0) indices[p] = 0;
        if (Masked(f, p, UseSideCols)) {
            TRGBTriple c = hicolor_to_color((*layer.RGB16)[p]);
            // Searches pal, not matching, whose side entries are magenta by now. An exact ramp
            // colour keeps its entry; another colour is placed by brightness alone.
            int side = GetSideCol_RGB(pal, c);
            indices[p] = uint8_t(side != 0 ? side : GetSideCol(pal, GetLumonisity(c)));
        }
    }
    return indices;
}

uint8_t ExportTypeOfFile(const std::string& fileName) {
    std::string ext = AsciiLower(platform::FileExtension(fileName));
    if (ext == ".gma") return GM_Type_A;
    if (ext == ".gme") return GM_Type_E;
    if (ext == ".gms") return GM_Type_S;
    if (ext == ".gmx") return GM_Type_X;
    return GM_Type_Z;
}

void SaveAsGM(TSMD& doc, const std::string& fileName, bool UseSideCols, bool IsUnit, bool HasHair,
              bool IsMammoth) {
    const uint8_t type = ExportTypeOfFile(fileName);
    TGM_File gm(type);
    gm.SetSize(doc.Width(), doc.Height());
    gm.AddFrames(doc.FrameCount());
    const TGM_Palette pal = doc.MakePalette(UseSideCols, IsUnit, HasHair, IsMammoth);
    for (int32_t i = 0; i < doc.FrameCount(); ++i) {
        if (type == GM_Type_A || type == GM_Type_E) {
            // GetFrameRGB also sets up layer 0, so it has to run before Trans is dereferenced
            // below.
            std::vector<uint8_t> colours = doc.GetFrameRGB(i);
            const TSMDLayer& layer0 = doc.GetLayer(i, 0);
            gm.SetFrameRGB(i, colours.data(), layer0.Trans->data());
        } else {
            std::vector<uint8_t> indices = doc.GetFrameWithPalette(i, pal, UseSideCols);
            const TSMDFrame& f = *doc.Frame(i);
            // A depth plane of another size is replaced by zeros, since SetFrameRGB8 gets a bare
            // pointer and no length.
            std::vector<uint8_t> depth = f.ZBuff && f.ZBuff->size() == doc.PlaneSize()
                                             ? *f.ZBuff
                                             : std::vector<uint8_t>(doc.PlaneSize());
            gm.SetFrameRGB8(i, indices.data(), depth.data());
        }
        const TSMDFrame& f = *doc.Frame(i);
        if (f.ExtraDataSize > 0) {
            TGM_Frame& g = *gm.Frame(i);
            // Room for the offset, which the writer fills, then the attachment points.
            g.ExtraData.assign(4, 0);
            g.ExtraData.insert(g.ExtraData.end(), f.ExtraData.begin(),
                               f.ExtraData.begin() +
                                   std::min<size_t>(f.ExtraData.size(), f.ExtraDataSize));
            // Two points take 12 bytes in the document and 16 in the set. The resize also pads
            // with zeros when ExtraData is shorter than ExtraDataSize says.
            g.ExtraData.resize(size_t(f.ExtraDataSize) + 4, 0);
            // Without the cap, 65,535 + 4 would wrap to 3 in 16 bits.
            g.ExtraDataSize = uint16_t(std::min<size_t>(g.ExtraData.size(), 0xFFFF));
        }
    }
    // If this throws, neither the palette nor the hook is reached; if the palette save throws, the
    // set has already been saved.
    gm.SaveToFile(fileName);
    // Type S also stores palette indices but gets no .p16.
    if (type == GM_Type_X || type == GM_Type_Z)
        SaveQVPalette(platform::ChangeFileExtension(fileName, ".p16"), pal);
    // Only a set that was written leaves the editor's document saved.
    if (OnSpriteSetExport) OnSpriteSetExport();
}

bool SaveAsGMOptions(TSMD& doc, const std::string& fileName) {
    TExportOptions options;
    // The hook is tested first because calling an empty std::function throws.
    if (!ShowSaveOptionsDialog || !ShowSaveOptionsDialog(doc, fileName, options)) return false;
    SaveAsGM(doc, fileName, options.UseSideCols, options.IsUnit, options.HasHair,
             options.IsMammoth);
    return true;
}

} // namespace kelm::content
