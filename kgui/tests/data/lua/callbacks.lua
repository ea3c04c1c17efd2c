-- Every callback of the base element, fired through the test's input and read from the log the
-- callback texts write; kind callbacks do not attach to other kinds.
log = {}
function FROMKGUI_DELETEDIDS() end
local a = kgui_create(TYPE_ELEMENT)
local b = kgui_create(TYPE_ELEMENT)
kgui_set(a, PROP_W, 100)
kgui_set(a, PROP_H, 100)
kgui_set(b, PROP_X, 200)
local function on(id, n, text)
  kgui_setcallback(id, n, "log[#log+1]=\"" .. text .. "\"")
end
on(a, CALLBACK_MOUSEOVER, "over %id %x %y")
on(a, CALLBACK_MOUSELEAVE, "leave %id %x %y")
on(a, CALLBACK_MOUSEDOWN, "down %id %b %x %y")
on(a, CALLBACK_MOUSEMOVE, "move %id %x %y %left %right")
on(a, CALLBACK_MOUSEUP, "up %id %b %x %y")
on(a, CALLBACK_MOUSEMOVEANY, "any %id %x %y")
on(a, CALLBACK_RESIZED, "resized %id")
on(a, CALLBACK_MOUSEUPANY, "upany %id %b")
on(a, CALLBACK_MOUSECLICK, "click %id %b")
on(a, CALLBACK_KEYDOWN, "keydown %id %k")
on(a, CALLBACK_KEYUP, "keyup %id %k")
on(a, CALLBACK_DISABLED, "disabled %id")
on(a, CALLBACK_HIDDEN, "hidden %id")
on(a, CALLBACK_MOUSEDBLCLICK, "dbl %id %b")
on(a, CALLBACK_KEYPRESS, "press %id %k")
on(a, CALLBACK_MOUSEWHEEL, "wheel %id %delta %x %y")
on(a, CALLBACK_VISIBILITY, "vis %id %vis")
on(a, CALLBACK_ANIMEND, "animend %id")
assert(kgui_getcallback(a, CALLBACK_KEYUP) == "log[#log+1]=\"keyup %id %k\"")

-- Kind callbacks on a plain element are ignored.
for _, n in ipairs({CALLBACK_CHECKED, CALLBACK_INDEXSET, CALLBACK_PROGRESS,
                    CALLBACK_ITEMADDED, CALLBACK_ITEMDELETED, CALLBACK_ITEMUPDATED,
                    CALLBACK_ITEMSELECTED, CALLBACK_ITEMUNSELECTED, CALLBACK_ITEMCLICKED}) do
  kgui_setcallback(a, n, "never()")
  assert(kgui_getcallback(a, n) == "")
end

local function expect(list)
  for i, v in ipairs(list) do
    assert(log[i] == v, "entry " .. i .. ": got " .. tostring(log[i]) .. ", want " .. v)
  end
  assert(#log == #list, "got " .. #log .. " entries, want " .. #list)
  log = {}
end

test_move(10, 20)
expect({"over 2 10 20", "move 2 10 20 False False", "any 2 10 20"})
test_down(0, 10, 20)
test_move(11, 20)
test_up(0, 11, 20)
test_down(0, 11, 20)
test_up(0, 11, 20)
expect({"down 2 0 10 20", "move 2 11 20 True False", "any 2 11 20", "up 2 0 11 20",
        "click 2 0", "upany 2 0", "down 2 0 11 20", "up 2 0 11 20", "dbl 2 0", "upany 2 0"})
test_move(210, 5)
expect({"leave 2 10 5", "any 2 210 5"})
test_wheel(10, 10, -120)
expect({"wheel 2 -120 10 10"})
kgui_setkeyboardfocus(a)
test_key(true, 13)
test_key(false, 13)
expect({"keydown 2 13", "keyup 2 13", "press 2 13"})
kgui_set(a, PROP_W, 120)
test_draw()
expect({"resized 2"})
kgui_set(a, PROP_DISABLED, true)
kgui_set(a, PROP_VISIBLE, false)
kgui_set(a, PROP_VISIBLE, true)
expect({"disabled 2", "hidden 2", "vis 2 False", "vis 2 True"})

-- A callback deleting its own element.
kgui_set(a, PROP_DISABLED, false)
kgui_setcallback(a, CALLBACK_MOUSEDOWN, "kgui_delete(" .. a .. ")")
test_down(0, 10, 10)
assert(not kgui_exists(a))
test_up(0, 10, 10)

-- Hints go through the two functions the scripts define.
shown = nil
function FROMKGUI_HINT_SHOW(text, x, y) shown = text .. "@" .. x .. "," .. y end
function FROMKGUI_HINT_HIDE() shown = "hidden" end
test_move(400, 300)
kgui_set(b, PROP_HINT, "a \"quoted\" ]] hint")
test_move(205, 7)
test_hint_timer(0.8)
assert(shown == "a \"quoted\" ]] hint@205,7", tostring(shown))

-- Keys without focus reach the scripts' functions.
keys = {}
function FROMKGUI_KEYDOWN(k) keys[#keys + 1] = "d" .. k end
function FROMKGUI_KEYUP(k) keys[#keys + 1] = "u" .. k end
kgui_setkeyboardfocus(-1)
test_key(true, 65)
test_key(false, 65)
assert(keys[1] == "d65" and keys[2] == "u65" and #keys == 2)
