// High uses a package it may not, and one it does not link.
#include <png.h>
#include <vector>
#include <zlib.h>
