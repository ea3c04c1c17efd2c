// Fixtures of the picture tests: encoders that pack pixel arrays into each coding (so every
// blitter can be checked against the plain pixels it was made from), sprite files in memory, a
// game archive mounted from a temporary folder, and layer checksums.
#pragma once

#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/tests/pak_test_util.h"
#include "core/text/little_endian.h"
#include "pictures/blitters.h"
#include "pictures/colour_formats.h"
#include "pictures/layer.h"
#include "pictures/picset.h"
#include "pictures/side_colours.h"
#include "pictures/sprite_file.h"
#include "platform/tests/support/temp_folder.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kelm::test {

// Pixel arrays in row order; -1 is a transparent pixel.
using Pixels = std::vector<int32_t>;

inline std::vector<uint8_t> EncodeX(const Pixels& px) {
    std::vector<uint8_t> out;
    size_t i = 0;
    while (i < px.size()) {
        size_t j = i;
        if (px[i] < 0) {
            while (j < px.size() && px[j] < 0 && j - i < 127)
                ++j;
            out.push_back(uint8_t(j - i));
        } else if (i + 1 < px.size() && px[i + 1] == px[i]) {
            while (j < px.size() && px[j] == px[i] && j - i < 63)
                ++j;
            out.push_back(uint8_t(0x80 | (j - i)));
            out.push_back(uint8_t(px[i]));
        } else {
            while (j < px.size() && px[j] >= 0 && j - i < 63 &&
                   !(j + 1 < px.size() && px[j + 1] == px[j] && j > i))
                ++j;
            out.push_back(uint8_t(0xC0 | (j - i)));
            for (size_t k = i; k < j; ++k)
                out.push_back(uint8_t(px[k]));
        }
        i = j;
    }
    return out;
}

// Shadow pixels are those >= 0.
inline std::vector<uint8_t> EncodeS(const Pixels& px) {
    std::vector<uint8_t> out;
    size_t i = 0;
    while (i < px.size()) {
        bool shadow = px[i] >= 0;
        size_t j = i;
        while (j < px.size() && (px[j] >= 0) == shadow && j - i < 126)
            ++j;
        out.push_back(uint8_t((shadow ? 0x80 : 0) | (j - i)));
        i = j;
    }
    return out;
}

// 'A' pixels: level in bits 16..19, colour in the low 16 bits; -1 transparent.
inline int32_t APix(int32_t level, uint16_t colour) {
    return (level << 16) | colour;
}
inline std::vector<uint8_t> EncodeA(const Pixels& px) {
    std::vector<uint8_t> out;
    size_t i = 0;
    while (i < px.size()) {
        if (px[i] < 0) {
            size_t j = i;
            while (j < px.size() && px[j] < 0 && j - i < 127)
                ++j;
            out.push_back(uint8_t(j - i));
            i = j;
        } else {
            out.push_back(uint8_t(0x80 | (px[i] >> 16)));
            out.push_back(uint8_t(px[i]));
            out.push_back(uint8_t(px[i] >> 8));
            ++i;
        }
    }
    return out;
}

inline std::vector<uint8_t> EncodeE(const Pixels& px) {
    std::vector<uint8_t> out;
    for (int32_t p : px)
        out.push_back(p < 0 ? 0 : uint8_t(p));
    return out;
}

// 'Z' pixels: index in bits 8..15, relative depth in the low byte; -1 transparent.
inline int32_t ZPix(int32_t index, int32_t depth) {
    return (index << 8) | depth;
}
inline std::vector<uint8_t> EncodeZ(const Pixels& px, int32_t dx, int32_t dy) {
    std::vector<uint8_t> table(4 * size_t(dy)), codes;
    for (int32_t r = 0; r < dy; ++r) {
        Put32(table.data() + 4 * r, uint32_t(codes.size()));
        int32_t run = 0;
        for (int32_t c = 0; c < dx; ++c) {
            int32_t p = px[size_t(r) * dx + c];
            if (p < 0) {
                if (++run == 255) {
                    codes.push_back(0), codes.push_back(255);
                    run = 0;
                }
                continue;
            }
            if (run) codes.push_back(0), codes.push_back(uint8_t(run));
            run = 0;
            codes.push_back(uint8_t(p >> 8));
            codes.push_back(uint8_t(p));
        }
        if (run) codes.push_back(0), codes.push_back(uint8_t(run));
    }
    table.insert(table.end(), codes.begin(), codes.end());
    return table;
}

