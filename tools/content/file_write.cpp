// Whole-file reads and replacing writes for the sprite tools.
#include "tools/content/file_write.h"

#include "core/text/errors.h"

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

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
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
    std::string temp = path + ".tmp" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw EInOutError("Cannot create file \"" + path + "\". " + Reason());
    bool ok = WriteAll(fd, data, size) && ::fsync(fd) == 0;
    std::string why = ok ? std::string() : Reason();
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = Reason();
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        why = Reason();
    }
    if (!ok) {
        ::unlink(temp.c_str());
        throw EInOutError("Cannot write file \"" + path + "\". " + why);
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
