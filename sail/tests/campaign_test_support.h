// What the campaign tests share: missions files in the form the game stores them (UTF-16
// little-endian after a byte-order mark), served to the file readers from memory.
#pragma once

#include "core/text/file_hooks.h"
#include "platform/utf.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kelm::test {

inline std::vector<uint8_t> Utf16File(const std::string& text) {
    std::vector<uint8_t> bytes = {0xff, 0xfe};
    for (char16_t c : platform::Utf8ToUtf16(text)) {
        bytes.push_back(static_cast<uint8_t>(c & 0xff));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    return bytes;
}

// While it exists, the game's file reader answers from `files` (by the exact name asked for);
// the reader it replaced comes back when it goes.
class CampaignFiles {
public:
    CampaignFiles() : saved_(GameFileHooks) {
        GameFileHooks.ReadFile = [this](const std::string& name, bool, std::vector<uint8_t>& out) {
            const auto it = files.find(name);
            if (it == files.end()) return false;
            out = it->second;
            return true;
        };
    }
    ~CampaignFiles() { GameFileHooks = saved_; }
    CampaignFiles(const CampaignFiles&) = delete;
    CampaignFiles& operator=(const CampaignFiles&) = delete;

    std::map<std::string, std::vector<uint8_t>> files;

private:
    TGameFileHooks saved_;
};

} // namespace kelm::test
