// Shared libraries through the dynamic loader; see library.h.
#include "platform/library.h"

#include <dlfcn.h>

namespace kelm::platform {

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const std::string& path, std::string* why) {
    // RTLD_LOCAL: a library carries its own copies of our static areas, which must not bind to
    // the program's.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (why) {
            const char* reason = dlerror();
            *why = reason ? reason : "cannot be loaded";
        }
        return nullptr;
    }
    std::unique_ptr<SharedLibrary> library(new SharedLibrary());
    library->handle_ = handle;
    library->path_ = path;
    return library;
}

SharedLibrary::~SharedLibrary() {
    if (handle_) dlclose(handle_);
}

void* SharedLibrary::Symbol(const std::string& name) const {
    return handle_ ? dlsym(handle_, name.c_str()) : nullptr;
}

} // namespace kelm::platform
