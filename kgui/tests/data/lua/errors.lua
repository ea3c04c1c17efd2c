-- Every error text of the API, as the Lua error the GUI's handler raises ("name - message").
local function fails(want, f, ...)
  local ok, msg = pcall(f, ...)
  assert(not ok, "no error, want " .. want)
  assert(msg == want, "got " .. tostring(msg) .. ", want " .. want)
end

local label = kgui_create(TYPE_LABEL)
local plain = kgui_create(TYPE_ELEMENT)
local missing = 4242

fails("KGUI_Create - Less than one param or param is not a number", kgui_create)
fails("KGUI_Create - Less than one param or param is not a number", kgui_create, "x")
fails("KGUI_Create - <15> is not a valid TYPE", kgui_create, 15)
fails("KGUI_BringToFront - Less than one param or param is not a number", kgui_bringtofront)
fails("KGUI_SendToBack - Less than one param or param is not a number", kgui_sendtoback, {})
fails("KGUI_BringToFront - Unable to find Element with ID <4242>", kgui_bringtofront, missing)
fails("KGUI_Element_Delete - Less than 1 params", kgui_delete)
fails("KGUI_Element_Delete - param 1 is not a number", kgui_delete, "1")
fails("KGUI_Element_Delete - Unable to find Element with ID <4242>", kgui_delete, missing)
fails("KGUI_Element_Delete - Unable to delete Desktop.....", kgui_delete, 0)
fails("KGUI_Element_Delete - Unable to delete Desktop.....", kgui_delete, -1)
fails("KGUI_Element_DeleteChildren - Unable to find Element with ID <4242>",
      kgui_deletechildren, missing)
fails("KGUI_Set - Less than 3 params", kgui_set, label, PROP_X)
fails("KGUI_Set - param 1 and/or 2 is not a number", kgui_set, label, "x", 1)
fails("KGUI_Set - param 1 and/or 2 is not a number", kgui_set, nil, PROP_X, 1)
fails("KGUI_Set - Unable to find Element with ID <4242>", kgui_set, missing, PROP_X, 1)
fails("KGUI_Set - <101> is not a valid PROP", kgui_set, label, 101, 1)
fails("KGUI_Set - <-1> is not a valid PROP", kgui_set, label, -1, 1)
fails("KGUI_Set - <94> is not a valid PROP", kgui_set, label, PROP_CHILDIDS, 1)
fails("KGUI_Set - <32> is not a valid PROP", kgui_set, label, PROP_LINE, 1)
fails("KGUI_Get - Less than 2 params", kgui_get, label)
fails("KGUI_Get - param 1 and/or 2 is not a number", kgui_get, label, "x")
fails("KGUI_Get - Unable to find Element with ID <4242>", kgui_get, missing, PROP_X)
fails("KGUI_Get - <200> is not a valid PROP", kgui_get, label, 200)
fails("KGUI_Get - <96> is not a valid PROP", kgui_get, label, PROP_FONT_FLIP)
fails("KGUI_Get - <97> is not a valid PROP", kgui_get, label, PROP_ROTATE_MATRIX)
fails("KGUI_Get - <98> is not a valid PROP", kgui_get, label, PROP_SHADER_CUSTOM)
fails("KGUI_Set - Element with ID <" .. plain .. "> is not a TYPE_SCROLLBAR", kgui_set, label,
      PROP_SCROLLBAR, plain)
fails("KGUI_Set - Unable to find Scrollbar with ID <4242>", kgui_set, label, PROP_SCROLLBAR2,
      missing)
fails("KGUI_SetCallback - Less than 3 params", kgui_setcallback, label, 1)
fails("KGUI_SetCallback - param 1 and/or 2 is not a number", kgui_setcallback, label, "a", "")
fails("KGUI_SetCallback - Unable to find Element with ID <4242>", kgui_setcallback, missing, 1,
      "")
