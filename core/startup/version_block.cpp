// The embedded version block and its reader.
#include "core/startup/version_block.h"

#include "core/startup/globals.h"
#include "platform/exe_image.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>

#ifndef KELM_VERSION
#error "KELM_VERSION must come from the project's version"
#endif

namespace kelm {

namespace {

constexpr std::string_view kMagic = "KELMVER1";
constexpr std::string_view kTranslationKey = "VarFileInfo\\Translation";
// US English, code page 1252.
constexpr std::string_view kTranslationValue = "\x09\x04\xE4\x04";
constexpr std::string_view kFileVersionKey = "StringFileInfo\\040904E4\\FileVersion";
constexpr std::string_view kVersionText = KELM_VERSION;

constexpr size_t kEntriesSize = 2 + kTranslationKey.size() + 2 + kTranslationValue.size() + 2 +
                                kFileVersionKey.size() + 2 + kVersionText.size();
constexpr size_t kBlockSize = kMagic.size() + 4 + kEntriesSize;

constexpr std::array<char, kBlockSize> BuildBlock() {
    std::array<char, kBlockSize> b{};
    size_t at = 0;
    auto put = [&](std::string_view s) {
        for (char c : s)
            b[at++] = c;
    };
    auto put16 = [&](size_t v) {
        b[at++] = static_cast<char>(v & 0xFF);
        b[at++] = static_cast<char>((v >> 8) & 0xFF);
    };
    put(kMagic);
    put16(kEntriesSize & 0xFFFF);
    put16(kEntriesSize >> 16);
    for (std::string_view s : {kTranslationKey, kTranslationValue, kFileVersionKey, kVersionText}) {
        put16(s.size());
        put(s);
    }
    return b;
}

// Kept in its own section so that it can be found in the program file without running it.
[[gnu::section(".kelm_version"), gnu::used]] const std::array<char, kBlockSize> kVersionBlock =
    BuildBlock();

bool SameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

// Finds an entry's value; false when the key is missing or the block is malformed.
bool FindValue(const std::string& block, std::string_view key, std::string& value) {
    if (block.size() < kMagic.size() + 4 || block.compare(0, kMagic.size(), kMagic) != 0)
        return false;
    auto u8 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<unsigned char>(block[at]));
    };
    size_t at = kMagic.size();
    const uint32_t size = u8(at) | u8(at + 1) << 8 | u8(at + 2) << 16 | u8(at + 3) << 24;
    at += 4;
    if (size > block.size() - at) return false;
    const size_t end = at + size;
    auto field = [&](std::string& out) {
        if (end - at < 2) return false;
        const size_t len = u8(at) | u8(at + 1) << 8;
        at += 2;
        if (len > end - at) return false;
        out = block.substr(at, len);
        at += len;
        return true;
    };
    while (at < end) {
        std::string k, v;
        if (!field(k) || !field(v)) return false;
        if (SameKey(k, key)) {
            value = v;
            return true;
        }
    }
    return false;
}

std::string VersionText(const std::string& block, const std::string& key) {
    std::string value;
    if (!FindValue(block, key, value)) return std::string();
    // Resource strings may carry their terminating zero.
    while (!value.empty() && value.back() == '\0')
        value.pop_back();
    return value;
}

} // namespace

std::string ReadVersionFromBlock(const std::string& block) {
    std::string translation;
    std::string version;
    if (FindValue(block, kTranslationKey, translation) && translation.size() >= 4) {
        auto u16 = [&](size_t at) {
            return static_cast<unsigned>(static_cast<unsigned char>(translation[at]) |
                                         static_cast<unsigned char>(translation[at + 1]) << 8);
        };
        char name[16];
        std::snprintf(name, sizeof(name), "%.4x%.4x", u16(0), u16(2));
        version = VersionText(block, std::string("StringFileInfo\\") + name + "\\FileVersion");
    }
    if (version.empty()) version = VersionText(block, "StringFileInfo\\040504E2\\FileVersion");
    return version;
}

std::string ReadVersionFromFile(const std::string& fileName) {
    std::string block;
    if (!platform::ReadElfSection(fileName, kVersionSection, block)) return std::string();
    return ReadVersionFromBlock(block);
}

std::string ReadVersion() {
    return ReadVersionFromFile("/proc/self/exe");
}

void GetVersion() {
    std::string version = ReadVersion();
    if (!version.empty()) {
        QV_VER_SHORT = version;
        QVED_VER = version;
        QV_VER = version;
    }
}

std::string EmbeddedVersionBlock() {
    return std::string(kVersionBlock.data(), kVersionBlock.size());
}

} // namespace kelm
