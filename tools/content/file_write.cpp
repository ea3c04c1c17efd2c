// Whole-file reads and replacing writes for the sprite tools.
#include "tools/content/file_write.h"

#include "core/text/errors.h"
#include "platform/atomic_file.h"
#include "platform/file.h"

#include <filesystem>
#include <optional>

namespace kelm::content {

void WriteFileReplacing(const std::string& path, const uint8_t* data, size_t size,
                        bool createFolders) {
    namespace fs = std::filesystem;
    fs::path target(path);
    if (createFolders && target.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        if (ec)
            throw EInOutError("Cannot create folder \"" + target.parent_path().string() + "\". " +
                              ec.message());
    }
    try {
        platform::WriteFileAtomically(
            path, std::string_view(reinterpret_cast<const char*>(data), size), 0644);
    } catch (const platform::FileWriteError& e) {
        const bool create = e.FailedStep() == platform::FileWriteError::Step::Create;
        throw EInOutError((create ? "Cannot create file \"" : "Cannot write file \"") + path +
                          "\". " + e.Reason());
    }
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    std::string why;
    const std::optional<std::string> bytes = platform::ReadWholeFile(path, &why);
    if (!bytes) throw EInOutError("Cannot read file \"" + path + "\". " + why);
    return std::vector<uint8_t>(bytes->begin(), bytes->end());
}

} // namespace kelm::content
