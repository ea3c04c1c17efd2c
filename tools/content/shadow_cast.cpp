/*
 * Draws depth sprite pictures into one shared depth plane, turns each drawing into a shadow mask,
 * and crops and packs finished masks into a ".gms" file. A cast routine sets the light, makes the
 * canvas, loads its sets and sizes the mask list; for each picture it then clears the plane, draws
 * the main set and its parts, and lets cast_make_mask project, close and flag the result. The
 * canvas must exist before anything is drawn, and the plane must be cleared between pictures
 * because drawing keeps the larger depth. TShadowFile is separate and gets its masks from the
 * caller.
 */
#include "tools/content/shadow_cast.h"

#include "core/archive/pak_stacks.h"
#include "core/text/errors.h"
#include "core/text/little_endian.h"
#include "tools/content/file_write.h"
#include "tools/content/gm_file.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <optional>

namespace kelm::content {

namespace {

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// A set from the disk, or else by its game name from the game's archives (the vehicles' sets).
std::unique_ptr<TGM_File> LoadSet(const std::string& file, bool required) {
    auto set = std::make_unique<TGM_File>(GM_Type_Z);
    try {
        std::error_code ec;
        std::optional<std::vector<uint8_t>> packed;
        // The archives are asked only when the disk has no such file. An empty name, or one found
        // in neither place, also goes to LoadFromFile, so the error raised is the disk loader's.
        if (file.empty() || std::filesystem::is_regular_file(file, ec) ||
            !(packed = GamePakGetMemAndReadFile(file))) {
            set->LoadFromFile(file);
        } else {
            try {
                set->LoadFromBytes(packed->data(), packed->size());
            } catch (const EReadException& e) {
                // The bytes carry no file name, so it is put in front of the message here.
                throw EReadException(file + ": " + e.Message());
            }
        }
    } catch (const Exception&) {
        // An optional set that fails to load becomes null, which draw_picz and picture_point
        // accept as "nothing to draw".
        if (required) throw;
        return nullptr;
    }
    return set;
}

} // namespace

// The elevation sets the shadow's length: a height z leans z * sin(48) / tan(E) along the ground,
// about 0.62 z at 50 degrees and 0.20 z at 75.
TLight blackbox_light(int32_t kind) {
    return TLight{Radians(48), Radians(kind == 1 ? 75 : 50), Radians(75)};
}

// The lean is split by the light's direction into a sideways and an upward part, and the height's
// own rise on the screen is taken off the row. With light kind 0, the point (0, 0, 100) has a lean
// of 62.4 and lands at gx 60, gy -56; a point of height 0 stays where it is.
void blackbox_project(const TLight& l, int32_t x, int32_t y, int32_t z, int32_t& gx, int32_t& gy) {
    const double cotE = 1.0 / std::tan(l.E);
    const double cotV = 1.0 / std::tan(l.V);
    const double lean = double(z) * std::sin(l.V) * cotE;
    gx = int32_t(std::nearbyint(double(x) + lean * std::sin(l.D)));
    gy = int32_t(std::nearbyint(
        std::tan(l.V) * (double(y) * cotV - double(z) * std::cos(l.V) + lean * std::cos(l.D))));
}

// Point k starts at byte 4 + 6k, so point 2 needs a block of at least 22 bytes. On false the
// outputs are not touched, which is why callers set them to 0 beforehand.
bool picture_point(const TGM_File* set, int32_t n, int32_t k, int32_t& x, int32_t& y, int32_t& z) {
    if (!set || n < 1 || n > set->FrameCount()) return false;
    const std::vector<uint8_t>& extra = set->Frame(n - 1)->ExtraData;
    const size_t at = 4 + size_t(k) * 6;
    if (k < 0 || extra.size() < at + 6) return false;
    x = int16_t(Get16(extra.data() + at));
    y = int16_t(Get16(extra.data() + at + 2));
    z = int16_t(Get16(extra.data() + at + 4));
    return true;
}

void TShadowCaster::blackbox_set_light(int32_t kind) {
    lightKind_ = kind;
    light_ = blackbox_light(kind);
}

void TShadowCaster::cast_init(int32_t w, int32_t h) {
    W_ = w;
    H_ = h;
    cx_ = w / 2;
    cy_ = h / 2;
    palette_.assign(512, 0);
    layer_ = create_zlayer(w, h, "cast");
}

// Slot 0 stays unused so that masks carry the same 1-based numbers as the pictures. The limit is
// checked before the list grows.
void TShadowCaster::SetCount(int32_t count) {
    if (count > MaxCastPictures)
        throw EReadException("The sprite set holds " + std::to_string(count) +
                             " pictures; at most " + std::to_string(MaxCastPictures) +
                             " can be cast.");
    count_ = count;
    masks_.resize(size_t(count) + 1);
}

void TShadowCaster::draw_picz(const TGM_File* set, int32_t n, int32_t x, int32_t y, int32_t z) {
    if (!set || n < 1 || n > set->FrameCount()) return;
    const TGM_Frame& f = *set->Frame(n - 1);
    const size_t count = f.PixelCount();
    // A frame lacking a full colour or depth plane is skipped whole, since both are indexed by the
    // same pixel number below.
    if (f.RGB.size() < count || f.ZBuffer.size() < count) return;
    const int32_t left = x + f.Offset.X;
    const int32_t top = y + f.Offset.Y;
    for (int32_t j = 0; j < f.Size.Height; ++j) {
        const int32_t row = top + j;
        if (row < 0 || row >= H_) continue;
        uint16_t* depth = layer_->zrow(row);
        for (int32_t i = 0; i < f.Size.Width; ++i) {
            const int32_t col = left + i;
            const size_t p = size_t(j) * f.Size.Width + size_t(i);
            if (col < 0 || col >= W_ || f.RGB[p] == 0) continue;
            // A part pushed below the ground has no height left to cast.
            const auto d = uint16_t(std::clamp<int32_t>(f.ZBuffer[p] + z, 0, 0xFFFF));
            // The larger depth wins, so parts may be drawn in any order. A depth byte of 20 drawn
            // with z 5 stores 25; with z -30 it stores 0, which the projection reads as no object.
            if (d >= depth[col]) depth[col] = d;
        }
    }
}

// Canvas rows count downwards but the projection wants them upwards, hence H_ - r going in and H_
// - gy coming out. On a 400 x 400 canvas under light kind 0, height 100 at column 200, row 200
// throws its shadow to column 260, row 256.
void TShadowCaster::cast_project_mask(std::vector<uint8_t>& mask) {
    std::fill(mask.begin(), mask.end(), 0);
    for (int32_t x = 0; x < W_; ++x)
        for (int32_t r = 0; r < H_; ++r) {
            const uint16_t d = layer_->zrow(r)[x];
            if (d == 0) continue;
            int32_t gx = 0, gy = 0;
            blackbox_project(light_, x, H_ - r, d, gx, gy);
            const int32_t row = H_ - gy;
            // A shadow leaving the canvas ends the cast instead of being clipped, which also
            // guards the write below.
            if (gx < 0 || gx >= W_) throw EShadowCastError("Assertion failed (UCast, line 89)");
            if (row < 0 || row >= H_) throw EShadowCastError("Assertion failed (UCast, line 90)");
            mask[size_t(row) * size_t(W_) + size_t(gx)] = 1;
        }
}

// Neighbours are first marked 2 and turned into v only after the scan; written as v at once, they
// would spread again in the same pass. The value 2 is therefore reserved, and the mask may hold
// only 0 and 1 on entry.
void TShadowCaster::mask_grow(std::vector<uint8_t>& mask, int32_t w, int32_t h, uint8_t v) {
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            if (mask[size_t(y) * size_t(w) + size_t(x)] != v) continue;
            auto mark = [&](int32_t nx, int32_t ny) {
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) return;
                uint8_t& b = mask[size_t(ny) * size_t(w) + size_t(nx)];
                if (b != v) b = 2;
            };
            mark(x - 1, y);
            mark(x, y - 1);
            mark(x + 1, y);
            mark(x, y + 1);
        }
    for (uint8_t& b : mask)
        if (b == 2) b = v;
}

