// High stands on low.
#pragma once
#include "low/low.h"
