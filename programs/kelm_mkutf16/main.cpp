// kelm_mkutf16: writes a UTF-8 text file as UTF-16 little-endian with its byte-order mark, the
// form of the game's name tables.
//   kelm_mkutf16 SOURCE.txt OUTPUT.wri
// Exit code 2 when the source is not UTF-8 or cannot be read or written.
#include "platform/atomic_file.h"
#include "platform/file.h"
#include "platform/process.h"
#include "platform/utf.h"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: kelm_mkutf16 SOURCE.txt OUTPUT.wri\n";
        return kelm::platform::kExitFatal;
    }
    const std::string source = argv[1], out = argv[2];
    const std::optional<std::string> read = kelm::platform::ReadWholeFile(source);
    if (!read) {
        std::cerr << "Cannot open \"" << source << "\"\n";
        return kelm::platform::kExitFatal;
    }
    const std::string& text = *read;
    for (size_t at = 0; at < text.size();) {
        char32_t cp;
        size_t length;
        if (!kelm::platform::DecodeUtf8(text, at, cp, length)) {
            std::cerr << source << ": not UTF-8 at byte " << at << "\n";
            return kelm::platform::kExitFatal;
        }
        at += length;
    }
    std::string bytes = "\xFF\xFE";
    for (char16_t c : kelm::platform::Utf8ToUtf16(text)) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    // Written aside and moved into place, so a failed build never leaves half a file.
    try {
        kelm::platform::WriteFileAtomically(out, bytes);
    } catch (const kelm::platform::FileWriteError&) {
        std::cerr << "Cannot write \"" << out << "\"\n";
        return kelm::platform::kExitFatal;
    }
    return kelm::platform::kExitNormal;
}
