// Look-ups about units over the rules tables.
#include "rules/unit_lookups.h"

#include "core/diag/assertion.h"
#include "rules/building_rules.h"
#include "rules/people_rules.h"
#include "rules/unit_classes.h"

#include <string>

namespace kelm {

// Translates units and type numbers into rows of defhumans and defbuildings, with 0 or an empty
// TClassType standing for no answer. get_class checks FTyp before the static_cast to TQVHuman, and
// get_class_type builds on its result. try_find_building searches the building table from the
// front, and find_building wraps it for callers that treat a miss as an error.
int32_t get_class(const TQVUnit& obj) {
    if (obj.FTyp != jednclovek) return 0;
    return static_cast<const TQVHuman&>(obj).povolani;
}

TClassType get_class_type(const TQVUnit& obj) {
    const int32_t c = get_class(obj);
    if (obj.FTyp != jednclovek || c < 0 || c > maxclasses) return TClassType{};
    return defhumans.classes[static_cast<size_t>(c)].class_type;
}

int32_t get_kind(int32_t druh) {
    if (druh < 0 || druh > maxbuildings ||
        druh >= static_cast<int32_t>(defbuildings.buildings.size()))
        return 0;
    return defbuildings.buildings[static_cast<size_t>(druh)].kind;
}

int32_t try_find_building(int32_t nkind, int32_t nnation) {
    const int32_t last =
        std::min<int32_t>(maxbuildings, static_cast<int32_t>(defbuildings.buildings.size()) - 1);
    // Starts at 1 because 0 means not found. With an empty table last is -1, so the body never
    // runs.
    for (int32_t i = 1; i <= last; ++i) {
        const tdefbuilding& b = defbuildings.buildings[static_cast<size_t>(i)];
        if (b.kind == nkind && b.nation == nnation) return i;
    }
    return 0;
}

int32_t find_building(int32_t nkind, int32_t nnation) {
    const int32_t t = try_find_building(nkind, nnation);
    if (t == 0)
        AssertionFailure("Building not found! [" + std::to_string(nkind) + "," +
                             std::to_string(nnation) + "]",
                         __FILE__, __LINE__);
    return t;
}

bool important_character(const TQVUnit& obj) {
    return obj.FTyp == jednclovek && static_cast<const TQVHuman&>(obj).dulezitost > 99;
}

} // namespace kelm
