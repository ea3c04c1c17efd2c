-- The game's modal screens: the loading screen, the in-game menu, the load and save dialogs,
-- the questions, the mission objectives, the medals and the debriefing. The game waits on a
-- form of its own for each and tells its id (FORMID); a screen ends the wait by closing that
-- form with its answer (QV_FORM_CLOSE, QV_GAMEDIALOG_EXIT). Every text the game hands over
-- (mission names, questions, save names) is only shown, never run.

-- The captions of the in-game menu's entries, by their number, and the game screen's command
-- each stands for (the load and save entries open the dialogs 589 and 590).
MenuCaptions = {
  [590] = "Load game", [591] = "Save game", [594] = "Save and exit", [596] = "Restart mission",
  [595] = "Quick restart", [592] = "Quit to menu", [593] = "Exit to desktop", [597] = "Resume",
}
MenuCommands = {[590] = 589, [591] = 590}
LoadingPhases = {
  [0] = "Loading...", [420] = "Starting the engine...", [421] = "Growing the grass...",
  [422] = "Compiling the scripts...", [424] = "Loading the ground...", [426] = "Placing units...",
  [427] = "Preparing map sectors...", [429] = "Reading the rules...",
  [436] = "Rendering the terrain...",
}
-- The loading screen continues by itself after this many seconds, or at a key or a click.
LoadingWaitSeconds = 5

function DialogsBuild()
  local cx = math.floor(ScrWidth / 2)
  -- The loading screen: its picture over the whole screen, the mission's texts, the phase.
  loading = Box(desktop, 0, 0, ScrWidth, ScrHeight, 16, 20, 34)
  loadingImage = Box(loading, 0, 0, ScrWidth, ScrHeight, 255, 255, 255)
  setVisible(loadingImage, false)
  loadingTitle = Text(loading, cx - 300, 60, 600, 60, "KELMFRONT", UI_FONT_BIG)
  loadingName = Text(loading, cx - 300, 130, 600, 30, "")
  loadingCoordinates = Text(loading, cx - 300, 160, 600, 24, "")
  loadingBriefing = Text(loading, cx - 300, 190, 600, 120, "")
  kgui_set(loadingBriefing, PROP_WORDWRAP, true)
  loadingPhase = Text(loading, cx - 300, ScrHeight - 120, 600, 30, "")
  loadingKey = Text(loading, cx - 300, ScrHeight - 80, 600, 30, "")
  kgui_set(loadingKey, PROP_FONT_COL, 255, 230, 120, 255)
  kgui_setcallback(loading, CALLBACK_MOUSECLICK, "LoadingContinue()")
  setVisible(loading, false)
  -- One panel for the menu, the questions and the objectives; one for the load and save lists.
  modal = Box(desktop, 0, 0, ScrWidth, ScrHeight, 0, 0, 0, 150)
  modalPanel = Box(modal, cx - 200, 80, 400, 440, 22, 30, 52)
  modalTitle = Text(modalPanel, 10, 10, 380, 40, "", UI_FONT_BIG)
  modalText = Text(modalPanel, 20, 56, 360, 100, "")
  kgui_set(modalText, PROP_WORDWRAP, true)
  modalButtons = {}
  for i = 1, 8 do
    modalButtons[i] = Button(modalPanel, 90, 60 + (i - 1) * 46, 220, 40, "", "ModalClick(" .. i .. ")")
  end
  modalLines = {}
  for i = 1, 8 do
    modalLines[i] = Text(modalPanel, 20, 56 + (i - 1) * 26, 360, 24, "")
    kgui_set(modalLines[i], PROP_HALIGN, ALIGN_LEFT)
  end
  -- Beside each listed saved game, the picture of the moment it was saved.
  modalPictures = {}
  for i = 1, 8 do
    modalPictures[i] = Box(modalPanel, 30, 60 + (i - 1) * 46, 53, 40, 255, 255, 255)
    setVisible(modalPictures[i], false)
  end
  saveName = kgui_create(TYPE_EDIT, modalPanel)
  kgui_set(saveName, PROP_X, 20)
  kgui_set(saveName, PROP_Y, 56)
  kgui_set(saveName, PROP_W, 360)
  kgui_set(saveName, PROP_H, 30)
  kgui_set(saveName, PROP_COL1, 40, 50, 80, 255)
  kgui_set(saveName, PROP_FONT_NAME, UI_FONT)
  kgui_set(saveName, PROP_FONT_COL, 255, 255, 255, 255)
  setVisible(modal, false)
end

-- What the open screen is: its kind, its form, and what its buttons answer.
Modal = nil

