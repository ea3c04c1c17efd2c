/*
 * Defines kind_of on a Record whose layout depends on the switch.
 */
#include "area/records_user.h"

int kind_of(const Record& record) {
    return record.kind;
}
