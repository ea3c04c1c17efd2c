#pragma once

#include "records_user.h"
