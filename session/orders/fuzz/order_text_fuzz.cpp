// Random order texts through the strict reader and the executor on a small simulation world:
// no crash, no out-of-range access, and a message the reader refuses leaves the state as it was.
#include "rules/unit_table.h"
#include "session/orders/order_executor.h"
#include "session/orders/order_format.h"
#include "session/orders/testing/order_hooks.h"
#include "session/tick/testing/game_world.h"
#include "units/state_digest.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct TFuzzWorld {
    kelm::test::TGameWorld world{20, 20, 7};
    TFuzzWorld() {
        for (int32_t i = 0; i < 6; ++i)
            world.AddHuman(4 + i, 6 + (i % 3), 1 + i % 3);
        kelm::test::SetOrderHooks();
        kelm::OrderHooks = {};
        kelm::OrderHooks.OrderDropped = [](const std::string&, const std::string&) {};
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TFuzzWorld* fuzz = [] {
        kelm::test::TSimWorld::LoadDemoRules();
        return std::make_unique<TFuzzWorld>().release(); // lives for the whole run
    }();
    (void)fuzz;
    const std::string text(reinterpret_cast<const char*>(data), std::min<size_t>(size, 300));
    const bool refused = !kelm::DecodeOrder(text).order;
    const uint64_t before = kelm::SimulationDigest();
    kelm::zpracuj_novy_prikaz(text);
    if (refused && kelm::SimulationDigest() != before) std::abort();
    fuzz->world.Run(1);
    // Appended orders must not pile up across runs.
    for (int32_t n = 1; n <= kelm::njednotek; ++n)
        if (kelm::TQVUnit* u = kelm::jednotky[n]) {
            int32_t length = 0;
            for (const kelm::tukol* t = u->ukol.get(); t; t = t->dalsi.get())
                ++length;
            if (length > 64) kelm::destroy_unit_tasks(u);
        }
    return 0;
}
