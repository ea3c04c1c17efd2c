-- Every property set and read back, on the kinds it belongs to; kind-only properties leave the
-- other kinds alone and give them no value.
local function same(a, b)
  if type(a) == "number" and type(b) == "number" then return math.abs(a - b) < 1e-4 end
  if type(a) ~= "table" or type(b) ~= "table" then return a == b end
  for k, v in pairs(b) do if not same(a[k], v) then return false end end
  for k, v in pairs(a) do if b[k] == nil then return false end end
  return true
end

local function show(v)
  if type(v) ~= "table" then return tostring(v) end
  local s = "{"
  for k, x in pairs(v) do s = s .. tostring(k) .. "=" .. show(x) .. "," end
  return s .. "}"
end

local e = kgui_create(TYPE_ELEMENT)
local label = kgui_create(TYPE_LABEL)
local edit = kgui_create(TYPE_EDIT)
local box = kgui_create(TYPE_TEXTBOX)
local bar = kgui_create(TYPE_SCROLLBAR)
local scroll = kgui_create(TYPE_SCROLLBOX)

local function colour(r, g, b, a)
  return {red = r / 255, green = g / 255, blue = b / 255, alpha = a / 255}
end

-- {element, property, set arguments, value read back}
local cases = {
  {e, PROP_X, {12.7}, 12}, {e, PROP_Y, {-3.2}, -3}, {e, PROP_W, {80}, 80}, {e, PROP_H, {40}, 40},
  {e, PROP_XF, {12.5}, 12.5}, {e, PROP_YF, {3.25}, 3.25}, {e, PROP_WF, {80.5}, 80.5},
  {e, PROP_HF, {40.25}, 40.25},
  {e, PROP_COL1, {255, 0, 51, 255}, colour(255, 0, 51, 255)},
  {e, PROP_COL2, {1, 2, 3, 4}, colour(1, 2, 3, 4)},
  {e, PROP_HIGHLIGHTCOL, {5, 6, 7, 8}, colour(5, 6, 7, 8)},
  {e, PROP_BEVEL_COL1, {9, 10, 11, 12}, colour(9, 10, 11, 12)},
  {e, PROP_BEVEL_COL2, {13, 14, 15, 16}, colour(13, 14, 15, 16)},
  {e, PROP_GRADIENT_COL1, {17, 18, 19, 20}, colour(17, 18, 19, 20)},
  {e, PROP_GRADIENT_COL2, {21, 22, 23, 24}, colour(21, 22, 23, 24)},
  {e, PROP_MOUSEOVERCOL, {25, 26, 27, 28}, colour(25, 26, 27, 28)},
  {e, PROP_BORDER_COLOUR, {29, 30, 31, 32}, colour(29, 30, 31, 32)},
  {e, PROP_FONT_COL, {33, 34, 35, 36}, colour(33, 34, 35, 36)},
  {e, PROP_FONT_COL_DISABLED, {37, 38, 39, 40}, colour(37, 38, 39, 40)},
  {e, PROP_FONT_COL_OVER, {41, 42, 43, 44}, colour(41, 42, 43, 44)},
  {e, PROP_FONT_COL_BACK, {45, 46, 47, 48}, colour(45, 46, 47, 48)},
  {e, PROP_OUTLINE2SETTING, {0, 0, 255, 255, 0.2, 0.7},
   {red = 0, green = 0, blue = 1, alpha = 1, min = 0.2, max = 0.7}},
  {e, PROP_ALPHA, {128}, 128},
  {e, PROP_GRADIENT, {true}, true}, {e, PROP_VISIBLE, {false}, false},
  {e, PROP_VISIBLE, {true}, true}, {e, PROP_DISABLED, {true}, true},
  {e, PROP_DISABLED, {false}, false}, {e, PROP_NOMOUSEEVT, {true}, true},
  {e, PROP_NOMOUSEEVT, {false}, false}, {e, PROP_NOMOUSEEVTTHIS, {true}, true},
  {e, PROP_NOMOUSEEVTTHIS, {false}, false}, {e, PROP_NOMOUSEEVTR, {true}, true},
  {e, PROP_AUTOSIZE, {true}, true}, {e, PROP_BEVEL, {true}, true},
  {e, PROP_TEXTURE_BLEND, {false}, false}, {e, PROP_TILE, {true}, true},
  {e, PROP_EDGES, {true}, true}, {e, PROP_SHADOWTEXT, {true}, true},
  {e, PROP_ANIM_LOOP, {false}, false}, {e, PROP_OVERDRAW, {true}, true},
  {e, PROP_SUBTEXTURE, {true}, true}, {e, PROP_SCISSOR, {true}, true},
  {e, PROP_SMOOTHSCROLL, {true}, true}, {e, PROP_NODRAWOUTSIDEPARENT, {true}, true},
  {e, PROP_ANIM_PLAY, {false}, false}, {e, PROP_WORDWRAP, {true}, true},
  {e, PROP_TEXTURE_LINEAR, {false}, false}, {e, PROP_STRIKETHROUGH, {true}, true},
  {e, PROP_UNDERLINE, {true}, true}, {e, PROP_OUTLINE, {true}, true},
  {e, PROP_OUTLINE2, {true}, true}, {e, PROP_OUTLINE, {false}, false},
  {e, PROP_FONT_NAME, {"Trebuchet MS_70_Fixed_16_2.DFF;0.52;0.3;0.5;1"},
   "Trebuchet MS_70_Fixed_16_2.DFF"},
  {e, PROP_FONT_SCALE, {0.75}, 0.75}, {e, PROP_FONT_CHARGAP, {3}, 3},
  {e, PROP_TEXTURE, {"a.png"}, "a.png"}, {e, PROP_TEXTURE2, {"b.png"}, "b.png"},
  {e, PROP_TEXTURE3, {"c.png"}, "c.png"}, {e, PROP_GLYPH, {"g.png"}, "g.png"},
  {e, PROP_EDGES_TEXTURE, {"edges.png"}, "edges.png"},
  {e, PROP_FALLBTEXTURE, {"fb.png"}, "fb.png"},
  {e, PROP_MASK, {"missing.png"}, nil},
  {e, PROP_SUBCOORDS, {1, 2, 3, 4}, {1, 2, 3, 4}}, {e, PROP_GLYPH_ALIGN, {2}, 2},
  {e, PROP_BORDER_SIZE, {7}, 7}, {e, PROP_BORDER_TYPE, {2}, 2}, {e, PROP_TAG, {42}, 42},
  {e, PROP_SCISSOR_BORDER, {3}, 3}, {e, PROP_SHADER_TIME, {1.5}, 1.5},
  {e, PROP_TILESCALEX, {2.5}, 2.5}, {e, PROP_TILESCALEY, {0.5}, 0.5},
  {e, PROP_ANCHOR, {true, true, false, true},
   {left = true, right = true, top = false, bottom = true}},
  {e, PROP_HINT, {"H\195\164nt"}, "H\195\164nt"},
  {e, PROP_SCROLLBAR, {bar}, -1}, {e, PROP_SCROLLBAR2, {bar}, -1},
  {e, PROP_SHADER, {"missing", 64, 64, "", "", "", ""}, -1},
  {e, PROP_BLENDFUNC, {GL_ONE, GL_ONE}, nil}, {e, PROP_ROTATE, {2, 45, true}, nil},
  {e, PROP_CURSORPOS, {5}, nil}, {e, PROP_TEXT, {"ignored"}, nil},
  {label, PROP_TEXT, {"Gr\195\188n\rzwei"}, "Gr\195\188n\rzwei"},
  {label, PROP_HALIGN, {ALIGN_RIGHT}, 2}, {label, PROP_VALIGN, {ALIGN_TOP}, 0},
  {label, PROP_TEXTCASE, {CASE_UPPER}, 2}, {label, PROP_AUTOMAXWIDTH, {120}, 120},
  {label, PROP_NOHIGHLIGHT, {true}, true}, {label, PROP_TOPDOWN, {false}, false},
  {label, PROP_DOWN_PIXELS, {2}, 2}, {label, PROP_SCROLL_TEXT, {true}, true},
  {e, PROP_HALIGN, {2}, nil}, {e, PROP_TOPDOWN, {false}, nil},
  {edit, PROP_TEXT, {"typed"}, "typed"}, {edit, PROP_CURSORPOS, {0}, 5},
  {edit, PROP_INVALIDCHARS, {"0123"}, nil}, {edit, PROP_ISPASSWORD, {true}, true},
  {box, PROP_TEXT, {"a\rb"}, "a\rb"}, {e, PROP_ISPASSWORD, {true}, nil},
  {bar, PROP_VERTICAL, {false}, false}, {bar, PROP_SCROLLSIZEADJUST, {false}, false},
  {bar, PROP_AUTOHIDESCROLL, {false}, false}, {scroll, PROP_AUTOHIDESCROLL, {false}, false},
  {e, PROP_VERTICAL, {true}, nil}, {e, PROP_AUTOHIDESCROLL, {true}, nil},
  {e, PROP_CHECKED, {true}, nil}, {e, PROP_MINMAX, {0, 10}, nil},
  {e, PROP_PROGRESS, {5}, nil}, {e, PROP_INDEX, {1}, nil}, {e, PROP_ITEMHEIGHT, {20}, nil},
}

