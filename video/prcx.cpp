// The palette film decoder and writer; see prcx.h.
#include "video/prcx.h"

#include "core/text/little_endian.h"

#include <algorithm>
#include <cstring>

namespace kelm {

namespace {

// ChunkSize counts these bytes before the changes: 4 unused, Width, Height, Mode, 2 unused,
// RawDiffCount, Size.
constexpr int64_t kChunkFields = 20;
// A file larger than this is no film of the game.
constexpr size_t kMaxFileBytes = size_t(1) << 30;

// Bounds-checked reading of the file held in memory.
class TCursor {
public:
    // Holds a reference, so the string must outlive the cursor; in Read both are locals and the
    // string is declared first.
    explicit TCursor(const std::string& bytes) : bytes_(bytes) {}
    bool Has(int64_t count) const {
        // Subtracting the position from the size, instead of adding count to the position, keeps a
        // huge count from overflowing. A position past the end makes the right side negative, so
        // even Has(0) is false there.
        return count >= 0 && count <= static_cast<int64_t>(bytes_.size()) - pos_;
    }
    int64_t Remaining() const { return static_cast<int64_t>(bytes_.size()) - pos_; }
    int64_t Pos() const { return pos_; }
    void Seek(int64_t pos) { pos_ = pos; }
    const uint8_t* At() const { return reinterpret_cast<const uint8_t*>(bytes_.data()) + pos_; }
    // U32, U16, At and Seek check nothing themselves: the caller must have asked Has for the bytes
    // it is about to read.
    uint32_t U32() {
        const uint32_t v = Get32(At());
        pos_ += 4;
        return v;
    }
    uint16_t U16() {
        const uint16_t v = Get16(At());
        pos_ += 2;
        return v;
    }

private:
    const std::string& bytes_;
    int64_t pos_ = 0;
};

// Stores into the picture, dropping what lies outside it (the format carries no bounds).
struct TPicture8 {
    uint8_t* data;
    int64_t size;
    void Set(int64_t at, uint8_t value) const {
        if (at >= 0 && at < size) data[at] = value;
    }
    void Copy(int64_t at, const uint8_t* from, int64_t count) const {
        // A start before the picture drops the whole run, while a run over the end is cut: with
        // size 100, at 98 and count 4, two bytes are stored. Row ends are not checked, so a long
        // run continues in the next row.
        if (at < 0 || count <= 0 || at >= size) return;
        std::memcpy(data + at, from, static_cast<size_t>(std::min(count, size - at)));
    }
};

} // namespace

// A refused file is reported through FError, not by an exception of the decoder's own.
TPrcX::TPrcX(TStream& stream) {
    Read(stream);
}

void TPrcX::Read(TStream& stream) {
    // One byte past the limit is asked for so that a file of exactly the limit can be told from a
    // larger one.
    const std::string bytes = ReadToEnd(stream, kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes) {
        FError = "the file is too large";
        return;
    }
    TCursor in(bytes);
    if (!in.Has(4 + 1024)) {
        FError = "the file ends inside its palette";
        return;
    }
    // Read as signed, so a count with its top bit set turns negative and is refused below.
    const int32_t count = static_cast<int32_t>(in.U32());
    for (auto& entry : FPalette) {
        const uint8_t* p = in.At();
        // The file stores red, green, blue; the entry is turned round here so that DrawFrame can
        // copy it straight into the 24-bit picture.
        entry = {p[2], p[1], p[0]};
        in.Seek(in.Pos() + 4);
    }
    // Every chunk takes at least its size and fields: a count that the file cannot hold is
    // refused before anything is reserved for it.
    if (count < 0 || count > (in.Remaining() - 4) / (4 + kChunkFields)) {
        FError = "the frame count " + std::to_string(count) + " does not fit the file";
        return;
    }
    // The smallest file with one frame has 1028 + 24 + 4 = 1056 bytes: 28 remain after the
    // palette, and (28 - 4) / 24 = 1.
    FFrames.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        if (!in.Has(4 + kChunkFields)) {
            FError = "the file ends inside frame " + std::to_string(i);
            return;
        }
        const int64_t chunkSize = static_cast<int32_t>(in.U32());
        // ChunkSize counts from behind its own field, so this must be taken right after reading
        // it. Jumping to this position later passes over any padding.
        const int64_t next = in.Pos() + chunkSize;
        in.Seek(in.Pos() + 4);
        TPrcXFrame frame;
        frame.Width = in.U16();
        frame.Height = in.U16();
        frame.Mode = in.U16();
        in.Seek(in.Pos() + 2);
        frame.RawDiffCount = static_cast<int32_t>(in.U32());
        const int64_t size = static_cast<int32_t>(in.U32());
        // Size must fit both the chunk and the file: 100 bytes of changes need a ChunkSize of at
        // least 120. Together the tests keep next at or behind the end of the data and inside the
        // file, so the cursor only moves forward.
        if (size < 0 || chunkSize < kChunkFields + size || !in.Has(size) ||
            next > static_cast<int64_t>(bytes.size())) {
            FError = "frame " + std::to_string(i) + " does not fit its chunk";
            return;
        }
        frame.Data.assign(in.At(), in.At() + size);
        // The first frame alone fixes the picture size, so this test has to come before push_back.
        // Later frames keep their own Width, which ApplyFrame uses as the row length.
        if (FFrames.empty()) {
            FWidth = frame.Width;
            FHeight = frame.Height;
        }
        FFrames.push_back(std::move(frame));
        in.Seek(next);
    }
    if (!in.Has(4) || static_cast<int32_t>(in.U32()) != kPrxEndMark) {
        FError = "the end mark is missing";
        return;
    }
    if (FWidth == 0 || FHeight == 0) {
        FError = "the film has no picture size";
        return;
    }
    // Widened before multiplying: 65535 x 65535 is 4294836225, which a 32-bit int cannot hold.
    const int64_t pixels = int64_t(FWidth) * FHeight;
    if (pixels > kPrxMaxPixels) {
        FError = "the picture of " + std::to_string(FWidth) + " x " + std::to_string(FHeight) +
                 " is too large";
        return;
    }
    // Set only after all checks have passed; DrawFrame does nothing without it, so it never
    // touches buffers that were not allocated.
    FReady = true;
    // The first frame's changes are laid over a picture filled with palette index 0.
    FFBuffer8.assign(static_cast<size_t>(pixels), 0);
    FFBuffer24.assign(static_cast<size_t>(pixels) * 3, 0);
    FFinished = false;
}

