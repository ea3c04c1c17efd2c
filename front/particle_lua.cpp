// The particle effects' Lua state (see particle_lua.h).
#include "front/particle_lua.h"

#include "core/archive/pak_stacks.h"
#include "platform/dialog.h"

namespace kelm {

std::unique_ptr<TQV_CustomParticleLUA> QV_CPSLUA;

namespace {

// Field numbers of the particle setter, for the handlers.
constexpr const char* kParticleConstants =
    "PARTICLE_SET_X = 0;PARTICLE_SET_Y = 1;PARTICLE_SET_VIS = 3;PARTICLE_SET_FRAME = 4;"
    "PARTICLE_SET_TEX = 5;PARTICLE_SET_Z = 6;";

} // namespace

void TQV_CustomParticleLUA::CustomOpen() {
    // Before the GUI exists a script error can only be told in a box.
    FErrorCallback = [](const std::string& message) {
        platform::MessageBox(message, "Custom Particle LUA Error", platform::MB_OK);
    };
    ToLua(kParticleConstants);
    Include(kParticleScript);
}

void TQV_CustomParticleLUA::CustomTick(int32_t, int32_t, double) {}

void TQV_CustomParticleLUA::Include(const std::string& fileName) {
    int32_t size = 0;
    auto bytes = GamePakGetMemAndReadFile_RS(fileName, size);
    if (!bytes) return;
    // Line by line, joined again with CR LF: the chunk is the same whatever line ends it had.
    std::string text, line;
    bool first = true;
    auto flush = [&] {
        if (!first) text += "\r\n";
        text += line;
        line.clear();
        first = false;
    };
    for (size_t i = 0; i < bytes->size(); ++i) {
        char c = char((*bytes)[i]);
        if (c == '\r' || c == '\n') {
            flush();
            if (c == '\r' && i + 1 < bytes->size() && (*bytes)[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) flush();
    ToLua(text, fileName);
}

void CreateCustomParticleLUA() {
    FreeCustomParticleLUA();
    QV_CPSLUA = std::make_unique<TQV_CustomParticleLUA>();
    LUAManager().Add(QV_CPSLUA.get());
    QV_CPSLUA->Open();
}

void FreeCustomParticleLUA() {
    if (!QV_CPSLUA) return;
    LUAManager().Delete(QV_CPSLUA.get());
    QV_CPSLUA.reset();
}

} // namespace kelm
