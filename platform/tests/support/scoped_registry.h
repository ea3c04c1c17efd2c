// A test's own registry: the tree in a file of the test's for as long as the guard lives, then
// the file the process had before. What an earlier test (or an earlier repeat) saved there is
// never read.
#pragma once

#include "platform/registry.h"

#include <string>

namespace kelm::test {

class ScopedRegistryFile {
public:
    explicit ScopedRegistryFile(const std::string& path) : previous_(platform::RegistryFile()) {
        platform::SetRegistryFile(path);
    }
    ~ScopedRegistryFile() { platform::SetRegistryFile(previous_); }
    ScopedRegistryFile(const ScopedRegistryFile&) = delete;
    ScopedRegistryFile& operator=(const ScopedRegistryFile&) = delete;

private:
    std::string previous_;
};

} // namespace kelm::test
