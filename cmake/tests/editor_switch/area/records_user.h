/*
 * Declares kind_of and hands records.h, with its switch, to includers.
 */
#pragma once

#include "records.h"

int kind_of(const Record& record);
