-- The launcher's screen: play the game, start the editor or the dedicated server, and choose
-- the language, the resolution, the window and the mod the game starts with. The launcher
-- library (KELM_*) keeps the settings in the game's kelm.ini and eset.ini. Before the game
-- starts, and when asked, the library brings the subscribed workshop items into the game folder
-- (DLL_SYNC_*), which a panel over the screen follows.

UI_FONT = "DejaVuSans.dff;0.6;0.2;0.6;0"
UI_FONT_BIG = "DejaVuSans.dff;1.2;0.2;0.6;0"

-- The launcher's texts by number in kelm.qvsf, and their words when the file has none.
TEXT_PLAY, TEXT_EDITOR, TEXT_SERVER, TEXT_LANGUAGE, TEXT_RESOLUTION = 0, 1, 2, 3, 4
TEXT_WINDOWED, TEXT_QUIT, TEXT_MOD, TEXT_NOMOD, TEXT_ON, TEXT_OFF, TEXT_VERSION = 5, 6, 7, 8, 9, 10, 11
TEXT_WORKSHOP, TEXT_WORKSHOP_ITEMS = 12, 13
FallbackTexts = {[0] = "Play", "Editor", "Dedicated server", "Language", "Resolution", "Windowed",
                 "Quit", "Mod", "none", "on", "off", "Version", "Workshop", "Workshop items"}

function T(n)
  local text = KELM_LANG(n)
  if text == nil or text == "" then text = FallbackTexts[n] end
  return text
end

-- Where the buttons lie, for the screen size; the launcher's window test reads the same numbers.
function LauncherLayout()
  local cx = math.floor(ScrWidth / 2)
  return {titleY = 40, buttonX = cx - 150, buttonY = 140, buttonW = 300, buttonH = 44, buttonGap = 56}
end

function Place(kind, parent, x, y, w, h)
  local id = kgui_create(kind, parent)
  kgui_set(id, PROP_X, x)
  kgui_set(id, PROP_Y, y)
  kgui_set(id, PROP_W, w)
  kgui_set(id, PROP_H, h)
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

function Button(parent, x, y, w, h, onClick)
  local id = Text(parent, x, y, w, h, "")
  kgui_set(id, PROP_COL1, 60, 70, 110, 255)
  kgui_set(id, PROP_MOUSEOVERCOL, 90, 105, 160, 255)
  kgui_set(id, PROP_BEVEL, true)
  kgui_set(id, PROP_BEVEL_COL1, 120, 130, 170, 255)
  kgui_set(id, PROP_BEVEL_COL2, 20, 25, 45, 255)
  kgui_setcallback(id, CALLBACK_MOUSECLICK, onClick)
  return id
end

-- Timers run from the Lua tick (the library asks for one after it started the game).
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

-- The lists the library hands over.
Languages = {COUNT = 0, LIST = {}}
Resolutions = {COUNT = 0, LIST = {}}
Mods = {COUNT = 0, MODS = {}}
ChosenMod = 0
function FROMAPP_LANGLIST(t) Languages = t end
function FROMAPP_RESOLUTIONLIST(t) Resolutions = t end
function FROMDLL_MODLIST(t) Mods = t end

-- Started with arguments for the game: the workshop items first, then straight on into it.
function FROMDLL_LAUNCHGAME() DLL_SYNC_DOWORKSHOP(true) end

-- The workshop synchronisation. The library turns its job timer on and off; each job step
-- answers whether work remains, and only then is the timer armed again. The monitor timer runs
-- while a download is followed.
Sync = {job = false, monitor = false, panel = nil}
function SyncJobTick()
  Sync.job = false
  if DLL_SYNC_JOBTIMER() then SyncArmJob() end
end
function SyncArmJob()
  if Sync.job then return end
  Sync.job = true
  AddSingleUseTimer(0.05, "SyncJobTick()")