function ModalShow(kind, form, title, text)
  Modal = {kind = kind, form = form, answers = {}}
  kgui_set(modalTitle, PROP_TEXT, title)
  kgui_set(modalText, PROP_TEXT, text or "")
  setVisible(modalText, text ~= nil)
  for i = 1, 8 do
    setVisible(modalButtons[i], false)
    setVisible(modalLines[i], false)
    setVisible(modalPictures[i], false)
  end
  setVisible(saveName, false)
  setVisible(modal, true)
end

function ModalButton(i, y, caption, answer)
  kgui_set(modalButtons[i], PROP_Y, y)
  kgui_set(modalButtons[i], PROP_TEXT, caption)
  setVisible(modalButtons[i], true)
  Modal.answers[i] = answer
end

function ModalClick(i)
  if Modal == nil then return end
  local m = Modal
  local answer = m.answers[i]
  if type(answer) == "function" then answer(m) return end
  if m.kind == "question" then QV_GAMEDIALOG_EXIT(answer, m.form) else QV_FORM_CLOSE(m.form, answer) end
end

-- The game closed a form (a script's answer, Escape, or the game's own end of it).
function ModalClosed(form)
  if Modal ~= nil and Modal.form == form then
    Modal = nil
    setVisible(modal, false)
  end
  if LoadingFormID == form then LoadingFormID = nil end
end
function FROMQV_CLOSEFORM(form) ModalClosed(form) end
function FROMQV_CLOSEFORM_NORMAL(form) ModalClosed(form) end

-- Escape closes the open screen that allows it; on the map it opens the in-game menu.
function FROMKGUI_KEYDOWN(key)
  if LoadingFormID ~= nil then LoadingContinue() return end
  if key == 27 then
    if not QV_FORM_CLOSE_TOP(true) and inGameShown then QV_TOOLBARBUTTON(1) end
  end
end

-- The loading screen.
function FROMQV_SETLOADIMAGE(image)
  setVisible(loadingImage, image ~= "")
  if image ~= "" then kgui_set(loadingImage, PROP_TEXTURE, image) end
  setVisible(loading, true)
end

function FROMQV_SETLOADINGTEXT(side, name, coordinates, briefing)
  kgui_set(loadingName, PROP_TEXT, name)
  kgui_set(loadingCoordinates, PROP_TEXT, coordinates)
  kgui_set(loadingBriefing, PROP_TEXT, briefing)
  kgui_set(loadingKey, PROP_TEXT, "")
  setVisible(loading, true)
end

function FROMQV_SETLOADINGPHASE(phase)
  kgui_set(loadingPhase, PROP_TEXT, LoadingPhases[phase] or LoadingPhases[0])
end

function FROMQV_LOADING_PRESSKEY(form)
  LoadingFormID = form
  kgui_set(loadingPhase, PROP_TEXT, "Ready")
  kgui_set(loadingKey, PROP_TEXT, "Press a key to begin")
  AddSingleUseTimer(LoadingWaitSeconds, "LoadingContinue(" .. form .. ")")
end

function LoadingContinue(form)
  if LoadingFormID == nil or (form ~= nil and form ~= LoadingFormID) then return end
  QV_FORM_CLOSE(LoadingFormID, 1)
end

function FROMQV_LOADINGEND()
  LoadingFormID = nil
  setVisible(loading, false)
end

-- The in-game menu.
function FROMQV_SHOW_INGAME_MENU(data)
  ModalShow("menu", data.FORMID, "Menu")
  local y = 60
  for i = 1, data.COUNT do
    local number = data.BUTTONS[i]
    ModalButton(i, y, MenuCaptions[number] or tostring(number), MenuCommands[number] or number)
    y = y + 46
  end
end

-- A question of the game: the answers' buttons answer 1 + their index.
function FROMQV_SHOW_GAMEDIALOG(data)
  ModalShow("question", data.FORMID, "", data.QUESTION)
  local y = 170
  for i = 1, math.min(data.COUNT, 6) do
    ModalButton(i, y, data.LIST[i], i)
    y = y + 46
  end
end

-- The objectives: a line each, coloured by its kind, done ones struck through.
function FROMQV_MISSIONOBJECTIVES_SHOW(data)
  ModalShow("objectives", data.FORMID, "Mission objectives")
  for i = 1, math.min(data.COUNT, 7) do
    local line = data.LIST[i]
    local id = modalLines[i]
    kgui_set(id, PROP_TEXT, (line.STRIKETHROUGH and "[done] " or "") .. line.NAME)
    local c = line.COLOUR
    kgui_set(id, PROP_FONT_COL, c.r, c.g, c.b, 255)
    setVisible(id, true)
  end
  ModalButton(1, 380, "OK", 1)
  if data.ALLOW_END then ModalButton(2, 330, "End mission", 631) end
