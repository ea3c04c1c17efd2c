// The archive format: trailers, footer, storage kinds, scramble, key stream, CRC, cipher, and
// archives that lie about their own numbers.
#include "core/archive/crc32.h"
#include "core/archive/pak_cipher.h"
#include "core/archive/pak_format.h"
#include "core/archive/tests/pak_test_util.h"
#include "platform/file.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

namespace kelm {
namespace {

using test::ArchiveComposer;
using test::Bytes;
using test::Hex;
using test::Trailer;

// Builds archives in memory, sound ones and ones whose numbers disagree, and checks how the format
// code reads, decodes and refuses them. An ArchiveComposer lays out bodies, directory, footer and
// trailer, and Read parses the bytes into a PakDirectory or lets the EPakException through to the
// test. Other tests call the parts directly: the body decoder, the scramble, the table XOR, the
// CRC functions, the password cipher and the record coder. Some expected values are fixed bytes
// and known checksums, so a writer and a reader that are wrong in the same way do not pass. The
// in-memory limit is a global that one test lowers and puts back.
PakDirectory Read(const std::vector<uint8_t>& bytes, const std::string& name = "test.QVP") {
    MemoryPakSource src(bytes.data(), bytes.size());
    PakDirectory dir;
    ReadPakDirectory(src, name, dir);
    return dir;
}

ArchiveComposer ThreeEntries() {
    ArchiveComposer c;
    // One entry of each storage kind. The XOR body of 7000 bytes is longer than the 5789-byte
    // table, so decoding it has to restart the table once.
    c.Add("data\\gameinit\\rules.txt", "GAMEINIT\r\nEND\r\n")
        .Add("Interface\\Plain.bin", "plain bytes", CT_None)
        .Add("sounds\\x.dat", std::string(7000, 'x'), CT_XOR);
    return c;
}

TEST(PakFormat, EveryTrailerKindReadsTheSameDirectory) {
    struct Case {
        Trailer kind;
        std::vector<uint8_t> qvp2;
        std::string password;
    };
    // A QVP2 password field of three letters, a zero byte and five more bytes: the password
    // is the three letters.
    std::vector<Case> cases = {
        {Trailer::None, {}, ""},
        {Trailer::QVP2, Hex({'a', 'B', '7', 0, 'x', 'y', 'z', 'w', 'v'}), "aB7"},
        {Trailer::QVP3, {}, "Secret42"},
    };
    for (const Case& c : cases) {
        ArchiveComposer a = ThreeEntries();
        a.Kind = c.kind;
        a.QVP2Password = c.qvp2;
        a.Extra.Password = c.password;
        PakDirectory dir = Read(a.Build());
        ASSERT_EQ(dir.Items.size(), 3u);
        EXPECT_EQ(dir.Items[0].FileName, "data\\gameinit\\rules.txt");
        EXPECT_EQ(dir.Items[1].CompType, CT_None);
        EXPECT_EQ(dir.Items[2].Pos, a.Records[2].Pos);
        EXPECT_EQ(dir.Items[2].Time, 0x5A2B6C3Du);
        EXPECT_EQ(dir.ExtraInfo.Password, c.password);
        EXPECT_EQ(dir.ExtraInfo.UsesPassword, !c.password.empty());
        EXPECT_EQ(dir.HasQVP2, c.kind == Trailer::QVP2);
        EXPECT_EQ(dir.HasQVP3, c.kind == Trailer::QVP3);
        // The directory starts right after the bodies, whichever trailer follows the footer. A
        // trailer length taken wrongly would move the footer and with it this value.
        EXPECT_EQ(dir.LastHeaderStart, int64_t(a.Bodies.size()));
    }
}

TEST(PakFormat, FooterOfAnotherVersionYieldsOnlyTheFirstEntry) {
    ArchiveComposer a;
    for (int i = 0; i < 10; ++i)
        a.Add("file" + std::to_string(i), "body " + std::to_string(i));
    std::vector<uint8_t> bytes = a.Build();
    // Vers is the third word of the footer, the last 20 bytes.
    bytes[bytes.size() - 20 + 8] = 4;
    PakDirectory dir = Read(bytes);
    // The count is still reported as the footer gives it, so Num and the number of items differ
    // for such an archive; code that loops over the items must not use Num as its bound.
    EXPECT_EQ(dir.Footer.Num, 10);
    ASSERT_EQ(dir.Items.size(), 1u);
    EXPECT_EQ(dir.Items[0].FileName, "file0");
}

TEST(PakFormat, EmptyZlibStreamIsStoredScrambled) {
    std::vector<uint8_t> stream = DeflateZlib(nullptr, 0);
    // The zlib header 78 9C, an empty final block 03 00, and the Adler-32 of no data, 00 00 00 01.
    EXPECT_EQ(stream, Hex({0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}));
    EXPECT_EQ(ComputeCrc(stream.data() + 4, 4), 0x5643EF8Au);
    // The first four bytes are XORed with the CRC of the bytes after them, low byte first:
    // 78^8A=F2, 9C^EF=73, 03^43=40, 00^56=56. The bytes after them stay as they are, so the second
    // call computes the same CRC and undoes the first.
    EncryptZLIB(stream.data(), stream.size());
    EXPECT_EQ(stream, Hex({0xF2, 0x73, 0x40, 0x56, 0x00, 0x00, 0x00, 0x01}));
    EncryptZLIB(stream.data(), stream.size());
    EXPECT_EQ(stream, Hex({0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}));

    TPakItem item;
    item.CompType = CT_ZLIB;
    std::vector<uint8_t> body = Hex({0xF2, 0x73, 0x40, 0x56, 0x00, 0x00, 0x00, 0x01});
    DecodePakBody(body, item, "empty.txt");
    EXPECT_TRUE(body.empty());
}

TEST(PakFormat, ScrambleLeavesStreamsOfFourBytesOrLessAlone) {
    for (size_t n = 0; n <= 4; ++n) {
        std::vector<uint8_t> b = {0x78, 0x9C, 0x11, 0x22};
        // The key is computed from what follows the fourth byte. Up to a length of 4 nothing
        // follows, so the stream must stay as it is; the five-byte case below is the shortest that
        // changes.
        b.resize(n);
        std::vector<uint8_t> before = b;
        EncryptZLIB(b.data(), b.size());
        EXPECT_EQ(b, before) << n;
    }
    std::vector<uint8_t> five = {1, 2, 3, 4, 5};
    EncryptZLIB(five.data(), five.size());
    EXPECT_NE(five, Hex({1, 2, 3, 4, 5}));
}

TEST(PakFormat, XorRestartsTheTableEvery5789Bytes) {
    // XOR with zero bytes gives the table itself. The buffer is one byte longer than the table, so
    // the last output byte shows whether the index went back to 0.
    std::vector<uint8_t> zero(5790, 0);
    std::vector<uint8_t> out(zero.size());
    DoXorBuf(zero.data(), out.data(), zero.size());
    const auto& table = XorSeq();
    EXPECT_EQ(out[0], table[0]);
    EXPECT_EQ(out[5789], table[0]);
    EXPECT_EQ(out[5788], table[5788]);
    // The table is not trivially constant.
    EXPECT_NE(std::memcmp(table.data(), table.data() + 1, 64), 0);
    // In place gives the same, and twice gives the source back.
    std::vector<uint8_t> data(12000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 7);
    std::vector<uint8_t> copy = data;
    DoXorBuf(copy.data(), copy.data(), copy.size());
    EXPECT_NE(copy, data);
    DoXorBuf(copy.data(), copy.data(), copy.size());
    EXPECT_EQ(copy, data);
}

// A QVP3 trailer with a chosen block version and official byte.
std::vector<uint8_t> Qvp3(char version, uint8_t official, const std::string& pw = "") {
    // The numbers 3 and 4 given to the cipher are also written into the block after the version,
    // because the reader needs them to decrypt the password; the two places must stay equal.
    std::string enc = EncryptWithBrenn(pw, 3, 4);
    std::vector<uint8_t> t = Bytes("QVP3");
    t.push_back(1);
    t.push_back(0);
    t.push_back('E');
    t.push_back('I');
    t.push_back('H');
    t.push_back(uint8_t(version));
    t.push_back(3);
    t.push_back(4);
    // This is byte 12 of the trailer, the password's length. TrailerSearchIsBounded overwrites it
    // by that index, so bytes added before it would break that test.
    t.push_back(uint8_t(enc.size()));
    t.push_back(0);
    t.insert(t.end(), enc.begin(), enc.end());
    // A version '1' block ends with the password and has no mark byte, so the official argument
    // has no effect for it.
    if (version != '1') t.push_back(official);
    return t;
}

TEST(PakFormat, OfficialMarkByBlockVersion) {
    struct Case {
        char version;
        uint8_t official;
        bool expected;
    };
    // Every bit but the marker's own. Version '2' takes this nonzero byte as official, while
    // version '3' wants the marker and refuses it. In version '4' neither the mark nor the
    // password is taken over, though the directory is still read.
    const uint8_t others = uint8_t(~QVP3OfficialMarker);
    std::vector<Case> cases = {
        {'3', others, false}, {'2', others, true}, {'3', QVP3OfficialMarker, true},
        {'2', 0, false},      {'1', 0xFF, false},  {'4', 0xFF, false},
    };
    const std::string dir = test::FreshFolder().string() + "/";
    for (const Case& c : cases) {
        ArchiveComposer a = ThreeEntries();
        a.RawTrailer = Qvp3(c.version, c.official, "pw9");
        std::vector<uint8_t> bytes = a.Build();
        PakDirectory d = Read(bytes);
        ASSERT_EQ(d.Items.size(), 3u);
        EXPECT_EQ(d.ExtraInfo.IsOfficial, c.expected) << c.version << int(c.official);
        EXPECT_EQ(d.ExtraInfo.Password, c.version == '4' ? "" : "pw9");
        const std::string path = dir + "a.qvp";
        test::WriteFile(path, bytes);
        // IsQVPOfficial reads the mark from the file by itself, so it has to agree with the full
        // directory read in each case. A file that is not there counts as not official and raises
        // nothing.
        EXPECT_EQ(IsQVPOfficial(path), c.expected) << c.version << int(c.official);
    }
    EXPECT_FALSE(IsQVPOfficial(dir + "missing.qvp"));
}

TEST(PakFormat, WrittenTrailerCarriesPasswordAndMark) {
    for (bool official : {false, true}) {
        TExtraInfo info;
        info.Password = "Kelm2026";
        info.IsOfficial = official;
        ArchiveComposer a = ThreeEntries();
        a.Kind = Trailer::QVP3;
        a.Extra = info;
        std::vector<uint8_t> bytes = a.Build();
        PakDirectory d = Read(bytes);
        EXPECT_EQ(d.ExtraInfo.Password, "Kelm2026");
        EXPECT_TRUE(d.ExtraInfo.UsesPassword);
        EXPECT_EQ(d.ExtraInfo.IsOfficial, official);
        // FindQVP3 gives a negative offset from the end of the file to the info block, which
        // starts 6 bytes into the trailer. What is left of the file after bodies, directory and
        // the 20-byte footer is the trailer, so the result is minus its length plus 6.
        MemoryPakSource src(bytes.data(), bytes.size());
        EXPECT_EQ(FindQVP3(src),
                  -(int(bytes.size()) - int(d.LastHeaderStart) - int(d.Footer.CompSize) - 20 - 6));
    }
}

TEST(PakFormat, PasswordCipherRoundTrips) {
    // Steps of 17 reach both ends of the byte range, 0 and 255. An empty password has to stay
    // empty, and it is left out of the check that the text changes.
    for (int n1 = 0; n1 < 256; n1 += 17) {
        for (int n2 : {2, 3, 6, 255}) {
            for (std::string pw : {"", "a", "Password123", "ZZZZzzzz9999"}) {
                std::string enc = EncryptWithBrenn(pw, uint8_t(n1), uint8_t(n2));
                EXPECT_EQ(enc.size(), pw.size());
                EXPECT_EQ(DecryptWithBrenn(enc, uint8_t(n1), uint8_t(n2)), pw);
                if (!pw.empty()) {
                    EXPECT_NE(enc, pw);
                }
            }
        }
    }
    for (int n = 0; n < 256; ++n) {
        // The key's digits are added to the characters, so a 0 would leave a character unchanged,
        // and an empty key would give nothing to add.
        std::string key = BrennKeyOf(uint8_t(n));
        ASSERT_FALSE(key.empty());
        EXPECT_EQ(key.find_first_not_of("123456789"), std::string::npos);
    }
    // One forward pass adds the key's digits in turn, restarting the key.
    EXPECT_EQ(TEncryptionType::EncryptText2("12", "aaaa", false), "bcbc");
    // A reversed pass takes the characters from the last one.
    EXPECT_EQ(TEncryptionType::EncryptText2("1", "abc", true), "dcb");
    EXPECT_EQ(TEncryptionType::DecryptText2("1", "dcb", true), "abc");
    TBrennEncryptionType cipher;
    EXPECT_EQ(cipher.Decrypt(cipher.Encrypt("hello")), "hello");
    // The object encrypts with numbers of its own, and its first key is the one that belongs to
    // Num1.
    EXPECT_EQ(cipher.GetBrennKey(true), BrennKeyOf(cipher.Num1));
}

TEST(PakFormat, CrcHelpers) {
    std::vector<uint8_t> data = Bytes("123456789");
    EXPECT_EQ(ComputeCrc(data.data(), data.size()), 0xCBF43926u);
    // UpdateCRC32 works on the raw register: the caller starts it with all ones and inverts it at
    // the end. Splitting the nine bytes into 4 and 5 must not change the result.
    uint32_t reg = UpdateCRC32(0xFFFFFFFFu, data.data(), 4);
    reg = UpdateCRC32(reg, data.data() + 4, 5);
    EXPECT_EQ(~reg, 0xCBF43926u);
    const std::string dir = test::FreshFolder().string() + "/";
    test::WriteFile(dir + "crc.bin", data);
    uint32_t crc = 0;
    ASSERT_TRUE(FileCRC32(dir + "crc.bin", crc));
    EXPECT_EQ(crc, 0xCBF43926u);
    EXPECT_FALSE(FileCRC32(dir + "none.bin", crc));
}

// The fast CRC gives zlib's value for every length around its block sizes, at every alignment,
// continuing from any earlier value, and on long inputs of known CRC.
TEST(PakFormat, FastCrcAgreesWithZlib) {
    std::vector<uint8_t> noise(4096 + 64);
    // A fixed seed gives the same noise on each run. The shift takes the generator's high bits,
    // since the lowest bits of such a sequence repeat after a few steps.
    uint32_t s = 1;
    for (uint8_t& b : noise)
        b = uint8_t((s = s * 1103515245u + 12345u) >> 23);
    for (size_t offset = 0; offset < 16; ++offset)
        for (size_t length = 0; length <= 300; ++length)
            for (uint32_t start : {0u, 0xCBF43926u, 0xFFFFFFFFu}) {
                // Crc32 takes and returns finished values as zlib does, without the inversion
                // UpdateCRC32 leaves to its caller. The largest offset and length together, 15 +
                // 300, stay well inside the buffer.
                const uint8_t* p = noise.data() + offset;
                ASSERT_EQ(Crc32(start, p, length), uint32_t(crc32_z(start, p, length)))
                    << "offset " << offset << " length " << length << " start " << start;
            }
    EXPECT_EQ(Crc32(0, noise.data() + 3, 4096), uint32_t(crc32_z(0, noise.data() + 3, 4096)));

    struct Known {
        std::vector<uint8_t> data;
        uint32_t crc;
    };
    std::vector<uint8_t> counting(256 * 4096);
    for (size_t i = 0; i < counting.size(); ++i)
        counting[i] = uint8_t(i);
    std::string nines, fox;
    for (int i = 0; i < 7; ++i)
        nines += "123456789";
    for (int i = 0; i < 3; ++i)
        fox += "The quick brown fox jumps over the lazy dog";
    const Known known[] = {
        {std::vector<uint8_t>(1000000, 0), 0x1279CB9Eu},
        {counting, 0x04D0E435u},
        {Bytes(nines), 0x61F10CADu},
        {Bytes(fox), 0xD99691F3u},
    };
    for (const Known& k : known) {
        EXPECT_EQ(Crc32(0, k.data.data(), k.data.size()), k.crc) << k.data.size() << " bytes";
        EXPECT_EQ(ComputeCrc(k.data.data(), k.data.size()), k.crc) << k.data.size() << " bytes";
    }
}

TEST(PakFormat, StorageKindsDecode) {
    // 20000 bytes run through the XOR table more than three times, and the values vary, so a body
    // shifted or cut short would not compare equal.
    std::vector<uint8_t> source(20000);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = uint8_t((i * i) >> 3);
    for (TCompType kind : {CT_None, CT_ZLIB, CT_XOR}) {
        std::vector<uint8_t> body = test::StoreBody(source, kind);
        TPakItem item;
        item.CompType = kind;
        item.Size = int32_t(body.size());
        item.OrigSize = int32_t(source.size());
        DecodePakBody(body, item, "x");
        EXPECT_EQ(body, source) << int(kind);
    }
}

TEST(PakFormat, ZlibBodyOfTheWrongSizeIsAnError) {
    std::vector<uint8_t> source(1000, 'q');
    // The stream inflates to 1000 bytes. One less, one more and none are all refused, so the
    // directory's size has to match exactly, and the message names the entry.
    for (int32_t claimed : {999, 1001, 0}) {
        std::vector<uint8_t> body = test::StoreBody(source, CT_ZLIB);
        TPakItem item;
        item.CompType = CT_ZLIB;
        item.OrigSize = claimed;
        try {
            DecodePakBody(body, item, "maps\\big.map");
            FAIL() << claimed;
        } catch (const EPakException& e) {
            EXPECT_STREQ(e.what(), "Error decompressing maps\\big.map");
        }
    }
    // A damaged stream too.
    std::vector<uint8_t> body = test::StoreBody(source, CT_ZLIB);
    // A flipped byte in the middle, and an end cut off inside the 4-byte checksum. OrigSize is
    // right this time, so the damage alone has to cause the error.
    body[body.size() / 2] ^= 0x55;
    body.resize(body.size() - 3);
    TPakItem item;
    item.CompType = CT_ZLIB;
    item.OrigSize = 1000;
    EXPECT_THROW(DecodePakBody(body, item, "x"), EPakException);
}

// A zlib stream of `size` zero bytes, made piece by piece so the test never holds the whole.
std::vector<uint8_t> ZerosStream(size_t size) {
    z_stream zs{};
    deflateInit(&zs, Z_BEST_SPEED);
    std::vector<uint8_t> zeros(1 << 20), out, chunk(1 << 16);
    for (size_t left = size;;) {
        const size_t n = std::min(left, zeros.size());
        left -= n;
        zs.next_in = zeros.data();
        zs.avail_in = uInt(n);
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int rc;
        // A full output chunk means deflate may hold more, so it is called again until it leaves
        // room. Only then may the next input piece be set.
        do {
            zs.next_out = chunk.data();
            zs.avail_out = uInt(chunk.size());
            rc = deflate(&zs, flush);
            out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - zs.avail_out));
        } while (zs.avail_out == 0);
        if (rc == Z_STREAM_END) break;
    }
    deflateEnd(&zs);
    return out;
}

