// The sprite set object: reading, canvas conversions, packing and writing.
#include "tools/content/gm_file.h"

#include "core/text/errors.h"
#include "core/text/little_endian.h"
#include "core/text/stream.h"
#include "tools/content/file_write.h"
#include "tools/content/gm_codings.h"
#include "tools/content/sprite_set_layout.h"

#include <algorithm>
#include <cstring>

namespace kelm::content {

namespace {

// The most pixels one packed byte can stand for: a transparent run of 127 (X, S), 128 (A), 255 in
// two bytes (Z). Frames whose bytes fall short of their rectangle are read as far as the bytes go
// (E) or stay clear (Q, and letters without an unpacker), so they are bounded alike. Together with
// the largest picture the tools handle (8192 x 8192), this bounds what a file can make the reader
// allocate by the file's own size: a rectangle larger than its packed bytes could ever fill is
// forged and is not allocated.
constexpr size_t MaxPixelsPerPackedByte = 128;
constexpr size_t MaxPicturePixels = MaxCanvasPixels;

uint8_t UpperLetter(uint8_t c) {
    return (c >= 'a' && c <= 'z') ? uint8_t(c - 32) : c;
}

} // namespace

TGM_File::TGM_File(uint8_t type) : FType_(type) {}

void TGM_File::Clear() {
    frames_.clear();
}

// New frames are empty, and the canvas size is not worked out again. Growing frames_ may move its
// elements, so pointers into it do not outlive this call.
void TGM_File::AddFrames(int32_t count) {
    if (count > 0) frames_.resize(frames_.size() + size_t(count));
}

void TGM_File::LoadFromFile(const std::string& fileName) {
    std::vector<uint8_t> bytes = ReadWholeFile(fileName);
    // Only the parsing is inside the try, so errors from reading the file itself pass through
    // unchanged.
    try {
        LoadFromBytes(bytes.data(), bytes.size());
    } catch (const EReadException& e) {
        throw EReadException(fileName + ": " + e.Message());
    }
}

void TGM_File::SaveToFile(const std::string& fileName) {
    WriteFileReplacing(fileName, SaveToBytes(), true);
}

void TGM_File::LoadFromStream(TStream& stream) {
    std::vector<uint8_t> bytes = ReadBytesToEnd(stream);
    LoadFromBytes(bytes.data(), bytes.size());
}

void TGM_File::SaveToStream(TStream& stream) {
    std::vector<uint8_t> bytes = SaveToBytes();
    stream.WriteBuffer(bytes.data(), int32_t(bytes.size()));
}

void TGM_File::LoadFromBytes(const uint8_t* data, size_t size) {
    TGMSetHeader header = ReadSpriteSetHeader(data, size);
    uint32_t count = header.Count;
    if (FLoadOneFrame_ && count > 0) count = 1; // the rest of the file is not read
    // One position runs through all the records. Division keeps the check below free of overflow:
    // with 95 bytes left it gives 9, so a count of 10 is refused.
    size_t pos = header.FirstPicture;
    // Every record takes at least 10 bytes: refuse a count the file cannot hold before sizing.
    if ((size - pos) / 10 < count)
        throw EReadException("Sprite set file is damaged: it is too short for its " +
                             std::to_string(count) + " pictures");
    std::vector<TGM_Frame> frames(count);
    uint8_t type = UpperLetter(header.TypeLetter);
    // ReadFrame and Unpack choose by FType_, so the file's letter must be in place before the
    // first picture. After the swap, type holds the old letter for the way back.
    std::swap(type, FType_);
    try {
        for (uint32_t i = 0; i < count; ++i)
            ReadFrame(frames[i], data, size, pos, i + 1);
    } catch (...) {
        FType_ = type; // a failed read leaves the object as it was
        throw;
    }
    // Reached only when every picture was read. The canvas depends on frames_, so it is worked out
    // after the move.
    frames_ = std::move(frames);
    WorkOutDimentions();
}

void TGM_File::ReadFrame(TGM_Frame& f, const uint8_t* data, size_t size, size_t& pos,
                         uint32_t number) {
    f = TGM_Frame{};
    TGMPictureView v = ReadPictureRecord(data, size, pos, number);
    f.ExtraDataSize = v.ExtraSize;
    if (v.ExtraSize > 0) {
        f.ExtraData.assign(v.Extra, v.Extra + v.ExtraSize);
        // A block too short for the offset gives what it holds; the rest of the offset stays 0.
        if (v.ExtraSize >= 2) f.Offset.X = int16_t(Get16(v.Extra));
        // The offset is signed: the bytes FE FF read as 0xFFFE and become -2.
        if (v.ExtraSize >= 4) f.Offset.Y = int16_t(Get16(v.Extra + 2));
    }
    f.Size = {v.Width, v.Height};
    f.RawDataSize = v.Size;
    // A record without pixels keeps its size and leaves the buffers empty, which WriteFrame later
    // takes as the sign to write no pixels.
    if (v.Data == nullptr) return;
    // Checked before any pixel buffer is sized: 100 packed bytes allow at most 12800 pixels.
    const size_t total = f.PixelCount();
    if (total > MaxPicturePixels || total > MaxPixelsPerPackedByte * size_t(v.Size))
        throw EReadException("Sprite set file is damaged: picture " + std::to_string(number) +
                             " is larger than its packed pixels can fill");
    f.RawData.assign(v.Data, v.Data + v.Size);
    // The buffers must start at zero and have their full size, as the unpackers write through raw
    // pointers and leave skipped pixels untouched. Colour types take three bytes and an alpha per
    // pixel, the others one index.
    if (FType_ == GM_Type_Z) f.ZBuffer.assign(total, 0);
    if (IsColourType()) {
        f.Alpha.assign(total, 0);
        f.RGB.assign(total * 3, 0);
    } else {
        f.RGB.assign(total, 0);
    }
    Unpack(f);
}

// Fills the buffers ReadFrame has sized from f.RawData. The paths that return early keep RawData,
// so a frame whose bytes could not be turned into pixels still has them for MakeRawData; the
// others end by freeing it, since the pixels now stand in RGB.
void TGM_File::Unpack(TGM_Frame& f) {
    const uint8_t* src = f.RawData.data();
    const size_t n = f.RawData.size(), total = f.PixelCount();
    switch (FType_) {
    case GM_Type_X:
        UnpackX(src, n, f.RGB.data(), total);
        break;
    case GM_Type_Z:
        UnpackZ(src, n, f.Size.Height, f.RGB.data(), f.ZBuffer.data(), total);
        break;
    case GM_Type_S:
        UnpackS(src, n, f.RGB.data(), total);
        break;
    case GM_Type_A:
        UnpackA(src, n, f.RGB.data(), f.Alpha.data(), total);
        break;
    case GM_Type_E:
        UnpackE(src, n, f.RGB.data(), f.Alpha.data(), total);
        break;
    case GM_Type_Q:
        // Stored unpacked; a size that does not match leaves the frame clear and keeps the bytes.
        if (n != total) return;
        std::copy_n(src, n, f.RGB.data());
        break;
    default:
        // No unpacker: the packed bytes are kept so that writing the set back loses nothing.
        return;
    }
    f.RawData.clear();
    f.RawData.shrink_to_fit();
}

// The canvas is centred on the point the offsets are measured from, so a picture reaching further
// on one side widens both. A picture 10 wide at offset -8 starts with FW_ = 10, has its left edge
// at 5 - 8 = -3 and widens the canvas to 16. At offset 20 the right edge asks for 2 * (20 + 10) =
// 60.
void TGM_File::WorkOutDimentions() {
    // An even size keeps FW_ / 2 and FH_ / 2 exact, so both halves of the canvas are equal.
    auto even = [](int32_t& v) {
        if (v & 1) ++v;
    };
    FW_ = FH_ = 0;
    for (const TGM_Frame& f : frames_) {
        FW_ = std::max<int32_t>(FW_, f.Size.Width);
        FH_ = std::max<int32_t>(FH_, f.Size.Height);
        even(FW_);
        even(FH_);
    }
    for (const TGM_Frame& f : frames_) {
        int32_t a = FW_ / 2 + f.Offset.X;
        if (a < 0) FW_ += 2 * -a;
        int32_t b = FH_ / 2 + f.Offset.Y;
        if (b < 0) FH_ += 2 * -b;
        even(FW_);
        even(FH_);
        int32_t w = 2 * std::abs(f.Offset.X + int32_t(f.Size.Width));
        if (w > FW_) FW_ = w;
        int32_t h = 2 * std::abs(f.Offset.Y + int32_t(f.Size.Height));
        if (h > FH_) FH_ = h;
        even(FW_);
        even(FH_);
    }
}

bool TGM_File::CanvasFits() const {
    return FW_ <= 0xFFFF && FH_ <= 0xFFFF && size_t(FW_) * size_t(FH_) <= MaxCanvasPixels;
}

// Loading does not call this, so a set spread too widely can still be read; the canvas getters
// call it first, before they allocate.
void TGM_File::CheckCanvas() const {
    if (!CanvasFits())
        throw EReadException("The pictures of the sprite set spread over " + std::to_string(FW_) +
                             " x " + std::to_string(FH_) + " pixels, more than can be shown");
}

std::vector<uint8_t> TGM_File::SaveToBytes() {
    if (frames_.size() > 0xFFFF)
        throw ERangeError("A sprite set holds at most 65535 pictures, not " +
                          std::to_string(frames_.size()));
    std::vector<uint8_t> out;
    TGM_Header header;
    header.Unknown = 0xFF;
    header.Small = GM_G;
    header.ZBufConverted = FType_ == GM_Type_Z ? GM_Dot : GM_M;
    header.Typ = FType_;
    WriteSpriteSetHeader(out, header, FType_, uint16_t(frames_.size()));
    for (TGM_Frame& f : frames_)
        WriteFrame(f, out);
    return out;
}

void TGM_File::WriteFrame(TGM_Frame& f, std::vector<uint8_t>& out) {
    // Cleared first, so a frame that skips MakeRawData is written with a packed size of 0.
    f.RawDataSize = 0;
    // A frame read without pixels is written back without pixels.
    if (f.PixelCount() != 0 && (!f.RGB.empty() || !f.RawData.empty())) MakeRawData(f);
    // The current offset replaces the first four bytes and the rest of the block goes out as it
    // was read. A block of 2 bytes takes X only; a size of 0 writes no offset.
    if (f.ExtraDataSize != 0) {
        f.ExtraData.resize(f.ExtraDataSize, 0);
        uint8_t offset[4];
        Put16(offset, uint16_t(f.Offset.X));
        Put16(offset + 2, uint16_t(f.Offset.Y));
        std::memcpy(f.ExtraData.data(), offset, std::min<size_t>(4, f.ExtraDataSize));
    }
    WritePictureRecord(out, f.ExtraData.data(), f.ExtraDataSize, f.Size.Width, f.Size.Height,
                       f.RawData.data(), f.RawDataSize);
    f.RawData.clear();
    f.RawData.shrink_to_fit();
}

void TGM_File::MakeRawData(TGM_Frame& f) {
    const size_t total = f.PixelCount();
    // A frame whose buffers were never filled packs as clear pixels.
    if (IsColourType()) {
        if (f.RGB.size() < total * 3) f.RGB.resize(total * 3, 0);
        if (f.Alpha.size() < total) f.Alpha.resize(total, 0);
    } else if (f.RGB.size() < total) {
        f.RGB.resize(total, 0);
    }
    switch (FType_) {
    case GM_Type_X:
        f.RawData = PackX(f.RGB.data(), total);
        break;
    case GM_Type_Z:
        // The depths may be missing while the indices are there, so they are filled up on their
        // own; PackZ reads one for each non-zero pixel.
        if (f.ZBuffer.size() < total) f.ZBuffer.resize(total, 0);
        f.RawData = PackZ(f.RGB.data(), f.ZBuffer.data(), f.Size.Width, f.Size.Height);
        break;
    case GM_Type_S:
        f.RawData = PackS(f.RGB.data(), total);
        break;
    case GM_Type_A:
        f.RawData = PackA(f.RGB.data(), f.Alpha.data(), total);
        break;
    case GM_Type_E:
        f.RawData = PackE(f.RGB.data(), f.Alpha.data(), total);
        break;
    case GM_Type_Q:
        // The inverse of the reader: the pixels unpacked, or the bytes as they were read when
        // they did not match the frame.
        if (f.RawData.empty()) f.RawData.assign(f.RGB.begin(), f.RGB.begin() + total);
        break;
    default:
        // Letters without a packer write back what was read, if anything.
        break;
    }
    f.RawDataSize = int32_t(f.RawData.size());
}

// Calls fn with a canvas index and the matching index in the picture, row by row. With FW_ = 16, a
// picture 10 wide at left 0 and top 0 maps its pixel x 3, y 2 to canvas 35 and picture 23. Pixels
// off the canvas are left out, so fn may write to a buffer of FW_ x FH_ entries without a check.
template <typename Fn> void TGM_File::ForEachCanvasPixel(const TGM_Frame& f, Fn fn) const {
    const int32_t left = FW_ / 2 + f.Offset.X, top = FH_ / 2 + f.Offset.Y;
    for (int32_t y = 0; y < f.Size.Height; ++y) {
        int32_t cy = top + y;
        if (cy < 0 || cy >= FH_) continue;
        for (int32_t x = 0; x < f.Size.Width; ++x) {
            int32_t cx = left + x;
            if (cx < 0 || cx >= FW_) continue;
            fn(size_t(cy) * FW_ + cx, size_t(y) * f.Size.Width + x);
        }
    }
}

std::vector<uint8_t> TGM_File::GetFrameRGB(int32_t index, const TGM_Palette& pal) const {
    CheckCanvas();
    const TGM_Frame& f = *Frame(index);
    const size_t canvas = size_t(FW_) * FH_;
    std::vector<uint8_t> out(canvas * 3);
    for (size_t i = 0; i < canvas; ++i)
        std::memcpy(&out[i * 3], &pal[0], 3);
    const bool colour = IsColourType();
    const size_t need = f.PixelCount() * (colour ? 3 : 1);
    // A frame without unpacked pixels shows as plain background.
    if (f.RGB.size() < need) return out;
    ForEachCanvasPixel(f, [&](size_t c, size_t p) {
        if (colour)
            std::memcpy(&out[c * 3], &f.RGB[p * 3], 3);
        else
            std::memcpy(&out[c * 3], &pal[f.RGB[p]], 3);
    });
    return out;
}

std::vector<uint16_t> TGM_File::GetFrameRGB16(int32_t index, const TGM16_Palette& pal) const {
    CheckCanvas();
    const TGM_Frame& f = *Frame(index);
    std::vector<uint16_t> out(size_t(FW_) * FH_, pal[0]);
    const bool colour = IsColourType();
    if (f.RGB.size() < f.PixelCount() * (colour ? 3 : 1)) return out;
    ForEachCanvasPixel(f, [&](size_t c, size_t p) {
        // Bytes lie blue, green, red; 50, 100, 200 give (25 << 11) | (25 << 5) | 6 = 0xCB26.
        out[c] = colour ? uint16_t(((f.RGB[p * 3 + 2] >> 3) << 11) |
                                   ((f.RGB[p * 3 + 1] >> 2) << 5) | (f.RGB[p * 3] >> 3))
                        : pal[f.RGB[p]];
    });
    return out;
}

std::vector<uint8_t> TGM_File::GetFrameTrans(int32_t index) const {
    CheckCanvas();
    const TGM_Frame& f = *Frame(index);
    std::vector<uint8_t> out(size_t(FW_) * FH_, 0);
    const size_t total = f.PixelCount();
    if (IsColourType()) {
        if (f.Alpha.size() < total) return out;
        ForEachCanvasPixel(f, [&](size_t c, size_t p) { out[c] = f.Alpha[p]; });
        return out;
    }
    if (f.RGB.size() < total) return out;
    // Index types hold no alpha, so any non-zero index counts as seen: half strength for S, full
    // for the rest.
    const uint8_t opaque = FType_ == GM_Type_S ? 127 : 255;
    ForEachCanvasPixel(f, [&](size_t c, size_t p) { out[c] = f.RGB[p] != 0 ? opaque : 0; });
    return out;
}

std::vector<uint8_t> TGM_File::GetFrameZBuffer(int32_t index) const {
    CheckCanvas();
    const TGM_Frame& f = *Frame(index);
    std::vector<uint8_t> out(size_t(FW_) * FH_, 0);
    // ReadFrame fills ZBuffer for type Z alone, so frames read with another type come back as all
    // zeros.
    if (f.ZBuffer.size() < f.PixelCount()) return out;
    ForEachCanvasPixel(f, [&](size_t c, size_t p) { out[c] = f.ZBuffer[p]; });
    return out;
}

std::vector<uint8_t> TGM_File::GetFrameSideCol(int32_t index) const {
    CheckCanvas();
    const TGM_Frame& f = *Frame(index);
    std::vector<uint8_t> out(size_t(FW_) * FH_, 0);
    if (IsColourType() || f.RGB.size() < f.PixelCount()) return out;
    ForEachCanvasPixel(f, [&](size_t c, size_t p) {
        uint8_t v = f.RGB[p];
        out[c] = (v >= FirstSideColour && v <= LastSideColour) ? 255 : 0;
    });
    return out;
}

// The box includes its edges: pixels at x 3 and x 7 give Left 3 and Right 7, a width of 5.
TGM_File::Box TGM_File::MinMaxRGB(const uint8_t* buffer) const {
    Box b{999999, 999999, -999999, -999999};
    const size_t canvas = size_t(FW_) * FH_;
    for (size_t i = 0; i < canvas; ++i) {
        if (buffer[i] == 0) continue;
        int32_t x = int32_t(i % size_t(FW_)), y = int32_t(i / size_t(FW_));
        b.Left = std::min(b.Left, x);
        b.Right = std::max(b.Right, x);
        b.Top = std::min(b.Top, y);
        b.Bottom = std::max(b.Bottom, y);
    }
    // With no pixel set, Right is still below Left; the whole canvas is taken instead.
    if (b.Right < b.Left) b = Box{0, 0, FW_ - 1, FH_ - 1};
    return b;
}

// Cuts the picture down to the box of its non-zero indices. Both buffers must cover the whole
// canvas, whose size is left unchanged; depths may be null, which gives depth 0 throughout.
void TGM_File::SetFrameRGB8(int32_t index, const uint8_t* indices, const uint8_t* depths) {
    TGM_Frame& f = *Frame(index);
    Box b = MinMaxRGB(indices);
    const int32_t w = b.Right - b.Left + 1, h = b.Bottom - b.Top + 1;
    f.Size = {uint16_t(w), uint16_t(h)};
    // Undoes the placing in ForEachCanvasPixel: on a canvas 16 wide, Left 3 is stored as -5, and 8
    // - 5 gives 3 again.
    f.Offset = {int16_t(b.Left - FW_ / 2), int16_t(b.Top - FH_ / 2)};
    f.ExtraData.assign(4, 0); // filled with the offset when written
    f.ExtraDataSize = 4;
    // Old packed bytes must go, or type Q would write them in place of the new pixels.
    f.RawData.clear();
    f.RGB.assign(f.PixelCount(), 0);
    f.ZBuffer.assign(f.PixelCount(), 0);
    for (int32_t y = 0; y < h; ++y) {
        size_t from = size_t(b.Top + y) * FW_ + b.Left, to = size_t(y) * w;
        std::memcpy(&f.RGB[to], indices + from, size_t(w));
        if (depths) std::memcpy(&f.ZBuffer[to], depths + from, size_t(w));
    }
}

void TGM_File::SetFrameRGB(int32_t index, const uint8_t* colours, const uint8_t* alphas) {
    TGM_Frame& f = *Frame(index);
    // The box follows the alphas, so colours outside it, where alpha is 0, are dropped.
    Box b = MinMaxRGB(alphas);
    const int32_t w = b.Right - b.Left + 1, h = b.Bottom - b.Top + 1;
    f.Size = {uint16_t(w), uint16_t(h)};
    f.Offset = {int16_t(b.Left - FW_ / 2), int16_t(b.Top - FH_ / 2)};
    f.ExtraData.assign(4, 0);
    f.ExtraDataSize = 4;
    f.RawData.clear();
    f.RGB.assign(f.PixelCount() * 3, 0);
    f.Alpha.assign(f.PixelCount(), 0);
    for (int32_t y = 0; y < h; ++y) {
        size_t from = size_t(b.Top + y) * FW_ + b.Left, to = size_t(y) * w;
        std::memcpy(&f.RGB[to * 3], colours + from * 3, size_t(w) * 3);
        std::memcpy(&f.Alpha[to], alphas + from, size_t(w));
    }
}

} // namespace kelm::content
