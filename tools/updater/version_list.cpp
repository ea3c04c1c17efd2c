// The version list and the digest list; see version_list.h.
#include "tools/updater/version_list.h"

#include <cstddef>

namespace kelm::updater {

namespace {

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        at = end + 1;
    }
    return lines;
}

// A count line: decimal digits only, at most what the remaining lines can hold.
std::optional<size_t> Count(const std::string& line, size_t limit) {
    if (line.empty() || line.size() > 9) return std::nullopt;
    size_t n = 0;
    for (const char c : line) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<size_t>(c - '0');
    }
    if (n > limit) return std::nullopt;
    return n;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

TVersion TVersion::Parse(const std::string& text) {
    TVersion v;
    size_t at = 0;
    for (size_t part = 0; part < 4 && at <= text.size(); ++part) {
        size_t end = text.find('.', at);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(at, end - at);
        uint32_t n = 0;
        bool number = !piece.empty() && piece.size() <= 5;
        for (const char c : piece) {
            if (c < '0' || c > '9') {
                number = false;
                break;
            }
            n = n * 10 + static_cast<uint32_t>(c - '0');
        }
        v.Parts[part] = number && n <= 0xFFFF ? static_cast<uint16_t>(n) : 0;
        if (end == text.size()) break;
        at = end + 1;
    }
    return v;
}

std::string TVersion::ToText() const {
    return std::to_string(Parts[0]) + "." + std::to_string(Parts[1]) + "." +
           std::to_string(Parts[2]) + "." + std::to_string(Parts[3]);
}

std::optional<TVersionList> ParseVersionList(const std::string& text) {
    const std::vector<std::string> lines = SplitLines(text);
    if (lines.size() <= 6 || lines[0] != "QVPV") return std::nullopt;
    TVersionList list;
    list.LatestStable = TVersion::Parse(lines[2]);
    list.LatestUpdater = TVersion::Parse(lines[3]);
    const auto stable = Count(lines[4], (lines.size() - 5) / 2);
    if (!stable) return std::nullopt;
    const size_t n = *stable;
    for (size_t i = 0; i < n; ++i)
        list.Stable.push_back(
            {TVersion::Parse(lines[5 + 2 * i]), TVersion::Parse(lines[6 + 2 * i])});
    if (lines.size() > 5 + 2 * n) list.LatestBeta = TVersion::Parse(lines[5 + 2 * n]);
    if (lines.size() > 6 + 2 * n) {
        // A beta section cut short keeps the whole pairs that are there.
        const size_t room = (lines.size() - 7 - 2 * n) / 2;
        const auto beta = Count(lines[6 + 2 * n], static_cast<size_t>(999999999));
        const size_t m = beta ? (*beta < room ? *beta : room) : 0;
        for (size_t j = 0; j < m; ++j)
            list.Beta.push_back({TVersion::Parse(lines[7 + 2 * n + 2 * j]),
                                 TVersion::Parse(lines[8 + 2 * n + 2 * j])});
    }
    return list;
}

std::optional<TPatchPair> ChoosePatchPair(const std::vector<TPatchPair>& pairs,
                                          const TVersion& installed) {
    for (size_t i = pairs.size(); i-- > 0;)
        if (pairs[i].Lowest <= installed && installed < pairs[i].Target) return pairs[i];
    return std::nullopt;
}

std::map<std::string, std::string> ParseDigestList(const std::string& text) {
    std::map<std::string, std::string> digests;
    for (const std::string& line : SplitLines(text)) {
        if (line.size() < 66) continue;
        bool hex = true;
        for (size_t i = 0; i < 64 && hex; ++i)
            hex = IsHexDigit(line[i]);
        if (!hex || (line[64] != ' ' && line[64] != '\t')) continue;
        size_t at = 64;
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
        if (at < line.size() && line[at] == '*') ++at;
        if (at >= line.size()) continue;
        std::string digest = line.substr(0, 64);
        for (char& c : digest)
            if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
        digests[line.substr(at)] = digest;
    }
    return digests;
}

std::string LastSegment(const std::string& address) {
    const size_t slash = address.rfind('/');
    return slash == std::string::npos ? address : address.substr(slash + 1);
}

} // namespace kelm::updater
