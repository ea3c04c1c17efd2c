// The address map and build stamp appended to our programs after linking, so that a crash
// report names the source file and line of every stack address. All numbers little-endian; a
// short text is a length byte and that many characters. Nothing read is trusted: every count,
// position and length is checked against the file's real size before anything is allocated.
//
// End of the file, the index (last 12 bytes):
//   u16 0, u8 1, short text "EXEIND", u8 0, u8 Count
// and directly before it Count entries of 9 bytes: u8 TYP (1 map, 2 stamp), u32 Pos, u32 Size.
//
// Map block: the data, then its 15-byte header at the index entry's Pos (else the last 15 bytes
// of the file): u16 0, u8 1, u32 Length (data bytes before the header), short text "EXEMAP",
// u8 0. The data: u32 unit count, u32 line count, the units (280 bytes: a short text of up to
// 255 characters in 256 bytes, then three regions {u32 Addr, u32 Length}: code, data,
// uninitialised data), the lines (12 bytes: u32 Addr, u32 Line, i32 UnitID, -1 for none).
// Addresses are image-relative plus 0x400000, the image base the format was made for, and a
// lookup moves a run-time address the same way.
//
// Stamp block (13 bytes at its entry's Pos): u8 IsTestBuild, u16 Day, Month, Year, Hour, Minute,
// Second.
//
// Without a trailer map, the linker's text map beside the file (same name, ".map") is read.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

// Where the trailer readers take their bytes from: a file, or memory in tests and the fuzzer.
class TExeSource {
public:
    virtual ~TExeSource() = default;
    virtual uint64_t Size() const = 0;
    // Exactly `count` bytes at `pos`; false when they are not all there.
    virtual bool ReadAt(uint64_t pos, void* buffer, size_t count) const = 0;
};
class TMemoryExeSource : public TExeSource {
public:
    explicit TMemoryExeSource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    uint64_t Size() const override { return bytes_.size(); }
    bool ReadAt(uint64_t pos, void* buffer, size_t count) const override;

private:
    std::vector<uint8_t> bytes_;
};
// Null when the file cannot be opened.
std::unique_ptr<TExeSource> OpenExeSource(const std::string& fileName);

constexpr uint8_t EXEINDEX_VER = 1;
constexpr uint8_t EXEI_TYP_EXEMAP = 1;
constexpr uint8_t EXEI_TYP_TESTBUILD = 2;
constexpr uint8_t EXEI_TYP_INVALID = 255;
constexpr size_t EXEINDEX_HEADER_SIZE = 12;
constexpr size_t EXEINDEX_ENTRY_SIZE = 9;
constexpr size_t EXEMAP_HEADER_SIZE = 15;
constexpr size_t EXEMAP_UNIT_SIZE = 280;
constexpr size_t EXEMAP_LINE_SIZE = 12;
constexpr size_t TESTBUILD_HEADER_SIZE = 13;
// The image base the map's addresses are given against.
constexpr uint32_t EXEMAP_IMAGE_BASE = 0x400000;
// A linker text map's segment offsets start here.
constexpr uint32_t EXEMAP_CODE_BASE = 0x401000;
// The farthest a line's address may lie below the looked-up address.
constexpr uint32_t EXEMAP_MAX_DISTANCE = 200;

struct TEXEINDEXHeader {
    uint16_t ZERO = 0;
    uint8_t VER = 0;
    std::string ID;
    uint8_t ZERO2 = 0;
    uint8_t Count = 0;
};
struct TEXEINDEX_INDEX {
    uint8_t TYP = EXEI_TYP_INVALID;
    uint32_t Pos = 0;
    uint32_t Size = 0;
};
// Every count a header can give fits: 255 entries.
struct TEXEINDEX {
    TEXEINDEXHeader Header;
    std::vector<TEXEINDEX_INDEX> Entries;
};

bool EXEI_VALID(const TEXEINDEXHeader& header);
// Reads the index of the source's file; false (and, with LoadHeader, a zeroed index) when it
// has none.
bool EXEI_LOAD(const TExeSource& source, bool LoadHeader, TEXEINDEX& index);
// The first entry of the type, or zeros with TYP 255.
TEXEINDEX_INDEX EXEI_GET(uint8_t type, const TEXEINDEX& index);

struct TEXEMapRegion {
    uint32_t Addr = 0;
    uint32_t Length = 0;
};
struct TEXEMapUnit {
    std::string Name;
    std::array<TEXEMapRegion, 3> Region{};
};
struct TEXEMapLine {
    uint32_t Addr = 0;
    uint32_t Line = 0;
    int32_t UnitID = -1;
};

class TEXEMap {
public:
    TEXEMap() = default;

    // The trailer map of the file, else its ".map" text file; empty when neither is there.
    void LoadMap(const std::string& fileName);
    bool LoadMapEXE(const std::string& fileName);
    bool LoadMapEXE(const TExeSource& source);
    // Bytes from the start of the map data to the end of the file; 0 without a valid map.
    static uint64_t TestHeader(const TExeSource& source);
    static uint64_t TestHeader(const std::string& fileName);
    void ParseTXT(const std::string& text);
    // " " + unit + " (" + line + " - " + distance + ")" of the nearest line at most 200 bytes
    // below the address; empty when there is none.
    std::string GetLineInfo(uint32_t address) const;

    int32_t FindUnit(const std::string& name) const;
    int32_t AddUnit(const std::string& name);

    const std::vector<TEXEMapUnit>& Units() const { return FMapUnits; }
    const std::vector<TEXEMapLine>& Lines() const { return FMapLines; }
    void Clear();

    std::vector<TEXEMapUnit> FMapUnits;
    std::vector<TEXEMapLine> FMapLines;

private:
    void ParseUnit(std::string line);
    void ParseLine(std::string line);
    int32_t FTLUN = -1;
    int64_t FTLL = -1;
};

// The build stamp.
struct TTESTBUILD_HEADER {
    bool IsTestBuild = true;
    uint16_t Day = 0, Month = 0, Year = 0, Hour = 0, Minute = 0, Second = 0;
};
extern TTESTBUILD_HEADER TESTBUILD_HEADER;
bool TESTBUILD_LOAD(const TExeSource& source, TTESTBUILD_HEADER& header);
std::string TESTBUILD_STRING(const TTESTBUILD_HEADER& header);
std::string TESTBUILD_STRING();
// Shows the stamp on screen in test builds (the GUI sets the label procedure).
struct TTestBuildLabel {
    std::string Text;
    std::string Font;
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
};
extern void (*ShowTestBuildLabel)(const TTestBuildLabel& label);
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_CORE_DIAG_EXE_MAP_SINGLE_HOOKS(X) X(kelm, ShowTestBuildLabel)
void TESTBUILD_KGUI(int32_t desktopWidth, int32_t desktopHeight);

// The running program's map and stamp, read once from its own file.
extern std::unique_ptr<TEXEMap> EXEMAP;
void LoadOwnExeMap();

// The writer of the trailer, for the post-link tool: the map block, the stamp block and the
// index, to be appended to a file of `fileSize` bytes.
std::vector<uint8_t> BuildExeTrailer(uint64_t fileSize, const TEXEMap* map,
                                     const TTESTBUILD_HEADER* stamp);
// The size of the file without a trailer of ours (its own size when it has none).
uint64_t SizeWithoutTrailer(const TExeSource& source);

} // namespace kelm
