// Shared libraries loaded by name at run time (an application library beside a program, an
// outside wrapper that may be missing): the file is opened with its symbols kept to itself, and
// entry points are looked up by their export names.
#pragma once

#include <memory>
#include <string>

namespace kelm::platform {

class SharedLibrary {
public:
    // Null when the file is missing or is no library this process can load; the loader's reason
    // goes to *why when asked.
    static std::unique_ptr<SharedLibrary> Open(const std::string& path, std::string* why = nullptr);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The address an export name stands for, or null when the library has no such export.
    void* Symbol(const std::string& name) const;
    // An export as a function of the given type (null when missing).
    template <class F> F Function(const std::string& name) const {
        return reinterpret_cast<F>(Symbol(name));
    }
    const std::string& Path() const { return path_; }

private:
    SharedLibrary() = default;
    void* handle_ = nullptr;
    std::string path_;
};

} // namespace kelm::platform
