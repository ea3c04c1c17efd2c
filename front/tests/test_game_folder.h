// A test's own game folder: a fresh temporary folder that the program folder and the writable
// folder point at, with no profile chosen. The three are put back when the folder goes.
#pragma once

#include "core/archive/active_folders.h"
#include "core/archive/pak_globals.h"
#include "core/startup/game_folders.h"
#include "platform/tests/support/temp_folder.h"

#include <string>

namespace kelm::test {

class TestGameFolder : public TempFolder {
public:
    TestGameFolder()
        : saved_exe_(ExeDir), saved_writable_(WritableFolder), saved_profile_(RealProfile) {
        ExeDir = Str();
        WritableFolder = Str();
        RealProfile.clear();
    }
    ~TestGameFolder() {
        ExeDir = saved_exe_;
        WritableFolder = saved_writable_;
        RealProfile = saved_profile_;
    }
    TestGameFolder(const TestGameFolder&) = delete;
    TestGameFolder& operator=(const TestGameFolder&) = delete;

private:
    std::string saved_exe_, saved_writable_;
    std::u16string saved_profile_;
};

} // namespace kelm::test
