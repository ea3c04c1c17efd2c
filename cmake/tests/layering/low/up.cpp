// Low reaching up.
#include "high/high.h"
