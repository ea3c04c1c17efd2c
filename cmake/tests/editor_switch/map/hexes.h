#pragma once

// A header in a folder named like a standard header: <map> still means the standard one.
int hexes();