// Two growths of the shadow and one of the background leave it one pixel wider: a lone pixel grows
// to 5, then 13, and shrinks back to 5. Background beyond the canvas does not count, so the edge
// itself eats nothing away.
void TShadowCaster::mask_close(std::vector<uint8_t>& mask, int32_t w, int32_t h) {
    mask_grow(mask, w, h, 1);
    mask_grow(mask, w, h, 1);
    mask_grow(mask, w, h, 0);
}

// Bit 7 is added after the closing because mask_grow compares and overwrites whole bytes. The
// finished bytes are 0, 1, 128 or 129.
void TShadowCaster::cast_make_mask(int32_t slot) {
    std::vector<uint8_t>& mask = masks_.at(size_t(slot));
    mask.assign(size_t(W_) * size_t(H_), 0);
    cast_project_mask(mask);
    mask_close(mask, W_, H_);
    for (int32_t r = 0; r < H_; ++r)
        for (int32_t x = 0; x < W_; ++x)
            if (layer_->zrow(r)[x] != 0) mask[size_t(r) * size_t(W_) + size_t(x)] |= 128;
}

void TShadowCaster::cast_flat(const std::string& file, int32_t w, int32_t h, int32_t kind) {
    blackbox_set_light(kind);
    cast_init(w, h);
    const std::unique_ptr<TGM_File> set = LoadSet(file, true);
    SetCount(set->FrameCount());
    for (int32_t n = 1; n <= count_; ++n) {
        clear_layer_zbuffer(layer_.get(), 0);
        draw_picz(set.get(), n, cx_, cy_, 0);
        cast_make_mask(n);
    }
}

