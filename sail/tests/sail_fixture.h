// A small assembler and a fixture for the run-time tests: code is built word by word into the
// code area, and the script log and the run-time errors are collected.
#pragma once

#include "rules/random_streams.h"
#include "sail/builtins/dispatcher.h"
#include "sail/builtins/registry.h"
#include "sail/runtime/code.h"
#include "sail/runtime/interpreter.h"
#include "sail/runtime/threads.h"
#include "session/game_clock.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm::test {

struct Asm {
    std::vector<int32_t> w;
    int32_t here() const { return static_cast<int32_t>(w.size()); }
    Asm& op(int32_t o) {
        w.push_back(o);
        return *this;
    }
    Asm& op(int32_t o, int32_t a) {
        w.insert(w.end(), {o, a});
        return *this;
    }
    Asm& var(int32_t o, int32_t n) { // form '#'
        w.insert(w.end(), {o, n, 0, 0});
        return *this;
    }
    Asm& frame(int32_t o, int32_t d, int32_t n) { // form '$'
        w.insert(w.end(), {o, d, n, 0});
        return *this;
    }
    Asm& call(int32_t target, int32_t level, int32_t n) {
        w.insert(w.end(), {CALL, target, level, n});
        return *this;
    }
    Asm& real(double d) {
        uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        w.insert(w.end(), {LD_REAL, static_cast<int32_t>(bits & 0xFFFFFFFFu),
                           static_cast<int32_t>(bits >> 32)});
        return *this;
    }
    Asm& qv(int32_t n) { return var(CALL_QV, n); }
    // Pushes the accumulator as an argument and logs it.
    Asm& log() { return op(PPUSH).qv(359); }
};

class SailTest : public ::testing::Test {
protected:
    std::vector<std::string> log;
    std::vector<std::string> errors;

    void SetUp() override {
        log.clear();
        errors.clear();
        CloseSAIL();
        ResetGameClock();
        init_rand(0);
        SailStepLimit = 1000000;
        SailLogLine = [this](const std::string& line) { log.push_back(line); };
        SailRuntimeErrorHook = [this](const std::string& text) { errors.push_back(text); };
    }
    void TearDown() override {
        CloseSAIL();
        SailStepLimit = 0;
        SailRuntimeErrorHook = nullptr;
        SailLogLine = nullptr;
    }

    // Installs the code and makes its first word the starting block.
    void Load(const Asm& a, int32_t globals = 0, const std::vector<std::string>& strs = {}) {
        prg = a.w;
        addrp = a.here();
        nglob = globals;
        strings.clear();
        for (auto& s : strs)
            strings.push_back(strtomystr(s));
        startingblock = std::make_unique<ttrigger>();
        startingblock->start = 0;
        SAIL_prepare_script();
        InitSailFunctions();
    }
    // Runs tick 0 (the starting block) and then ticks 1..n.
    void RunTicks(int32_t n) {
        for (int32_t t = 0; t <= n; ++t) {
            tick = t;
            SAIL_tick();
        }
    }
    // Runs the code as a starting block and returns the script log.
    std::vector<std::string> Run(const Asm& a, int32_t globals = 0,
                                 const std::vector<std::string>& strs = {}) {
        Load(a, globals, strs);
        RunTicks(0);
        return log;
    }
};

using Log = std::vector<std::string>;

} // namespace kelm::test
