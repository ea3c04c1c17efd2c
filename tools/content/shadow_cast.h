// The shadow caster: every picture of a depth sprite set (type Z), with the parts attached to
// it, is drawn into a canvas's depth plane; every pixel with a height is thrown onto the ground
// along one fixed light, small gaps are closed, and the result is kept as a one-byte-per-pixel
// mask. The masks are then packed into a shadow sprite set (type S, ".gms").
//
// Mask bytes: bit 0 the pixel lies in shadow, bit 7 the object itself covers it (its depth is
// not 0). A mask kept for the file is reduced to bit 0 first.
#pragma once

#include "core/diag/exception.h"
#include "pictures/layer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelm::content {

class TGM_File;

// A shadow thrown outside the canvas: the caster's assertion with its unit and line.
class EShadowCastError : public Exception {
    using Exception::Exception;
};

// The light: the sprites' view angle, the light's elevation and its direction, in radians.
struct TLight {
    double V = 0;
    double E = 0;
    double D = 0;
};

// Light kind 0 for units, vehicles and buildings; 1 (steeper) for the environment.
TLight blackbox_light(int32_t kind);

// Ground column and height-flipped ground row of the point at column x, height-flipped row y
// and height z; halves round to even.
void blackbox_project(const TLight& light, int32_t x, int32_t y, int32_t z, int32_t& gx,
                      int32_t& gy);

// The most pictures one cast set may hold.
constexpr int32_t MaxCastPictures = 1000;

// One attached part of a vehicle: a wheel set and how its pictures follow the chassis's.
struct TWheelEntry {
    std::string File; // full path of the ".gmz"
    int32_t Kind = 0;
};
// The sets of one vehicle, as paths of ".gmz" files on the disk or, for a file the disk does not
// hold, names in the game's archives (an empty or missing one draws nothing, except the chassis,
// which drives the cast).
struct TVehicleSets {
    std::string Chassis;
    std::string Engine;
    std::string Control;
    std::vector<TWheelEntry> Wheels; // at most 8 are used
};

class TShadowCaster {
public:
    // Each routine sets the light and the canvas, loads the sets and leaves the masks
    // 1 .. PictureCount() filled. A driving set that cannot be read raises the reader's error;
    // one of more than MaxCastPictures pictures raises EReadException.
    void cast_human(const std::string& bodyFile, const std::string& headFile);
    void cast_building(const std::string& file);
    void cast_environment(const std::string& file);
    void cast_single_small(const std::string& file);
    void cast_vehicle(const TVehicleSets& sets);

    void cast_init(int32_t w, int32_t h);
    void cast_make_mask(int32_t slot);

    // The closing step's growing of one value by a pixel along both axes.
    static void mask_grow(std::vector<uint8_t>& mask, int32_t w, int32_t h, uint8_t v);
    // The closing: the shadow spreads by one pixel and gaps of up to two pixels close.
    static void mask_close(std::vector<uint8_t>& mask, int32_t w, int32_t h);

    int32_t Width() const { return W_; }
    int32_t Height() const { return H_; }
    int32_t PictureCount() const { return count_; }
    int32_t LightKind() const { return lightKind_; }
    // Mask n (1 .. PictureCount()), W x H bytes row by row.
    std::vector<uint8_t>& Mask(int32_t n) { return masks_.at(size_t(n)); }
    tlayer* DepthLayer() { return layer_.get(); }

    void blackbox_set_light(int32_t kind);

    // Draws frame n (1-based) of a depth set into the depth plane at (x, y) plus the frame's
    // offset: each opaque pixel's depth byte plus z, where it is not behind the plane's value.
    void draw_picz(const TGM_File* set, int32_t n, int32_t x, int32_t y, int32_t z);

private:
    void cast_project_mask(std::vector<uint8_t>& mask);
    void cast_flat(const std::string& file, int32_t w, int32_t h, int32_t kind);
    void SetCount(int32_t count);

    int32_t W_ = 0;
    int32_t H_ = 0;
    int32_t cx_ = 0;
    int32_t cy_ = 0;
    PLayer layer_;
    std::vector<uint16_t> palette_; // the drawing's colours are never looked at
    int32_t count_ = 0;
    std::vector<std::vector<uint8_t>> masks_;
    int32_t lightKind_ = 0;
    TLight light_ = blackbox_light(0);
};

// An attachment point of a picture's extra data block (4 bytes of offset, then 6 bytes per
// point: i16 x, y, z); false when the block has no point k (0-based).
bool picture_point(const TGM_File* set, int32_t n, int32_t k, int32_t& x, int32_t& y, int32_t& z);

// The shadow sprite file being built: each mask is cropped to its shadow and packed in runs.
class TShadowFile {
public:
    // `name` is the output path without extension.
    void shadow_file_begin(const std::string& name);
    // The file keeps the mask; its bytes should be 0 or 1.
    void shadow_file_add(int32_t w, int32_t h, std::vector<uint8_t> mask);
    // Writes name + ".gms" whole (missing folders are made; a failed write keeps the old one).
    void shadow_file_save();
    std::vector<uint8_t> Bytes() const;
    int32_t Count() const { return int32_t(pictures_.size()); }

private:
    struct Picture {
        int32_t W = 0;
        int32_t H = 0;
        std::vector<uint8_t> Mask;
    };
    std::string name_;
    std::vector<Picture> pictures_;
};

// Runs over a stream of bytes: zeros as their count, others as 128 plus their count, up to 127.
std::vector<uint8_t> pack_shadow_runs(const uint8_t* bytes, size_t count);

} // namespace kelm::content
