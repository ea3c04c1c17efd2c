// The export of the ground's environment objects: every tree and boulder whose environment type
// lies on the ground, drawn over pure blue into a 24-bit bitmap ("_e"), and their shadows over
// white into an 8-bit one ("_s"), both of the map rectangle's size.
//
// The pictures of an environment type come through `editor_env_pictures`; by default it loads
// the type's sets from the archives on first use and keeps them until `env_pictures_free`.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kelm {

class TPicSet;

// The pictures of one environment type: its colour set with its palette, and its shadow set.
// Any may be nil (that layer of the export then leaves the type out).
struct TEnvPictures {
    const TPicSet* colour = nullptr;
    const uint16_t* palette = nullptr;
    const TPicSet* shadow = nullptr;
};
extern std::function<TEnvPictures(int32_t type)> editor_env_pictures;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_EDITOR_ENV_EXPORT_SINGLE_HOOKS(X) X(kelm, editor_env_pictures)
// The archive sets loaded by the default `editor_env_pictures`, freed.
void env_pictures_free();

// F with the suffix inserted before its first "." (at the very start when F has none).
std::string env_export_name(const std::string& file, const std::string& suffix);

// Writes <F>_e and <F>_s. Fails with "Assertion failure" on an object whose state is not a
// single tree or a boulder (with or without shadow); nothing is written then.
void export_ground_env(const std::string& file);

} // namespace kelm