void TPrcX::ApplyFrame(const TPrcXFrame& frame) {
    const TPicture8 pic{FFBuffer8.data(), static_cast<int64_t>(FFBuffer8.size())};
    const uint8_t* d = frame.Data.data();
    const int64_t size = static_cast<int64_t>(frame.Data.size());
    // Offsets are worked out with this frame's width, though the buffer was sized from the first
    // frame. Where the two differ, the clipping in TPicture8 is what keeps the stores inside the
    // buffer.
    const int64_t pitch = frame.Width;
    // Handled before the RawDiffCount test because whole pictures may carry a count of 0, as
    // AddPictures writes them. Only whole groups of four bytes are taken: 10 bytes give 8.
    if (frame.Mode == uint16_t(TPrcXMode::CM_nocomp)) {
        pic.Copy(0, d, (size / 4) * 4);
        return;
    }
    if (frame.RawDiffCount <= 0) return;
    // Entries beyond the changes' bytes are not there.
    auto entries = [&](int64_t width) {
        // For example, a count of 10 with 30 bytes of 7-byte entries gives min(10, 4) = 4.
        return std::min<int64_t>(frame.RawDiffCount, size / width);
    };
    switch (static_cast<TPrcXMode>(frame.Mode)) {
    case TPrcXMode::CM_pixel:
        for (int64_t i = 0, n = entries(4); i < n; ++i) {
            // The low byte is the palette index, the upper 24 bits the offset: bytes 07 2C 01 00
            // store index 7 at offset 300.
            const uint32_t v = Get32(d + 4 * i);
            pic.Set(v >> 8, uint8_t(v & 255));
        }
        break;
    case TPrcXMode::CM_4pixel:
        for (int64_t i = 0, n = entries(7); i < n; ++i) {
            // Three bytes of offset, then a 2 x 2 square, upper row first: offset 10 at a pitch of
            // 320 sets 10, 11, 330 and 331.
            const uint8_t* e = d + 7 * i;
            const int64_t o = e[0] | (e[1] << 8) | (e[2] << 16);
            pic.Set(o, e[3]);
            pic.Set(o + 1, e[4]);
            pic.Set(o + pitch, e[5]);
            pic.Set(o + pitch + 1, e[6]);
        }
        break;
    case TPrcXMode::CM_16pixel:
        for (int64_t i = 0, n = entries(18); i < n; ++i) {
            // Block column, block row, then four rows of four pixels. At a pitch of 320, column 2
            // and row 3 give 8 + 4 * 960 = 3848, which is pixel 8 of row 12.
            const uint8_t* e = d + 18 * i;
            // The block row's offset is a 16-bit product, as the files were made with it.
            const int64_t base = 4 * int64_t(e[0]) + 4 * int64_t(uint16_t(pitch * e[1]));
            for (int64_t k = 0; k < 4; ++k)
                pic.Copy(base + k * pitch, e + 2 + 4 * k, 4);
        }
        break;
    case TPrcXMode::CM_floatrect: {
        if (size < 8) break;
        const uint16_t left = Get16(d), top = Get16(d + 2), right = Get16(d + 4),
                       bottom = Get16(d + 6);
        // Right and bottom are exclusive: left 10, top 5, right 14, bottom 7 is 4 pixels wide and
        // covers rows 5 and 6, using 8 bytes. A right below left wraps to a large width, which the
        // size test in the loop then measures against the data.
        const int64_t width = uint16_t(right - left);
        int64_t at = 8;
        int64_t row = top;
        // The bottom is tested after the copy, so one row is drawn even when bottom is not below
        // top.
        do {
            if (at + width > size) break;
            pic.Copy(row * pitch + left, d + at, width);
            at += width;
            ++row;
        } while (row < bottom);
        break;
    }
    case TPrcXMode::CM_lines: {
        int64_t at = 0;
        // Runs differ in length, so entries() cannot bound them; the position is checked before
        // each head and again before its pixels. A run cut short by the end of the data is dropped
        // whole.
        for (int32_t i = 0; i < frame.RawDiffCount && at + 6 <= size; ++i) {
            const int64_t row = Get16(d + at), column = Get16(d + at + 2), len = Get16(d + at + 4);
            at += 6;
            if (at + len > size) break;
            pic.Copy(row * pitch + column, d + at, len);
            at += len;
        }
        break;
    }
    // Modes without a case leave the picture as it was.
    default:
        break;
    }
}