// 'T' pixels: the index into the backed-up area, or -1 to skip.
inline std::vector<uint8_t> EncodeT(const Pixels& px, int32_t dx, int32_t dy) {
    std::vector<uint8_t> out(4 * size_t(dy));
    for (int32_t r = 0; r < dy; ++r) {
        Put32(out.data() + 4 * r, uint32_t(out.size()));
        int32_t run = 0;
        auto put = [&](uint16_t v) {
            out.push_back(uint8_t(v));
            out.push_back(uint8_t(v >> 8));
        };
        for (int32_t c = 0; c < dx; ++c) {
            int32_t p = px[size_t(r) * dx + c];
            if (p < 0) {
                if (++run == 255) put(0xFFFF), run = 0;
                continue;
            }
            if (run) put(uint16_t(0xFF00 | run));
            run = 0;
            put(uint16_t(p));
        }
        if (run) put(uint16_t(0xFF00 | run));
    }
    return out;
}

inline std::vector<uint8_t> Encode(uint8_t typ, const Pixels& px, int32_t dx, int32_t dy) {
    switch (typ) {
    case 'X':
        return EncodeX(px);
    case 'S':
        return EncodeS(px);
    case 'A':
        return EncodeA(px);
    case 'E':
        return EncodeE(px);
    case 'Z':
        return EncodeZ(px, dx, dy);
    default:
        return EncodeT(px, dx, dy);
    }
}

inline TSpritePicture Picture(uint8_t typ, const Pixels& px, uint16_t dx, uint16_t dy,
                              int16_t ox = 0, int16_t oy = 0) {
    TSpritePicture p;
    p.dx = dx;
    p.dy = dy;
    if (ox || oy) p.extra = SpriteOffsetBlock(ox, oy);
    p.data = Encode(typ, px, dx, dy);
    return p;
}

// A picture set of n pictures of 3 x 3 pixels, centred: picture i all of colour 0x0421 * i at
// alpha level 8 ('A'), or with palette there all of palette index i ('X').
inline std::unique_ptr<TPicSet> NumberedPictures(int32_t n, bool palette = false) {
    const uint8_t typ = palette ? 'X' : 'A';
    std::vector<TSpritePicture> pics;
    for (int32_t i = 1; i <= n; ++i)
        pics.push_back(Picture(
            typ, palette ? Pixels(9, i) : Pixels(9, APix(8, uint16_t(0x0421 * i))), 3, 3, -1, -1));
    auto file = WriteSpriteFile(typ, false, pics);
    auto set = std::make_unique<TPicSet>("test", 1);
    set->load_picfile_image("test", file.data(), file.size());
    return set;
}

// 64-bit FNV-1a over the colour rows (and depth rows) of a layer, spare bytes left out.
inline uint64_t LayerChecksum(const tlayer& l, bool depth = false) {
    uint64_t h = 1469598103934665603ull;
    for (int32_t y = 0; y < l.dy; ++y) {
        const uint16_t* row = depth ? l.zrow(y) : l.row(y);
        for (int32_t x = 0; x < l.dx; ++x) {
            h = (h ^ (row[x] & 0xFF)) * 1099511628211ull;
            h = (h ^ (row[x] >> 8)) * 1099511628211ull;
        }
    }
    return h;
}

// Mounts an archive holding `files` as the game archive, in a folder of the test's own.
class GameArchive {
public:
    explicit GameArchive(const std::map<std::string, std::vector<uint8_t>>& files) {
        dir_ = test::FreshFolder().string() + "/";
        SetExeDir(dir_);
        FreeGamePaks();
        ArchiveComposer a;
        for (const auto& [name, body] : files)
            a.Add(name, body);
        WriteBytes(dir_ + "game.QVP", a.Build());
        GamePak = std::make_unique<TPak>("game", "", "game");
    }
    ~GameArchive() { FreeGamePaks(); }

private:
    static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::string dir_;
};

// Sets the colour format for one test and puts the start value back.
class ScopedFormat {
public:
    explicit ScopedFormat(bool f565) : old_(PixForm565) { PixForm565 = f565; }
    ~ScopedFormat() { PixForm565 = old_; }

private:
    bool old_;
};

// Puts back, at the end of a test, whether pictures made ready are drawn two blocks at once.
class ScopedWideBlocks {
public:
    ScopedWideBlocks() : old_(wide_made_blocks()) {}
    ~ScopedWideBlocks() { set_wide_made_blocks(old_); }

private:
    bool old_;
};

// Whether the 24 entries of ramp slot in pal are the ramp of colour.
inline bool RampIs(const tpal* pal, int32_t slot, uint32_t colour) {
    if (!pal) return false;
    tpal probe{};
    prepare_color(&probe, slot, RampLength, 1, colour);
    for (int32_t i = slot; i < slot + RampLength; ++i)
        if ((*pal)[i] != probe[i]) return false;
    return true;
}

} // namespace kelm::test
