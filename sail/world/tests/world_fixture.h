// SAIL texts compiled and run against the headless simulation world, with the world built-ins
// registered and the order messages the script gives collected from the order queue.
#pragma once

#include "sail/tests/compiler_fixture.h"
#include "sail/world/world_builtins.h"
#include "session/orders/order_queue.h"
#include "session/tick/testing/game_world.h"

#include <memory>

namespace kelm::test {

class WorldScriptTest : public CompilerTest {
protected:
    std::unique_ptr<TGameWorld> world;

    void SetUp() override {
        CompilerTest::SetUp();
        world = std::make_unique<TGameWorld>(30, 30, 777);
        register_world_sail_functions();
        msg_init();
    }
    void TearDown() override {
        CloseSAIL();
        world.reset();
        msg_init();
        CompilerTest::TearDown();
    }

    // Compiles the text as one module and runs its starting block at the tick.
    Log RunAt(const std::string& text, int32_t at) {
        CloseSAIL();
        mission_source_codes.clear();
        log.clear();
        EXPECT_TRUE(Compile({{"+m", text}}));
        tick = at;
        SAIL_tick();
        return log;
    }
    // DebugLog of each expression in one starting block at tick 0; `before` runs first.
    Log Eval(const std::vector<std::string>& expressions, const std::string& before = "") {
        std::string text = "var a, b, c, h, v, l;\nstarting\nbegin\n" + before;
        for (const auto& e : expressions)
            text += "  DebugLog(" + e + ");\n";
        return RunAt(text + "end;\n", 0);
    }
    // The order messages waiting in the queue, emptied.
    std::vector<std::string> Orders() {
        std::vector<std::string> out;
        out.reserve(order_queue.size());
        for (const tmsg& m : order_queue)
            out.push_back(m.body);
        msg_init();
        return out;
    }
};

} // namespace kelm::test
