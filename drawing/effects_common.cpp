// The effects' shared parts (see effects_common.h).
#include "drawing/effects_common.h"

#include "core/diag/assertion.h"
#include "core/startup/settings_files.h"
#include "drawing/birds_flies.h"
#include "drawing/explosions.h"
#include "drawing/lasers.h"
#include "drawing/projectiles.h"
#include "drawing/sparkles.h"
#include "drawing/warps.h"

namespace kelm {

// Drives the effects of the animation layer as one group, passing start, end, map reset, tick and
// draw on to each effect's own functions. Of these, lapser and sibcont get only start, end and
// reset here. The hooks and the assertion counters are shared state that the single effects use
// directly.
TEffectHooks EffectHooks;
int32_t effects_assertions = 0;
std::string effects_last_assertion;

void effects_assertion(const std::string& text, const char* file, int line) {
    ++effects_assertions;
    effects_last_assertion = text;
    AssertionReport(text, file, line);
}

void effects_init() {
    // strely_create runs only while strely is empty, so a repeated effects_init does not create it
    // twice.
    if (strely.empty()) strely_create();
    strely_init();
    vybuch_init();
    laser_init();
    lapser_init();
    sibcont_init();
    dlaser_init();
    warp_init();
    ptaci_init();
}

void effects_close() {
    strely_free();
    vybuch_clear();
    laser_close();
    lapser_close();
    sibcont_close();
    dlaser_close();
    warp_close();
    ptaci_close();
}

void effects_clear() {
    strely_init();
    vybuch_clear();
    laser_clear();
    lapser_clear();
    sibcont_clear();
    dlaser_clear();
    warp_clear();
    ptaci_clear();
}

void effects_tick() {
    // Birds are switched by their option in both tick and draw.
    if (EngineOptions.Flyes) muchy_tick();
    vybuch_tick();
    strely_tick();
    laser_tick();
    dlaser_tick();
    warp_tick();
    if (EngineOptions.Birds) ptaci_tick();
}

void effects_draw() {
    laser_draw();
    dlaser_draw();
    strely_draw();
    vybuch_draw();
    warp_draw();
    if (EngineOptions.Birds) ptaci_draw();
}

} // namespace kelm
