/*
 * Reads SHP sprite sheets in two file layouts, works out which game and kind of sheet they belong
 * to, and expands their palette indexes into colour, alpha and side-colour planes. LoadFromBytes
 * recognises the layout, decodes the frames, then takes game, kind and palette from an EXTRA
 * trailer or else guesses game and kind from sizes, counts and pixels. Palettes come from files
 * chosen by those results, so they are looked up after loading. The planes are built when first
 * asked for and again after a palette change has marked the frames.
 */
#include "tools/content/shp.h"

#include "core/text/errors.h"
#include "core/text/little_endian.h"
#include "platform/path.h"
#include "tools/content/file_write.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace kelm::content {

// Indexed by TSHP_Game; the texts also serve as the names of the palette subfolders.
const std::array<const char*, 4> SHP_GameF_Str = {"TD", "RA1", "TS", "RA2"};

namespace {

constexpr size_t TDHeaderSize = 14;
constexpr size_t TSHeaderSize = 8;
constexpr size_t TSFrameHeaderSize = 24;
constexpr size_t PaletteBytes = 768;
constexpr size_t ExtraTail = 8;

// Palette name by game and palette kind (sptTem .. sptWin); empty: by sheet kind instead.
constexpr const char* PalTypeNames[4][8] = {
    {"temperat", "", "", "", "desert", "", "", "winter"},
    {"temperat", "snow", "", "", "", "", "interior", ""},
    {"isotem", "isosno", "", "", "", "", "", ""},
    {"isotem", "isosno", "isourb", "isolun", "isodes", "isourn", "", ""},
};
// Palette name by game and sheet kind; empty: the game's stUnit name.
constexpr const char* SHPPalettes[4][7] = {
    {"", "", "", "", "", "", "temperat"},
    {"temperat", "temperat", "", "", "", "temperat", "temperat"},
    {"anim", "unittem", "", "", "", "cameo", "unittem"},
    {"anim", "unittem", "", "", "", "cameo", "unittem"},
};

struct Ext {
    const char* Text;
    TSHP_PalType Type;
};
constexpr Ext Pal_EXTS[] = {
    {".shp", TSHP_PalType::sptDefault}, {".tem", TSHP_PalType::sptTem},
    {".sno", TSHP_PalType::sptSno},     {".urb", TSHP_PalType::sptUrb},
    {".lun", TSHP_PalType::sptLun},     {".des", TSHP_PalType::sptDes},
    {".ubn", TSHP_PalType::sptNewurb},  {".int", TSHP_PalType::sptInt},
    {".win", TSHP_PalType::sptWin},
};

// The top byte of the four belongs to another field, such as a frame's coding, and is masked off.
uint32_t Offset24(const uint8_t* p) {
    return Get32(p) & 0xFFFFFFu;
}

std::string WithSlash(std::string folder) {
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    return folder + "/";
}

// The error code overload turns a failed lookup into false instead of an exception.
bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// File values run from 0 to 63 and are scaled by 4, so 63 becomes 252. Bytes after the first 768
// are ignored.
TGM_Palette ReadPalette(const uint8_t* bytes, size_t size) {
    if (size < PaletteBytes) throw EReadException("The palette is shorter than 768 bytes.");
    TGM_Palette pal{};
    for (size_t k = 0; k < 256; ++k)
        pal[k] = MakeTriple(uint8_t(bytes[k * 3] * 4), uint8_t(bytes[k * 3 + 1] * 4),
                            uint8_t(bytes[k * 3 + 2] * 4));
    return pal;
}

// Reads forward through a block of bytes; every read says whether the bytes were there.
struct Reader {
    const uint8_t* Data;
    size_t Size;
    size_t Pos = 0;
    bool Byte(uint8_t& v) {
        if (Pos >= Size) return false;
        v = Data[Pos++];
        return true;
    }
    bool Word(uint16_t& v) {
        // A start position taken from a file may lie beyond the block. Size - Pos then wraps to a
        // huge number, and the second test is what refuses the read.
        if (Size - Pos < 2 || Pos > Size) return false;
        v = Get16(Data + Pos);
        Pos += 2;
        return true;
    }
};

} // namespace

std::string SHP_Palette_Directory() {
    return platform::ExecutableDir() + "palette/";
}

