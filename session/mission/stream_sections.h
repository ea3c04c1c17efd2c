// The section writers and readers of the map and game-state stream, shared by the files of this
// library; the stream's public face is map_stream.h. Each writer writes its opening keyword, its
// lines and its closing keyword; each reader is called after the opening keyword and reads up to
// and including the closing one.
#pragma once

#include "rules/random_streams.h"
#include "rules/task_lists.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace kelm {

// Map sections.
void save_game_definitions();
void load_game_definitions();
void save_hexes();
void load_hexes();
void load_nodes();
void save_enviroment();
void load_enviroment();

// Game state sections kept by this library.
void save_attitudes();
void load_attitudes();
void save_techs();
void load_techs();
void save_restricts();
void load_restricts();
void save_specs();
void load_specs();
void save_randoms();
void load_randoms();
void save_units_new();
void load_units_new();
void save_sextra();
void load_sextra();
void save_areas();
void load_areas();

// The hooked sections: the owner's writer or an empty section; the owner's reader or one that
// accepts only an empty section.
void save_hooked(int32_t open, int32_t close, const std::function<void()>& writer);
void load_hooked(int32_t close, const std::function<void()>& reader);

// A section that fills the map needs the map that "SIZE" creates; a read error otherwise.
void need_map();
// The next keyword must be `keyword`, else the keyword-expected error naming it.
void expect_keyword(int32_t keyword);

// The units that serve a request ("SERVE_FOR"): the served unit is registered for the fix-up,
// and load_map links the requests after it; "SERVE_FOR" 0 serves nobody's request.
struct tserving {
    TQVUnit* unit = nullptr;
    TQVUnit* served = nullptr;
    bool nobody = false;
};
extern std::deque<tserving> serving_refs;

// The random streams as the stream's "RANDOMS" gave them. Creating the units draws from the
// streams (faces, crate offsets); the streams are set back to these values when the load ends,
// so that a loaded game continues exactly as the saved one would have.
extern std::optional<std::array<int32_t, kRandStreams + 1>> loaded_randomseeds;
// The shared generator state the stream's "MICROLOGIC" line gave, set back with the streams.
extern std::optional<int32_t> loaded_shared_seed;

} // namespace kelm