TEST(PakFormat, AnEntryAboveTheInMemoryLimitIsRefusedWithItsSize) {
    const int64_t saved = PakMaxInMemoryRead;
    PakMaxInMemoryRead = 4000;
    std::vector<uint8_t> source(5000, 'k');
    std::vector<uint8_t> body = test::StoreBody(source, CT_ZLIB);
    TPakItem item;
    item.CompType = CT_ZLIB;
    item.OrigSize = int32_t(source.size());
    try {
        DecodePakBody(body, item, "maps\\huge.map");
        // ADD_FAILURE lets the test go on where FAIL would return, so the global limit is still
        // put back below and later tests are not run with 4000.
        ADD_FAILURE() << "read above the limit";
    } catch (const EPakException& e) {
        EXPECT_STREQ(e.what(), "Entry maps\\huge.map is too large to be read into memory (5000 "
                               "bytes, at most 4000)");
    }
    PakMaxInMemoryRead = saved;
    EXPECT_EQ(PakMaxInMemoryRead, int64_t(1) << 30) << "the default is 1 GiB";
}

// An entry that truly inflates to its size takes that size once, not the steps of a growing
// buffer (which needed up to three times as much at the last step).
TEST(PakFormat, InflatingTakesTheKnownSizeOnce) {
#if defined(KELM_ADDRESS_SANITIZER)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
    const size_t size = size_t(300) << 20;
    const std::vector<uint8_t> stream = ZerosStream(size);
    // The address space limit is set in a child process, because it would otherwise stay on the
    // test program and starve the tests after this one.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Room for what the program has now and the result, not for a second copy of half of it.
        long pages = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
            std::fclose(f);
        }
        // The child may take its present size plus 300 MiB for the result and 64 MiB to spare. A
        // growing buffer holds its old and new block at once during a step, which does not fit
        // into that.
        const rlim_t room =
            rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + size + (size_t(64) << 20);
        struct rlimit limit {
            room, room
        };
        setrlimit(RLIMIT_AS, &limit);
        std::vector<uint8_t> out;
        const bool ok = InflateExact(stream.data(), stream.size(), size, out);
        // _exit ends the child without the test program's own cleanup and reporting; the exit code
        // is its whole answer to the parent.
        _exit(ok && out.size() == size ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(PakFormat, ADirectoryOfTooManyEntriesIsRefusedBeforeItIsRead) {
    // Only the footer's numbers matter: the directory is refused before it is inflated.
    const int64_t num = PakMaxEntries + 1;
    const int64_t normSize = num * int64_t(PakItemSize);
    // The least compressed size that still makes the directory size believable. With less, the
    // archive would be refused as corrupt and the entry count never be reported. For 1000001
    // entries of 152 bytes the directory is 152000152 bytes, which still fits the footer's 32-bit
    // field.
    const int64_t compSize = normSize / MaxZlibRatio + 1;
    std::vector<uint8_t> bytes(size_t(compSize), 0);
    TPakFooter f;
    f.CompSize = int32_t(compSize);
    f.NormSize = int32_t(normSize);
    f.Num = int32_t(num);
    uint8_t fb[20];
    EncodePakFooter(f, fb);
    bytes.insert(bytes.end(), fb, fb + 20);
    try {
        Read(bytes, "mods\\many.QVP");
        ADD_FAILURE() << "read a directory above the limit";
    } catch (const EPakException& e) {
        EXPECT_STREQ(e.what(), "File mods\\many.QVP has 1000001 entries, more than an archive may "
                               "hold (1000000)");
    }
}

TEST(PakFormat, ArchivesThatLieAreCorrupt) {
    ArchiveComposer base = ThreeEntries();
    // Layout fills Bodies and Records; Finish writes the directory from the records as they stand.
    // The cases that alter a record therefore copy the laid-out base and call Finish alone.
    base.Layout();
    const std::vector<uint8_t> good = base.Finish();
    const size_t footer = good.size() - 20;
    auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    struct Case {
        const char* what;
        std::function<std::vector<uint8_t>()> make;
    };
    std::vector<Case> cases = {
        {"shorter than a footer",
         [&] {
             return Hex({1, 2, 3, 4});
         }},
        {"empty file", [&] { return std::vector<uint8_t>{}; }},
        {"CompSize beyond the start",
         [&] {
             auto b = good;
             // With a directory as long as the whole file, its start would lie 20 bytes before the
             // file's first byte.
             put32(b, footer + 0, uint32_t(good.size()));
             return b;
         }},
        {"negative CompSize",
         [&] {
             auto b = good;
             put32(b, footer + 0, 0xFFFFFFF0u);
             return b;
         }},
        {"NormSize differs from the directory",
         [&] {
             auto b = good;
             put32(b, footer + 4, 152 * 4);
             return b;
         }},
        {"Num beyond NormSize",
         [&] {
             auto b = good;
             // Exactly the number of entries an archive may hold, so the limit does not refuse it.
             // NormSize still gives 456 bytes, room for three records, and that contradiction is
             // the error.
             put32(b, footer + 12, 1000000);
             return b;
         }},
        {"huge NormSize",
         [&] {
             auto b = good;
             put32(b, footer + 4, 0x7FFFFFF0u);
             // Num is raised along with NormSize so the two agree, at about 14 million entries.
             // The message expected is still the one for corruption, so the directory's size has
             // to be judged before the entry limit.
             put32(b, footer + 12, 0x7FFFFFF0u / 152);
             return b;
         }},
        {"directory bytes damaged",
         [&] {
             auto b = good;
             b[base.Bodies.size() + 5] ^= 0xFF;
             b[base.Bodies.size() + 6] ^= 0xFF;
             return b;
         }},
        {"entry beyond the bodies",
         [&] {
             ArchiveComposer a = base;
             // The body would begin where the directory begins, and its 11 bytes would be read
             // from the directory.
             a.Records[1].Pos = int32_t(a.Bodies.size());
             return a.Finish();
         }},
        {"negative Size",
         [&] {
             ArchiveComposer a = base;
             a.Records[0].Size = -5;
             return a.Finish();
         }},
        {"zlib entry claiming a huge OrigSize",
         [&] {
             ArchiveComposer a = base;
             a.Records[0].OrigSize = 0x7FFFFFFF;
             return a.Finish();
         }},
    };
    for (const Case& c : cases) {
        try {
            Read(c.make(), "mods\\bad.QVP");
            ADD_FAILURE() << c.what;
        } catch (const EPakException& e) {
            EXPECT_STREQ(e.what(), "File mods\\bad.QVP has corrupted header.") << c.what;
        }
    }
    // A name length byte above 127 in a record.
    ArchiveComposer a = base;
    // The records are encoded here by hand because EncodePakItem cuts names at 127 and cannot
    // produce a length of 200. The byte is changed before deflating, so the stream and the
    // footer's sizes stay consistent and only the length is wrong.
    std::vector<uint8_t> records(3 * PakItemSize);
    for (size_t i = 0; i < 3; ++i)
        EncodePakItem(a.Records[i], records.data() + i * PakItemSize);
    records[PakItemSize + 24] = 200;
    std::vector<uint8_t> bytes = a.Bodies;
    std::vector<uint8_t> dir = DeflateZlib(records.data(), records.size());
    bytes.insert(bytes.end(), dir.begin(), dir.end());
    TPakFooter f;
    f.CompSize = int32_t(dir.size());
    f.NormSize = int32_t(records.size());
    f.Num = 3;
    uint8_t fb[20];
    EncodePakFooter(f, fb);
    bytes.insert(bytes.end(), fb, fb + 20);
    EXPECT_THROW(Read(bytes), EPakException);
}

TEST(PakFormat, TrailerSearchIsBounded) {
    // A "QVP3" header further than 56 bytes from the end is not a trailer.
    ArchiveComposer a = ThreeEntries();
    a.RawTrailer = Qvp3('3', QVP3OfficialMarker, "pw");
    // The trailer is 17 bytes long, so with 60 more behind it the "QVP3" starts 77 bytes from the
    // end.
    a.RawTrailer.resize(a.RawTrailer.size() + 60, 0);
    std::vector<uint8_t> bytes = a.Build();
    MemoryPakSource src(bytes.data(), bytes.size());
    EXPECT_EQ(FindQVP3(src), 0);
    // An extra-info block whose password runs past the end leaves the info empty.
    std::vector<uint8_t> t = Qvp3('3', QVP3OfficialMarker, "pw");
    // The block claims 40 password bytes where only 3 bytes are left, the two letters and the
    // mark. The result still counts the whole trailer, so a caller can step over it to the footer.
    t[12] = 40;
    ArchiveComposer b = ThreeEntries();
    b.RawTrailer = t;
    std::vector<uint8_t> bytes2 = b.Build();
    MemoryPakSource src2(bytes2.data(), bytes2.size());
    TExtraInfo info;
    int j = FindQVP3(src2);
    ASSERT_LT(j, 0);
    EXPECT_EQ(ReadQVP3Data(src2, j, info), -j + 6);
    EXPECT_TRUE(info.Password.empty());
    EXPECT_FALSE(info.IsOfficial);
}

TEST(PakFormat, RecordRoundTripCutsLongNames) {
    TPakItem item;
    item.Sign = PI_SIGN;
    item.CompType = CT_XOR;
    item.Time = 0x12345678;
    item.Size = 10;
    item.OrigSize = 10;
    item.Pos = 77;
    item.FileName = std::string(200, 'n');
    uint8_t bytes[PakItemSize];
    // The fill shows which bytes the encoder writes: byte 20 must turn from EE to 0. The name's
    // length is at byte 24 and its characters run from 25 to 151, the record's last byte, which is
    // why 127 is the longest name.
    std::memset(bytes, 0xEE, sizeof bytes);
    EncodePakItem(item, bytes);
    EXPECT_EQ(bytes[24], 127);
    EXPECT_EQ(bytes[151], 'n');
    EXPECT_EQ(bytes[20], 0);
    TPakItem back;
    ASSERT_TRUE(DecodePakItem(bytes, back));
    EXPECT_EQ(back.FileName, std::string(127, 'n'));
    EXPECT_EQ(back.Pos, 77);
    EXPECT_EQ(back.Sign, PI_SIGN);
    // The buffer still holds the long name, so byte 30, the first after "short", would read 'n' if
    // the encoder did not clear the rest.
    item.FileName = "short";
    EncodePakItem(item, bytes);
    EXPECT_EQ(bytes[24 + 1 + 5], 0); // zero-filled after the name
}

} // namespace
} // namespace kelm
