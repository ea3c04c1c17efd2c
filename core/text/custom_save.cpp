// Custom save files: the variables, the file's bytes and the list of open saves.
#include "core/text/custom_save.h"

#include "core/text/errors.h"
#include "core/text/little_endian.h"
#include "platform/atomic_file.h"
#include "platform/file.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kelm {

namespace {

// Turns a set of script variables into a compact byte image and back, and owns the saves that are
// open. A write goes from setVariable or the slot setters through SetSlot, which fills a slot in
// one of three typed arrays and then points the id's index entry at it. ToBytes and FromBytes walk
// the same blocks in the same order, so a layout change must be made in both. SaveToFile and
// LoadFromFile wrap these two, and the manager hands out raw pointers that end when their save
// leaves its list.
constexpr char Magic[4] = {'C', 'S', 'A', 'V'};
constexpr uint16_t Version = 1;
constexpr size_t NumberSize = 4;
constexpr size_t BoolSize = 1;
constexpr size_t EntrySize = 4;
// The largest file the four 16-bit counts can announce; nothing past it is read.
constexpr size_t MaxFileSize =
    TCustomSave::HeaderSize +
    TCustomSave::MaxSlots * (TCustomSave::TextSlotSize + NumberSize + BoolSize + EntrySize);

} // namespace

void TCustomSave::Clear() {
    FStrings.clear();
    FNumbers.clear();
    FBoolean.clear();
    FIndexTable.clear();
}

// Length is capped again here because FStrings is public and a slot may hold a length that neither
// PutText nor FromBytes has limited.
std::string TCustomSave::readString(size_t slot) const {
    if (slot >= FStrings.size()) return {};
    const TString100& s = FStrings[slot];
    return std::string(s.Chars.data(), std::min<size_t>(s.Length, MaxTextBytes));
}

float TCustomSave::readNumber(size_t slot) const {
    return slot < FNumbers.size() ? FNumbers[slot] : 0.0f;
}

bool TCustomSave::readBoolean(size_t slot) const {
    return slot < FBoolean.size() && FBoolean[slot] != 0;
}

TIndexTable TCustomSave::Entry(uint32_t id) const {
    return id < FIndexTable.size() ? FIndexTable[id] : TIndexTable{};
}

// Needs id checked before the resize: id 65534 gives 65535 entries, the most a 16-bit count can
// state. Pad is left as it is, so the pad byte of a loaded entry survives a change and the next
// save.
bool TCustomSave::AddToIndexTable(uint32_t id, TCustomVarType typ, uint16_t slot) {
    if (id > MaxId) return false;
    if (id >= FIndexTable.size()) FIndexTable.resize(size_t(id) + 1);
    FIndexTable[id].TYP = uint8_t(typ);
    FIndexTable[id].ID = slot;
    return true;
}

template <class T, class Put>
bool TCustomSave::SetSlot(std::vector<T>& array, uint32_t id, size_t slot, TCustomVarType typ,
                          Put put) {
    // Both refusals come before the first change, so a false result leaves the arrays and the
    // table as they were. Once past them, AddToIndexTable cannot fail, as it tests the same id
    // limit.
    if (id > MaxId) return false;
    if (slot >= array.size()) {
        if (array.size() >= MaxSlots) return false;
        // Whatever slot was asked for, the new one goes at the end: slot 9 in an array of 3
        // becomes slot 3, and the index entry records 3.
        slot = array.size();
        array.emplace_back();
    }
    put(array[slot]);
    return AddToIndexTable(id, typ, uint16_t(slot));
}

// Reuses the entry's slot when the type matches; otherwise it passes array.size(), which makes
// SetSlot append. After a change of type the old slot stays in its own array, so the slot numbers
// held by other entries remain right.
template <class T, class Put>
bool TCustomSave::SetVar(std::vector<T>& array, uint32_t id, TCustomVarType typ, Put put) {
    const TIndexTable e = Entry(id);
    const size_t slot = (id < FIndexTable.size() && e.TYP == uint8_t(typ)) ? e.ID : array.size();
    return SetSlot(array, id, slot, typ, put);
}

