-- The wide-string helpers take and give UTF-8 and count UTF-16 code units.
assert(KGUI_widesub("abcdef", 2, 4) == "bcd")
assert(KGUI_widesub("abcdef", 4) == "def")
assert(KGUI_widesub("abcdef", 5, 2) == "")
assert(KGUI_widesub("\195\164\195\182\195\188", 2, 2) == "\195\182")
assert(KGUI_widelen("\195\164") == 1)
assert(KGUI_widelen("\240\159\152\128") == 2) -- outside the BMP: a surrogate pair
assert(KGUI_utf8(228) == "\195\164")
assert(KGUI_wideuppercase("gr\195\188n") == "GR\195\156N")
assert(KGUI_widelowercase("GR\195\156N") == "gr\195\188n")
assert(KGUI_widetrim(" \t x y \n") == "x y")
assert(KGUI_widetrimleft("  x ") == "x ")
assert(KGUI_widetrimright("  x ") == "  x")
assert(KGUI_widetrim("") == "")
