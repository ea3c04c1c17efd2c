// Linked into every test program: before any test runs, the registry is pointed at a file of
// this process in the test temporary folder, so no test ever reads or writes the registry of the
// user who runs it. Tests that need their own tree call SetRegistryFile again.
#include "platform/registry.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

struct TempRegistry {
    std::string path;
    TempRegistry() {
        path = testing::TempDir() + "kelm-test-registry-" + std::to_string(::getpid()) + ".ini";
        kelm::platform::SetRegistryFile(path);
    }
    ~TempRegistry() {
        std::remove(path.c_str());
        std::remove((path + ".lock").c_str());
    }
};

TempRegistry tempRegistry;

} // namespace