// Expands format 80 commands, which mix literal bytes, fills and copies from earlier output. It
// returns true at the end command or when the source runs out, and false when a command would
// write or copy outside the output; what was written until then stays. An absolute copy may read
// positions not yet written, so the caller must have filled the output.
bool decode80d(const uint8_t* src, size_t srcSize, uint8_t* out, size_t outSize) {
    Reader in{src, srcSize};
    size_t w = 0;
    // Copies count bytes from an earlier output position, one at a time so that an overlap
    // repeats what was just written.
    auto copyFrom = [&](size_t from, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            if (w >= outSize || from + i >= outSize) return false;
            out[w++] = out[from + i];
        }
        return true;
    };
    uint8_t k = 0;
    while (in.Byte(k)) {
        // Short copy, counted back from the write position: bytes 0x21 0x04 copy 2 + 3 = 5 bytes
        // from 0x104 = 260 back. A distance of 1 repeats the last byte.
        if (k < 0x80) {
            uint8_t lo = 0;
            if (!in.Byte(lo)) return true;
            const size_t rel = (size_t(k & 0x0F) << 8) | lo;
            if (rel > w) return false;
            if (!copyFrom(w - rel, size_t(k >> 4) + 3)) return false;
        } else if (k == 0x80) {
            return true;
        } else if (k < 0xC0) {
            // 0x81 to 0xBF are followed by 1 to 63 literal bytes.
            for (size_t n = k & 0x3F; n > 0; --n) {
                uint8_t v = 0;
                if (!in.Byte(v)) return true;
                if (w >= outSize) return false;
                out[w++] = v;
            }
        } else if (k < 0xFE) {
            // 0xC0 to 0xFD copy 3 to 64 bytes from a position counted from the start of the
            // output.
            uint16_t pos = 0;
            if (!in.Word(pos)) return true;
            if (!copyFrom(pos, size_t(k & 0x3F) + 3)) return false;
        } else if (k == 0xFE) {
            uint16_t count = 0;
            uint8_t v = 0;
            if (!in.Word(count) || !in.Byte(v)) return true;
            for (size_t n = 0; n < count; ++n) {
                if (w >= outSize) return false;
                out[w++] = v;
            }
        } else {
            // 0xFF is the long form of the absolute copy, with the count before the position.
            uint16_t count = 0, pos = 0;
            if (!in.Word(count) || !in.Word(pos)) return true;
            if (!copyFrom(pos, count)) return false;
        }
    }
    return true;
}

// Expands format 40 commands, which describe a frame as XOR differences from a reference frame;
// ref must hold outSize bytes. Results are as in decode80d. Pixels after the last command keep
// what the output held and are not copied from ref.
bool Decode40Tri(const uint8_t* src, size_t srcSize, const uint8_t* ref, uint8_t* out,
                 size_t outSize) {
    Reader in{src, srcSize};
    size_t w = 0;
    auto fill = [&](size_t count, int value) {
        for (size_t i = 0; i < count; ++i) {
            if (w >= outSize) return false;
            // The value is an int so that -1, meaning "copy the reference unchanged", cannot clash
            // with any byte from 0 to 255.
            out[w] = value < 0 ? ref[w] : uint8_t(value ^ ref[w]);
            ++w;
        }
        return true;
    };
    auto literal = [&](size_t count) {
        for (size_t i = 0; i < count; ++i) {
            uint8_t v = 0;
            if (!in.Byte(v)) return true;
            if (w >= outSize) return false;
            out[w] = uint8_t(v ^ ref[w]);
            ++w;
        }
        return true;
    };
    uint8_t k = 0;
    while (in.Byte(k)) {
        bool ok = true;
        if (k == 0) {
            uint8_t n = 0, v = 0;
            if (!in.Byte(n) || !in.Byte(v)) return true;
            ok = fill(n, v);
        } else if (k < 0x80) {
            ok = literal(k);
        } else if (k > 0x80) {
            ok = fill(k & 0x7F, -1);
        } else {
            // 0x80 brings a 16-bit command whose top bits choose the action, and 0 ends the frame:
            // 0x0005 copies five reference pixels, 0x8005 XORs five literals, and 0xC005 XORs five
            // pixels with the one byte that follows.
            uint16_t cw = 0;
            if (!in.Word(cw) || cw == 0) return true;
            if ((cw & 0x8000) == 0) {
                ok = fill(cw, -1);
            } else if (cw & 0x4000) {
                uint8_t v = 0;
                if (!in.Byte(v)) return true;
                ok = fill(cw & 0x3FFF, v);
            } else {
                ok = literal(cw & 0x3FFF);
            }
        }
        if (!ok) return false;
    }
    return true;
}

