// The start-up's tests run with the logs' folder and the crash report's start-up facts bound as
// the programs' wiring binds them (programs/wiring/core_wiring.cpp).
#include "core/diag/crash_report.h"
#include "core/diag/diag_folder.h"
#include "core/startup/diag_hooks.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

class TDiagHooksEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        DiagFolderHook = ChosenWritableFolder;
        CrashStartupInfoHook = FillCrashStartupInfo;
    }
};

[[maybe_unused]] ::testing::Environment* const diag_environment =
    ::testing::AddGlobalTestEnvironment(new TDiagHooksEnvironment);

} // namespace
} // namespace kelm