void TPrcX::DrawFrame(int32_t FrameID) {
    if (!FReady) return;
    const int32_t last = std::min<int32_t>(FrameID, FrameCount() - 1);
    // Each frame only changes the picture before it, so skipped frames must be applied too, in
    // order. The clamp above keeps a FrameID past the end from indexing outside FFrames.
    for (int32_t i = FLastFrame + 1; i <= last; ++i)
        ApplyFrame(FFrames[static_cast<size_t>(i)]);
    FLastFrame = FrameID;
    const size_t w = FWidth;
    for (size_t j = 0; j < FHeight; ++j) {
        const uint8_t* src = FFBuffer8.data() + j * w;
        // The 24-bit picture is stored bottom row first: in a film 200 rows high, row 0 of the
        // indexes goes to row 199.
        uint8_t* dst = FFBuffer24.data() + (FHeight - 1 - j) * w * 3;
        for (size_t x = 0; x < w; ++x, dst += 3) {
            const auto& c = FPalette[src[x]];
            dst[0] = c[0];
            dst[1] = c[1];
            dst[2] = c[2];
        }
    }
}

bool TPrcX::Idle(double FrameTime) {
    if (FFinished) return true;
    if (!Advance(FrameTime)) return false;
    DrawFrame(FFrame);
    SetSubtitle();
    return true;
}

void TPrxWriter::AddChunk(uint16_t width, uint16_t height, TPrcXMode mode, int32_t rawDiffCount,
                          const std::vector<uint8_t>& data) {
    const size_t at = chunks_.size();
    chunks_.resize(at + 4 + kChunkFields + data.size());
    // Taken after the resize, which may move the buffer. With 100 bytes of data the chunk takes
    // 124 bytes, its ChunkSize is 120 and its Size 100.
    uint8_t* p = chunks_.data() + at;
    Put32(p, static_cast<uint32_t>(kChunkFields + static_cast<int64_t>(data.size())));
    Put32(p + 4, 0);
    Put16(p + 8, width);
    Put16(p + 10, height);
    Put16(p + 12, uint16_t(mode));
    Put16(p + 14, 0);
    Put32(p + 16, static_cast<uint32_t>(rawDiffCount));
    Put32(p + 20, static_cast<uint32_t>(data.size()));
    if (!data.empty()) std::memcpy(p + 24, data.data(), data.size());
    ++count_;
}