local covered = {}
for i, c in ipairs(cases) do
  local id, prop, args, want = c[1], c[2], c[3], c[4]
  kgui_set(id, prop, (table.unpack or unpack)(args))
  local got = kgui_get(id, prop)
  assert(same(got, want), "case " .. i .. " (PROP " .. prop .. "): got " .. show(got) ..
         ", want " .. show(want))
  covered[prop] = true
end

-- The readable-only, settable-only and computed ones.
kgui_set(e, PROP_FONT_FLIP, true, false)
kgui_set(e, PROP_SHADER_CUSTOM, 1, 2, 3, 4)
kgui_set(e, PROP_ROTATE_MATRIX, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1}, false)
kgui_set(e, PROP_ABS_X, 99)
assert(kgui_get(e, PROP_ABS_X) == 12.5 and kgui_get(e, PROP_ABS_Y) == 3.25)
assert(kgui_get(desktop, PROP_CHILDIDS)[1] == e)
assert(kgui_get(e, PROP_LINE, 1) == nil)
for _, p in ipairs({PROP_FONT_FLIP, PROP_SHADER_CUSTOM, PROP_ROTATE_MATRIX, PROP_ABS_X,
                    PROP_ABS_Y, PROP_CHILDIDS, PROP_LINE}) do covered[p] = true end
for p = 0, 100 do assert(covered[p], "PROP " .. p .. " not covered") end

-- The colour-coded label text comes back with its codes; a password edit reads its real text.
kgui_set(label, PROP_TEXTCASE, CASE_NORMAL)
kgui_set(label, PROP_TEXT, "#C0000FFred#C-00001 plain")
assert(kgui_get(label, PROP_TEXT) == "#C0000FFred plain")
assert(kgui_get(edit, PROP_TEXT) == "typed")
