// A sound file from outside played by the mixer thread: once, looped (with whatever loop
// markers it claims), paused, resumed and ended, with cycles and output in between. Nothing it
// claims (sizes, markers, format) may crash, hang or allocate beyond what the file holds.
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/sound/sfx_thread.h"
#include "core/sound/sound_paks.h"
#include "core/sound/sound_system.h"
#include "platform/audio.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace kelm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = [] {
        std::string d = std::filesystem::temp_directory_path().string() + "/kelm_fuzz_sound_" +
                        std::to_string(::getpid()) + "/";
        std::filesystem::create_directories(d + "sound");
        SetExeDir(d);
        return d;
    }();
    if (FILE* f = std::fopen((dir + "sound/f.wav").c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    platform::NullAudioDevice* device = nullptr;
    platform::SetAudioDeviceFactory([&] {
        auto d = std::make_unique<platform::NullAudioDevice>();
        device = d.get();
        return std::unique_ptr<platform::AudioDevice>(std::move(d));
    });
    SoundPak = std::make_unique<TPak>("SoundPak", "sound\\", "");
    SoundPak2 = std::make_unique<TPak>("SoundPak", "sound\\", "");
    SfxBufSize = SFX_BUF_SIZE;
    FadeDiff = 1000;
    Sound = std::make_unique<TSoundSystem>();
    Sound->ManualCycles = true;
    Sound->Init();
    Sound->SetSfxEnabled(true);
    const int32_t once = Sound->Play("f.wav", false, 0, false);
    const int32_t looped = Sound->PlayXY("f.wav", 3, 4, true, -100, true);
    for (int i = 0; i < 12 && Sound->SThr->Cycle(0); ++i) {
        device->Render(2205);
        if (i == 3) Sound->Pause(once);
        if (i == 5) Sound->Pause(once);
        if (i == 7) Sound->StopLoop(looped);
    }
    ExtrnExceptionSound.Take();
    PSndSysDone();
    platform::SetAudioDeviceFactory(nullptr);
    return 0;
}