namespace {

// The returned function holds a view, not a copy, so it must run while the caller's text is alive;
// SetSlot calls it before returning.
auto PutText(std::string_view text) {
    return [text](TString100& s) {
        // ToBytes writes all 100 characters whatever the length, so without this reset the tail of
        // a longer old text would end up in the file.
        s = TString100{};
        s.Length = uint8_t(std::min(text.size(), TCustomSave::MaxTextBytes));
        std::memcpy(s.Chars.data(), text.data(), s.Length);
    };
}
auto PutNumber(float number) {
    return [number](float& f) { f = number; };
}
auto PutBool(bool value) {
    return [value](uint8_t& b) { b = value ? 1 : 0; };
}

} // namespace

bool TCustomSave::setString(uint32_t id, size_t slot, std::string_view text) {
    return SetSlot(FStrings, id, slot, TCustomVarType::Text, PutText(text));
}
bool TCustomSave::setNumber(uint32_t id, size_t slot, float number) {
    return SetSlot(FNumbers, id, slot, TCustomVarType::Number, PutNumber(number));
}
bool TCustomSave::setBoolean(uint32_t id, size_t slot, bool value) {
    return SetSlot(FBoolean, id, slot, TCustomVarType::Boolean, PutBool(value));
}

bool TCustomSave::setVariable(uint32_t id, std::string_view text) {
    return SetVar(FStrings, id, TCustomVarType::Text, PutText(text));
}
bool TCustomSave::setVariable(uint32_t id, float number) {
    return SetVar(FNumbers, id, TCustomVarType::Number, PutNumber(number));
}
bool TCustomSave::setVariable(uint32_t id, bool value) {
    return SetVar(FBoolean, id, TCustomVarType::Boolean, PutBool(value));
}

// The buffer gets its exact size first and p then steps through it, so each block must advance by
// the size counted here. One text, two numbers, one Boolean and three entries take 14 + 101 + 8 +
// 1 + 12 = 136 bytes. The arrays must stay within 65535 items, since the counts are cut to 16
// bits.
std::string TCustomSave::ToBytes() const {
    std::string out(HeaderSize + FStrings.size() * TextSlotSize + FNumbers.size() * NumberSize +
                        FBoolean.size() * BoolSize + FIndexTable.size() * EntrySize,
                    '\0');
    auto* p = reinterpret_cast<uint8_t*>(out.data());
    std::memcpy(p, Magic, 4);
    Put16(p + 4, Version);
    Put16(p + 6, FStrCount());
    Put16(p + 8, FNumCount());
    Put16(p + 10, FBoolCount());
    Put16(p + 12, FIndexCount());
    p += HeaderSize;
    for (const TString100& s : FStrings) {
        p[0] = s.Length;
        std::memcpy(p + 1, s.Chars.data(), s.Chars.size());
        p += TextSlotSize;
    }
    for (float f : FNumbers) {
        // The float's bit pattern is stored, not a converted value: 1.0 is 0x3F800000 and becomes
        // the bytes 00 00 80 3F.
        Put32(p, std::bit_cast<uint32_t>(f));
        p += NumberSize;
    }
    for (uint8_t b : FBoolean)
        *p++ = b;
    for (const TIndexTable& e : FIndexTable) {
        p[0] = e.TYP;
        Put16(p + 1, e.ID);
        p[3] = e.Pad;
        p += EntrySize;
    }
    return out;
}

