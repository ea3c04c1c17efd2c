// A real OpenGL renderer for tests: TOGL on a small window of SDL's offscreen driver (Mesa's
// software OpenGL), with the game's file loader pointed at the demo data's sources so the quad
// shaders load as the game loads them.
#pragma once

#include "render/ogl.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace kelm::test {

// The folder holding the demo archive Data1's sources.
std::string DemoDataDir();
// Files reached by name: first the overrides set here, then the Data1 sources.
void SetTestFile(const std::string& name, const std::string& content);
void ClearTestFiles();
void InstallTestFileLoader();

class GLTest : public ::testing::Test {
protected:
    static constexpr int32_t kWidth = 320;
    static constexpr int32_t kHeight = 240;
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

public:
    // One pixel of the current read buffer, bottom-left origin.
    static std::array<uint8_t, 4> Pixel(int32_t x, int32_t y);
};

} // namespace kelm::test
