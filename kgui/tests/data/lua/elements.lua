-- Creating, finding, moving and deleting elements through their ids.
deleted = {}
function FROMKGUI_DELETEDIDS(ids)
  for _, id in ipairs(ids) do deleted[#deleted + 1] = id end
end

assert(kgui_exists(0) and kgui_exists(-1) and kgui_exists(1))
assert(not kgui_exists(2))

-- Every kind the library makes, under the desktop by default.
local made = {}
for _, t in ipairs({TYPE_ELEMENT, TYPE_LABEL, TYPE_SCROLLBAR, TYPE_EDIT, TYPE_TEXTBOX,
                    TYPE_SCROLLBOX, TYPE_LABELCELLS}) do
  local id = kgui_create(t)
  assert(type(id) == "number" and kgui_exists(id))
  made[#made + 1] = id
end
assert(made[1] == 2 and made[#made] == 8)
local kids = kgui_get(desktop, PROP_CHILDIDS)
assert(#kids == #made and kids[1] == 2)

-- A child, and a special child drawn above everything.
local panel = kgui_create(TYPE_ELEMENT, made[1])
assert(kgui_get(made[1], PROP_CHILDIDS)[1] == panel)
local top = kgui_create(TYPE_LABEL, 0, true)
assert(kgui_get(desktop, PROP_CHILDIDS)[#made + 1] == nil)
assert(kgui_get(top, PROP_NOMOUSEEVT) == true)

-- Z-order and parents.
kgui_sendtoback(made[3])
assert(kgui_get(desktop, PROP_CHILDIDS)[1] == made[3])
kgui_bringtofront(made[3])
local order = kgui_get(desktop, PROP_CHILDIDS)
assert(order[#order] == made[3])
KGUI_setparent(made[2], made[1])
assert(kgui_get(made[1], PROP_CHILDIDS)[2] == made[2])
KGUI_setparent(made[2], 999) -- names nothing: the desktop
assert(kgui_get(desktop, PROP_CHILDIDS)[#made] == made[2])

-- Geometry through the API.
kgui_set(made[1], PROP_X, 30)
kgui_set(panel, PROP_Y, 5)
assert(KGUI_getabsx(panel) == 30 and KGUI_getabsy(panel) == 5)
assert(KGUI_inarea(panel, 10, 10) and not KGUI_inarea(panel, 60, 10))
test_move(35, 6)
assert(KGUI_mouseoverelement(panel))
assert(KGUI_mouseoverelementx(panel) == 5 and KGUI_mouseoverelementy(panel) == 1)
assert(KGUI_inareaofelement(panel, made[1], 40, 0))

-- Deleting reports every id of the subtree once, children first.
kgui_delete(made[1])
assert(#deleted == 2 and deleted[1] == panel and deleted[2] == made[1])
assert(not kgui_exists(made[1]))
local box = made[6]
kgui_create(TYPE_ELEMENT, box)
kgui_create(TYPE_ELEMENT, box)
kgui_deletechildren(box)
assert(#deleted == 4 and kgui_get(box, PROP_CHILDIDS) == nil)
-- Freed ids come back lowest first.
assert(kgui_create(TYPE_ELEMENT) == made[1])

-- Focus and keys.
kgui_setkeyboardfocus(made[4])
test_key(true, 65)
assert(KGUI_getkeystate(65) and not KGUI_getkeystate(66))
test_key(false, 65)
kgui_setkeyboardfocus(-1)
assert(not KGUI_getkeystate(65))

-- Scroll bars and boxes.
local bar = made[3]
kgui_set(bar, PROP_H, 200)
kgui_set(box, PROP_SCROLLBAR, bar)
KGUI_scrollbar_scroll(bar, -120)
kgui_scrollbox_xyreset(box)
kgui_autosizecheck(made[2])
kgui_forcetextures(desktop)
kgui_reloadtextures()
KGUI_settextureid(made[2], 7, 64, 32, 60, 30)
assert(kgui_get(made[2], PROP_TEXTURE) == "<NODELETE>")

-- The button kinds; the pair of sprite-map buttons makes its two halves as registered children.
local image = kgui_create(TYPE_IMAGEBUTTON)
local sprite = kgui_create(TYPE_SPRITEMAPBUTTON)
local pair = kgui_create(TYPE_SPRITEMAPBUTTONS)
assert(kgui_exists(image) and kgui_exists(sprite) and kgui_exists(pair))
local halves = kgui_get(pair, PROP_CHILDIDS)
assert(#halves == 2 and kgui_exists(halves[1]) and kgui_exists(halves[2]))
kgui_delete(pair)
assert(not kgui_exists(halves[1]) and not kgui_exists(halves[2]))
