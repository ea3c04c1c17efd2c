// How the sprite tools put a finished file on disk: the whole file is made in memory first, then
// written to a temporary file beside the target, synced and renamed over it, so that a failed or
// interrupted save never leaves a half-written sprite set, palette or document behind and the
// old file survives until the new one is complete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kelm::content {

// Raises EInOutError naming the file when the folder, the temporary file or the rename fails.
// With createFolders every missing level of the file's folder is made first.
void WriteFileReplacing(const std::string& path, const uint8_t* data, size_t size,
                        bool createFolders);
inline void WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes,
                               bool createFolders) {
    WriteFileReplacing(path, bytes.data(), bytes.size(), createFolders);
}

// The same for the files the game's own writer makes: a write that stores fewer bytes than asked
// raises its EInOutError "Cannot write to file. Disk full ? <written><><size> (<errno>)"
// (core/text/file_helpers.h); the old file stays then too.
void WriteFileReplacingCounted(const std::string& path, const std::vector<uint8_t>& bytes,
                               bool createFolders);

// The whole file; EInOutError when it cannot be opened or read.
std::vector<uint8_t> ReadWholeFile(const std::string& path);

} // namespace kelm::content
