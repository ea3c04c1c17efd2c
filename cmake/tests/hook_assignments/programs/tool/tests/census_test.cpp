// The tool's census walks its table and forgets the single hook's list.
#include "lib/hooks.h"

void Census() {
    KELM_LIB_HOOKS_FIELDS(KELM_CENSUS_FIELD)
}
