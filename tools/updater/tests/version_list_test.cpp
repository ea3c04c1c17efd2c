// The version list, the choice of a patch, the digest list and the screen's figures.
#include "tools/updater/update_app.h"
#include "tools/updater/version_list.h"

#include <gtest/gtest.h>

namespace kelm::updater {
namespace {

// Parse reports no errors, it puts 0 for what it cannot read, so a mistyped version in a test
// would pass as zeros.
TVersion V(const char* text) {
    return TVersion::Parse(text);
}

TEST(UpdaterVersion, ReadsAndComparesPartByPart) {
    const struct {
        const char* text;
        std::array<uint16_t, 4> parts;
    } cases[] = {
        {"1.12.8.0", {1, 12, 8, 0}},
        {"1.13", {1, 13, 0, 0}},
        {"", {0, 0, 0, 0}},
        {"2.x.3.4", {2, 0, 3, 4}},
        {"65535.1.1.1", {65535, 1, 1, 1}},
        {"65536.1", {0, 1, 0, 0}},
        {"1.2.3.4.5", {1, 2, 3, 4}},
        {"-1.2", {0, 2, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(V(c.text).Parts, c.parts) << c.text;
    EXPECT_LT(V("1.12.9.0"), V("1.13.0.0"));
    EXPECT_LT(V("1.12.8.9"), V("1.12.9.0"));
    EXPECT_FALSE(V("2.0.0.0") < V("1.65535.65535.65535"));
    EXPECT_EQ(V("1.2.3.4").ToText(), "1.2.3.4");
}

// A list is the mark "QVPV" in capitals, a line that is not checked here, the latest stable
// version, the latest updater, the number of pairs, and two lines for each pair; a beta section of
// version, number and pairs may follow. The stable number must be met in full, or the list is
// refused. The beta number need not be: three promised with one and a half present gives one pair.
TEST(UpdaterVersionList, AcceptsOnlyWholeLists) {
    const struct {
        const char* text;
        bool accepted;
        size_t stable, beta;
    } cases[] = {
        {"QVPV\nx\n1.13.0.0\n1.0.0.0\n1\n1.13.0.0\n0.0.0.0\n", true, 1, 0},
        {"qvpv\nx\n1.13.0.0\n1.0.0.0\n1\n1.13.0.0\n0.0.0.0\n", false, 0, 0},
        // Exactly six lines.
        {"QVPV\nx\n1.13.0.0\n1.0.0.0\n0\n1.2.0.0\n", false, 0, 0},
        // Two pairs promised, one there.
        {"QVPV\nx\n1.13.0.0\n1.0.0.0\n2\n1.13.0.0\n0.0.0.0\n", false, 0, 0},
        {"QVPV\nx\n1.13.0.0\n1.0.0.0\nmany\n1.13.0.0\n0.0.0.0\n", false, 0, 0},
        // A beta section with one whole pair; one cut short keeps its whole pairs only.
        {"QVPV\r\nx\r\n1.13.0.0\r\n1.0.0.0\r\n1\r\n1.13.0.0\r\n0.0.0.0\r\n1.14.0.0\r\n1\r\n"
         "1.14.0.0\r\n1.13.0.0\r\n",
         true, 1, 1},
        {"QVPV\nx\n1.13.0.0\n1.0.0.0\n1\n1.13.0.0\n0.0.0.0\n1.14.0.0\n3\n1.14.0.0\n1.13.0.0\n"
         "1.15.0.0\n",
         true, 1, 1},
    };
    for (const auto& c : cases) {
        const auto list = ParseVersionList(c.text);
        ASSERT_EQ(list.has_value(), c.accepted) << c.text;
        // A refused list has no fields to compare.
        if (!list) continue;
        EXPECT_EQ(list->Stable.size(), c.stable) << c.text;
        EXPECT_EQ(list->Beta.size(), c.beta) << c.text;
        EXPECT_EQ(list->LatestStable, V("1.13.0.0"));
        EXPECT_EQ(list->LatestUpdater, V("1.0.0.0"));
    }
}

TEST(UpdaterVersionList, ChoosesFromTheLastPair) {
    const std::vector<TPatchPair> both = {{V("1.12.9.0"), V("1.12.8.0")},
                                          {V("1.13.0.0"), V("0.0.0.0")}};
    EXPECT_EQ(ChoosePatchPair(both, V("1.12.8.0"))->Target, V("1.13.0.0"));
    EXPECT_TRUE(ChoosePatchPair(both, V("1.12.8.0"))->Lowest.IsZero());
    const std::vector<TPatchPair> first(both.begin(), both.begin() + 1);
    EXPECT_EQ(ChoosePatchPair(first, V("1.12.8.0"))->Target, V("1.12.9.0"));
    EXPECT_FALSE(ChoosePatchPair(first, V("1.12.9.0")));
    EXPECT_FALSE(ChoosePatchPair(first, V("1.12.7.0")));
    // A missing game program counts as 0.0.0.0: only a full patch fits.
    EXPECT_FALSE(ChoosePatchPair(first, V("0.0.0.0")));
    EXPECT_EQ(ChoosePatchPair(both, V("0.0.0.0"))->Target, V("1.13.0.0"));
}

// Five lines go in and two come out. Both separators are read, two spaces or a space and a star; a
// digest that is too short, one with a letter beyond f, and one without a name are dropped.
// Capitals become small letters, which matters because the updater compares digests as plain text.
// LastSegment supplies the name under which a download's digest is looked up.
TEST(UpdaterDigestList, ReadsTheFormOfSha256sum) {
    const std::string a(64, 'a'), b = "ABCDEF" + std::string(58, '0');
    const auto digests =
        ParseDigestList(a + "  QVPatch_1.13.0.0.rar\n" + b + " *kelmupdate\r\n" + "short  name\n" +
                        std::string(64, 'g') + "  bad\n" + a + "\n");
    ASSERT_EQ(digests.size(), 2u);
    EXPECT_EQ(digests.at("QVPatch_1.13.0.0.rar"), a);
    EXPECT_EQ(digests.at("kelmupdate"), "abcdef" + std::string(58, '0'));
    EXPECT_EQ(LastSegment("https://h/files/beta/QVPatch_1_TO_2.rar"), "QVPatch_1_TO_2.rar");
}

// Units change at 1024, and GiB is the last one, so 5 TiB reads 5120.00GiB. The bar rounds down: 2
// of 3 on four cells is 2.67 and shows two dark ones, so it is full only when everything has
// arrived. An unknown total of 0 shows an empty bar.
TEST(UpdaterScreen, FormatsSizesAndTheBar) {
    EXPECT_EQ(FormatBytes(0), "0.00B");
    EXPECT_EQ(FormatBytes(1023), "1023.00B");
    EXPECT_EQ(FormatBytes(1536), "1.50KiB");
    EXPECT_EQ(FormatBytes(int64_t(3) << 20), "3.00MiB");
    EXPECT_EQ(FormatBytes(int64_t(5) << 40), "5120.00GiB");
    const std::string dark(1, static_cast<char>(178)), light(1, static_cast<char>(176));
    EXPECT_EQ(ProgressBar(0, 0, 4), light + light + light + light);
    EXPECT_EQ(ProgressBar(1, 2, 4), dark + dark + light + light);
    EXPECT_EQ(ProgressBar(2, 3, 4), dark + dark + light + light);
    EXPECT_EQ(ProgressBar(3, 3, 4), dark + dark + dark + dark);
}

} // namespace
} // namespace kelm::updater
