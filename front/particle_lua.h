// The Lua state of the scripted particle effects, QV_CPSLUA: a Lua instance of its own (apart
// from the interface's) that runs "lua\particles\main.lua" from the archive stacks. The global
// initialisation creates and opens it; a mod start closes and reopens it. The particle system
// that drives it registers its functions when it arrives.
#pragma once

#include "lua/lua_instance.h"

#include <memory>
#include <string>

namespace kelm {

class TQV_CustomParticleLUA : public TLuaInstance {
public:
    // Runs a file of the archive stacks as one chunk; a file found nowhere is passed over.
    void Include(const std::string& fileName);

protected:
    void CustomOpen() override;
    void CustomTick(int32_t fps, int32_t averageFps, double frameTime) override;
};

extern std::unique_ptr<TQV_CustomParticleLUA> QV_CPSLUA;

// The script of the particle handlers.
constexpr const char* kParticleScript = "lua\\particles\\main.lua";

// Creates QV_CPSLUA, adds it to the instance manager and opens it.
void CreateCustomParticleLUA();
void FreeCustomParticleLUA();

} // namespace kelm
