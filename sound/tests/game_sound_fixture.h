// The game sound tests' fixture: the mixer started on the null device, an empty mod sound stack
// and the plain language folder, so every sound is looked up in the test's own sound folder.
#pragma once

#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/sound/tests/sound_fixture.h"
#include "core/startup/language_choice.h"

#include <memory>

namespace kelm::test {

class GameSoundTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        Start();
        SoundPak_Dir = std::make_unique<TPak>("SoundPak", "nomod\\", "");
        LangDirExt = "\\";
        LangDirExt2 = "\\";
    }
    void TearDown() override {
        SoundPak_Dir.reset();
        SoundTest::TearDown();
    }
};

} // namespace kelm::test
