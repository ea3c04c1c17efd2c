-- List boxes, custom list boxes and unit lists through the API: their properties, their
-- callbacks, the functions that act on the rows, and the other kinds that ignore them all.
log = {}
deleted = {}
function FROMKGUI_DELETEDIDS(ids)
  for _, id in ipairs(ids) do deleted[#deleted + 1] = id end
end
function setIndexID(id, index) kgui_set(id, PROP_INDEX, index) end

list = kgui_create(TYPE_LISTBOX)
custom = kgui_create(TYPE_CUSTOMLISTBOX)
units = kgui_create(TYPE_UNITLIST)
local plain = kgui_create(TYPE_ELEMENT)
assert(kgui_get(list, PROP_BEVEL) == true)
assert(kgui_get(list, PROP_INDEX) == -1 and kgui_get(custom, PROP_INDEX) == -1)
assert(kgui_get(custom, PROP_ITEMHEIGHT) == 20 and kgui_get(list, PROP_ITEMHEIGHT) == nil)
assert(kgui_get(custom, PROP_AUTOHIDESCROLL) == false)
assert(kgui_get(units, PROP_COL1).alpha == 0 and kgui_get(units, PROP_SHADOWTEXT) == true)
assert(kgui_get(units, PROP_FONT_COL).red == 1)

-- The list box: lines in and out.
kgui_set(list, PROP_TEXT, "alpha\r\nbeta\ngamma")
assert(kgui_get(list, PROP_TEXT) == "alpha\rbeta\rgamma\r")
assert(kgui_get(list, PROP_LINE, 1) == "beta")
assert(kgui_get(list, PROP_LINE, 3) == "" and kgui_get(list, PROP_LINE, -1) == "")
kgui_setcallback(list, CALLBACK_INDEXSET, "log[#log+1]='set %id %index '..%line")
kgui_setcallback(list, CALLBACK_ITEMCLICKED, "log[#log+1]='clicked %index '..%line")
assert(kgui_getcallback(list, CALLBACK_ITEMCLICKED) ~= "")
assert(kgui_getcallback(custom, CALLBACK_ITEMCLICKED) == "")
assert(kgui_getcallback(plain, CALLBACK_INDEXSET) == "")
kgui_set(list, PROP_INDEX, 2)
assert(kgui_get(list, PROP_INDEX) == 2)
assert(log[1] == "set " .. list .. " 2 gamma", log[1])

-- A press on a line selects it and tells the scripts; Up moves the selection.
test_fixed_font(list) -- rows 22 pixels high
kgui_set(list, PROP_X, 100)
kgui_set(list, PROP_Y, 100)
kgui_set(list, PROP_H, 100)
test_down(0, 105, 100 + 22 + 5)
test_up(0, 105, 100 + 22 + 5)
assert(log[2] == "set " .. list .. " 1 beta" and log[3] == "clicked 1 beta", log[2])
test_key(true, 38)
test_key(false, 38)
assert(log[4] == "set " .. list .. " 0 alpha" and #log == 4)
kgui_set(list, PROP_TEXT, "gr\195\188n")
assert(kgui_get(list, PROP_LINE, 0) == "gr\195\188n")

-- Other kinds ignore the list properties.
kgui_set(plain, PROP_INDEX, 3)
kgui_set(plain, PROP_ITEMHEIGHT, 3)
assert(kgui_get(plain, PROP_INDEX) == nil and kgui_get(plain, PROP_ITEMHEIGHT) == nil)
assert(kgui_get(plain, PROP_LINE, 0) == nil and kgui_get(custom, PROP_LINE, 0) == nil)

-- The custom list box: rows the scripts fill, selected by a click on the row.
rows = {}
log = {}
kgui_setcallback(custom, CALLBACK_ITEMADDED,
                 "rows[%index+1]=%rowid; log[#log+1]='added %index %data'")
kgui_setcallback(custom, CALLBACK_ITEMDELETED, "log[#log+1]='deleted %index'")
kgui_setcallback(custom, CALLBACK_ITEMUPDATED, "log[#log+1]='updated %index %data'")
kgui_setcallback(custom, CALLBACK_ITEMSELECTED, "log[#log+1]='selected %index %data'")
kgui_setcallback(custom, CALLBACK_ITEMUNSELECTED, "log[#log+1]='unselected %index %data'")
kgui_setcallback(custom, CALLBACK_INDEXSET, "log[#log+1]='index %index'")
kgui_set(custom, PROP_X, 300)
kgui_set(custom, PROP_W, 200)
kgui_set(custom, PROP_H, 100)
kgui_set(custom, PROP_ITEMHEIGHT, 30)
assert(kgui_get(custom, PROP_ITEMHEIGHT) == 30)
for _, data in ipairs({"one", "two", "three"}) do KGUI_customlistbox_additem(custom, data) end
assert(#rows == 3 and kgui_exists(rows[3]))
assert(log[1] == "added 0 one" and log[3] == "added 2 three")
assert(kgui_get(rows[2], PROP_Y) == 30 and kgui_get(rows[2], PROP_H) == 30)
assert(kgui_get(rows[2], PROP_W) == 200)
assert(kgui_get(custom, PROP_CHILDIDS)[3] == rows[3])
local picture = kgui_create(TYPE_LABEL, rows[1])
kgui_set(picture, PROP_W, 10)
kgui_set(picture, PROP_H, 10)
log = {}
test_down(0, 320, 45)
test_up(0, 320, 45)
assert(kgui_get(custom, PROP_INDEX) == 1)
assert(log[1] == "selected 1 two" and log[2] == "index 1" and #log == 2)
kgui_set(custom, PROP_INDEX, 0)
assert(log[3] == "unselected 1 two" and log[4] == "selected 0 one" and log[5] == "index 0")

-- Deleting moves the data up and reports the destroyed row.
log = {}
KGUI_customlistbox_deleteitem(custom, 0)
assert(log[1] == "updated 0 two" and log[2] == "updated 1 three" and log[3] == "deleted 0")
assert(#deleted == 1 and deleted[1] == rows[3] and not kgui_exists(rows[3]))
KGUI_customlistbox_deleteitem(custom, 5)
assert(#log == 3)

-- Clearing deletes from the last row to the first, then clears the selection.
log = {}
KGUI_customlistbox_clearitems(custom)
assert(log[1] == "deleted 1" and log[2] == "deleted 0" and log[3] == "index -1" and #log == 3)
assert(kgui_get(custom, PROP_CHILDIDS) == nil and kgui_get(custom, PROP_INDEX) == -1)
assert(#deleted == 4 and deleted[2] == rows[2] and deleted[3] == picture and deleted[4] == rows[1])

-- The row functions act on custom list boxes only.
KGUI_customlistbox_additem(plain, "x")
KGUI_customlistbox_additem(list, "x")
assert(kgui_get(plain, PROP_CHILDIDS) == nil and kgui_get(list, PROP_CHILDIDS) == nil)
KGUI_customlistbox_clearitems(plain)

-- The unit list: a sort without the game's procedures runs nothing; the sort result is kept.
KGUI_unitlist_sort(units, "ByName")
KGUI_unitlist_sort(plain, "ByName")
KGUI_unitlist_sortresult(units, 5)
KGUI_unitlist_sortresult(plain, 6)