end
function SyncMonitorTick()
  if not Sync.monitor then return end
  DLL_SYNC_MONITORTIMER()
  AddSingleUseTimer(0.25, "SyncMonitorTick()")
end
function FROMDLL_JOBENABLE(on)
  if on then SyncArmJob() end
end
function FROMDLL_MONITORENABLE(on)
  local was = Sync.monitor
  Sync.monitor = on
  if on and not was then AddSingleUseTimer(0.25, "SyncMonitorTick()") end
  if not on then SyncLine("download", "") end
end

-- The panel over the screen while the synchronisation runs: which item, its state, its download
-- and its copy.
function SyncPanel()
  if Sync.panel and kgui_exists(Sync.panel) then return Sync.panel end
  local w, h = 640, 260
  local x, y = math.floor((ScrWidth - w) / 2), math.floor((ScrHeight - h) / 2)
  Sync.shade = Place(TYPE_ELEMENT, desktop, 0, 0, ScrWidth, ScrHeight)
  kgui_set(Sync.shade, PROP_COL1, 0, 0, 0, 160)
  Sync.panel = Place(TYPE_ELEMENT, Sync.shade, x, y, w, h)
  kgui_set(Sync.panel, PROP_COL1, 40, 50, 85, 255)
  kgui_set(Sync.panel, PROP_BEVEL, true)
  kgui_set(Sync.panel, PROP_BEVEL_COL1, 120, 130, 170, 255)
  kgui_set(Sync.panel, PROP_BEVEL_COL2, 20, 25, 45, 255)
  Text(Sync.panel, 0, 10, w, 40, T(TEXT_WORKSHOP_ITEMS), UI_FONT_BIG)
  Sync.lines = {}
  for i, name in ipairs({"item", "state", "download", "copy"}) do
    Sync.lines[name] = Text(Sync.panel, 10, 60 + (i - 1) * 46, w - 20, 40, "")
  end
  return Sync.panel
end
function SyncLine(name, text)
  if not (Sync.panel and kgui_exists(Sync.panel)) then return end
  kgui_set(Sync.lines[name], PROP_TEXT, text)
end
function FROMDLL_WSPROGRESS(t)
  SyncPanel()
  local title = t.mod
  if title == "" and t.modid ~= 0 then title = tostring(t.modid) end
  SyncLine("item", (t.count > 0 and (t.progress .. " / " .. t.count .. "  ") or "") .. title)
end
function FROMDLL_WSSTATE(text) SyncPanel() SyncLine("state", text) end
function FROMDLL_MONITORINFO(t)
  local percent = 0
  if t.count > 0 then percent = math.floor(t.progress * 100 / t.count) end
  SyncLine("download", percent .. " %")
end
function FROMDLL_COPY_START() SyncLine("copy", "") end
function FROMDLL_COPY(t) SyncLine("copy", t.progress .. " / " .. t.count .. "  " .. t.MB .. " / " .. t.CLMB) end
function FROMDLL_COPY_END() SyncLine("copy", "") end
-- The synchronisation ended without starting the game: the new mods are in the list.
function FROMDLL_WSEND()
  if Sync.shade and kgui_exists(Sync.shade) then kgui_delete(Sync.shade) end
  Sync.panel, Sync.shade = nil, nil
  local chosen = Mods.MODS[ChosenMod]
  KELM_GET_MODLIST()
  ChosenMod = 0
  for k, mod in pairs(Mods.MODS) do
    if chosen and mod.DIR == chosen.DIR then ChosenMod = k end
  end
  KELM_SET_MODTOLAUNCH((Mods.MODS[ChosenMod] and Mods.MODS[ChosenMod].DIR) or "")
  LauncherRefresh()
end
-- Started to pick a mod: the mod row is the one to use.
function FROMDLL_MODLAUNCHER() kgui_set(modButton, PROP_COL1, 90, 105, 160, 255) end

function OnOff(truth)
  if truth then return T(TEXT_ON) end
  return T(TEXT_OFF)
end

