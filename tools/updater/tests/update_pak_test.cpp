// The package appended to the updater: written, found and extracted; forged ones hold nothing.
#include "platform/tests/support/temp_folder.h"
#include "tools/updater/update_pak.h"

#include <gtest/gtest.h>

namespace kelm::updater {
namespace {

using kelm::test::ReadFile;

// Appends two entries to a stand-alone image and reads them back. The package lies behind the
// image, the streams follow each other in the order given, and DataOffset counts from the start of
// the file, so the first one equals the image's size. Names are matched with their case:
// "unrar.exe" finds nothing.
TEST(UpdatePak, TwoEntriesAfterTheImage) {
    const kelm::test::TempFolder tmp;
    const std::string file = tmp / "updater";
    // The literal is split because a hex escape takes every hex digit that follows: "\x7fELF" in
    // one piece would read the E as part of the number.
    const std::string image = "\x7f"
                              "ELF and the rest of a program image";
    kelm::test::WriteFile(file, image);
    const std::string unrar(100000, 'u'), setup = "the installer runner";
    ASSERT_TRUE(AppendUpdatePak(file, {{"UnRAR.exe", unrar}, {"Setup.exe", setup}}));
    const std::string bytes = ReadFile(file);
    ASSERT_GT(bytes.size(), 11u);
    // The file ends in 11 bytes: a length byte 4, "UPAK", a byte 1, the entry count as four
    // little-endian bytes (here 2) and a 0. The explicit length keeps the zeros in the string.
    EXPECT_EQ(bytes.substr(bytes.size() - 11), std::string("\x04UPAK\x01\x02\0\0\0\0", 11));

    TUpdatePak pak(file);
    ASSERT_EQ(pak.Entries().size(), 2u);
    EXPECT_EQ(pak.Entries()[0].Name, "UnRAR.exe");
    EXPECT_EQ(pak.Entries()[1].Name, "Setup.exe");
    EXPECT_EQ(pak.Entries()[0].DataOffset, static_cast<int64_t>(image.size()));
    EXPECT_EQ(pak.Entries()[1].DataOffset,
              pak.Entries()[0].DataOffset + pak.Entries()[0].StoredSize);
    EXPECT_EQ(pak.Extract("UnRAR.exe"), unrar);
    EXPECT_EQ(pak.Extract("Setup.exe"), setup);
    EXPECT_FALSE(pak.Extract("unrar.exe"));
    EXPECT_FALSE(pak.Extract("Other"));
}

// Changes one field at a time in a good package. A wrong trailer or directory must leave no
// entries at all, while damage inside a stream is noticed only by Extract, so that case still
// lists its entry.
TEST(UpdatePak, ForgedPackagesHoldNothing) {
    const kelm::test::TempFolder tmp;
    const std::string good = tmp / "good";
    kelm::test::WriteFile(good, "image");
    ASSERT_TRUE(AppendUpdatePak(good, {{"UnRAR.exe", std::string(5000, 'x')}}));
    const std::string bytes = ReadFile(good);
    // t is where the 11-byte trailer starts and d where the single 117-byte directory entry before
    // it starts: a length byte and 100 bytes for the name, then two 8-byte numbers at d + 101 and
    // d + 109.
    const size_t t = bytes.size() - 11, d = t - 117;
    // Overwrites without changing the length, so t and d stay right in every forged copy.
    auto with = [&](size_t at, const std::string& part) {
        std::string b = bytes;
        b.replace(at, part.size(), part);
        return b;
    };
    const struct {
        const char* what;
        std::string bytes;
        bool entries;
    } cases[] = {
        {"a program without a package", "just an image", false},
        {"a marker of another length", with(t, "\x05"), false},
        {"the last byte not 0", with(t + 10, "\x01"), false},
        {"no entries", with(t + 6, std::string("\0\0\0\0", 4)), false},
        {"a negative count", with(t + 6, "\xff\xff\xff\xff"), false},
        {"more entries than the file holds", with(t + 6, std::string("\x00\x00\x01\x00", 4)),
         false},
        {"a name longer than 100", with(d, "\x65"), false},
        {"data past the directory",
         with(d + 101, std::string("\xff\xff\x00\x00\x00\x00\x00\x00", 8)), false},
        {"a negative offset", with(d + 109, std::string("\x00\x00\x00\x00\x00\x00\x00\x80", 8)),
         false},
        {"a damaged stream", with(7, std::string(8, '\x55')), true},
    };
    for (const auto& c : cases) {
        const std::string file = tmp / "forged";
        kelm::test::WriteFile(file, c.bytes);
        TUpdatePak pak(file);
        EXPECT_EQ(!pak.Entries().empty(), c.entries) << c.what;
        EXPECT_FALSE(pak.Extract("UnRAR.exe")) << c.what;
    }
    // The unchanged package still extracts, so the refusals above come from the changes.
    EXPECT_EQ(TUpdatePak(good).Extract("UnRAR.exe"), std::string(5000, 'x'));
}

// With an empty image the first stream starts at offset 0, so the first StoredSize bytes of the
// file are exactly that stream. The whole of it inflates; half of it and an empty text give no
// result.
TEST(UpdatePak, AStreamCutShortIsRefused) {
    const kelm::test::TempFolder tmp;
    const std::string file = tmp / "cut";
    kelm::test::WriteFile(file, "");
    ASSERT_TRUE(AppendUpdatePak(file, {{"a", std::string(70000, 'a')}}));
    TUpdatePak pak(file);
    ASSERT_EQ(pak.Entries().size(), 1u);
    const std::string bytes = ReadFile(file);
    const auto size = static_cast<size_t>(pak.Entries()[0].StoredSize);
    EXPECT_TRUE(InflateUpakEntry(bytes.substr(0, size)));
    EXPECT_FALSE(InflateUpakEntry(bytes.substr(0, size / 2)));
    EXPECT_FALSE(InflateUpakEntry(""));
}

} // namespace
} // namespace kelm::updater