TSHP::TSHP() : PaletteDirectory(SHP_Palette_Directory()) {
    FPalette[0] = FTransCol;
    for (int k = 1; k < 256; ++k) {
        // A grey ramp stands in until a palette is loaded: index 1 is black, 128 is 127 and 255 is
        // white. Index 0 is left out because it is the transparent colour.
        const auto g = uint8_t(int64_t(k - 1) * 255 / 254);
        FPalette[size_t(k)] = MakeTriple(g, g, g);
    }
}

// FPalType is left alone on purpose of order: LoadFromFile sets it before LoadFromBytes clears the
// sheet a second time. The current palette also survives, so a new sheet can be shown with it.
void TSHP::Clear() {
    FFrames.clear();
    FPaletteISO.reset();
    FW = FH = 0;
    FSHPFileType = TSHP_FileType::sftNone;
}

void TSHP::SetFrameAmount(int32_t count) {
    FFrames.resize(size_t(std::max(count, 0)));
}

void TSHP::MarkFrames() {
    for (auto& f : FFrames)
        f.NeedUpd = true;
}

// The dot must come after the last slash, or a folder such as "a.b/file" would lend its extension
// to the file. The extension is compared exactly as written.
TSHP_PalType TSHP::GetPalType(const std::string& fileName) {
    const size_t slash = fileName.find_last_of("/\\");
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return TSHP_PalType::sptDefault;
    const std::string ext = fileName.substr(dot);
    for (const Ext& e : Pal_EXTS)
        if (ext == e.Text) return e.Type;
    return TSHP_PalType::sptDefault;
}

TSHP_FileType TSHP::GetSHPFileType(const uint8_t* data, size_t size) {
    if (size >= TDHeaderSize) {
        const uint16_t count = Get16(data), w = Get16(data + 6), h = Get16(data + 8);
        // Eight-byte entries follow the header, with two more after the last frame, and one of
        // those must point at the end of the file. Ten frames need 14 + 12 * 8 = 110 bytes, which
        // also keeps both reads below inside the data.
        if (count && w && h && size - TDHeaderSize >= (size_t(count) + 2) * 8) {
            const uint8_t* next = data + TDHeaderSize + size_t(count) * 8;
            if (Offset24(next) == size || Offset24(next + 8) == size) return TSHP_FileType::sftTD;
        }
    }
    if (size >= TSHeaderSize) {
        // This layout starts with a zero word where the other has its frame count, so no file can
        // pass both tests. A single frame may have no size.
        const auto zero = int16_t(Get16(data));
        const uint16_t w = Get16(data + 2), h = Get16(data + 4), count = Get16(data + 6);
        if (zero == 0 && ((w && h && count) || count == 1) &&
            size - TSHeaderSize >= size_t(count) * TSFrameHeaderSize)
            return TSHP_FileType::sftTS;
    }
    return TSHP_FileType::sftNone;
}

void TSHP::LoadFromFile(const std::string& fileName) {
    Clear();
    FPalType = GetPalType(fileName);
    const std::vector<uint8_t> bytes = ReadWholeFile(fileName);
    LoadFromBytes(bytes.data(), bytes.size());
    // Reached for an unrecognised file too, since that raises nothing and leaves the type at
    // sftNone; after an exception the former name stays.
    FFilename = fileName;
}

void TSHP::LoadFromBytes(const uint8_t* data, size_t size) {
    Clear();
    FType = TSHP_Type::stUnit;
    FSHPExtra = false;
    FSHPFileType = GetSHPFileType(data, size);
    if (FSHPFileType == TSHP_FileType::sftNone) return;
    // The frames come first because the decoders set FGame, which the trailer may then override.
    // Any failure clears the sheet, so a half-decoded one is never left behind.
    try {
        if (FSHPFileType == TSHP_FileType::sftTD)
            LoadTDRASHP(data, size);
        else
            LoadTSSHP(data, size);
        ReadExtra(data, size);
    } catch (...) {
        Clear();
        throw;
    }
    // A trailer states game and kind outright; without one FindSHPType guesses from the counts,
    // and the pixel check refines that guess and so must follow it.
    if (!FSHPExtra) {
        FindSHPType(GetCount());
        if (FSHPFileType == TSHP_FileType::sftTS) IsRA2NotTSUnitCheck();
    }
}

