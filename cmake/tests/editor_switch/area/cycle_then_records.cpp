/*
 * Defines cycle_b with kind_of; Record comes through records_user.h, past the cycle.
 */
#include "area/cycle_b.h"
#include "area/records_user.h"

int cycle_b() {
    return kind_of(Record{});
}
