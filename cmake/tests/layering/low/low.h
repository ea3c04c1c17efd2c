// Low: its header hands on zlib.
#pragma once
#include <zlib.h>