// Called before the frames are allocated. The product is taken in 64 bits, where three factors of
// up to 65535 still fit.
void TSHP::CheckSheetSize(uint64_t framesWithData) const {
    if (uint64_t(FW) * uint64_t(FH) * framesWithData > SHP_MaxTotalPixels)
        throw EReadException("The SHP sheet is too large: " + std::to_string(framesWithData) +
                             " frames of " + std::to_string(FW) + " x " + std::to_string(FH) +
                             " pixels.");
}

void TSHP::LoadTDRASHP(const uint8_t* data, size_t size) {
    FGame = TSHP_Game::sgTD;
    const uint16_t n = Get16(data);
    FW = Get16(data + 6);
    FH = Get16(data + 8);
    CheckSheetSize(n);
    SetFrameAmount(n);
    const size_t sheet = size_t(FW) * size_t(FH);
    std::vector<uint32_t> offsets(n);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* e = data + TDHeaderSize + i * 8;
        // An entry is a 24-bit data offset, a coding byte and a 24-bit offset naming the reference
        // frame.
        const uint32_t offset = Offset24(e);
        const uint8_t coding = e[3];
        const uint32_t refOffset = Offset24(e + 4);
        offsets[i] = offset;
        TSHP_Frame& f = FFrames[i];
        f.UsedArea = {0, 0, FW, FH};
        f.PalData = std::vector<uint8_t>(sheet, 0);
        // A coded frame may be longer than its pixels (LCW adds a byte per 63 literals), so the
        // source may run past them, up to twice their number: the codings stop at their end
        // command or when the frame is full, and a damaged file whose frames all point at one
        // long run of commands that write nothing costs no more than its pixels.
        const uint8_t* src = data + std::min<size_t>(offset, size);
        const size_t srcSize = std::min(size - std::min<size_t>(offset, size), 2 * sheet + 16);
        const std::vector<uint8_t>* ref = nullptr;
        if (coding == 0x20 && i > 0) ref = &*FFrames[i - 1].PalData;
        // Coding 0x40 names its reference by data offset, so the earlier frames are searched,
        // nearest first. The frame list already has its full size, which keeps the pointer valid
        // while decoding.
        if (coding == 0x40)
            for (size_t j = i; j-- > 0;)
                if (offsets[j] == refOffset) {
                    ref = &*FFrames[j].PalData;
                    break;
                }
        // A difference frame without a reference, such as coding 0x20 in frame 0, is read as
        // format 80. An unknown coding leaves zero pixels and an empty used area.
        if (coding == 0x80 || ((coding == 0x20 || coding == 0x40) && !ref))
            decode80d(src, srcSize, f.PalData->data(), sheet);
        else if (ref)
            Decode40Tri(src, srcSize, ref->data(), f.PalData->data(), sheet);
        else
            f.UsedArea = {};
    }
}

