/*
 * Defines cycle_a, which returns 1, without text that tests the switch.
 */
#include "area/cycle_a.h"

#include <map>

int cycle_a() {
    return int(std::map<int, int>{{1, 2}}.size());
}
