// Small helpers of the text layer: splitting a text at a separator, and writing raw values to a
// file handle with a check that every byte reached the disk.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace kelm {

class TStringList;

// First = the text before the first separator, Rest = the text after it; without the separator
// First = input and Rest is empty.
void SplitString(std::string_view separator, std::string_view input, std::string& First,
                 std::string& Rest);
// Makes the list when there is none, clears it and adds the pieces of the input split at ";":
// "a;b;" gives "a" and "b", ";a" gives "" and "a", an empty input nothing.
void SplitStringIntoStringList(std::string_view input, std::unique_ptr<TStringList>& list);

// Every write to a file handle goes through this hook (::write by default), so that tests can
// make a disk fill up.
using TRawWriteHook = ssize_t (*)(int fd, const void* buffer, size_t count);
extern TRawWriteHook RawWriteHook;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_CORE_TEXT_FILE_HELPERS_SINGLE_HOOKS(X) X(kelm, RawWriteHook)

// Writes the whole buffer and returns the count written. Fewer bytes than asked raise
// EInOutError "Cannot write to file. Disk full ? <written><><size> (<errno>)".
int32_t FileWriteEx(int handle, const void* buffer, int32_t size);
// A 16-bit length and the bytes of the text (ERangeError above 65535 bytes).
void BinWriteString(int handle, std::string_view text);
void BinWriteWord(int handle, uint16_t value);

} // namespace kelm
