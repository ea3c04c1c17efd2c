-- The main menu: our logo and the buttons for play, options and quit.

-- Where the logo and the first button lie, for the screen size; the interface test reads the
-- same numbers.
function MenuLayout()
  local cx = math.floor(ScrWidth / 2)
  return {
    logoX = cx - 170, logoY = 40,
    buttonX = cx - 110, buttonY = 200, buttonW = 220, buttonH = 44, buttonGap = 60,
  }
end

function MenuBuild()
  local l = MenuLayout()
  menu = Box(desktop, 0, 0, ScrWidth, ScrHeight, 22, 30, 52)
  -- The logo: the mark's picture (a mod may bring its own) and the name beside it.
  logo = Box(menu, l.logoX, l.logoY, 72, 72, 255, 255, 255)
  kgui_set(logo, PROP_TEXTURE, "menu_logo.png")
  Text(menu, l.logoX + 84, l.logoY, 260, 72, "KELMFRONT", UI_FONT_BIG)
  local y = l.buttonY
  playButton = Button(menu, l.buttonX, y, l.buttonW, l.buttonH, "Play", "MenuPlay()")
  y = y + l.buttonGap
  optionsButton = Button(menu, l.buttonX, y, l.buttonW, l.buttonH, "Options", "MenuOptions()")
  y = y + l.buttonGap
  quitButton = Button(menu, l.buttonX, y, l.buttonW, l.buttonH, "Quit", "MenuQuit()")
  -- Beside Play: multiplayer.
  multiButton = Button(menu, l.buttonX + l.buttonW + 20, l.buttonY, 150, l.buttonH, "Multiplayer",
                       "MenuMultiplayer()")
  -- Below it, the demo skirmish: two computer players play it against each other.
  skirmishButton = Button(menu, l.buttonX + l.buttonW + 20, l.buttonY + l.buttonGap, 150,
                          l.buttonH, "Skirmish", "MenuSkirmish()")
  -- A still menu needs few frames: the limiter lets the game sleep between them.
  SET_FPS_LIMIT(30)
end

-- Starts a single-player map; the map view is drawn under the interface, so the desktop lets it
-- through while the game runs.
function MenuRunMap(name)
  menuDesktopColour = kgui_get(0, PROP_COL1)
  kgui_set(0, PROP_COL1, 0, 0, 0, 0)
  QV_runmap_single(name)
end

function MenuPlay()
  MenuRunMap("demo")
end

-- A map whose name starts with "_skirmish" is played as a skirmish.
function MenuSkirmish()
  MenuRunMap("_skirmish_demo")
end

function MenuOptions()
  setVisible(menu, false)
  setVisible(options, true)
end

function MenuQuit()
  exit()
end

-- Back from a game.
function FROMQV_BACKTOMENU()
  local c = menuDesktopColour
  if c then
    kgui_set(0, PROP_COL1, math.floor(c.red * 255 + 0.5), math.floor(c.green * 255 + 0.5),
             math.floor(c.blue * 255 + 0.5), math.floor(c.alpha * 255 + 0.5))
  end
  setVisible(infoPanel, false)
  setVisible(gameLeave, false)
  setVisible(waitList, false)
  InGameHideMinimapMarks()
  InGameShow(false)
  setVisible(menu, true)
end

function FROMQV_SETSPEED(max, speed) end
function FROMQV_SHOWFILMS(show) end
function FROMQV_KGUI_RESTART() end
-- The game screen's hint line, chat lines, right-hand texts, map view and interface nation: the
-- demo's game screen shows none of them.
function FROMQV_INGAME_HINT(hint) end
function FROMQV_ADDCHAT(line) end
function FROMQV_SHOWCHAT() end
function FROMQV_SETGAMEWINDOW(width, height, top) end
function FROMQV_CHANGEINTERFACE(nation) end
-- The demo draws no weather.
function FROMQV_WEATHER_SET(kind, strength, instant) end
-- The start's intro film, once, over the menu: it ends by itself after a second, and a click
-- skips it. A film that does not open leaves the menu as it is.
function FROMQV_DOLOGOS()
  introFilm = Box(desktop, 0, 0, ScrWidth, ScrHeight, 255, 255, 255)
  kgui_setcallback(introFilm, CALLBACK_MOUSECLICK, "IntroSkip()")
  introVideo = VIDEO_LOAD(introFilm, "videos\\intro.ogv", "IntroEnded()", false)
  if introVideo < 0 then
    IntroEnded()
  else
    VIDEO_PLAY(introVideo)
  end
end
function IntroSkip()
  if introVideo and introVideo >= 0 then VIDEO_STOP(introVideo, true) end
end
function IntroEnded()
  introVideo = -1
  if introFilm then setVisible(introFilm, false) end
end
