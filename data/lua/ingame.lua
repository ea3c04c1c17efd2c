-- The game screen's info panel: the unit the player looks at, as the game describes it in
-- FROMQV_INFOPANEL_UPDATE (its face, name and class, health, experience and what it builds or
-- researches). Hidden while nothing is shown and outside a game. The command panel on the left,
-- above the dialogue: nine button slots the game fills for the unit shown, and right of them the
-- factory's part lists, which the game shows while a factory or a weapon building is shown.

-- The face's place in the panel; the game's portraits are drawn whole into it.
InfoFaceW, InfoFaceH = 72, 90

function InGameBuild()
  local w, h = 320, 110
  local tx = 16 + InfoFaceW
  infoPanel = Box(desktop, ScrWidth - w - 10, 10, w, h, 22, 30, 52)
  infoFace = Box(infoPanel, 8, 10, InfoFaceW, InfoFaceH, 255, 255, 255)
  infoName = Text(infoPanel, tx, 4, w - tx - 8, 24, "")
  infoClass = Text(infoPanel, tx, 28, w - tx - 8, 18, "")
  infoHealth = Text(infoPanel, tx, 48, w - tx - 8, 18, "")
  infoExperience = Text(infoPanel, tx, 68, w - tx - 8, 18, "")
  infoQueue = Text(infoPanel, tx, 88, w - tx - 8, 18, "")
  setVisible(infoPanel, false)
  -- The face panels along the bottom left: people, vehicles and buildings, filled by the game;
  -- a click selects, a double click centres.
  local y = ScrHeight - 74
  facePanels = {
    FacePanel(0, 10, y, 260, 64), FacePanel(1, 275, y, 120, 64), FacePanel(2, 400, y, 120, 64),
  }
  QV_FACESORT("FaceOrder")
  -- The toolbar on the right, below the resource bar: the in-game menu (also Escape and F10)
  -- and the objectives.
  toolbar = {
    Button(desktop, ScrWidth - 210, 214, 96, 26, "Menu", "QV_TOOLBARBUTTON(1)"),
    Button(desktop, ScrWidth - 110, 214, 96, 26, "Objectives", "QV_TOOLBARBUTTON(3)"),
  }
  InGameShow(false)
  -- The resource bar below the info panel: a line for each of the side's pools; a click on one
  -- selects its depot.
  resourceLines = {}
  for i = 1, 4 do
    local id = Text(desktop, ScrWidth - w - 10, 126 + 20 * (i - 1), w, 18, "")
    kgui_set(id, PROP_COL1, 30, 44, 34, 255)
    kgui_setcallback(id, CALLBACK_MOUSECLICK, "QV_RESOURCEBAR_CLICK(" .. (i - 1) .. ",%b)")
    setVisible(id, false)
    resourceLines[i] = id
  end
  -- The hint bar along the top left: the game slides the hints along it.
  hintBar = Box(desktop, 10, 10, 300, 20, 0, 0, 0, 0)
  QV_HINTBAR_SET(hintBar)
  -- The dialogue at the bottom left, above the face panels: the speaker's face and the
  -- speaker's name over the line. The game shows them while someone speaks.
  dialogFace = Box(desktop, 10, ScrHeight - 184, 80, 100, 255, 255, 255)
  dialogSay = Text(desktop, 100, ScrHeight - 184, 420, 100, "")
  kgui_set(dialogSay, PROP_HALIGN, ALIGN_LEFT)
  kgui_set(dialogSay, PROP_VALIGN, ALIGN_TOP)
  kgui_set(dialogSay, PROP_WORDWRAP, true)
  setVisible(dialogFace, false)
  setVisible(dialogSay, false)
  QV_XICHT_SET(dialogFace, dialogSay)
  -- The log beside the face panels, clear of the screen's right edge (a screen too narrow for
  -- it has none): what was said and what happened, newest at the bottom; a double click on a
  -- line goes to its speaker or place.
  local logW = math.min(300, ScrWidth - 550)
  inGameLog = nil
  if logW >= 120 then InGameLogBuild(logW) end
  -- The minimap in the top left corner, below the hint bar: while a game runs, the game draws
  -- its picture under the interface where the picture element lies (it centres the element in
  -- the frame) and places and shows the four marks of the view's corners on it. Both elements
  -- are clear, so that the picture shows through and the menu stays as it is.
  local mw, mh = 200, 140
  minimapFrame = Box(desktop, 10, 40, mw, mh, 0, 0, 0, 0)
  minimapImg = Box(minimapFrame, 0, 0, mw, mh, 0, 0, 0, 0)
  kgui_setcallback(minimapImg, CALLBACK_MOUSEDOWN, "QV_MINIMAP_CLICK(%x, %y, %b)")
  minimapCorners = {}
  for i = 1, 4 do
    minimapCorners[i] = Box(minimapImg, 0, 0, 6, 6, 255, 255, 255, 160)
    kgui_set(minimapCorners[i], PROP_NOMOUSEEVT, true)
    setVisible(minimapCorners[i], false)
  end
  QV_MINIMAP_SET(minimapFrame, minimapImg, minimapCorners[1], minimapCorners[2],
                 minimapCorners[3], minimapCorners[4])
  CommandPanelBuild()
  -- The mission script's display strings, below the toolbar: one line each, shown while it has
  -- text.
  displayLines = {}
  for i = 1, 15 do
    local id = Text(desktop, ScrWidth - w - 10, 248 + 16 * (i - 1), w, 16, "")
    kgui_set(id, PROP_HALIGN, ALIGN_LEFT)
    setVisible(id, false)
    displayLines[i] = id
  end
