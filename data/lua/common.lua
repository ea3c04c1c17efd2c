-- Helpers of the interface scripts over the GUI's element functions.

UI_FONT = "DejaVuSans.dff;0.6;0.2;0.6;0"
UI_FONT_BIG = "DejaVuSans.dff;1.4;0.2;0.6;0"

function setVisible(id, visible)
  if id ~= nil then kgui_set(id, PROP_VISIBLE, visible) end
end

-- A click on a row of a custom list box calls this to select the row.
function setIndexID(id, index)
  kgui_set(id, PROP_INDEX, index)
end

-- The error console's buttons call this to show a press.
function set_Colour(id, prop, c)
  kgui_set(id, prop, c.red, c.green, c.blue, c.alpha)
end

-- A new element of a kind, placed in its parent.
function Place(kind, parent, x, y, w, h)
  local id = kgui_create(kind, parent)
  kgui_set(id, PROP_X, x)
  kgui_set(id, PROP_Y, y)
  kgui_set(id, PROP_W, w)
  kgui_set(id, PROP_H, h)
  return id
end

function Box(parent, x, y, w, h, r, g, b, a)
  local id = Place(TYPE_ELEMENT, parent, x, y, w, h)
  kgui_set(id, PROP_COL1, r, g, b, a or 255)
  return id
end

function Text(parent, x, y, w, h, text, font)
  local id = Place(TYPE_LABEL, parent, x, y, w, h)
  kgui_set(id, PROP_COL1, 0, 0, 0, 0)
  kgui_set(id, PROP_FONT_NAME, font or UI_FONT)
  kgui_set(id, PROP_FONT_COL, 255, 255, 255, 255)
  kgui_set(id, PROP_HALIGN, ALIGN_MIDDLE)
  kgui_set(id, PROP_VALIGN, ALIGN_MIDDLE)
  kgui_set(id, PROP_TEXT, text)
  return id
end

-- A button: a bevelled label whose click runs the Lua text.
function Button(parent, x, y, w, h, text, onClick)
  local id = Text(parent, x, y, w, h, text)
  kgui_set(id, PROP_COL1, 60, 70, 110, 255)
  kgui_set(id, PROP_MOUSEOVERCOL, 90, 105, 160, 255)
  kgui_set(id, PROP_BEVEL, true)
  kgui_set(id, PROP_BEVEL_COL1, 120, 130, 170, 255)
  kgui_set(id, PROP_BEVEL_COL2, 20, 25, 45, 255)
  kgui_setcallback(id, CALLBACK_MOUSECLICK, onClick)
  return id
end

-- Timers run from the Lua tick.
Timers = {}
function AddSingleUseTimer(seconds, text)
  Timers[#Timers + 1] = {left = seconds, text = text}
end
function TimersTick(frameTime)
  local keep = {}
  for _, t in ipairs(Timers) do
    t.left = t.left - frameTime
    if t.left <= 0 then runstring(t.text) else keep[#keep + 1] = t end
  end
  Timers = keep
end
KGUI_register_tick_callback("TimersTick(%frametime)")

function DoFloatingHint(hint, x, y) end
function HideFloatingHint() end
