// The environment sound table over outside bytes: any text reads into a table within its limits.
#include "core/text/stream.h"
#include "sound/game_sounds.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kelm::TMemoryStream stream(std::vector<uint8_t>(data, data + size));
    kelm::read_env_sounds(stream, "demo");
    for (int kind = 1; kind <= kelm::kEnvKinds; ++kind) {
        const kelm::tenvsound& env = kelm::esounds.envs[size_t(kind)];
        if (env.nsnd < 0 || env.nsnd > kelm::kEnvEntries || env.nsndp < 0) std::abort();
    }
    return 0;
}