end

-- The lines keep their place below the toolbar, whatever the game's top bar.
function FROMQV_DISPLAY_STRINGS_ADJUST_TOP(line) end

-- The game hands all fifteen lines every frame, each as the script's counters expanded them.
function FROMQV_DISPLAY_STRINGS(strings)
  if displayLines == nil then return end
  for i, id in ipairs(displayLines) do
    local text = strings[i] or ""
    if kgui_get(id, PROP_TEXT) ~= text then kgui_set(id, PROP_TEXT, text) end
    setVisible(id, inGameShown and text ~= "")
  end
end

-- Out of a game the view's marks go.
function InGameHideMinimapMarks()
  for i = 1, 4 do setVisible(minimapCorners[i], false) end
end

COMM_BUTTON = 36
COMM_GAP = 2

function InGameLogBuild(w)
  inGameLog = Place(TYPE_TEXTBOX, desktop, 530, ScrHeight - 110, w, 100)
  kgui_set(inGameLog, PROP_COL1, 12, 16, 30, 180)
  kgui_set(inGameLog, PROP_FONT_NAME, UI_FONT)
  kgui_set(inGameLog, PROP_FONT_COL, 220, 220, 220, 255)
  kgui_setcallback(inGameLog, CALLBACK_MOUSEDBLCLICK, "QV_LOG_DBLCLICK(%y)")
  setVisible(inGameLog, false)
  QV_INGAMELOG_SET(inGameLog)
end

function CommandPanelBuild()
  -- On the desktop itself, so that the map takes the mouse wherever no button is shown; above
  -- the dialogue's face, which is above the face panels at the bottom left.
  local size = 3 * COMM_BUTTON + 4 * COMM_GAP
  local left, top = 10, ScrHeight - 194 - size
  for slot = 0, 8 do
    local id = kgui_create(TYPE_SPRITEMAPBUTTONS, desktop)
    kgui_set(id, PROP_X, left + COMM_GAP + (slot % 3) * (COMM_BUTTON + COMM_GAP))
    kgui_set(id, PROP_Y, top + COMM_GAP + math.floor(slot / 3) * (COMM_BUTTON + COMM_GAP))
    kgui_set(id, PROP_W, COMM_BUTTON)
    kgui_set(id, PROP_H, COMM_BUTTON)
    kgui_set(id, PROP_TEXTURE, "commbuttons.png")
    kgui_set(id, PROP_VISIBLE, false)
    QV_COMMBUTTON_SETUP(slot, id)
  end
  -- The part lists: chassis, engine, control and weapon of a factory; the weapon of a bunker.
  commCombos = {}
  local x = left + size + 10
  for n = 0, 4 do
    local list = kgui_create(TYPE_LISTBOX, desktop)
    local column = n == 4 and 3 or n
    kgui_set(list, PROP_X, x + column * 112)
    kgui_set(list, PROP_Y, top + size - 60)
    kgui_set(list, PROP_W, 108)
    kgui_set(list, PROP_H, 60)
    kgui_set(list, PROP_COL1, 22, 30, 52, 255)
    kgui_set(list, PROP_FONT_NAME, UI_FONT)
    kgui_set(list, PROP_FONT_COL, 255, 255, 255, 255)
    -- The chosen row stands out in yellow on a lit bar; the row under the mouse is lit brighter.
    kgui_set(list, PROP_HIGHLIGHTCOL, 60, 70, 110, 255)
    kgui_set(list, PROP_MOUSEOVERCOL, 90, 105, 160, 255)
    kgui_set(list, PROP_FONT_COL_OVER, 255, 230, 120, 255)
    kgui_set(list, PROP_VISIBLE, false)
    kgui_setcallback(list, CALLBACK_ITEMCLICKED, "QV_COMMCOMBOS_INDEXCHANGE(" .. n .. ")")
    commCombos[n + 1] = list
  end
  QV_COMMCOMBOS_SETUP(commCombos[1], commCombos[2], commCombos[3], commCombos[4], commCombos[5])
