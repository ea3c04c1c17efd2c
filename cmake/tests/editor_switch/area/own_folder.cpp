/*
 * Gets Record through local.h, then records_user.h and records.h.
 */
#include "local.h"

int first_kind() {
    return kind_of(Record{});
}
