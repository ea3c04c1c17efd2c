// The update service's version list and the digest list served beside it.
//
// The version list is text, one item a line (CR LF or LF):
//   0  "QVPV"
//   1  not read
//   2  latest stable game version
//   3  latest updater version
//   4  N, the number of stable patch pairs
//   5 + 2i, 6 + 2i      target version and lowest version of stable pair i (i < N); a lowest
//                       version 0.0.0.0 marks a full patch
//   5 + 2N              latest beta game version
//   6 + 2N              M, the number of beta pairs
//   7 + 2N + 2j, 8 + 2N + 2j   target and lowest version of beta pair j (j < M)
// A list is accepted when it has more than 6 lines, line 0 is exactly "QVPV" and it holds all
// N stable pairs; the beta part is read as far as it goes, whole pairs only.
//
// The digest list ("/digests" beside the list) gives the SHA-256 of every file the service
// offers, in the form sha256sum writes: 64 hexadecimal digits, blanks, an optional "*" and the
// file's name (the last segment of its address). Nothing read is trusted: counts are checked
// against the lines that are there, and no line makes the reader allocate more than it holds.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kelm::updater {

// Four unsigned 16-bit numbers "a.b.c.d", compared part by part from the first.
struct TVersion {
    std::array<uint16_t, 4> Parts{};

    // Up to four "."-separated parts; a missing part or one that is not a number is 0.
    static TVersion Parse(const std::string& text);
    std::string ToText() const;
    bool IsZero() const { return Parts == std::array<uint16_t, 4>{}; }
    auto operator<=>(const TVersion&) const = default;
};

// One patch: it leads from any version at or above Lowest and below Target to Target.
struct TPatchPair {
    TVersion Target;
    TVersion Lowest; // 0.0.0.0: a full patch
};

struct TVersionList {
    TVersion LatestStable;
    TVersion LatestUpdater;
    std::vector<TPatchPair> Stable;
    TVersion LatestBeta;
    std::vector<TPatchPair> Beta;
};

// The list, or none when it is not one (see above).
std::optional<TVersionList> ParseVersionList(const std::string& text);

// The pair that updates `installed`: searched from the last to the first, the first with
// Lowest <= installed < Target; none without one.
std::optional<TPatchPair> ChoosePatchPair(const std::vector<TPatchPair>& pairs,
                                          const TVersion& installed);

// File name -> lower-case hexadecimal digest. Lines that are not of the form are skipped.
std::map<std::string, std::string> ParseDigestList(const std::string& text);

// The text after an address's last "/".
std::string LastSegment(const std::string& address);

} // namespace kelm::updater