void TSHP::LoadTSSHP(const uint8_t* data, size_t size) {
    FGame = TSHP_Game::sgTS;
    const uint16_t count = Get16(data + 6);
    FW = Get16(data + 2);
    FH = Get16(data + 4);
    if (FW == 0 || FH == 0) {
        // A single empty frame of no size.
        FW = FH = 0;
        SetFrameAmount(1);
        return;
    }
    // Frames with offset 0 get no pixel buffer, so they do not count towards the size limit.
    uint64_t withData = 0;
    for (size_t i = 0; i < count; ++i)
        if (Get32(data + TSHeaderSize + i * TSFrameHeaderSize + 20) != 0) ++withData;
    CheckSheetSize(withData);
    SetFrameAmount(count);
    const size_t sheet = size_t(FW) * size_t(FH);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* h = data + TSHeaderSize + i * TSFrameHeaderSize;
        const uint32_t offset = Get32(h + 20);
        if (offset == 0) continue;
        TSHP_Frame& f = FFrames[i];
        f.UsedArea = {Get16(h), Get16(h + 2), Get16(h + 4), Get16(h + 6)};
        f.PalData = std::vector<uint8_t>(sheet, 0);
        uint8_t* out = f.PalData->data();
        const TSHP_Rect r = f.UsedArea;
        // Pixels of a rectangle reaching past the sheet have nowhere to go: only the rows and
        // columns inside it are decoded, so that the work stays within the sheet's pixels.
        const int32_t rows = std::clamp(FH - r.Y, 0, r.H);
        // With a sheet 60 wide, a rectangle at X 50 of width 20 keeps 10 columns; one starting
        // past the edge gives a negative difference, which is raised to 0.
        const int32_t cols = std::clamp(FW - r.X, 0, r.W);
        auto put = [&](int32_t x, int32_t y, uint8_t v) {
            out[size_t(r.Y + y) * size_t(FW) + size_t(r.X + x)] = v;
        };
        // Bit 1 of the flags marks rows stored with their own length and with runs of index 0
        // packed; otherwise the rectangle is plain bytes.
        if (Get32(h + 8) & 2) {
            Reader in{data, size, offset};
            for (int32_t y = 0; y < rows; ++y) {
                const size_t rowStart = in.Pos;
                uint16_t rowLength = 0;
                // The length counts its own two bytes, so a row of length 7 has 5 bytes of codes.
                // Less than 2 cannot be a row and ends the frame.
                if (!in.Word(rowLength) || rowLength < 2) break;
                // A pixel takes one byte and a skip two, so the columns inside the sheet are
                // reached within twice their number.
                const size_t rowEnd =
                    std::min({rowStart + rowLength, in.Pos + 2 * size_t(cols), size});
                Reader row{data, rowEnd, in.Pos};
                int32_t x = 0;
                uint8_t v = 0;
                while (x < cols && row.Byte(v)) {
                    // A nonzero byte is a pixel, while 0 is followed by how many columns to skip;
                    // those keep the 0 of the fresh buffer. The bytes 5, 0, 3, 7 set column 0 to 5
                    // and column 4 to 7.
                    if (v != 0) {
                        put(x++, y, v);
                    } else {
                        uint8_t skip = 0;
                        if (!row.Byte(skip)) break;
                        x += skip;
                    }
                }
                if (rowStart + rowLength > size) break;
                // The next row is found from the stated length and not from where decoding
                // stopped, because codes for columns outside the sheet were left unread.
                in.Pos = rowStart + rowLength;
            }
        } else {
            for (int32_t y = 0; y < rows; ++y) {
                // Rows lie r.W bytes apart in the file even when fewer columns are kept.
                const size_t rowStart = size_t(offset) + size_t(y) * size_t(r.W);
                if (rowStart >= size) break;
                const size_t have = std::min(size_t(cols), size - rowStart);
                for (size_t x = 0; x < have; ++x)
                    put(int32_t(x), y, data[rowStart + x]);
                if (have < size_t(cols)) break;
            }
        }
    }
}

// The trailer is the last 778 bytes: 768 of palette, a game byte, a kind byte, and an 8-byte tail
// whose last six are a zero and "EXTRA". A file without it is left as decoded.
void TSHP::ReadExtra(const uint8_t* data, size_t size) {
    if (size < ExtraTail + PaletteBytes + 2) return;
    const uint8_t* tail = data + size - ExtraTail;
    if (tail[2] != 0 || std::memcmp(tail + 3, "EXTRA", 5) != 0) return;
    const uint8_t* block = tail - PaletteBytes - 2;
    const uint8_t game = block[PaletteBytes];
    const uint8_t kind = block[PaletteBytes + 1];
    // Checked before the casts, since both numbers later index the palette name tables.
    if (game > uint8_t(TSHP_Game::sgRA2) || kind > uint8_t(TSHP_Type::stUnit))
        throw EReadException("The SHP file's EXTRA trailer names game " + std::to_string(game) +
                             " and kind " + std::to_string(kind) + ", which do not exist.");
    // Unlike a ".pal" file, these entries are full 8-bit values stored blue, green, red, so they
    // are not multiplied by 4.
    for (size_t k = 0; k < 256; ++k)
        FPalette[k] = TRGBTriple{block[k * 3], block[k * 3 + 1], block[k * 3 + 2]};
    FGame = TSHP_Game(game);
    FType = TSHP_Type(kind);
    FSHPExtra = true;
}

