// SHA-256 digests, through OpenSSL's libcrypto: what the updater checks a download against
// before anything from it is run.
#pragma once

#include <string>
#include <string_view>

namespace kelm::platform {

// The digest of the bytes as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);
// The digest of a file's contents, read in blocks; false when the file cannot be read.
bool Sha256HexOfFile(const std::string& fileName, std::string& hex);

} // namespace kelm::platform
