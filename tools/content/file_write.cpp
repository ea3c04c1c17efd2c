// Whole-file reads and replacing writes for the sprite tools.
#include "tools/content/file_write.h"

#include "core/text/errors.h"
#include "core/text/file_helpers.h"
#include "platform/atomic_file.h"
#include "platform/file.h"

#include <climits>
#include <filesystem>
#include <optional>

namespace kelm::content {

namespace {

// Reads whole files and replaces them on disk, turning platform failures into EInOutError with the
// path in the message. One writer hands the complete buffer to WriteFileAtomically; the other
// drives an AtomicFile itself so that FileWriteEx can do the writing and raise its own error. Both
// make the folder first when asked, because the temporary file is created beside the target.
void MakeFolderOf(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path target(path);
    if (!target.has_parent_path()) return;
    std::error_code ec;
    // A folder that already exists also returns false, so only `ec` tells a failure.
    fs::create_directories(target.parent_path(), ec);
    if (ec)
        throw EInOutError("Cannot create folder \"" + target.parent_path().string() + "\". " +
                          ec.message());
}

} // namespace

void WriteFileReplacing(const std::string& path, const uint8_t* data, size_t size,
                        bool createFolders) {
    if (createFolders) MakeFolderOf(path);
    try {
        platform::WriteFileAtomically(
            path, std::string_view(reinterpret_cast<const char*>(data), size), 0644);
    } catch (const platform::FileWriteError& e) {
        // A failure at the Create step reads "Cannot create file"; one at any other step reads
        // "Cannot write file".
        const bool create = e.FailedStep() == platform::FileWriteError::Step::Create;
        throw EInOutError((create ? "Cannot create file \"" : "Cannot write file \"") + path +
                          "\". " + e.Reason());
    }
}

void WriteFileReplacingCounted(const std::string& path, const std::vector<uint8_t>& bytes,
                               bool createFolders) {
    // FileWriteEx is given the size as int32_t, so 2147483647 bytes is the largest accepted.
    // Checking first means a refused save makes neither folder nor temporary file.
    if (bytes.size() > size_t(INT32_MAX))
        throw ERangeError("\"" + path + "\" would be larger than 2 GiB");
    if (createFolders) MakeFolderOf(path);
    platform::AtomicFile file;
    try {
        file.Open(path, 0644);
    } catch (const platform::FileWriteError& e) {
        throw EInOutError("Cannot create file \"" + path + "\". " + e.Reason());
    }
    // A short write raises here; the temporary file goes with `file` and the old file stays.
    FileWriteEx(file.Out().Handle(), bytes.data(), int32_t(bytes.size()));
    try {
        // The target is replaced only here, once FileWriteEx has returned without raising.
        file.Commit();
    } catch (const platform::FileWriteError& e) {
        throw EInOutError("Cannot write file \"" + path + "\". " + e.Reason());
    }
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    std::string why;
    const std::optional<std::string> bytes = platform::ReadWholeFile(path, &why);
    // The test is on the optional and not on its content, so an empty string comes back as an
    // empty vector, not an error.
    if (!bytes) throw EInOutError("Cannot read file \"" + path + "\". " + why);
    return std::vector<uint8_t>(bytes->begin(), bytes->end());
}

} // namespace kelm::content