// Guesses the sheet's kind, and sometimes its game, by rules tried in order, the first match
// ending the search. What matches none keeps the stUnit set by LoadFromBytes, such as 100 frames
// of 50 x 50.
void TSHP::FindSHPType(int32_t count) {
    const bool newer = FGame == TSHP_Game::sgTS || FGame == TSHP_Game::sgRA2;
    // One or two frames of height 48 end the search here whatever their width; only widths 60 and
    // 64 can make a cameo.
    if ((count == 1 || count == 2) && FH == 48) {
        if (FW == 60 && newer) {
            FType = TSHP_Type::stCameo;
            FGame = TSHP_Game::sgRA2;
        } else if (FW == 64 && FGame != TSHP_Game::sgRA1) {
            FType = TSHP_Type::stCameo;
        }
        return;
    }
    if (FW % 24 == 0 && FH % 24 == 0) {
        // For sgTS a sheet of 48 x 48 with 20 frames is a building, while one with 21 goes on and
        // ends as an animation.
        if (FGame == TSHP_Game::sgTS && ((count >= 2 && count <= 6) || count % 2 == 0)) {
            FType = TSHP_Type::stBuilding;
            return;
        }
        if (FGame == TSHP_Game::sgTD || FGame == TSHP_Game::sgRA1) {
            FType = TSHP_Type::stBuilding;
            return;
        }
    }
    if (newer && (count == 6 || count == 8)) {
        FGame = TSHP_Game::sgRA2;
        FType = TSHP_Type::stBuilding;
        return;
    }
    if ((count >= 4 && count <= 99) || count % 2 != 0) {
        FType = TSHP_Type::stAnimation;
        // 72 frames are taken for a unit and 70 for an animation.
        if (count > 60 && count % 8 == 0) FType = TSHP_Type::stUnit;
    }
}

// Corrects the guess by looking for certain palette indexes: 12 in the first frame moves a unit to
// sgRA2, and 1 in the middle frame turns an animation into a building. The eight-frame test comes
// last so that it sees the corrected game and type.
void TSHP::IsRA2NotTSUnitCheck() {
    auto holds = [this](int32_t index, uint8_t value) {
        if (index < 0 || index >= GetCount()) return false;
        const TSHP_Frame& f = FFrames[size_t(index)];
        if (!f.PalData) return false;
        // The used area comes from the file and may reach past the sheet, so it is cut to the
        // buffer's size.
        for (int32_t y = f.UsedArea.Y; y < std::min(f.UsedArea.Y + f.UsedArea.H, FH); ++y)
            for (int32_t x = f.UsedArea.X; x < std::min(f.UsedArea.X + f.UsedArea.W, FW); ++x)
                if ((*f.PalData)[size_t(y) * size_t(FW) + size_t(x)] == value) return true;
        return false;
    };
    if (FType == TSHP_Type::stUnit && FGame == TSHP_Game::sgTS && holds(0, 12))
        FGame = TSHP_Game::sgRA2;
    if (FType == TSHP_Type::stAnimation && holds(GetCount() / 2, 1)) FType = TSHP_Type::stBuilding;
    if (FGame == TSHP_Game::sgRA2 && FType == TSHP_Type::stBuilding && GetCount() == 8)
        FType = TSHP_Type::stIsoSnoBuilding;
}

void TSHP::LoadAPalette(const uint8_t* bytes, size_t size) {
    // ReadPalette raises before the assignment when the data is too short, so the old palette then
    // stays.
    FPalette = ReadPalette(bytes, size);
    MarkFrames();
}

void TSHP::LoadPalette(const std::string& fileName) {
    if (!FileExists(fileName)) return;
    const std::vector<uint8_t> bytes = ReadWholeFile(fileName);
    LoadAPalette(bytes.data(), bytes.size());
}

// Tries the name for the file's extension, then the one for the sheet's kind, then the game's
// stUnit name. If that file is missing, "unittem.pal" of the same folder is used; if that is
// missing too, the palette does not change.
void TSHP::LoadPaletteFromDir(const std::string& folder) {
    const size_t game = size_t(FGame);
    const std::string dir = WithSlash(folder) + SHP_GameF_Str[game] + "/";
    std::string name;
    // sptDefault has no column in the table, hence the - 1.
    if (FPalType != TSHP_PalType::sptDefault) name = PalTypeNames[game][size_t(FPalType) - 1];
    if (name.empty()) name = SHPPalettes[game][size_t(FType)];
    if (name.empty()) name = SHPPalettes[game][size_t(TSHP_Type::stUnit)];
    if (FileExists(dir + name + ".pal")) {
        LoadPalette(dir + name + ".pal");
        // Records the automatic choice relative to the palette folder; the "unittem" fallback
        // leaves it as it was.
        FAutoPalette = std::string(SHP_GameF_Str[game]) + "/" + name + ".pal";
    } else if (FileExists(dir + "unittem.pal")) {
        LoadPalette(dir + "unittem.pal");
    }
}