TCustomSaveLoad TCustomSave::FromBytes(std::string_view bytes) {
    Clear();
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    // The size test comes first so that nothing is read beyond a short input. Four to 13 bytes
    // that start with the magic count as a damaged save; fewer than four bytes, another magic or
    // another version count as no save at all.
    if (bytes.size() < HeaderSize || std::memcmp(p, Magic, 4) != 0 || Get16(p + 4) != Version)
        return bytes.size() < HeaderSize && bytes.size() >= 4 && std::memcmp(p, Magic, 4) == 0
                   ? TCustomSaveLoad::Damaged
                   : TCustomSaveLoad::NotASave;
    const size_t strCount = Get16(p + 6), numCount = Get16(p + 8), boolCount = Get16(p + 10),
                 indexCount = Get16(p + 12);
    // The counts are checked against the bytes there before anything is allocated.
    const size_t need = HeaderSize + strCount * TextSlotSize + numCount * NumberSize +
                        boolCount * BoolSize + indexCount * EntrySize;
    // Bytes beyond the announced blocks are accepted and ignored.
    if (bytes.size() < need) return TCustomSaveLoad::Damaged;
    p += HeaderSize;
    FStrings.resize(strCount);
    for (TString100& s : FStrings) {
        s.Length = std::min<uint8_t>(p[0], uint8_t(MaxTextBytes));
        std::memcpy(s.Chars.data(), p + 1, s.Chars.size());
        p += TextSlotSize;
    }
    FNumbers.resize(numCount);
    for (float& f : FNumbers) {
        f = std::bit_cast<float>(Get32(p));
        p += NumberSize;
    }
    // The bytes are kept as they come, so a 7 stays 7 and is written back as 7; readBoolean takes
    // any nonzero byte as true.
    FBoolean.assign(p, p + boolCount);
    p += boolCount;
    FIndexTable.resize(indexCount);
    for (TIndexTable& e : FIndexTable) {
        e.TYP = p[0];
        e.ID = Get16(p + 1);
        e.Pad = p[3];
        p += EntrySize;
    }
    return TCustomSaveLoad::Loaded;
}

void TCustomSave::SaveToFile(const std::string& fileName) const {
    platform::WriteFileAtomically(fileName, ToBytes());
}

// Clears before opening, because the early returns never reach the Clear in FromBytes.
TCustomSaveLoad TCustomSave::LoadFromFile(const std::string& fileName) {
    Clear();
    platform::File f;
    if (!f.Open(fileName, platform::File::Mode::Read)) return TCustomSaveLoad::Missing;
    const int64_t size = f.Size();
    if (size < 0) return TCustomSaveLoad::Missing;
    // Cutting at MaxFileSize (7,208,864 bytes) loses nothing FromBytes would use, as its counts
    // cannot ask for more.
    std::string bytes(std::min<size_t>(size_t(size), MaxFileSize), '\0');
    if (!f.ReadExactAt(0, bytes.data(), bytes.size())) return TCustomSaveLoad::Damaged;
    return FromBytes(bytes);
}

// The load result is dropped and the save is listed even when empty, so the pointer is never null.
// It stays valid while the list grows, because the vector moves the owning pointers and not the
// saves.
TCustomSave* TCustomSaveManager::LoadSave(const std::string& fileName) {
    auto save = std::make_unique<TCustomSave>();
    save->LoadFromFile(fileName);
    FList.push_back(std::move(save));
    return FList.back().get();
}

void TCustomSaveManager::AddSave(std::unique_ptr<TCustomSave> save) {
    if (save && !Contains(save.get())) FList.push_back(std::move(save));
}

// Compares addresses and reads nothing through the handle; null gives false.
bool TCustomSaveManager::Contains(const TCustomSave* save) const {
    return save && std::any_of(FList.begin(), FList.end(),
                               [save](const auto& s) { return s.get() == save; });
}

void TCustomSaveManager::RemoveSave(const TCustomSave* save) {
    auto it =
        std::find_if(FList.begin(), FList.end(), [save](const auto& s) { return s.get() == save; });
    if (save && it != FList.end()) FList.erase(it);
}

// Popping from the back fixes the order of destruction, which vector::clear does not promise.
void TCustomSaveManager::Clear() {
    while (!FList.empty())
        FList.pop_back();
}

TCustomSaveManager& CustomSaveManager() {
    static TCustomSaveManager manager;
    return manager;
}

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name == "." || name == "..") return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // The cast matters where char is signed: the bytes of a UTF-8 letter such as C3 A9 would
        // be negative there, count as below 0x20 and be refused.
        return c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 ||
               c == 0x7F;
    });
}

// The folder is joined as it stands: "p/" and "quest" give "p/CustomSaves/quest.csav", while "p"
// would give "pCustomSaves/quest.csav".
std::string CustomSaveFileName(const std::string& profileFolder, std::string_view name) {
    if (!IsPlainFileName(name))
        throw EInOutError("\"" + std::string(name) + "\" is not a valid name for a custom save");
    return profileFolder + "CustomSaves/" + std::string(name) + ".csav";
}

} // namespace kelm