end

-- The game says which lists the shown building has: the weapon list of a weapon building, the
-- four vehicle part lists of a factory.
function FROMQV_INFO_COMMCOMBO_VISIBLITY(place, construct)
  if commCombos == nil then return end
  for n = 1, 4 do setVisible(commCombos[n], construct) end
  setVisible(commCombos[5], place and not construct)
end

-- The lists' rows as the game chose them; the list boxes themselves are filled by the game.
CommCombos = {}
function FROMQV_COMMCOMBOS_UPDATE(lists)
  CommCombos = lists
end

-- The face panels show while a game runs: the game lists the pools on every pass of its loop.
function InGameShow(visible)
  inGameShown = visible
  for _, id in ipairs(facePanels or {}) do setVisible(id, visible) end
  for _, id in ipairs(toolbar or {}) do setVisible(id, visible) end
  if inGameLog then setVisible(inGameLog, visible) end
  if not visible then
    for _, id in ipairs(resourceLines or {}) do setVisible(id, false) end
    for _, id in ipairs(displayLines or {}) do setVisible(id, false) end
  end
end

-- The pools as the game lists them: materials and power (need of production); the selected
-- building's pool in yellow.
function FROMQV_REFRESHPOOLS(count, active, pools)
  if resourceLines == nil then return end
  if not inGameShown then InGameShow(true) end
  for i, id in ipairs(resourceLines) do
    local p = pools[i]
    setVisible(id, p ~= nil)
    if p ~= nil then
      kgui_set(id, PROP_TEXT, "Cans " .. p.mat1 .. "  Oil " .. p.mat2 .. "  Kelmium " .. p.mat3 ..
               "  Power " .. p.powerneed .. "/" .. p.prod)
      if i - 1 == active then
        kgui_set(id, PROP_FONT_COL, 255, 230, 120, 255)
      else
        kgui_set(id, PROP_FONT_COL, 255, 255, 255, 255)
      end
    end
  end
end

function FacePanel(panel, x, y, w, h)
  local id = Place(TYPE_UNITLIST, desktop, x, y, w, h)
  kgui_set(id, PROP_COL1, 0, 0, 0, 0)
  kgui_set(id, PROP_FONT_NAME, UI_FONT)
  QV_UNITLIST_SETUP(panel, id)
  return id
end

-- The faces' order, from the game's unit tables: important people first, then the healthier.
function FaceOrder(a, b)
  if (a.IMPORTANCE or 0) ~= (b.IMPORTANCE or 0) then
    return (a.IMPORTANCE or 0) > (b.IMPORTANCE or 0)
  end
  if a.HEALTH ~= b.HEALTH then return a.HEALTH > b.HEALTH end
  return a.SORTINDEX < b.SORTINDEX
end

-- The hints' pictures by the name the game gives: the demo draws them as coloured squares.
HintColours = {
  ["hint_tip.png"] = {230, 200, 60}, ["hint_event.png"] = {220, 70, 60},
  ["hint_unit.png"] = {70, 140, 230},
}

function MakeHint(picture)
  local c = HintColours[picture] or {150, 150, 150}
  local id = Box(hintBar, 0, 2, 16, 16, c[1], c[2], c[3])
  kgui_set(id, PROP_VISIBLE, false)
  return id
end

function FROMKGUI_HINT_HIDE() HideFloatingHint() end

InfoPanelLastData = {ID = 0}

function FROMQV_INFOPANEL_UPDATE(data)
  InfoPanelLastData = data
  if data.ID == 0 or infoPanel == nil then
    setVisible(infoPanel, false)
    return
  end
  local info = data.INFO or {}
  -- A unit without a portrait shows the panel's own colour in its place.
  setVisible(infoFace, data.TEXTURE ~= 0)
  if data.TEXTURE ~= 0 then
    KGUI_settextureid(infoFace, data.TEXTURE, InfoFaceW, InfoFaceH, InfoFaceW, InfoFaceH)
  end
  kgui_set(infoName, PROP_TEXT, info[1] or "")
  kgui_set(infoClass, PROP_TEXT, info[2] or "")
  kgui_set(infoHealth, PROP_TEXT, "Health " .. data.HEALTH .. " / " .. data.MAXHEALTH)
  local experience = ""
  if data.SKILLEXPERENCE then
    local e = data.SKILLEXPERENCE
    experience = "Experience " .. e[1] .. " / " .. e[2] .. " / " .. e[3] .. " / " .. e[4]
  end
  kgui_set(infoExperience, PROP_TEXT, experience)
  local queue = ""
  if data.QUEUECOUNT and data.QUEUECOUNT > 0 then queue = "Queue " .. data.QUEUECOUNT end
  kgui_set(infoQueue, PROP_TEXT, queue)
  setVisible(infoPanel, true)
end