function LauncherRefresh()
  kgui_set(playButton, PROP_TEXT, T(TEXT_PLAY))
  kgui_set(editorButton, PROP_TEXT, T(TEXT_EDITOR))
  kgui_set(serverButton, PROP_TEXT, T(TEXT_SERVER))
  local lang = Languages.LIST[KELM_GETLANG() + 1]
  kgui_set(languageButton, PROP_TEXT, T(TEXT_LANGUAGE) .. ": " .. ((lang and lang.NAME) or "-"))
  local res = Resolutions.LIST[KELM_GET_SETTING(SETTING_RESOLUTION) + 1] or "-"
  kgui_set(resolutionButton, PROP_TEXT, T(TEXT_RESOLUTION) .. ": " .. res)
  kgui_set(windowedButton, PROP_TEXT, T(TEXT_WINDOWED) .. ": " .. OnOff(KELM_GET_SETTING(SETTING_WINDOWED)))
  local mod = Mods.MODS[ChosenMod]
  kgui_set(modButton, PROP_TEXT, T(TEXT_MOD) .. ": " .. ((mod and mod.NAME) or T(TEXT_NOMOD)))
  kgui_set(workshopButton, PROP_TEXT, T(TEXT_WORKSHOP))
  kgui_set(quitButton, PROP_TEXT, T(TEXT_QUIT))
  kgui_set(versionLabel, PROP_TEXT, T(TEXT_VERSION) .. " " .. KELM_VERSION())
end

function NextLanguage()
  if Languages.COUNT < 1 then return end
  local n = (KELM_GETLANG() + 1) % Languages.COUNT
  KELM_SETLANG(n)
  KELM_SET_SETTING(SETTING_LANGUAGE, n)
  LauncherRefresh()
end

function NextResolution()
  if Resolutions.COUNT < 1 then return end
  KELM_SET_SETTING(SETTING_RESOLUTION, (KELM_GET_SETTING(SETTING_RESOLUTION) + 1) % Resolutions.COUNT)
  LauncherRefresh()
end

function ToggleWindowed()
  KELM_SET_SETTING(SETTING_WINDOWED, not KELM_GET_SETTING(SETTING_WINDOWED))
  LauncherRefresh()
end

function NextMod()
  ChosenMod = (ChosenMod + 1) % (Mods.COUNT + 1)
  local mod = Mods.MODS[ChosenMod]
  KELM_SET_MODTOLAUNCH((mod and mod.DIR) or "")
  LauncherRefresh()
end

function LauncherBuild()
  local l = LauncherLayout()
  launcher = Place(TYPE_ELEMENT, desktop, 0, 0, ScrWidth, ScrHeight)
  kgui_set(launcher, PROP_COL1, 22, 30, 52, 255)
  Text(launcher, 0, l.titleY, ScrWidth, 60, "KELMFRONT", UI_FONT_BIG)
  local rows = {}
  local actions = {"DLL_SYNC_DOWORKSHOP(true)", "KELM_OPEN_APP(0)", "KELM_OPEN_APP(3)", "NextLanguage()",
                   "NextResolution()", "ToggleWindowed()", "NextMod()", "DLL_SYNC_DOWORKSHOP(false)",
                   "QUIT()"}
  for i, action in ipairs(actions) do
    rows[i] = Button(launcher, l.buttonX, l.buttonY + (i - 1) * l.buttonGap, l.buttonW, l.buttonH, action)
  end
  playButton, editorButton, serverButton, languageButton = rows[1], rows[2], rows[3], rows[4]
  resolutionButton, windowedButton, modButton, workshopButton = rows[5], rows[6], rows[7], rows[8]
  quitButton = rows[9]
  versionLabel = Text(launcher, 0, ScrHeight - 40, ScrWidth, 30, "")
  KELM_GETLANGLIST()
  KELM_GETRESOLUTIONLIST()
  KELM_GET_MODLIST()
  LauncherRefresh()
end

LauncherBuild()
