// Sprite set container, frame links and palette files; see sprite_file.h.
#include "pictures/sprite_file.h"

#include "core/text/little_endian.h"

#include <algorithm>
#include <cctype>

namespace kelm {

TSpriteFileReader::TSpriteFileReader(const uint8_t* bytes, size_t size, std::string name)
    : bytes_(bytes), size_(size), pos_(0), name_(std::move(name)) {
    if (size_ < SpriteHeaderFixedSize) Fail("header cut short");
    size_t textLength = Get16(bytes_ + 4);
    size_t letterPos = SpriteHeaderFixedSize + textLength;
    if (letterPos + 3 > size_) Fail("header cut short");
    info_.smallVersion = bytes_[1] == 'g';
    info_.zbufferConverted = bytes_[2] == '.';
    info_.typ = uint8_t(std::toupper(bytes_[letterPos]));
    info_.count = Get16(bytes_ + letterPos + 1);
    pos_ = letterPos + 3;
}

void TSpriteFileReader::Fail(const std::string& what) const {
    std::string where = record_ > 0 ? " (picture " + std::to_string(record_) + ")" : "";
    throw EPicException("TPicSet.load_picfile corrupted file - " + name_ + ": " + what + where);
}

TSpriteRecord TSpriteFileReader::Next() {
    TSpriteRecord r;
    ++record_;
    if (size_ - pos_ < 2) Fail("picture record cut short");
    r.extraSize = Get16(bytes_ + pos_);
    pos_ += 2;
    if (size_ - pos_ < size_t(r.extraSize) + 8) Fail("picture record cut short");
    // An offset block too short to hold the offset would make its readers run into the sizes.
    if (r.extraSize > 0 && r.extraSize < 4) Fail("offset block shorter than an offset");
    r.extra = r.extraSize ? bytes_ + pos_ : nullptr;
    pos_ += r.extraSize;
    r.dx = Get16(bytes_ + pos_);
    r.dy = Get16(bytes_ + pos_ + 2);
    r.size = int32_t(Get32(bytes_ + pos_ + 4));
    pos_ += 8;
    if (r.dx == 0 || r.dy == 0) r.size = 0;
    if (r.size < 0) Fail("negative data size");
    if (size_t(r.size) > size_ - pos_) Fail("picture data runs past the end of the file");
    r.data = bytes_ + pos_;
    pos_ += size_t(r.size);
    return r;
}

std::vector<uint8_t> SpriteOffsetBlock(int16_t ox, int16_t oy) {
    std::vector<uint8_t> b(4);
    Put16(b.data(), uint16_t(ox));
    Put16(b.data() + 2, uint16_t(oy));
    return b;
}

std::vector<uint8_t> WriteSpriteFile(uint8_t typ, bool smallVersion,
                                     const std::vector<TSpritePicture>& pictures) {
    std::vector<uint8_t> out;
    auto put16 = [&](uint16_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    auto put32 = [&](uint32_t v) {
        put16(uint16_t(v));
        put16(uint16_t(v >> 16));
    };
    out.push_back(0xFF);
    out.push_back(smallVersion ? 'g' : 'G');
    out.push_back(typ == 'Z' ? '.' : 'M');
    out.push_back(typ);
    put16(0);
    out.push_back(typ);
    put16(uint16_t(pictures.size()));
    for (const TSpritePicture& p : pictures) {
        put16(uint16_t(p.extra.size()));
        out.insert(out.end(), p.extra.begin(), p.extra.end());
        put16(p.dx);
        put16(p.dy);
        bool empty = p.dx == 0 || p.dy == 0;
        put32(empty ? 0 : uint32_t(p.data.size()));
        if (!empty) out.insert(out.end(), p.data.begin(), p.data.end());
    }
    return out;
}

bool ParseFrameLinks(const uint8_t* bytes, size_t size, std::vector<int16_t>& links) {
    links.clear();
    if (size < 2) return false;
    int32_t n = int16_t(Get16(bytes));
    if (n < 0 || size != size_t(2 * n + 2)) return false;
    links.resize(size_t(n) + 1);
    for (int32_t i = 1; i <= n; ++i)
        links[i] = int16_t(Get16(bytes + 2 * i));
    return true;
}

std::vector<uint8_t> WriteFrameLinks(const std::vector<int16_t>& entries) {
    std::vector<uint8_t> out(2 * entries.size() + 2);
    Put16(out.data(), uint16_t(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i)
        Put16(out.data() + 2 + 2 * i, uint16_t(entries[i]));
    return out;
}

std::vector<uint8_t> WritePaletteFile(const std::vector<uint16_t>& colours) {
    std::vector<uint8_t> out(2 * std::min<size_t>(colours.size(), 512));
    for (size_t i = 0; i < out.size() / 2; ++i)
        Put16(out.data() + 2 * i, colours[i]);
    return out;
}

} // namespace kelm
