// The scripts' own persistent data: custom save files (".csav"), a numbered set of variables, each
// a text (at most 100 bytes), a 32-bit float or a Boolean, and the list of saves the scripts
// have open.
//
// File layout (little-endian, no gaps): "CSAV", version 1 (16 bits), the counts of text slots,
// number slots, Boolean slots and index entries (16 bits each); then the text slots (a length
// byte and 100 character bytes), the numbers (4 bytes), the Booleans (1 byte) and the index
// entries (type byte, 16-bit slot, pad byte). A variable id indexes the index table directly.
//
// Save files come from strangers: a file shorter than its counts announce loads as an empty save
// (nothing is allocated before the size is checked), a text's length byte over 100 reads as 100,
// an index entry pointing past its array reads as the empty value. Files are replaced whole
// through a temporary file, and the names the scripts give are confined to their folder.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelm {

// The type byte of an index entry.
enum class TCustomVarType : uint8_t { Unset = 0, Number = 1, Boolean = 2, Text = 3 };

// A text slot: a length byte (0..100) and 100 character bytes.
struct TString100 {
    uint8_t Length = 0;
    std::array<char, 100> Chars{};
};

struct TIndexTable {
    uint8_t TYP = 0; // a TCustomVarType; other values read as unset
    uint16_t ID = 0; // the slot within the array of that type
    uint8_t Pad = 0;
};

// How a load went. Missing, NotASave and Damaged all leave the save empty.
enum class TCustomSaveLoad { Loaded, Missing, NotASave, Damaged };

class TCustomSave {
public:
    static constexpr size_t HeaderSize = 14;
    static constexpr size_t TextSlotSize = 101;
    static constexpr size_t MaxTextBytes = 100;
    // Ids run to 65534: the index table's 16-bit count cannot hold 65536 entries.
    static constexpr uint32_t MaxId = 65534;
    // A slot array's 16-bit count.
    static constexpr size_t MaxSlots = 65535;

    uint16_t FStrCount() const { return uint16_t(FStrings.size()); }
    uint16_t FNumCount() const { return uint16_t(FNumbers.size()); }
    uint16_t FBoolCount() const { return uint16_t(FBoolean.size()); }
    uint16_t FIndexCount() const { return uint16_t(FIndexTable.size()); }

    void Clear();

    // A slot's value; a slot at or beyond the array's count gives "", 0 or false.
    std::string readString(size_t slot) const;
    float readNumber(size_t slot) const;
    bool readBoolean(size_t slot) const;

    // The index entry of a variable id; an unset entry for an id at or beyond the table.
    TIndexTable Entry(uint32_t id) const;

    // Stores a variable: in its slot when the id holds a value of the same type, else in a new
    // slot. False (nothing changed) for an id above MaxId or when the type's array is full.
    bool setVariable(uint32_t id, std::string_view text);
    bool setVariable(uint32_t id, float number);
    bool setVariable(uint32_t id, bool value);

    // Writes a slot (a slot at or beyond the count appends a new, zero-filled one, texts cut to
    // 100 bytes) and points entry id at it. False, nothing changed, as for setVariable.
    bool setString(uint32_t id, size_t slot, std::string_view text);
    bool setNumber(uint32_t id, size_t slot, float number);
    bool setBoolean(uint32_t id, size_t slot, bool value);
    // Grows the table to id + 1 entries (new ones unset) and sets entry id. False above MaxId.
    bool AddToIndexTable(uint32_t id, TCustomVarType typ, uint16_t slot);

    // The file's bytes, and the save from bytes (Clear first; the result says how it went).
    std::string ToBytes() const;
    TCustomSaveLoad FromBytes(std::string_view bytes);

    // Replaces the file whole (temporary file, then rename); raises platform::FileWriteError.
    void SaveToFile(const std::string& fileName) const;
    // Clear, then the file's contents; a missing, foreign or damaged file leaves the save empty.
    TCustomSaveLoad LoadFromFile(const std::string& fileName);

    std::vector<TString100> FStrings;
    std::vector<float> FNumbers;
    std::vector<uint8_t> FBoolean;
    std::vector<TIndexTable> FIndexTable;

private:
    template <class T, class Put>
    bool SetSlot(std::vector<T>& array, uint32_t id, size_t slot, TCustomVarType typ, Put put);
    template <class T, class Put>
    bool SetVar(std::vector<T>& array, uint32_t id, TCustomVarType typ, Put put);
};

// The saves the scripts have open; a GUI restart clears it, which ends every script handle.
class TCustomSaveManager {
public:
    ~TCustomSaveManager() { Clear(); }
    // A new save loaded from the file (a missing or unreadable file gives an empty save), in
    // the list.
    TCustomSave* LoadSave(const std::string& fileName);
    // Adds a save made elsewhere, unless it is already in the list.
    void AddSave(std::unique_ptr<TCustomSave> save);
    // Frees the save when it is in the list; any other pointer is left alone.
    void RemoveSave(const TCustomSave* save);
    // Whether a handle from a script still names an open save.
    bool Contains(const TCustomSave* save) const;
    size_t Count() const { return FList.size(); }
    // Frees every save, last first.
    void Clear();

private:
    std::vector<std::unique_ptr<TCustomSave>> FList;
};

// The open saves of the game, made on first use.
TCustomSaveManager& CustomSaveManager();

// Whether a name from outside may be used as one file name inside a folder: not empty, no "/"
// or "\", no ":" (a drive), no control characters, not "." or "..", not longer than 200 bytes.
bool IsPlainFileName(std::string_view name);

// The path of a script's custom save: folder + "CustomSaves/" + name + ".csav" (folder ends
// with a separator). Raises EInOutError when the name is not a plain file name.
std::string CustomSaveFileName(const std::string& profileFolder, std::string_view name);

} // namespace kelm
