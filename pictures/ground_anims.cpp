// Animated ground pictures (see ground_anims.h).
#include "pictures/ground_anims.h"

#include "core/archive/pak_stacks.h"
#include "core/text/errors.h"
#include "core/text/number_words.h"
#include "core/text/stream.h"
#include "pictures/colour_formats.h"
#include "pictures/view_geometry.h"

#include <algorithm>
#include <cctype>

namespace kelm {

// Loads numbered frame sequences into slots and frees them again. Adding makes a fresh record in
// the slot, then the update fills it by loading frames from number 0 upwards until one fails, and
// finally passes the frame-rate text through one shared reader that writes into the same slot. The
// bitmap decoder must be bound before that, or every sequence ends up with no frames.
std::array<std::unique_ptr<tanimground>, MaxGroundAnims> animground;
std::function<bool(const uint8_t*, size_t, TDecodedBitmap&)> GroundAnimBitmapDecoder;

namespace {

TGroundAnimTxT GroundAnimTxT;

// An empty slot throws just like one out of range, so a record must exist before frames or a rate
// are loaded.
tanimground& slot_record(int32_t slot) {
    if (slot < 0 || slot >= MaxGroundAnims || !animground[size_t(slot)])
        throw ERangeError("Range check error");
    return *animground[size_t(slot)];
}

void release_item(tanimgrounditem& item) {
    item.src_image.reset();
    item.w_image.reset();
    item.src_image256.reset();
}

} // namespace

// Pads to at least four digits: 7 gives "0007", while 12345 stays whole.
std::string animground_update_int2str4(int32_t n) {
    std::string s = std::to_string(n);
    if (s.size() < 4) s.insert(0, 4 - s.size(), '0');
    return s;
}

void TGroundAnimTxT::Load(const std::string& name, int32_t slot) {
    // Process receives only the line, so the slot has to be stored before the stream is read.
    FID = slot;
    const size_t dot = name.find_last_of('.');
    const size_t sep = name.find_last_of("\\/");
    // A dot counts as an extension only after the last path separator, so "a.b\lava" becomes
    // "a.b\lava.txt".
    const bool has_ext = dot != std::string::npos && (sep == std::string::npos || dot > sep);
    const std::string txt = (has_ext ? name.substr(0, dot) : name) + ".txt";
    int32_t size = 0;
    auto bytes = GamePakGetMemAndReadFile_RS(txt, size);
    // Without a text the record keeps its default of 7 ticks a frame, the same as "fps 5".
    if (!bytes) return;
    TMemoryStream stream(std::move(*bytes));
    LoadFromStream(stream, nullptr);
}

void TGroundAnimTxT::Process(const std::string& line, void*) {
    std::string command, params;
    if (!SplitLine(line, command, params)) return;
    std::transform(command.begin(), command.end(), command.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (command != "fps") return;
    int32_t rate = 5;
    if (!TryStrToInt(params, rate)) rate = 5;
    // A rate of 0 or less would stop the frame clock: the default rate is used then.
    if (rate <= 0) rate = 5;
    // With the rate at least 1 the result stays above 0 and at most 35; "fps 10" gives 3.5 ticks.
    slot_record(FID).ticksperframe = 35.0L / rate;
}

bool animground_loaditem(const std::string& file, int32_t slot, int32_t n) {
    tanimground& a = slot_record(slot);
    if (n > MaxGroundAnimFrames - 1 || n < 0 || !DoesGamePakFileExist(file)) return false;
    int32_t size = 0;
    auto bytes = GamePakGetMemAndReadFile_RS(file, size);
    if (!bytes || !GroundAnimBitmapDecoder) return false;
    TDecodedBitmap bmp;
    if (!GroundAnimBitmapDecoder(bytes->data(), bytes->size(), bmp)) return false;
    const size_t per_pixel = bmp.indexed ? 1 : 3;
    // The copies below trust these sizes, so the pixel bytes must match width times height
    // exactly.
    if (bmp.w <= 0 || bmp.h <= 0 || bmp.w > 16384 || bmp.h > 16384 ||
        bmp.pixels.size() != size_t(bmp.w) * size_t(bmp.h) * per_pixel)
        return false;
    tanimgrounditem& item = a.items[size_t(n)];
    // The old frame goes only after all checks have passed; a refused load leaves it in place.
    release_item(item);
    if (bmp.indexed) {
        item.src_image256 = create_layer256(bmp.w, bmp.h, "animground item");
        for (int32_t y = 0; y < bmp.h; ++y)
            std::copy_n(bmp.pixels.data() + size_t(y) * size_t(bmp.w), bmp.w,
                        item.src_image256->row(y));
    } else {
        item.src_image = create_layer(bmp.w, bmp.h, "animground item");
        for (int32_t y = 0; y < bmp.h; ++y) {
            const uint8_t* src = bmp.pixels.data() + size_t(y) * size_t(bmp.w) * 3;
            uint16_t* dst = item.src_image->row(y);
            for (int32_t x = 0; x < bmp.w; ++x)
                dst[x] = rgb_to_hicolor_565(src[3 * x], src[3 * x + 1], src[3 * x + 2]);
        }
    }
    return true;
}

void animground_update(int32_t slot) {
    tanimground& a = slot_record(slot);
    const size_t dot = a.basefile.find_last_of('.');
    const std::string ext = dot == std::string::npos ? std::string() : a.basefile.substr(dot + 1);
    std::string core = dot == std::string::npos ? a.basefile : a.basefile.substr(0, dot);
    // Cuts the four-digit number: "anim\lava0000" becomes "anim\lava". A name shorter than four
    // characters becomes empty.
    core.resize(core.size() >= 4 ? core.size() - 4 : 0);
    int32_t n = 0;
    // The first gap ends the sequence: with 0000, 0001 and 0003 present, two frames are loaded.
    while (n < MaxGroundAnimFrames &&
           animground_loaditem(core + animground_update_int2str4(n) + "." + ext, slot, n))
        ++n;
    a.frames = n;
    a.frame = 0;
    a.base_x = a.base_y = a.base_dx = a.base_dy = 0;
    GroundAnimTxT.Load(core + "." + ext, slot);
    if (a.frames >= 1) {
        const tanimgrounditem& first = a.items[0];
        // The first frame alone sets the base size; with no frames it stays 0.
        if (first.src_image) {
            a.base_dx = first.src_image->dx;
            a.base_dy = first.src_image->dy;
        } else if (first.src_image256) {
            a.base_dx = first.src_image256->dx;
            a.base_dy = first.src_image256->dy;
        }
    }
}

void animground_add(int32_t slot, const std::string& file, int32_t x, int32_t y, bool small) {
    if (slot < 0 || slot >= MaxGroundAnims) throw ERangeError("Range check error");
    translate_save_xy(x, y, small);
    if (animground[size_t(slot)]) animground_kill(slot);
    animground[size_t(slot)] = std::make_unique<tanimground>();
    animground[size_t(slot)]->basefile = file;
    animground_update(slot);
    // Set after the update, which zeroes the position.
    animground[size_t(slot)]->base_x = x;
    animground[size_t(slot)]->base_y = y;
}

void animground_kill(int32_t slot) {
    if (slot < 0 || slot >= MaxGroundAnims) throw ERangeError("Range check error");
    // An empty slot is simply skipped, which lets animground_kill_all walk through all of them.
    if (!animground[size_t(slot)]) return;
    for (tanimgrounditem& item : animground[size_t(slot)]->items)
        release_item(item);
    animground[size_t(slot)].reset();
}

void animground_kill_all() {
    for (int32_t i = 0; i < MaxGroundAnims; ++i)
        animground_kill(i);
}

} // namespace kelm
