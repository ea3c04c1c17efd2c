#pragma once

#include "area/cycle_a.h"

int cycle_b();
