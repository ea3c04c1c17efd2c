// Whole-file reads and replacing writes for the sprite tools.
#include "tools/content/file_write.h"

#include "core/text/errors.h"
#include "platform/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace kelm::content {

namespace {

std::string Reason() {
    return std::strerror(errno);
}

} // namespace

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
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw EInOutError("Cannot open file \"" + path + "\". " + Reason());
    std::vector<uint8_t> bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) bytes.reserve(size_t(st.st_size));
    uint8_t chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            std::string why = Reason();
            ::close(fd);
            throw EInOutError("Cannot read file \"" + path + "\". " + why);
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    return bytes;
}

} // namespace kelm::content
