// The demo game as the build packs it, with its face archive, rules and name tables, for the tests
// that compose portraits from the demo face set.
#pragma once

#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/testing/game_file_hooks.h"
#include "core/text/file_hooks.h"
#include "faces/face_gallery.h"
#include "faces/face_types.h"
#include "pictures/colour_formats.h"
#include "pictures/layer.h"
#include "platform/tests/support/test_paths.h"
#include "rules/gameinit.h"
#include "rules/random_streams.h"

#include <gtest/gtest.h>

namespace kelm::test {

// Opens the demo game's face and game archives and reads its rules; CloseDemoFaces undoes it.
inline void OpenDemoFaces() {
    SetExeDir(kelm::test::BuiltGameDir());
    FacePak = std::make_unique<TPak>("FacePak", "", "Data3");
    GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
    kelm::test::BindGameFileHooks();
    PixForm565 = true;
    layers_init();
    read_gameinit();
}
inline void CloseDemoFaces() {
    FreeGalleries();
    FreeXichtPaks();
    free_gameinit();
    reset_gameinit();
    FreeGamePaks();
    ResetGameFileHooks();
}

class DemoFaces : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OpenDemoFaces(); }
    static void TearDownTestSuite() { CloseDemoFaces(); }
    void SetUp() override {
        set_randseed(TRandStream::xichty, 12345);
        set_randseed(TRandStream::xichty_saty, 678);
        set_randseed(TRandStream::create, 910);
    }
};

} // namespace kelm::test
