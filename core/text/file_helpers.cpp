// Splitting helpers and raw writes with the disk-full check.
#include "core/text/file_helpers.h"

#include "core/text/errors.h"
#include "core/text/string_list.h"

#include <cerrno>
#include <unistd.h>

namespace kelm {

// Cuts texts at separators and writes raw values to file handles. BinWriteString sends its length
// through BinWriteWord, and both end in FileWriteEx, whose loop calls this hook until the buffer
// is out or a write fails.
TRawWriteHook RawWriteHook = ::write;

// An empty separator counts as not found, since find would match it at 0 and Rest would never get
// shorter. "a=b=c" split at "=" gives "a" and "b=c".
void SplitString(std::string_view separator, std::string_view input, std::string& First,
                 std::string& Rest) {
    size_t at = separator.empty() ? std::string_view::npos : input.find(separator);
    if (at == std::string_view::npos) {
        First.assign(input);
        Rest.clear();
        return;
    }
    First.assign(input.substr(0, at));
    Rest.assign(input.substr(at + separator.size()));
}

void SplitStringIntoStringList(std::string_view input, std::unique_ptr<TStringList>& list) {
    if (!list) list = std::make_unique<TStringList>();
    list->Clear();
    std::string rest(input), piece;
    while (!rest.empty()) {
        // A separate target keeps rest unchanged while SplitString still reads it through a view.
        // The loop stops on an empty rest, so "a;;b" keeps its middle empty piece but a final ";"
        // adds none.
        std::string next;
        SplitString(";", rest, piece, next);
        list->Add(piece);
        rest = std::move(next);
    }
}

int32_t FileWriteEx(int handle, const void* buffer, int32_t size) {
    int32_t written = 0;
    int error = 0;
    // A write may stop short for reasons that go away (signals, pipes); only a write that moves
    // nothing at all is taken as the disk refusing more.
    while (written < size) {
        ssize_t n = RawWriteHook(handle, static_cast<const char*>(buffer) + written,
                                 static_cast<size_t>(size - written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so ENOSPC is reported in its place.
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        written += static_cast<int32_t>(n);
    }
    if (written < size)
        throw EInOutError("Cannot write to file. Disk full ? " + std::to_string(written) + "<>" +
                          std::to_string(size) + " (" + std::to_string(error) + ")");
    return written;
}

void BinWriteString(int handle, std::string_view text) {
    // Checked before the length goes out, so a refused text writes nothing.
    if (text.size() > 65535) throw ERangeError("Range check error");
    BinWriteWord(handle, static_cast<uint16_t>(text.size()));
    if (!text.empty()) FileWriteEx(handle, text.data(), static_cast<int32_t>(text.size()));
}

void BinWriteWord(int handle, uint16_t value) {
    uint8_t b[2] = {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)};
    FileWriteEx(handle, b, 2);
}

} // namespace kelm
