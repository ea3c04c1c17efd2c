-- The launcher's screen: play the game, start the editor or the dedicated server, and choose
-- the language, the resolution, the window and the mod the game starts with. The launcher
-- library (KELM_*) keeps the settings in the game's kelm.ini and eset.ini.

UI_FONT = "DejaVuSans.dff;0.6;0.2;0.6;0"
UI_FONT_BIG = "DejaVuSans.dff;1.2;0.2;0.6;0"

-- The launcher's texts by number in kelm.qvsf, and their words when the file has none.
TEXT_PLAY, TEXT_EDITOR, TEXT_SERVER, TEXT_LANGUAGE, TEXT_RESOLUTION = 0, 1, 2, 3, 4
TEXT_WINDOWED, TEXT_QUIT, TEXT_MOD, TEXT_NOMOD, TEXT_ON, TEXT_OFF, TEXT_VERSION = 5, 6, 7, 8, 9, 10, 11
FallbackTexts = {[0] = "Play", "Editor", "Dedicated server", "Language", "Resolution", "Windowed",
                 "Quit", "Mod", "none", "on", "off", "Version"}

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

-- Started with arguments for the game: straight on into it.
function FROMDLL_LAUNCHGAME() KELM_LAUNCHQV() end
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
  local actions = {"KELM_LAUNCHQV()", "KELM_OPEN_APP(0)", "KELM_OPEN_APP(3)", "NextLanguage()",
                   "NextResolution()", "ToggleWindowed()", "NextMod()", "QUIT()"}
  for i, action in ipairs(actions) do
    rows[i] = Button(launcher, l.buttonX, l.buttonY + (i - 1) * l.buttonGap, l.buttonW, l.buttonH, action)
  end
  playButton, editorButton, serverButton, languageButton = rows[1], rows[2], rows[3], rows[4]
  resolutionButton, windowedButton, modButton, quitButton = rows[5], rows[6], rows[7], rows[8]
  versionLabel = Text(launcher, 0, ScrHeight - 40, ScrWidth, 30, "")
  KELM_GETLANGLIST()
  KELM_GETRESOLUTIONLIST()
  KELM_GET_MODLIST()
  LauncherRefresh()
end

LauncherBuild()
