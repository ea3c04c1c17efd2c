// The multi-layer sprite document: frames, layers, composing, resizing and the ".smd" file.
#include "tools/content/smd.h"

#include "core/text/errors.h"
#include "core/text/little_endian.h"
#include "core/text/stream.h"
#include "tools/content/file_write.h"

#include <algorithm>
#include <cstring>

namespace kelm::content {

namespace {

// Keeps the sprite document in memory, edits its frames and layers, and converts it to and from
// bytes. Loading checks the tables of the byte block first and only then builds frames through the
// same AddFrame, AddLayer and SetupLayer that editing uses. Layer planes are made on demand by
// SetupLayer at the current canvas size, so the size must be set before a layer is filled. The
// Edited flag ties editing to composing: UpdateLayer0 rebuilds layer 0 only while it is set, and
// saving calls it for each frame before writing.
constexpr uint8_t SMDId[4] = {'S', 'M', 'D', 0};
constexpr size_t SMDHeaderSize = 20;
constexpr size_t SMDFrameHeaderSize = 8;
// A frame's Count is one byte, so 255 edited layers plus the composite give at most 256 entries in
// Layers.
constexpr int32_t MaxLayerCount = 255;

[[noreturn]] void Damaged(const std::string& what) {
    throw EReadException("Sprite document is damaged: " + what);
}

// Reads through the file's bytes; every table is checked against what remains before a buffer
// is made for it.
class Cursor {
public:
    Cursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    size_t Left() const { return size_ - pos_; }
    size_t Pos() const { return pos_; }
    // The count is 128 bits wide because sizes built from header fields can exceed 64 bits: a
    // plane near 2^32 pixels times 3 bytes times nearly 2^32 layers comes close to 3 x 2^64. A
    // wrapped product could pass this test.
    void Need(unsigned __int128 bytes, const char* what) const {
        if (bytes > Left()) Damaged(std::string(what) + " run past the end of the file");
    }
    // Returns a pointer into the caller's bytes, not a copy, so it is valid only as long as that
    // buffer lives.
    const uint8_t* Take(size_t bytes, const char* what) {
        Need(bytes, what);
        const uint8_t* p = data_ + pos_;
        pos_ += bytes;
        return p;
    }
    // Unchecked: the target must lie within a range already passed to Need, because a position
    // past the end would make Left wrap to a huge number.
    void Seek(size_t pos) { pos_ = pos; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// The layer index stored in the last four bytes of each frame header is not kept; loading finds
// layers by counting through the frames in order.
struct FrameHeader {
    uint8_t Count;
    uint8_t Selected;
};

void Append16(std::vector<uint8_t>& out, uint16_t v) {
    uint8_t b[2];
    Put16(b, v);
    out.insert(out.end(), b, b + 2);
}

void Append32(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t b[4];
    Put32(b, v);
    out.insert(out.end(), b, b + 4);
}

} // namespace

TSMD::TSMD(uint16_t width, uint16_t height) : FW_(width), FH_(height) {}

// The flag is set before the load because LoadFromBytes reads it to decide how much to keep.
TSMD::TSMD(const std::string& fileName, bool oneFrame) : FOneFrame_(oneFrame) {
    LoadFromFile(fileName);
}

// Drops the frames only; canvas size, file name and one-frame flag stay.
void TSMD::Clear() {
    frames_.clear();
}

// Both layer entries, the composite and one edited layer, start without planes; SetupLayer makes
// them on first use.
std::unique_ptr<TSMDFrame> TSMD::MakeBlankFrame() const {
    auto frame = std::make_unique<TSMDFrame>();
    frame->Count = 1;
    frame->Layers.resize(2);
    frame->Edited = false;
    frame->Selected = 1;
    return frame;
}

void TSMD::AddFrame(int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        frames_.push_back(MakeBlankFrame());
}

void TSMD::AddLayer(int32_t frame, int32_t count) {
    TSMDFrame& f = *Frame(frame);
    if (count <= 0) return;
    // Checked before the resize, so a refused request leaves the frame as it was and the
    // byte-sized Count cannot wrap.
    if (f.Count + count > MaxLayerCount) throw ERangeError("A frame holds at most 255 layers");
    f.Layers.resize(f.Layers.size() + size_t(count));
    f.Count = uint8_t(f.Count + count);
}

void TSMD::InsertLayer(int32_t frame, int32_t index, int32_t count) {
    TSMDFrame& f = *Frame(frame);
    if (count <= 0 || index <= 0) return;
    if (f.Count + count > MaxLayerCount) throw ERangeError("A frame holds at most 255 layers");
    // An index past the end appends: with Count 3 there are 4 entries, so index 9 becomes 4. Index
    // 0 was turned away above because the composite must stay first.
    size_t at = std::min<size_t>(size_t(index), f.Layers.size());
    f.Layers.insert(f.Layers.begin() + ptrdiff_t(at), size_t(count), TSMDLayer{});
    f.Count = uint8_t(f.Count + count);
}

void TSMD::DeleteLayer(int32_t frame, int32_t index) {
    TSMDFrame& f = *Frame(frame);
    // Layer 0 is the composite and a frame keeps at least one edited layer.
    if (index <= 0 || index > f.Count || f.Count <= 1) return;
    f.Layers.erase(f.Layers.begin() + index);
    f.Count = uint8_t(f.Count - 1);
    // Keeps the selection on an existing layer: with Count 3 and layer 3 selected, deleting one
    // leaves Count 2 and selects layer 2.
    if (f.Selected > f.Count) f.Selected = f.Count;
}

// An index out of range throws from at(), negative ones too, as they turn into huge unsigned
// values. The reference points into the frame's vector, so adding, inserting or deleting layers
// can invalidate it.
TSMDLayer& TSMD::GetLayer(int32_t frame, int32_t index) {
    TSMDFrame& f = *Frame(frame);
    if (index == 0) UpdateLayer0(f);
    return f.Layers.at(size_t(index));
}

// Fills in missing planes with zeros and leaves existing ones alone. Making the colour plane also
// turns the layer visible, so a caller that wants it hidden must set Vis afterwards.
void TSMD::SetupLayer(TSMDLayer& layer) const {
    if (!layer.RGB16) {
        layer.RGB16.emplace(PlaneSize(), 0);
        layer.Vis = true;
    }
    if (!layer.Trans) layer.Trans.emplace(PlaneSize(), 0);
}

// Both sources must hold PlaneSize() entries. Visibility is not copied.
void TSMD::CopyLayer(TSMDLayer& dest, const uint16_t* colours, const uint8_t* opacities) const {
    SetupLayer(dest);
    std::copy_n(colours, PlaneSize(), dest.RGB16->data());
    std::copy_n(opacities, PlaneSize(), dest.Trans->data());
}

// The source is not const because it may lack planes; it then gains zeroed ones and the copy is
// fully transparent.
void TSMD::CopyLayerFromLayer(TSMDLayer& dest, TSMDLayer& source) const {
    SetupLayer(source);
    CopyLayer(dest, source.RGB16->data(), source.Trans->data());
}

// This is a replacement, not a blend: a source pixel of opacity 40 overwrites the colour below and
// becomes 255, while one of opacity 0 leaves the destination untouched.
void TSMD::AddLayerToLayer(TSMDLayer& dest, TSMDLayer& source) const {
    SetupLayer(dest);
    SetupLayer(source);
    for (size_t i = 0, n = PlaneSize(); i < n; ++i)
        if ((*source.Trans)[i] != 0) {
            (*dest.RGB16)[i] = (*source.RGB16)[i];
            (*dest.Trans)[i] = 255;
        }
}

// Layer 1 is copied with its opacities unchanged, so its opacity of 40 stays 40 in the composite
// unless a visible layer above covers that pixel.
void TSMD::UpdateLayer0(TSMDFrame& f) const {
    if (!f.Edited) return;
    // Layer 1 is the base whether shown or not; the layers above join only when visible.
    CopyLayerFromLayer(f.Layers[0], f.Layers[1]);
    for (size_t i = 2; i <= f.Count && i < f.Layers.size(); ++i)
        if (f.Layers[i].Vis) AddLayerToLayer(f.Layers[0], f.Layers[i]);
    f.Edited = false;
}

void TSMD::Resize(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // Summed in 64 bits so that large margins cannot overflow before the range test, which runs
    // before any plane is touched.
    const int64_t w = int64_t(left) + FW_ + right, h = int64_t(top) + FH_ + bottom;
    if (w < 0 || h < 0 || w > 0xFFFF || h > 0xFFFF)
        throw ERangeError("A sprite canvas of " + std::to_string(w) + " x " + std::to_string(h) +
                          " is not possible");
    const int32_t oldW = FW_, oldH = FH_, newW = int32_t(w), newH = int32_t(h);
    // Old pixel (x, y) lands on (x + left, y + top); what falls outside the new canvas is lost.
    auto rebuild = [&](auto& buffer) {
        using T = typename std::decay_t<decltype(buffer)>::value_type;
        // Zero fill makes added margins fully transparent in the layers and unmarked in the mask.
        std::vector<T> out(size_t(newW) * newH, T{});
        for (int32_t y = 0; y < oldH; ++y) {
            int32_t ny = y + top;
            if (ny < 0 || ny >= newH) continue;
            // The range of old columns that survive. With width 10, left -2 and right 3 the new
            // width is 11, x0 is 2 and x1 is 10, so 8 pixels go to columns 0 to 7 and columns 8 to
            // 10 stay zero.
            int32_t x0 = std::max(0, -left), x1 = std::min(oldW, newW - left);
            if (x1 <= x0) continue;
            std::copy_n(buffer.begin() + ptrdiff_t(size_t(y) * oldW + x0), x1 - x0,
                        out.begin() + ptrdiff_t(size_t(ny) * newW + x0 + left));
        }
        buffer = std::move(out);
    };
    for (auto& frame : frames_) {
        if (frame->SideCol) rebuild(*frame->SideCol);
        if (frame->ZBuff) rebuild(*frame->ZBuff);
        for (TSMDLayer& layer : frame->Layers) {
            if (layer.Trans) rebuild(*layer.Trans);
            if (layer.RGB16) rebuild(*layer.RGB16);
        }
        frame->Edited = true;
    }
    // Set after the planes are rebuilt, so that PlaneSize() again matches their lengths.
    FW_ = uint16_t(newW);
    FH_ = uint16_t(newH);
}

void TSMD::LoadFromFile(const std::string& fileName) {
    FFilename_ = fileName;
    std::vector<uint8_t> bytes = ReadWholeFile(fileName);
    try {
        LoadFromBytes(bytes.data(), bytes.size());
    } catch (const EReadException& e) {
        // The name is added here because the byte reader does not know it. By now the document has
        // no frames: the old ones were cleared first, and the damage checks come before new ones
        // are added.
        throw EReadException(fileName + ": " + e.Message());
    }
}

void TSMD::SaveToFile(const std::string& fileName) {
    // The bytes are built completely before the write begins, so a document that cannot be encoded
    // throws without reaching the file.
    WriteFileReplacing(fileName, SaveToBytes(), true);
    // Only a document that was written takes the name: a failed write keeps the old one.
    FFilename_ = fileName;
}

void TSMD::LoadFromStream(TStream& stream) {
    std::vector<uint8_t> bytes = ReadBytesToEnd(stream);
    LoadFromBytes(bytes.data(), bytes.size());
}

void TSMD::SaveToStream(TStream& stream) {
    std::vector<uint8_t> bytes = SaveToBytes();
    stream.WriteBuffer(bytes.data(), int32_t(bytes.size()));
}

void TSMD::LoadFromBytes(const uint8_t* data, size_t size) {
    Clear();
    // A wrong id gives no error, but a right id with fewer than 20 bytes is refused as damaged.
    if (size < 4 || std::memcmp(data, SMDId, 4) != 0) return;
    Cursor in(data, size);
    const uint8_t* h = in.Take(SMDHeaderSize, "the header");
    const uint16_t width = Get16(h + 4), height = Get16(h + 6), frameCount = Get16(h + 8);
    const uint32_t layerCount = Get32(h + 12);
    const bool hasSide = h[16] != 0, hasZ = h[17] != 0;
    const size_t plane = size_t(width) * height;
    // F and L are what is kept, while frameCount and layerCount remain the table lengths in the
    // file; reads use the former, seeks the latter.
    const uint32_t F = FOneFrame_ ? std::min<uint32_t>(frameCount, 1) : frameCount;
    const uint32_t L = FOneFrame_ ? std::min<uint32_t>(layerCount, 1) : layerCount;

    // The tables of the whole file must be there, in one-frame mode too (it seeks over them).
    using U = unsigned __int128;
    // For a 10 x 10 canvas with 2 frames, 6 layers and masks only, this asks for 16 + 6 + 200 +
    // 1800 = 2022 bytes.
    in.Need(U(SMDFrameHeaderSize) * frameCount + layerCount +
                U(plane) * frameCount * (unsigned(hasSide) + unsigned(hasZ)) +
                U(plane) * 3 * layerCount,
            "the frame and layer tables");

    std::vector<FrameHeader> headers(F);
    size_t start = in.Pos();
    for (uint32_t i = 0; i < F; ++i) {
        const uint8_t* p = in.Take(SMDFrameHeaderSize, "the frame headers");
        headers[i] = {p[0], p[1]};
    }
    in.Seek(start + SMDFrameHeaderSize * frameCount);
    uint64_t needLayers = 0;
    // Each frame owns its composite as well as its edited layers: stored counts of 2 and 0 need 3
    // + 1 = 4. Surplus layers in the header are tolerated and ignored.
    for (const FrameHeader& fh : headers)
        needLayers += FOneFrame_ ? 1 : uint64_t(fh.Count == 0 ? 0 : fh.Count) + 1;
    if (needLayers > L)
        Damaged("its frames have " + std::to_string(needLayers) + " layers, its header " +
                std::to_string(layerCount));

    const uint8_t* vis = in.Take(L, "the layer headers");
    // Seeks count from the table's start, so in one-frame mode they pass the entries that were not
    // taken.
    in.Seek(size_t(vis - data) + layerCount);
    const uint8_t* masks = nullptr;
    const uint8_t* depths = nullptr;
    if (hasSide) {
        masks = in.Take(plane * F, "the side-colour masks");
        in.Seek(size_t(masks - data) + plane * frameCount);
    }
    if (hasZ) {
        depths = in.Take(plane * F, "the depth buffers");
        in.Seek(size_t(depths - data) + plane * frameCount);
    }
    const uint8_t* colours = in.Take(plane * 2 * L, "the layer colours");
    in.Seek(size_t(colours - data) + plane * 2 * layerCount);
    const uint8_t* opacities = in.Take(plane * L, "the layer opacities");
    in.Seek(size_t(opacities - data) + plane * layerCount);

    std::vector<uint16_t> extraSizes;
    const uint8_t* extra = nullptr;
    // Bytes left after the tables mean attachment points; none left means no frame has them.
    if (!FOneFrame_ && in.Left() > 0) {
        const uint8_t* sizes = in.Take(size_t(2) * F + 4, "the attachment point sizes");
        uint64_t sum = 0;
        for (uint32_t i = 0; i < F; ++i) {
            extraSizes.push_back(Get16(sizes + 2 * i));
            sum += extraSizes.back();
        }
        int32_t total = int32_t(Get32(sizes + 2 * F));
        // A sum above the total would carry the copying below past the block.
        if (total < 0 || sum > uint64_t(total))
            Damaged("the attachment point sizes do not match their total");
        extra = in.Take(size_t(total), "the attachment points");
    }

    // From here on nothing is refused as damaged, and the canvas size must be in place before
    // SetupLayer sizes the planes.
    FW_ = width;
    FH_ = height;
    AddFrame(int32_t(F));
    size_t layerIndex = 0;
    for (uint32_t i = 0; i < F; ++i) {
        TSMDFrame& f = *frames_[i];
        if (i < extraSizes.size() && extraSizes[i] > 0) {
            f.ExtraDataSize = extraSizes[i];
            f.ExtraData.assign(extra, extra + extraSizes[i]);
            extra += extraSizes[i];
        }
        const uint8_t stored = headers[i].Count;
        // AddFrame already gave one edited layer, so a stored count of 3 adds 2.
        if (!FOneFrame_ && stored > 1) AddLayer(int32_t(i), stored - 1);
        if (masks) f.SideCol.emplace(masks + plane * i, masks + plane * (i + 1));
        if (depths) f.ZBuff.emplace(depths + plane * i, depths + plane * (i + 1));
        // In one-frame mode only the composite is read and layer 1 stays without planes. Edited
        // stays false too; setting it would recompose layer 0 from that blank layer.
        const size_t layers = FOneFrame_ || stored == 0 ? 1 : size_t(stored) + 1;
        for (size_t k = 0; k < layers; ++k, ++layerIndex) {
            TSMDLayer& layer = f.Layers[k];
            SetupLayer(layer);
            // Must follow SetupLayer, which marks a new layer visible.
            layer.Vis = vis[layerIndex] != 0;
            const uint8_t* c = colours + plane * 2 * layerIndex;
            for (size_t p = 0; p < plane; ++p)
                (*layer.RGB16)[p] = Get16(c + 2 * p);
            std::copy_n(opacities + plane * layerIndex, plane, layer.Trans->data());
        }
        // A frame stored without edited layers keeps its picture as its one edited layer.
        if (!FOneFrame_ && stored == 0) {
            CopyLayerFromLayer(f.Layers[1], f.Layers[0]);
            f.Layers[1].Vis = true;
        }
        // The editor draws on the selected layer: a stored choice of the composite or of a layer
        // the frame does not have falls back to the nearest edited layer.
        f.Selected = std::clamp<uint8_t>(headers[i].Selected, 1, f.Count);
    }
}

std::vector<uint8_t> TSMD::SaveToBytes() {
    if (frames_.size() > 0xFFFF) throw ERangeError("A sprite document holds at most 65535 frames");
    const size_t plane = PlaneSize();
    uint32_t layerCount = 0;
    for (auto& f : frames_) {
        UpdateLayer0(*f);
        // The colour table below dereferences every layer's plane unchecked, so layers never drawn
        // on get theirs here.
        for (size_t k = 0; k <= f->Count && k < f->Layers.size(); ++k)
            SetupLayer(f->Layers[k]);
        layerCount += uint32_t(f->Count) + 1;
    }
    const bool hasSide = !frames_.empty() && frames_[0]->SideCol.has_value();
    const bool hasZ = !frames_.empty() && frames_[0]->ZBuff.has_value();

    std::vector<uint8_t> out(SMDId, SMDId + 4);
    Append16(out, FW_);
    Append16(out, FH_);
    Append16(out, uint16_t(frames_.size()));
    Append16(out, 0);
    Append32(out, layerCount);
    out.push_back(hasSide ? 1 : 0);
    out.push_back(hasZ ? 1 : 0);
    Append16(out, 0);

    // Counts of 2 and 1 give the frames first-layer indices 0 and 3, since each composite takes a
    // place.
    uint32_t running = 0;
    for (auto& f : frames_) {
        out.push_back(f->Count);
        out.push_back(f->Selected);
        Append16(out, 0);
        Append32(out, running);
        running += uint32_t(f->Count) + 1;
    }
    for (auto& f : frames_)
        for (size_t k = 0; k <= f->Count; ++k)
            out.push_back(f->Layers[k].Vis ? 1 : 0);
    // A frame lacking a mask or depth buffer that frame 0 has contributes zero bytes.
    auto plane8 = [&](const std::optional<std::vector<uint8_t>>& b) {
        // A buffer of the wrong length is written as zeros as well, because each entry must fill
        // exactly one plane for the following tables to be found.
        if (b && b->size() == plane)
            out.insert(out.end(), b->begin(), b->end());
        else
            out.insert(out.end(), plane, 0);
    };
    if (hasSide)
        for (auto& f : frames_)
            plane8(f->SideCol);
    if (hasZ)
        for (auto& f : frames_)
            plane8(f->ZBuff);
    for (auto& f : frames_)
        for (size_t k = 0; k <= f->Count; ++k)
            for (uint16_t c : *f->Layers[k].RGB16)
                Append16(out, c);
    for (auto& f : frames_)
        for (size_t k = 0; k <= f->Count; ++k)
            plane8(f->Layers[k].Trans);

    uint64_t total = 0;
    for (auto& f : frames_)
        total += f->ExtraDataSize;
    if (total > 0) {
        for (auto& f : frames_)
            Append16(out, f->ExtraDataSize);
        Append32(out, uint32_t(total));
        for (auto& f : frames_) {
            // The size field rules over the data: a shorter block is padded with zeros and a
            // longer one cut, so the blocks add up to the total written above.
            f->ExtraData.resize(f->ExtraDataSize, 0);
            out.insert(out.end(), f->ExtraData.begin(), f->ExtraData.end());
        }
    }
    return out;
}

} // namespace kelm::content
