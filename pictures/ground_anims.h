// Animated ground pictures: up to 21 numbered frame sequences ("anim\lava0000.bmp",
// "anim\lava0001.bmp", ...) shown at fixed map positions, each with its frame rate from a small
// text file beside the frames ("anim\lava.txt", a line "fps <n>"). Frames are loaded into 16-bit
// layers, or 256-colour layers for 8-bit bitmaps; the ground layer advances and draws them.
#pragma once

#include "core/text/kram3_text_reader.h"
#include "pictures/layer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

constexpr int32_t MaxGroundAnims = 21;
constexpr int32_t MaxGroundAnimFrames = 61;

struct tanimgrounditem {
    PLayer src_image;
    PLayer w_image;
    PLayer256 src_image256;
    int32_t viewtime = 0;
};

struct tanimground {
    int32_t frames = 0;
    int32_t frame = 0; // the current frame, advanced by the ground layer
    long double ticksperframe = 7.0L;
    std::string basefile;
    int32_t base_x = 0, base_y = 0, base_dx = 0, base_dy = 0;
    std::array<tanimgrounditem, MaxGroundAnimFrames> items;
};

extern std::array<std::unique_ptr<tanimground>, MaxGroundAnims> animground;

// A decoded bitmap: w x h pixels, top row first; 8-bit bitmaps give palette indexes (one byte a
// pixel), the others red, green, blue (three bytes a pixel).
struct TDecodedBitmap {
    int32_t w = 0, h = 0;
    bool indexed = false;
    std::vector<uint8_t> pixels;
};
// The renderer's bitmap decoder, which the programs' wiring binds; false for a damaged file.
extern std::function<bool(const uint8_t* bytes, size_t size, TDecodedBitmap& bitmap)>
    GroundAnimBitmapDecoder;

class TGroundAnimTxT : public TKRAM3_TextReader {
public:
    // Reads name with its extension replaced by ".txt" from the archives for the slot.
    void Load(const std::string& name, int32_t slot);
    void Process(const std::string& line, void* user) override;

private:
    int32_t FID = 0;
};

// A slot outside 0..20 is "Range check error". small: the map was saved with small pictures.
void animground_add(int32_t slot, const std::string& file, int32_t x, int32_t y,
                    bool small = false);
void animground_update(int32_t slot);
bool animground_loaditem(const std::string& file, int32_t slot, int32_t n);
void animground_kill(int32_t slot);
void animground_kill_all();
std::string animground_update_int2str4(int32_t n);

} // namespace kelm