fails("KGUI_SetCallback - <27> is not a valid CALLBACK", kgui_setcallback, label, 27, "")
fails("kgui_getcallback - Unable to find Element with ID <4242>", kgui_getcallback, missing, 1)
fails("KGUI_GetCallback - <-3> is not a valid CALLBACK", kgui_getcallback, label, -3)
fails("KGUI_SetKeyboardFocus - Less than 1 params", kgui_setkeyboardfocus)
fails("KGUI_SetKeyboardFocus - param 1 is not a number", kgui_setkeyboardfocus, "x")
fails("KGUI_Scrollbox_XYReset - Unable to find Element with ID <4242>", kgui_scrollbox_xyreset,
      missing)
fails("KGUI_forcetextures - Less than 1 params", kgui_forcetextures)
fails("KGUI_autosizecheck - param 1 is not a number", kgui_autosizecheck, false)
fails("KGUI_settextureid - Less than 6 params", KGUI_settextureid, label, 1, 2)
fails("KGUI_mouseoverelement - Unable to find Element with ID <4242>", KGUI_mouseoverelement,
      missing)
fails("KGUI_mouseoverelementX - Unable to find Element with ID <4242>", KGUI_mouseoverelementx,
      missing)
fails("KGUI_mouseoverelementY - Unable to find Element with ID <4242>", KGUI_mouseoverelementy,
      missing)
fails("KGUI_scrollbar_scroll - Element is not a scrollbar!!!!!", KGUI_scrollbar_scroll, label,
      120)
fails("KGUI_absX - Unable to find Element with ID <4242>", KGUI_getabsx, missing)
fails("KGUI_GetAbsY - Unable to find Element with ID <4242>", KGUI_getabsy, missing)
fails("KGUI_CustomListBox_AddItem - Unable to find Element with ID <4242>",
      KGUI_customlistbox_additem, missing, "x")
fails("KGUI_CustomListBox_DeleteItem - Less than 2 params", KGUI_customlistbox_deleteitem, 1)
fails("KGUI_CustomListBox_ClearItems - param 1 is not a number", KGUI_customlistbox_clearitems,
      "x")
fails("KGUI_inarea - Less than 3 params", KGUI_inarea, label, 1)
fails("KGUI_inareaofelement - Unable to find Element with ID <4242>", KGUI_inareaofelement,
      label, missing, 0, 0)
fails("KGUI_unitlist_sort - Unable to find Element with ID <4242>", KGUI_unitlist_sort, missing,
      "x")
fails("KGUI_unitlist_sortresult - Less than 2 params", KGUI_unitlist_sortresult, label)
fails("KGUI_setparent - Unable to find Element with ID <4242>", KGUI_setparent, missing, 0)
local child = kgui_create(TYPE_ELEMENT, label)
fails("KGUI_setparent - Element with ID <" .. child .. "> lies inside element <" .. label .. ">",
      KGUI_setparent, label, child)

-- Elements nest at most 200 levels below the desktop: no element is made, and none moved, deeper.
local chain = {kgui_create(TYPE_ELEMENT)}
for level = 2, 200 do chain[level] = kgui_create(TYPE_ELEMENT, chain[level - 1]) end
fails("KGUI_Create - Element with ID <" .. chain[200] .. "> lies 200 levels deep: no element " ..
      "is made inside it", kgui_create, TYPE_LABEL, chain[200])
local pair = kgui_create(TYPE_ELEMENT)
kgui_create(TYPE_ELEMENT, pair)
KGUI_setparent(pair, chain[198])
fails("KGUI_setparent - Element <" .. pair .. "> would nest deeper than 200 levels under " ..
      "element <" .. chain[199] .. ">", KGUI_setparent, pair, chain[199])

-- A failed call leaves nothing half done, and the state goes on working.
assert(kgui_exists(label) and kgui_get(label, PROP_X) == 0)
assert(kgui_exists(-1))