const TGM_Palette& TSHP::GetPalette(int32_t index) {
    const bool iso = FType == TSHP_Type::stIsoSnoBuilding || FType == TSHP_Type::stIsoTemBuilding ||
                     FType == TSHP_Type::stIsoUrbBuilding;
    // The fourth frame of an iso building has a terrain palette of its own, read at first use and
    // kept until Clear.
    if (iso && index == 3) {
        if (!FPaletteISO) {
            const char* name = FType == TSHP_Type::stIsoSnoBuilding   ? "isosno"
                               : FType == TSHP_Type::stIsoTemBuilding ? "isotem"
                                                                      : "isourb";
            const std::vector<uint8_t> bytes = ReadWholeFile(
                WithSlash(PaletteDirectory) + SHP_GameF_Str[size_t(FGame)] + "/" + name + ".pal");
            FPaletteISO = ReadPalette(bytes.data(), bytes.size());
        }
        return *FPaletteISO;
    }
    // Loading a palette overwrites entry 0, so the transparent colour is put back at each request.
    FPalette[0] = FTransCol;
    return FPalette;
}

// Fills all three planes of a frame unless they are still current. The whole sheet first gets the
// transparent colour, then the used area is painted over it. A bad index raises out_of_range, and
// a sheet of no size leaves the planes empty.
void TSHP::BuildFrameRGB(int32_t index) {
    TSHP_Frame& f = FFrames.at(size_t(index));
    if ((!f.NeedUpd && !f.RGBData.empty()) || FW == 0 || FH == 0) return;
    const size_t sheet = size_t(FW) * size_t(FH);
    // Fetched before the planes are touched, so a palette that cannot be read leaves the frame as
    // it was and still due for building.
    const TGM_Palette& pal = GetPalette(index);
    f.RGBData.resize(sheet * 3);
    for (size_t p = 0; p < sheet; ++p) {
        f.RGBData[p * 3] = FTransCol.rgbtBlue;
        f.RGBData[p * 3 + 1] = FTransCol.rgbtGreen;
        f.RGBData[p * 3 + 2] = FTransCol.rgbtRed;
    }
    f.AData.assign(sheet, 0);
    f.SideCol.assign(sheet, 0);
    f.NeedUpd = false;
    // A frame without pixel data ends here, wholly transparent and marked as built.
    if (!f.PalData) return;
    const TSHP_Rect& r = f.UsedArea;
    for (int32_t y = std::max(r.Y, 0); y < std::min(r.Y + r.H, FH); ++y)
        for (int32_t x = std::max(r.X, 0); x < std::min(r.X + r.W, FW); ++x) {
            const size_t p = size_t(y) * size_t(FW) + size_t(x);
            const uint8_t i = (*f.PalData)[p];
            const TRGBTriple& c = pal[i];
            f.RGBData[p * 3] = c.rgbtBlue;
            f.RGBData[p * 3 + 1] = c.rgbtGreen;
            f.RGBData[p * 3 + 2] = c.rgbtRed;
            // Alpha is all or nothing, decided by index 0 and not by the colour, so another entry
            // of the same colour stays opaque.
            f.AData[p] = i != 0 ? 255 : 0;
            // Indexes 16 to 31 are the side-colour range: 15 and 32 give 0.
            f.SideCol[p] = i >= 16 && i <= 31 ? 255 : 0;
        }
}

// The reference is to the frame's own buffer: a later rebuild changes its contents, and Clear or a
// new load ends its life.
const std::vector<uint8_t>& TSHP::GetRGBFrame(int32_t index) {
    BuildFrameRGB(index);
    return FFrames.at(size_t(index)).RGBData;
}
const std::vector<uint8_t>& TSHP::GetAlphaFrame(int32_t index) {
    BuildFrameRGB(index);
    return FFrames.at(size_t(index)).AData;
}
const std::vector<uint8_t>& TSHP::GetSideColFrame(int32_t index) {
    BuildFrameRGB(index);
    return FFrames.at(size_t(index)).SideCol;
}

} // namespace kelm::content
