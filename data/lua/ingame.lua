-- The game screen's info panel: the unit the player looks at, as the game describes it in
-- FROMQV_INFOPANEL_UPDATE (its name and class, health, experience and what it builds or
-- researches). Hidden while nothing is shown and outside a game.

function InGameBuild()
  local w, h = 280, 110
  infoPanel = Box(desktop, ScrWidth - w - 10, 10, w, h, 22, 30, 52)
  infoName = Text(infoPanel, 8, 4, w - 16, 24, "")
  infoClass = Text(infoPanel, 8, 28, w - 16, 18, "")
  infoHealth = Text(infoPanel, 8, 48, w - 16, 18, "")
  infoExperience = Text(infoPanel, 8, 68, w - 16, 18, "")
  infoQueue = Text(infoPanel, 8, 88, w - 16, 18, "")
  setVisible(infoPanel, false)
  -- The hint bar along the top left: the game slides the hints along it.
  hintBar = Box(desktop, 10, 10, 300, 20, 0, 0, 0, 0)
  QV_HINTBAR_SET(hintBar)
  -- The dialogue at the bottom left: the speaker's face and the speaker's name over the line.
  -- The game shows them while someone speaks.
  dialogFace = Box(desktop, 10, ScrHeight - 110, 80, 100, 255, 255, 255)
  dialogSay = Text(desktop, 100, ScrHeight - 110, 420, 100, "")
  kgui_set(dialogSay, PROP_HALIGN, ALIGN_LEFT)
  kgui_set(dialogSay, PROP_VALIGN, ALIGN_TOP)
  kgui_set(dialogSay, PROP_WORDWRAP, true)
  setVisible(dialogFace, false)
  setVisible(dialogSay, false)
  QV_XICHT_SET(dialogFace, dialogSay)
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
