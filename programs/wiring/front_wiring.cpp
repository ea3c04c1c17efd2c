// The shared front-end wiring; see front_wiring.h.
#include "programs/wiring/front_wiring.h"

#include "drawing/anim_layer.h"
#include "front/custom_particles.h"
#include "front/script_modes.h"
#include "sail/builtins/dialogue_modes.h"
#include "sail/world/presentation.h"
#include "session/mission/game_speed_lock.h"

namespace kelm {

// Connects the mission scripts' hooks, and the animation layer's stages, to the front end. The
// script modes are direct bindings, while the particle clouds go through lambdas that reach the
// one shared QV_CPS.
void WireScriptModes() {
    SailModeHooks.ClearMouseDown = ScriptClearMouseDown;
    SailModeHooks.LockGameSpeed = LockGameSpeed;
    SailModeHooks.UnlockGameSpeed = UnlockGameSpeed;
    SailModeHooks.SetInGameVideo = ScriptSetInGameVideo;
    SailModeHooks.SetInterfaceHidden = ScriptSetInterfaceHidden;
    SailModeHooks.InGameVideo = ScriptInGameVideo;
    SailModeHooks.InterfaceHidden = ScriptInterfaceHidden;
}

void WireParticleClouds() {
    SailScreenHooks.add_particle_cloud = [](const std::string& handler, int32_t count, int32_t x,
                                            int32_t y, int32_t unit) {
        // QV_CPS is looked up when the hook runs, not at wiring, so it must exist by the first
        // call.
        return QV_CPS->Add(handler, count, x, y, unit);
    };
    SailScreenHooks.delete_particle_cloud = [](int32_t cloud, bool instant) {
        if (instant)
            QV_CPS->Delete(cloud);
        else
            QV_CPS->FadeAway(cloud);
    };
    AnimStageHooks.particles_tick = [] { QV_CPS->Tick(); };
    AnimStageHooks.particles_draw = [] { QV_CPS->Draw(); };
    // The layer's start, end and clearing before a map loads leave no cloud behind.
    for (std::function<void()>* stage :
         {&AnimStageHooks.effects_init, &AnimStageHooks.effects_close,
          &AnimStageHooks.effects_initbefore}) {
        // Copied before the hook is overwritten; calling through the pointer instead would make
        // the new function call itself. A later WireWorldEffects would assign these stages afresh
        // and lose the clearing.
        std::function<void()> effects = *stage;
        *stage = [effects] {
            // Calling an empty std::function throws, so an unbound stage just clears the clouds.
            if (effects) effects();
            QV_CPS->Clear();
        };
    }
}

} // namespace kelm