end

-- RGB of the objectives' colours.
function RGB(r, g, b) return {r = r, g = g, b = b} end

-- The load and save dialogs: the profile's saves (the newest six), a click loads one; a save
-- takes the name in the field.
function FROMQV_LOADSAVE(data)
  ModalShow(data.LOAD and "load" or "save", data.FORMID, data.LOAD and "Load game" or "Save game")
  SaveList = {}
  QV_SAVEGAME_GET()
  local y = 100
  if not data.LOAD then
    setVisible(saveName, true)
    kgui_set(saveName, PROP_TEXT, "Save " .. (#SaveList + 1))
    ModalButton(1, y, "Save", function(m) SaveDialogSave(m) end)
    y = y + 46
  end
  local first = data.LOAD and 1 or 2
  for i = first, math.min(#SaveList + first - 1, 6) do
    local save = SaveList[i - first + 1]
    if data.LOAD then
      ModalButton(i, y, save.NAME, function(m) SaveDialogLoad(m, save.SAVENAME) end)
    else
      ModalButton(i, y, save.NAME, function(m) kgui_set(saveName, PROP_TEXT, save.NAME) end)
    end
    kgui_set(modalPictures[i], PROP_Y, y)
    setVisible(modalPictures[i], true)
    QV_SAVEGAME_PREVIEW_GET(modalPictures[i], save.SAVENAME)
    y = y + 46
  end
  QV_SAVEGAME_PREVIEW_INIT_LOAD()
  ModalButton(8, 380, "Back", 1)
end

function FROMQV_SAVEGAME_LIST(list)
  SaveList = {}
  for _, s in ipairs(list) do SaveList[#SaveList + 1] = s end
  table.sort(SaveList, function(a, b) return a.TIMESORT > b.TIMESORT end)
end

function SaveDialogSave(m)
  local name = kgui_get(saveName, PROP_TEXT)
  if name == nil or name == "" then return end
  setVisible(modal, false)
  QV_SAVEGAME_SAVE(name)
  QV_FORM_CLOSE(m.form, 1)
end

function SaveDialogLoad(m, name)
  setVisible(modal, false)
  QV_FORM_CLOSE(m.form, 1)
  QV_SAVEGAME_LOAD(name)
end

-- The medals a mission script awards.
function FROMQV_MEDALS_SHOW(data)
  local mr = data.MR
  ModalShow("medals", data.FORMID, "Medals", mr.maintxt)
  for i = 1, 4 do
    if mr.text[i] ~= "" then
      kgui_set(modalLines[i + 4], PROP_TEXT, (mr.earned[i] and "+ " or "- ") .. mr.text[i])
      setVisible(modalLines[i + 4], true)
    end
  end
  ModalButton(1, 380, "OK", 1)
end

-- The debriefing: the mission's caption, the time played, what the player's side had and did.
function FROMQV_SINGLEPLAYER_DEBRIEF(data)
  local d = data.SINGLEDATA
  -- The game is over: its panels go.
  setVisible(infoPanel, false)
  InGameShow(false)
  ModalShow("debriefing", data.FORMID, "Debriefing", (d.campaign ~= "" and d.campaign .. "  " or "") .. d.time)
  local side = data.DEBRIEF[(tonumber(getvalue(QVV_MYSIDE)) or 1) + 1]
  local last = side and side.ITEMS[side.COUNT]
  local lines = {}
  if last then
    lines[1] = "People " .. last.HUMANS .. "   Vehicles " .. last.VEHICLES .. "   Buildings " .. last.BUILDINGS
    lines[2] = "Cans " .. last.CRATES .. "   Oil " .. last.OIL .. "   Kelmium " .. last.KELMITE
  end
  local kills = 0
  for _, item in ipairs(side and side.ITEMS or {}) do
    for _, e in ipairs(item.ITEMS) do
      if e.TYPE >= 10 and e.TYPE <= 12 then kills = kills + 1 end
    end
  end
  lines[#lines + 1] = "Enemies defeated " .. kills
  for i, text in ipairs(lines) do
    kgui_set(modalLines[i + 4], PROP_TEXT, text)
    setVisible(modalLines[i + 4], true)
  end
  -- A campaign mission goes on with the campaign's next mission, or to its end.
  if CampaignPlaying then
    ModalButton(2, 330, d.coe == 702 and "End the campaign" or "Next mission", d.coe)
  end
  ModalButton(1, 380, "Back to menu", 700)
end
