// Packing and unpacking of the sprite set pixel codings.
#include "tools/content/gm_codings.h"

#include "core/text/little_endian.h"
#include "tools/content/qv_palette.h"

#include <algorithm>
#include <cstdlib>

namespace kelm::content {

uint8_t AlphaOfLevel(int level) {
    // Level 0 is a pixel coded but not seen (what alpha 1 to 27 packs to); the least alpha that
    // still packs to it keeps it through a read and a write, where 252 would turn it black.
    if (level == 0) return 1;
    // PackA's (a + 4) >> 5 undoes this: level 1 reads as 28 and packs to 32 >> 5 = 1, level 8
    // reads as 252 and packs to 256 >> 5 = 8.
    return uint8_t((level * 32 - 4) & 0xFF);
}

uint16_t ScaleHicolor(uint16_t c, int level) {
    // Each mask clears the low bits of every channel that the shift would push into the channel
    // below. The parts can then be added or subtracted as whole words without a carry: at level 3
    // a red of 31 becomes 3 + 7 = 10, at level 7 it becomes 31 - 3 = 28.
    auto eighth = [](uint16_t v) { return uint16_t((v & 0xC718) >> 3); };
    auto quarter = [](uint16_t v) { return uint16_t((v & 0xE79C) >> 2); };
    auto half = [](uint16_t v) { return uint16_t((v & 0xF7DE) >> 1); };
    switch (level) {
    case 0:
        return 0;
    case 1:
        return eighth(c);
    case 2:
        return quarter(c);
    case 3:
        return uint16_t(eighth(c) + quarter(c));
    case 4:
        return half(c);
    case 5:
        return uint16_t(eighth(c) + half(c));
    case 6:
        return uint16_t(quarter(c) + half(c));
    case 7:
        return uint16_t(c - eighth(c));
    default:
        return c;
    }
}

namespace {

// The channel value (8 bits) read from a stored A colour: the unfaded value when writing it back
// scales to the stored channel again, else the nearest value that does, so that a read and a
// write leave every colour as it was. The channel lies at `shift` with `bits` bits.
uint8_t ChannelPacking(uint8_t unfaded, uint16_t stored, int level, int shift, int bits) {
    const int mask = (1 << bits) - 1, drop = 8 - bits;
    const int want = (stored >> shift) & mask;
    auto share = [&](int v) { return (ScaleHicolor(uint16_t(v << shift), level) >> shift) & mask; };
    const int packed = unfaded >> drop;
    if (share(packed) == want) return unfaded;
    // Scaling drops bits, so several values may give the stored one. At level 4 a stored red of 5
    // comes from 10 or 11; with an unfaded value of 12 the search takes 11. On a tie the lower
    // value stays.
    int best = -1;
    for (int v = 0; v <= mask; ++v)
        if (share(v) == want && (best < 0 || std::abs(v - packed) < std::abs(best - packed)))
            best = v;
    // No value fits when the stored channel is above what its level can reach, such as red 31 at
    // level 1, where the most is 3; the unfaded value then stands.
    return best < 0 ? unfaded : uint8_t(best << drop);
}

} // namespace

// The caller must pass pixels already zeroed, since skips only move p and write nothing.
void UnpackX(const uint8_t* src, size_t size, uint8_t* pixels, size_t total) {
    size_t i = 0, p = 0;
    while (i < size && p < total) {
        uint8_t b = src[i++];
        if (b < 0x80) {
            p += std::min<size_t>(b, total - p);
        } else if (b < 0xC0) {
            if (i >= size) break;
            uint8_t v = src[i++];
            size_t n = std::min<size_t>(b & 0x3F, total - p);
            std::fill_n(pixels + p, n, v);
            p += n;
        } else {
            size_t n = b & 0x3F;
            n = std::min({n, total - p, size - i});
            std::copy_n(src + i, n, pixels + p);
            // The full count is stepped over even when fewer pixels were copied. That may carry i
            // past size, which ends the loop.
            i += b & 0x3F;
            p += n;
        }
    }
}

void UnpackZ(const uint8_t* src, size_t size, uint32_t height, uint8_t* pixels, uint8_t* depth,
             size_t total) {
    // Starts behind the row table and runs through all the rows in one pass; the offsets are not
    // read. A table longer than the data leaves the loop unentered.
    size_t i = size_t(height) * 4, p = 0;
    while (i < size && p < total) {
        uint8_t c = src[i++];
        if (i >= size) break;
        uint8_t v = src[i++];
        if (c != 0) {
            pixels[p] = c;
            depth[p] = v;
            ++p;
        } else {
            p += std::min<size_t>(v, total - p);
        }
    }
}

void UnpackS(const uint8_t* src, size_t size, uint8_t* pixels, size_t total) {
    size_t i = 0, p = 0;
    while (i < size && p < total) {
        uint8_t b = src[i++];
        size_t n = std::min<size_t>(b & 0x7F, total - p);
        if (b & 0x80) std::fill_n(pixels + p, n, uint8_t(1));
        p += n;
    }
}

void UnpackA(const uint8_t* src, size_t size, uint8_t* rgb, uint8_t* alpha, size_t total) {
    size_t i = 0, p = 0;
    while (i < size && p < total) {
        uint8_t b = src[i++];
        if (b & 0x80) {
            // A colour cut off by the end of the data is dropped and the pixel stays clear.
            if (size - i < 2) break;
            uint8_t a = AlphaOfLevel(b & 0x0F);
            uint16_t c = Get16(src + i);
            i += 2;
            uint8_t r, g, bl;
            w5652rgb(c, r, g, bl);
            unfadergba(r, g, bl, a);
            const int level = b & 0x0F;
            r = ChannelPacking(r, c, level, 11, 5);
            g = ChannelPacking(g, c, level, 5, 6);
            bl = ChannelPacking(bl, c, level, 0, 5);
            rgb[p * 3] = bl;
            rgb[p * 3 + 1] = g;
            rgb[p * 3 + 2] = r;
            alpha[p] = a;
            ++p;
        } else {
            size_t n = b & 0x7F;
            if (n == 0) n = 128;
            p += std::min(n, total - p);
        }
    }
}

void UnpackE(const uint8_t* src, size_t size, uint8_t* rgb, uint8_t* alpha, size_t total) {
    size_t n = std::min(size, total);
    for (size_t p = 0; p < n; ++p)
        if (src[p] != 0) {
            // Only the first of the three colour bytes carries the pixel's value; PackE reads the
            // same one back.
            rgb[p * 3] = src[p];
            alpha[p] = 255;
        }
}

std::vector<uint8_t> PackX(const uint8_t* px, size_t total) {
    std::vector<uint8_t> out;
    out.reserve(total * 2 + 2);
    size_t pos = 0;
    while (pos < total) {
        // The frame's last pixel is left out of both searches, so it always ends as a run of its
        // own.
        size_t limit = total - pos - 1;
        // Literals run up to the first four equal pixels, or to the limit when there are none.
        // Pixels 1 2 3 give C2 01 02 and then 81 03 for the last; five pixels of 5 give 84 05 and
        // 81 05.
        size_t literal = limit;
        if (limit > 3) {
            for (size_t p = 0; p + 4 <= limit; ++p)
                if (px[pos + p] == px[pos + p + 1] && px[pos + p] == px[pos + p + 2] &&
                    px[pos + p] == px[pos + p + 3]) {
                    literal = p;
                    break;
                }
        }
        while (literal > 0) {
            size_t n = std::min<size_t>(literal, 63);
            out.push_back(uint8_t(0xC0 | n));
            out.insert(out.end(), px + pos, px + pos + n);
            pos += n;
            literal -= n;
        }
        // literal never exceeds total - pos - 1, so at least one pixel is left here and px[pos]
        // can be read. For the last pixel limit is 0 and run stays 1.
        limit = total - pos - 1;
        uint8_t v = px[pos];
        size_t run = 1;
        while (run < limit && px[pos + run] == v)
            ++run;
        pos += run;
        while (run > 0) {
            // A clear run needs one byte per 127 pixels, as a byte below 0x80 is the skip itself;
            // any other value takes two bytes per 63 pixels.
            if (v == 0) {
                size_t n = std::min<size_t>(run, 127);
                out.push_back(uint8_t(n));
                run -= n;
            } else {
                size_t n = std::min<size_t>(run, 63);
                out.push_back(uint8_t(0x80 | n));
                out.push_back(v);
                run -= n;
            }
        }
    }
    out.shrink_to_fit();
    return out;
}

std::vector<uint8_t> PackZ(const uint8_t* px, const uint8_t* depth, uint32_t width,
                           uint32_t height) {
    const size_t table = size_t(height) * 4;
    std::vector<uint8_t> out(table);
    out.reserve(table + size_t(width) * height * 2 + 2);
    auto flush = [&out](uint32_t& t) {
        if (t > 0) {
            out.push_back(0);
            out.push_back(uint8_t(t));
            t = 0;
        }
    };
    uint32_t t = 0;
    for (uint32_t y = 0; y < height; ++y) {
        // A transparent run is closed before the row's entry is taken, so each entry points at
        // the row's own first code.
        if (y > 0) flush(t);
        // With no depths, width 3 and rows 0 7 0 and 0 0 9, the first row packs to 00 01 07 00 and
        // 00 01, so the second row's entry is 6.
        Put32(out.data() + size_t(y) * 4, uint32_t(out.size() - table));
        for (uint32_t x = 0; x < width; ++x) {
            size_t i = size_t(y) * width + x;
            if (px[i] != 0) {
                flush(t);
                out.push_back(px[i]);
                out.push_back(depth ? depth[i] : 0);
            } else if (++t == 255) {
                flush(t);
            }
        }
    }
    flush(t);
    out.shrink_to_fit();
    return out;
}

std::vector<uint8_t> PackS(const uint8_t* px, size_t total) {
    std::vector<uint8_t> out;
    if (total == 0) return out;
    out.reserve(total * 2);
    bool shadow = px[0] != 0;
    uint32_t run = 1;
    auto emit = [&] { out.push_back(uint8_t(run | (shadow ? 0x80 : 0))); };
    for (size_t i = 1; i < total; ++i) {
        bool s = px[i] != 0;
        if (s == shadow) {
            // The check comes before the pixel is counted, so a run closes at 126: 130 shadow
            // pixels pack to FE and 84, that is 126 + 4.
            if (run + 1 == 127) {
                emit();
                run = 1;
            } else {
                ++run;
            }
        } else {
            // emit reads run and shadow by reference, so it must come before both are changed.
            emit();
            shadow = s;
            run = 1;
        }
    }
    emit();
    out.shrink_to_fit();
    return out;
}

std::vector<uint8_t> PackA(const uint8_t* rgb, const uint8_t* alpha, size_t total) {
    std::vector<uint8_t> out;
    out.reserve(total * 3 + 1);
    size_t p = 0;
    while (p < total) {
        uint8_t a = alpha[p];
        if (a == 0) {
            size_t n = 1, most = std::min<size_t>(127, total - p);
            while (n < most && alpha[p + n] == 0)
                ++n;
            out.push_back(uint8_t(n));
            p += n;
            continue;
        }
        // The inverse of AlphaOfLevel: 255 gives 259 >> 5 = 8, 128 gives 4, and 1 to 27 give 0,
        // which still writes a colour word of 0.
        int level = (a + 4) >> 5;
        out.push_back(uint8_t(0x80 + level));
        uint16_t c = rgb2w565(rgb[p * 3 + 2], rgb[p * 3 + 1], rgb[p * 3]);
        uint8_t word[2];
        Put16(word, ScaleHicolor(c, level));
        out.insert(out.end(), word, word + 2);
        ++p;
    }
    out.shrink_to_fit();
    return out;
}

std::vector<uint8_t> PackE(const uint8_t* rgb, const uint8_t* alpha, size_t total) {
    std::vector<uint8_t> out(total);
    for (size_t p = 0; p < total; ++p)
        out[p] = alpha[p] != 0 ? rgb[p * 3] : 0;
    return out;
}

} // namespace kelm::content
