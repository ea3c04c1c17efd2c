// The game screen's side of the sound system; see game_sound.h.
#include "front/game_sound.h"

#include "core/sound/sound_paks.h"
#include "core/sound/sound_system.h"
#include "core/startup/command_line.h"
#include "core/startup/reg_tree.h"

namespace kelm {

bool nosound = false;
std::function<std::optional<TSoundView>()> SoundViewHook;
std::function<void(int32_t channel, float gain)> OALUpdateVolumeHook;

void Inicializace(platform::Window* window) {
    if (FindParamUpper("NOSOUND")) {
        nosound = true;
        return;
    }
    if (nosound || !Sound) return;
    Sound->DSHW = window;
    Sound->Init();
}

void InicializaceSfx() {
    if (Sound) Sound->SetSfxEnabled(true);
    if (GameOpt) {
        VolumeMusic = GameOpt->ReadInt("VolumeMusic", -400);
        VolumeEffects = GameOpt->ReadInt("VolumeEffects", -500);
        VolumeSpeech = GameOpt->ReadInt("VolumeSpeech", -100);
    }
    if (OALUpdateVolumeHook) {
        const int32_t volumes[3] = {VolumeMusic, VolumeEffects, VolumeSpeech};
        for (int32_t channel = 0; channel < 3; ++channel)
            OALUpdateVolumeHook(channel, float(volumes[channel] + 5000) / 5000.0f);
    }
}

void StartModSounds() {
    // The archives below are read by the mixer's channels: they go first. A mixer that has died
    // or does not answer is not waited for without end.
    if (!nosound && Sound) Sound->ClearAllNow();
    ReplaceModSoundPaks();
}

void sound_tick() {
    if (!SoundViewHook) return;
    const std::optional<TSoundView> view = SoundViewHook();
    if (!view) return;
    if (view->paused) {
        PlochaStredX = NO_LISTENER;
        PlochaStredY = NO_LISTENER;
    } else {
        PlochaStredX = (view->x + view->dx / 2) / 10;
        PlochaStredY = (view->y + view->dy / 2) / 10;
    }
    if (Sound && GetAreaDistHook)
        for (const TAmbientSound& a : AmbientSounds)
            Sound->ZmenaHlasitosti(a.id, VolumeEffects - 100 * GetAreaDistHook(a.area));
    unit_sound_step();
}

} // namespace kelm