void TShadowCaster::cast_building(const std::string& file) {
    cast_flat(file, 400, 400, 0);
}

void TShadowCaster::cast_single_small(const std::string& file) {
    cast_flat(file, 300, 200, 0);
}

// Light kind 0 is put back on success and on failure alike, so later drawing with this caster does
// not inherit the steeper light. LightKind() thus reports 0 although these masks were cast with
// kind 1.
void TShadowCaster::cast_environment(const std::string& file) {
    try {
        cast_flat(file, 400, 400, 1);
    } catch (...) {
        blackbox_set_light(0);
        throw;
    }
    blackbox_set_light(0);
}

void TShadowCaster::cast_human(const std::string& bodyFile, const std::string& headFile) {
    blackbox_set_light(0);
    cast_init(300, 450);
    const std::unique_ptr<TGM_File> body = LoadSet(bodyFile, true);
    const std::unique_ptr<TGM_File> head = LoadSet(headFile, false);
    // The body set holds six directions of `group` pictures each. The test for 0 must come before
    // the loop, which divides by it.
    const int32_t group = body->FrameCount() / 6;
    if (group == 0)
        throw EReadException("The body set " + bodyFile + " holds " +
                             std::to_string(body->FrameCount()) +
                             " pictures; it needs six directions at least.");
    SetCount(body->FrameCount());
    for (int32_t n = 1; n <= count_; ++n) {
        clear_layer_zbuffer(layer_.get(), 0);
        draw_picz(body.get(), n, cx_, cy_, 0);
        int32_t hx = 0, hy = 0, hz = 0;
        // The head set is stepped six pictures per direction and its first one is used. With 48
        // body pictures group is 8, so picture 17 is in direction 2 and takes head picture 13. A
        // body picture without point 0 gets no head.
        if (picture_point(body.get(), n, 0, hx, hy, hz))
            draw_picz(head.get(), ((n - 1) / group) * 6 + 1, cx_ + hx, cy_ + hy, hz);
        cast_make_mask(n);
    }
}

void TShadowCaster::cast_vehicle(const TVehicleSets& sets) {
    blackbox_set_light(0);
    cast_init(300, 300);
    const std::unique_ptr<TGM_File> chassis = LoadSet(sets.Chassis, true);
    const std::unique_ptr<TGM_File> engine = LoadSet(sets.Engine, false);
    const std::unique_ptr<TGM_File> control = LoadSet(sets.Control, false);
    const size_t wheelCount = std::min<size_t>(sets.Wheels.size(), 8);
    std::vector<std::unique_ptr<TGM_File>> wheels;
    for (size_t k = 0; k < wheelCount; ++k)
        wheels.push_back(LoadSet(sets.Wheels[k].File, false));
    SetCount(chassis->FrameCount());
    for (int32_t n = 1; n <= count_; ++n) {
        clear_layer_zbuffer(layer_.get(), 0);
        draw_picz(chassis.get(), n, cx_, cy_, 0);
        // The wheel picture number starts at the chassis's and is carried from wheel to wheel
        // within one picture. A wheel whose set is missing still updates it, but one without a
        // chassis point does not.
        int32_t m = n;
        for (size_t k = 0; k < wheelCount; ++k) {
            int32_t xk = 0, yk = 0, zk = 0;
            // The chassis's first two points are not the wheels'.
            if (!picture_point(chassis.get(), n, int32_t(k) + 2, xk, yk, zk)) continue;
            const int32_t kind = sets.Wheels[k].Kind;
            // Up to chassis picture 36 the numbers match; beyond that the wheel repeats the first
            // picture of one of six groups. Picture 40 gives (39 % 6) * 6 + 1 = 19.
            if (kind == 1 || kind == 3 || kind == 4)
                m = n <= 36 ? n : ((n - 1) % 6) * 6 + 1;
            else if (kind == 2)
                m = n;
            // Any other kind keeps the number chosen for the wheel before it.
            const TGM_File* wheel = wheels[k].get();
            if (!wheel || m < 1 || m > wheel->FrameCount()) continue;
            int32_t wx = 0, wy = 0, wz = 0;
            // The wheel's own point 0 is laid on the chassis's point: with the chassis at (30,
            // -10, 12) and the wheel at (2, 3, 4), it is drawn 28 right and 13 up, at height 8.
            // Without such a point the zeros stand.
            picture_point(wheel, m, 0, wx, wy, wz);
            draw_picz(wheel, m, cx_ + xk - wx, cy_ + yk - wy, zk - wz);
        }
        draw_picz(control.get(), n, cx_, cy_, 0);
        draw_picz(engine.get(), n, cx_, cy_, 0);
        cast_make_mask(n);
    }
}

