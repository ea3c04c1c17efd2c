-- Check boxes and progress bars through the API: their properties, their callbacks and the
-- other kinds that ignore them.
log = {}
local box = kgui_create(TYPE_CHECKBOX)
local bar = kgui_create(TYPE_PROGRESSBAR)
local plain = kgui_create(TYPE_ELEMENT)
kgui_set(plain, PROP_X, 300)
kgui_set(bar, PROP_Y, 100)
assert(kgui_get(box, PROP_W) == 20 and kgui_get(box, PROP_H) == 20)
assert(kgui_get(box, PROP_CHECKED) == false)
assert(kgui_get(bar, PROP_BEVEL) == true)

kgui_setcallback(box, CALLBACK_CHECKED, "log[#log+1]='checked %id %value'")
kgui_setcallback(bar, CALLBACK_PROGRESS, "log[#log+1]='progress %id %p'")
assert(kgui_getcallback(box, CALLBACK_CHECKED) ~= "")
assert(kgui_getcallback(bar, CALLBACK_CHECKED) == "")
assert(kgui_getcallback(box, CALLBACK_PROGRESS) == "")

kgui_set(box, PROP_CHECKED, true)
kgui_set(box, PROP_CHECKED, true)
assert(kgui_get(box, PROP_CHECKED) == true)
test_down(1, 5, 5) -- any button toggles
test_up(1, 5, 5)
assert(log[1] == "checked " .. box .. " true" and log[2] == "checked " .. box .. " false")
assert(#log == 2)
log = {}

kgui_set(bar, PROP_Y, 100)
kgui_set(bar, PROP_W, 101)
kgui_set(bar, PROP_MINMAX, 10, 20)
local mm = kgui_get(bar, PROP_MINMAX)
assert(mm.min == 10 and mm.max == 20)
kgui_set(bar, PROP_PROGRESS, 15)
kgui_set(bar, PROP_PROGRESS, 15)
assert(kgui_get(bar, PROP_PROGRESS) == 15)
test_down(0, 25, 110) -- 2.5 rounds to 2
test_move(100, 110) -- a left-button drag: the last pixel is the maximum
test_up(0, 100, 110)
test_move(0, 110) -- released: no more setting
assert(kgui_get(bar, PROP_PROGRESS) == 20)
assert(log[1] == "progress " .. bar .. " 15" and log[2] == "progress " .. bar .. " 12" and
       log[3] == "progress " .. bar .. " 20" and #log == 3)
kgui_set(bar, PROP_PROGRESS, 500) -- stored as given
assert(kgui_get(bar, PROP_PROGRESS) == 500)

-- Other kinds ignore these properties.
kgui_set(plain, PROP_CHECKED, true)
kgui_set(plain, PROP_PROGRESS, 3)
assert(kgui_get(plain, PROP_CHECKED) == nil and kgui_get(plain, PROP_MINMAX) == nil)
