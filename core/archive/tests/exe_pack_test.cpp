// Data packed onto the end of a program file: names found exactly, files stored or deflated,
// our own address map after the packed data, and forged directories refused whole.
#include "core/archive/exe_pack.h"
#include "core/archive/tests/pak_test_util.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace kelm {
namespace {

using test::Bytes;

std::string Text(const std::unique_ptr<TMemoryStream>& s) {
    return s ? std::string(s->Memory().begin(), s->Memory().end()) : "<none>";
}

// A program file of 100 bytes with the files packed onto it.
std::vector<uint8_t> Program(const std::vector<TEXEPackFile>& files, bool deflate) {
    std::vector<uint8_t> file(100, 0x7F);
    // The directory's position is counted from the start of the whole file, so the pack has to be
    // built for the size the file has when it is appended, here 100.
    const std::vector<uint8_t> pack = BuildExePack(file.size(), files, deflate);
    file.insert(file.end(), pack.begin(), pack.end());
    return file;
}

// The order matters: the first body lies at byte 100 of the image, where a later test damages it,
// and entry 1 is the 3000-byte file whose unpacked size is checked.
const std::vector<TEXEPackFile> kFiles = {
    {"qvldata\\lua\\start.lua", Bytes("LauncherBuild()\n")},
    {"qvldata\\x.png", Bytes(std::string(3000, 'x'))},
    {"qvldata\\empty.txt", {}},
};

bool OpenBytes(TEXEFileSystem& fs, std::vector<uint8_t> bytes) {
    return fs.Open(std::make_unique<TMemoryExeSource>(std::move(bytes)));
}

TEST(ExePack, NamesAreFoundExactlyWithOrWithoutALeadingSeparator) {
    for (const bool deflate : {false, true}) {
        TEXEFileSystem fs;
        ASSERT_TRUE(OpenBytes(fs, Program(kFiles, deflate)));
        EXPECT_TRUE(fs.Packed());
        EXPECT_EQ(fs.Count(), 3);
        EXPECT_EQ(Text(fs.Find("qvldata\\lua\\start.lua")), "LauncherBuild()\n");
        EXPECT_EQ(Text(fs.Find("\\qvldata\\x.png")), std::string(3000, 'x'));
        EXPECT_EQ(Text(fs.Find("qvldata\\x.png")), std::string(3000, 'x'));
        EXPECT_EQ(Text(fs.Find("qvldata\\empty.txt")), "");
        for (const char* missing : {"QVLDATA\\x.png", "qvldata/x.png", "", "\\", "x.png"})
            EXPECT_EQ(fs.Find(missing), nullptr) << missing;
        // An unpacked size of 0 marks a body stored as it is, so the 3000 appears only for the
        // deflated pack.
        EXPECT_EQ(fs.Entries()[1].UnpackedSize, deflate ? 3000 : 0);
    }
}

TEST(ExePack, WithoutAFooterNothingIsPackedAndNothingIsFound) {
    TEXEFileSystem fs;
    EXPECT_FALSE(OpenBytes(fs, std::vector<uint8_t>(500, 0)));
    EXPECT_FALSE(fs.Packed());
    EXPECT_TRUE(fs.Error().empty());
    EXPECT_EQ(fs.Find("qvldata\\x.png"), nullptr);
    EXPECT_FALSE(OpenBytes(fs, {}));
}

TEST(ExePack, TheAddressMapMayFollowThePackedData) {
    std::vector<uint8_t> file = Program(kFiles, true);
    TEXEMap map;
    map.AddUnit("main.cpp");
    map.FMapLines.push_back({0x401000, 12, 0});
    TTESTBUILD_HEADER stamp;
    // This trailer pushes the pack's footer away from the end of the file, so the reader has to
    // step back over the map to find it.
    const std::vector<uint8_t> trailer = BuildExeTrailer(file.size(), &map, &stamp);
    file.insert(file.end(), trailer.begin(), trailer.end());
    TEXEFileSystem fs;
    ASSERT_TRUE(OpenBytes(fs, file));
    EXPECT_EQ(Text(fs.Find("qvldata\\lua\\start.lua")), "LauncherBuild()\n");
    // The map alone: the footer looked for before it is not there.
    std::vector<uint8_t> plain(300, 1);
    const std::vector<uint8_t> only = BuildExeTrailer(plain.size(), &map, &stamp);
    plain.insert(plain.end(), only.begin(), only.end());
    EXPECT_FALSE(OpenBytes(fs, plain));
    EXPECT_TRUE(fs.Error().empty());
}

// Writes the low byte first. The unsigned cast makes -5 come out as FB FF FF FF.
void PutI32(std::vector<uint8_t>& f, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i)
        f[at + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
}

void PutI64(std::vector<uint8_t>& f, size_t at, int64_t v) {
    for (int i = 0; i < 8; ++i)
        f[at + size_t(i)] = uint8_t(uint64_t(v) >> (8 * i));
}

TEST(ExePack, ForgedDirectoriesAreRefusedWhole) {
    const std::vector<uint8_t> good = Program(kFiles, true);
    const size_t footer = good.size() - EXEPACK_FOOTER_SIZE;
    int64_t dir = 0;
    for (int i = 7; i >= 0; --i)
        dir = dir << 8 | good[footer + 9 + size_t(i)];
    const auto d = size_t(dir);
    // The directory is a 4-byte count, the entries, then the name block's size. In an entry the
    // stored size is at 0, the unpacked size at 4 and the 64-bit body position at 8; the cases
    // below overwrite these places.
    const size_t names = d + 4 + 3 * EXEPACK_ENTRY_SIZE;
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> forge;
    } cases[] = {
        {"directory before the file", [&](auto& f) { PutI64(f, footer + 9, -4); }},
        {"directory past the footer", [&](auto& f) { PutI64(f, footer + 9, int64_t(footer)); }},
        {"negative entry count", [&](auto& f) { PutI32(f, d, -1); }},
        {"entry count beyond the file", [&](auto& f) { PutI32(f, d, 0x7FFFFFFF); }},
        {"negative stored size", [&](auto& f) { PutI32(f, d + 4, -5); }},
        {"body past the directory's end", [&](auto& f) { PutI64(f, d + 4 + 8, int64_t(footer)); }},
        {"unpacked size beyond any deflate ratio",
         [&](auto& f) { PutI32(f, d + 4 + 4, 0x7FFFFFF0); }},
        {"negative name block", [&](auto& f) { PutI32(f, names, -1); }},
        {"name block beyond the file", [&](auto& f) { PutI32(f, names, 0x10000000); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> f = good;
        c.forge(f);
        TEXEFileSystem fs;
        EXPECT_FALSE(OpenBytes(fs, f)) << c.what;
        EXPECT_FALSE(fs.Packed()) << c.what;
        EXPECT_NE(fs.Error().find("packed data is damaged"), std::string::npos) << c.what;
        EXPECT_EQ(fs.Find("qvldata\\x.png"), nullptr) << c.what;
    }
}

TEST(ExePack, ABodyThatDoesNotInflateGivesAnEmptyStreamAndFewerNamesAreNoFault) {
    std::vector<uint8_t> f = Program(kFiles, true);
    f[100] ^= 0xFF; // the first body's zlib header
    TEXEFileSystem fs;
    ASSERT_TRUE(OpenBytes(fs, f));
    EXPECT_EQ(Text(fs.Find("qvldata\\lua\\start.lua")), "");
    EXPECT_EQ(Text(fs.Extract(7)), "");
    // Names beyond the count are ignored; entries without a name are never found.
    std::vector<TEXEPackFile> unnamed = {{"a", Bytes("1")}, {"", Bytes("2")}};
    ASSERT_TRUE(OpenBytes(fs, Program(unnamed, false)));
    EXPECT_EQ(Text(fs.Find("a")), "1");
    EXPECT_EQ(Text(fs.Extract(1)), "2");
}

TEST(ExePack, TheDebugSwitchNamesTheProgramFileToRead) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("kelm_exepack_" + std::to_string(::getpid()));
    const std::vector<uint8_t> bytes = Program(kFiles, false);
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before OpenProgram reads it.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    TEXEFileSystem fs;
    EXPECT_TRUE(fs.OpenProgram({"kelm", "-debugexe", file.string()}));
    EXPECT_EQ(Text(fs.Find("qvldata\\x.png")), std::string(3000, 'x'));
    // Only as the first argument, and only with a file after it; the test program has none.
    EXPECT_FALSE(fs.OpenProgram({"kelm", "x", "-debugexe", file.string()}));
    EXPECT_FALSE(fs.OpenProgram({"kelm", "-debugexe"}));
    std::filesystem::remove(file);
}

} // namespace
} // namespace kelm
