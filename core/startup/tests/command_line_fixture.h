// The command-line tests' fixture: the second pass over supplied words, with the process-end
// hook turned into an exception. Shared with the multiplayer layer's tests of the join words.
#pragma once

#include "core/diag/debug_log.h"
#include "core/startup/command_line.h"
#include "core/startup/globals.h"
#include "platform/process.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

struct Ended {
    int code;
    std::string message;
};
void ThrowingHook(int code, const std::string& message) {
    throw Ended{code, message};
}

class CommandLine : public testing::Test {
protected:
    void SetUp() override {
        ResetSettingsGlobals();
        UseLogsInFinal = false;
        UseTickLog = false;
        previous_ = platform::SetProcessEndHook(ThrowingHook);
    }
    void TearDown() override {
        platform::SetProcessEndHook(previous_);
        ResetParams();
        ResetSettingsGlobals();
        UseLogsInFinal = false;
        UseTickLog = false;
    }
    static void Params(std::vector<std::string> words) {
        words.insert(words.begin(), "kelmfull");
        SetParams(std::move(words));
    }
    // Runs the second pass; the resolution candidate starts at 1920 x 1080.
    void Second(std::vector<std::string> words) {
        Params(std::move(words));
        width = 1920;
        height = 1080;
        CommandLineSecondPass(width, height);
    }
    int32_t width = 0, height = 0;

private:
    platform::ProcessEndHook previous_ = nullptr;
};

} // namespace
} // namespace kelm
