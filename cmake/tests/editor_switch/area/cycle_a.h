#pragma once

#include "area/cycle_b.h"

int cycle_a();
