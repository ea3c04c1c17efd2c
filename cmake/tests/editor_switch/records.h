/*
 * Defines Record, which gains a second int under the editor switch.
 */
#pragma once

struct Record {
    int kind = 0;
#ifdef KELM_EDITOR_BUILD
    int mark = 0;
#endif
};