// Runs stop at 127 so that the count fits below bit 7, and they may cross from one row into the
// next. 200 zeros and then 3 shadow bytes give 127, 73, 131.
std::vector<uint8_t> pack_shadow_runs(const uint8_t* bytes, size_t count) {
    std::vector<uint8_t> out;
    size_t i = 0;
    while (i < count) {
        const bool shadow = bytes[i] != 0;
        size_t run = 1;
        while (i + run < count && run < 127 && (bytes[i + run] != 0) == shadow)
            ++run;
        out.push_back(uint8_t(run + (shadow ? 128 : 0)));
        i += run;
    }
    return out;
}

void TShadowFile::shadow_file_begin(const std::string& name) {
    name_ = name;
    pictures_.clear();
}

void TShadowFile::shadow_file_add(int32_t w, int32_t h, std::vector<uint8_t> mask) {
    // The file stores the picture count in 16 bits.
    if (pictures_.size() >= 0xFFFF)
        throw EReadException("A shadow set holds at most 65535 pictures.");
    pictures_.push_back({w, h, std::move(mask)});
}

std::vector<uint8_t> TShadowFile::Bytes() const {
    std::vector<uint8_t> out{0xFF, 'G', 'M', 'S', 0, 0, 'S'};
    auto put16 = [&out](uint32_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    put16(uint32_t(pictures_.size()));
    for (const Picture& p : pictures_) {
        // The box starts inside out, so a mask without shadow leaves x1 at -1 and is written with
        // size 0 and no runs.
        int32_t x0 = p.W, y0 = p.H, x1 = -1, y1 = -1;
        for (int32_t y = 0; y < p.H; ++y)
            for (int32_t x = 0; x < p.W; ++x)
                if (p.Mask[size_t(y) * size_t(p.W) + size_t(x)] != 0) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        const bool empty = x1 < 0;
        const int32_t w = empty ? 0 : x1 - x0 + 1;
        const int32_t h = empty ? 0 : y1 - y0 + 1;
        std::vector<uint8_t> cropped;
        cropped.reserve(size_t(w) * size_t(h));
        for (int32_t y = 0; y < h; ++y) {
            const uint8_t* row = p.Mask.data() + size_t(y0 + y) * size_t(p.W) + size_t(x0);
            cropped.insert(cropped.end(), row, row + w);
        }
        const std::vector<uint8_t> packed = pack_shadow_runs(cropped.data(), cropped.size());
        put16(4);
        // The position is that of the crop relative to the canvas centre: on a 300 x 200 canvas a
        // shadow starting at column 140, row 90 is stored as (-10, -10). It must use the same
        // halves as cast_init.
        put16(uint16_t(int16_t(-(p.W / 2) + (empty ? 0 : x0))));
        put16(uint16_t(int16_t(-(p.H / 2) + (empty ? 0 : y0))));
        put16(uint32_t(w));
        put16(uint32_t(h));
        // The packed length takes 32 bits, low half first.
        put16(uint32_t(packed.size()) & 0xFFFF);
        put16(uint32_t(packed.size()) >> 16);
        out.insert(out.end(), packed.begin(), packed.end());
    }
    return out;
}

void TShadowFile::shadow_file_save() {
    WriteFileReplacing(name_ + ".gms", Bytes(), true);
}

} // namespace kelm::content
