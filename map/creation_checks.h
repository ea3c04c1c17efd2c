// The creation checks: whether a unit or environment object described by a creation record may
// be created where the record says. They never raise for a refusal: they answer false and leave
// the reason in `errormesg` (the exact texts are the ones the editor and the scripts show), and
// empty it when they agree. Some also fill fields of the record that the creator uses: the
// vehicle a new human sits in, the driver a new vehicle takes, a building's turned shape.
#pragma once

#include "rules/unit_create.h"

#include <cstdint>

namespace kelm {

bool can_create_human(thumancreate& record);
bool can_create_crates(tcratecreate& record);
bool can_create_vehicle(tvehiclecreate& record);
// keep_shape: the turned shape stays in nbudetvar for the caller, and units in the way must be
// friendly and ready; error_code is 444 for an extension that already exists; full_test also
// refuses hexes the viewing side has never explored.
bool can_create_building(tbuildingcreate& record, bool keep_shape, int32_t& error_code,
                         bool full_test);
// Range error (ERangeError) for an element number outside 1..400.
bool can_create_enviroment(tenviromentcreate& record);

} // namespace kelm
