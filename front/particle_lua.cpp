// The particle effects' Lua state (see particle_lua.h).
#include "front/particle_lua.h"

#include "core/archive/pak_stacks.h"
#include "core/text/wide_string.h"
#include "front/custom_particles.h"
#include "kgui/kgui_desktop.h"
#include "lua/game_lua.h"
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
    // With the GUI the error goes to its Lua error console; before it, only a box can tell it.
    FErrorCallback = [](const std::string& message) {
        if (KGUIDesktop)
            LUAErrorDialog(Utf8ToUtf16(message));
        else
            platform::MessageBox(message, "Custom Particle LUA Error", platform::MB_OK);
    };
    RegFunc("PARTICLE_SET", L_PARTICLE_SET);
    RegFunc("CLOUD_KILL", L_CLOUD_KILL);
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
