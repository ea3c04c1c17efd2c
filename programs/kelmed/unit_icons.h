// The unit panel's icons: a building type's icon, made once for each rules entry and kept, and
// the crate list's five pictures of one to five crates.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <cstdint>

namespace kelm {

// The icon of building type `type` (1-based, of the rules) fitted into a cell of `size` pixels:
// the rules' own icon, else the portrait of the kind's command icon picture, on blue when the
// type has no picture at all.
QIcon building_icon(int32_t type, int32_t size);
// The crate list's picture of `count` crates (1..5).
QIcon crate_icon(int32_t count, int32_t size);

} // namespace kelm