void TPrxWriter::AddPictures(uint16_t width, uint16_t height,
                             const std::vector<std::vector<uint8_t>>& pics) {
    // Each picture must hold at least width x height indexes; the comparisons below do not check.
    const size_t w = width, h = height;
    std::vector<uint8_t> shown(w * h, 0);
    // Blocks reach every 4 x 4 cell when the block row offsets stay within 16 bits.
    const bool blocks =
        w % 4 == 0 && h % 4 == 0 && w / 4 <= 256 && h / 4 <= 256 && w * (h / 4) <= 65536;
    for (size_t f = 0; f < pics.size(); ++f) {
        const std::vector<uint8_t>& pic = pics[f];
        if (f == 0) {
            std::vector<uint8_t> full = pic;
            // Rounded up because ApplyFrame takes whole groups of four: 10 pixels are written as
            // 12 bytes, and the 2 extra fall outside the picture when read.
            full.resize((full.size() + 3) / 4 * 4, 0);
            AddChunk(width, height, TPrcXMode::CM_nocomp, 0, full);
            shown = pic;
            continue;
        }
        std::vector<uint8_t> data;
        int32_t entries = 0;
        // Block column and row are stored in one byte each, hence the limit of 256. A 512 x 512
        // film just passes, its largest row product being 512 * 127 = 65024; 1024 x 260 gives
        // 66560 and takes the row runs.
        if (blocks) {
            for (size_t by = 0; by < h / 4; ++by)
                for (size_t bx = 0; bx < w / 4; ++bx) {
                    bool changed = false;
                    for (size_t k = 0; k < 4 && !changed; ++k)
                        changed = std::memcmp(&pic[(by * 4 + k) * w + bx * 4],
                                              &shown[(by * 4 + k) * w + bx * 4], 4) != 0;
                    if (!changed) continue;
                    data.push_back(uint8_t(bx));
                    data.push_back(uint8_t(by));
                    for (size_t k = 0; k < 4; ++k)
                        data.insert(data.end(), &pic[(by * 4 + k) * w + bx * 4],
                                    &pic[(by * 4 + k) * w + bx * 4] + 4);
                    ++entries;
                }
            // An unchanged picture still gets a chunk, with no entries, so the frame count stays
            // equal to the number of pictures.
            AddChunk(width, height, TPrcXMode::CM_16pixel, entries, data);
        } else {
            for (size_t y = 0; y < h; ++y) {
                size_t x = 0;
                while (x < w) {
                    if (pic[y * w + x] == shown[y * w + x]) {
                        ++x;
                        continue;
                    }
                    size_t end = x;
                    // A run stops at the row's end, at the first unchanged pixel or at the 16-bit
                    // length limit. Shown 1 1 1 1 1 against new 1 7 8 1 9 gives two runs, at 1
                    // with length 2 and at 4 with length 1, in 8 + 7 bytes.
                    while (end < w && end - x < 65535 && pic[y * w + end] != shown[y * w + end])
                        ++end;
                    const uint8_t head[6] = {uint8_t(y),       uint8_t(y >> 8),
                                             uint8_t(x),       uint8_t(x >> 8),
                                             uint8_t(end - x), uint8_t((end - x) >> 8)};
                    data.insert(data.end(), head, head + 6);
                    data.insert(data.end(), &pic[y * w + x], &pic[y * w + x] + (end - x));
                    ++entries;
                    x = end;
                }
            }
            AddChunk(width, height, TPrcXMode::CM_lines, entries, data);
        }
        // The next comparison must be made against what the decoder holds after this frame.
        shown = pic;
    }
}

std::vector<uint8_t> TPrxWriter::Bytes() const {
    std::vector<uint8_t> out(4 + 1024);
    Put32(out.data(), static_cast<uint32_t>(count_));
    // Written in red, green, blue order, unlike TPrcX::Palette(), whose entries are reversed. The
    // fourth byte stays 0 from the vector's construction.
    for (size_t i = 0; i < 256; ++i) {
        out[4 + 4 * i] = palette_[i][0];
        out[5 + 4 * i] = palette_[i][1];
        out[6 + 4 * i] = palette_[i][2];
    }
    // The end mark goes only into this copy, so more chunks may be added afterwards and Bytes
    // called again.
    out.insert(out.end(), chunks_.begin(), chunks_.end());
    uint8_t mark[4];
    Put32(mark, static_cast<uint32_t>(kPrxEndMark));
    out.insert(out.end(), mark, mark + 4);
    return out;
}

} // namespace kelm
