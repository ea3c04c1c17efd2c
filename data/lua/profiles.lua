-- The profile choice and the mod list of the main menu: the current profile's name on the menu,
-- a screen that lists the profiles (a click switches, "New profile" makes one) and a screen that
-- lists the mods (a click switches the game to that mod and the interface starts again).

CurrentProfile = {DIR = "", NAME = ""}
ProfileList = {}
ModList = {}
ListRows = 6

-- The game tells every profile switch.
function FROMQV_SWITCHPROFILE(data)
  CurrentProfile = data
  if profileLabel ~= nil then
    kgui_set(profileLabel, PROP_TEXT, "Profile: " .. (data.NAME or ""))
  end
end

-- The game lists the profiles of the current mod's group.
function FROMQV_PROFILES(list)
  ProfileList = {}
  for i = 1, list.COUNT or 0 do
    local p = list.PROFILE[i]
    if p ~= nil then
      ProfileList[#ProfileList + 1] = {dir = p.NAME, name = (p.DATA and p.DATA.NAME) or p.NAME}
    end
  end
end

-- The game lists the mods, "Default" (the game itself, id -1) first.
function FROMQV_MODS_ADD(mod)
  ModList[#ModList + 1] = {id = mod.id, name = (mod.ini and mod.ini.Mod) or mod.dir or "?",
                           selected = mod.selected}
end

-- A screen with a title, ListRows row buttons and a Back button.
function ListScreen(title, onRow)
  local cx = math.floor(ScrWidth / 2)
  local screen = Box(desktop, 0, 0, ScrWidth, ScrHeight, 22, 30, 52)
  Text(screen, cx - 150, 40, 300, 50, title, UI_FONT_BIG)
  local rows = {}
  for i = 1, ListRows do
    rows[i] = Button(screen, cx - 150, 60 + i * 52, 300, 44, "", onRow .. "(" .. i .. ")")
  end
  setVisible(screen, false)
  return screen, rows
end

function ShowRows(rows, entries, current)
  for i, row in ipairs(rows) do
    local e = entries[i]
    setVisible(row, e ~= nil)
    if e ~= nil then
      kgui_set(row, PROP_TEXT, (current(e) and "> " or "") .. e.name)
    end
  end
end

function ProfilesBuild()
  local l = MenuLayout()
  profileLabel = Text(menu, l.buttonX - 40, l.buttonY + 4 * l.buttonGap, l.buttonW + 80, 30, "")
  FROMQV_SWITCHPROFILE({DIR = getvalue(QVV_PROFILE), NAME = getvalue(QVV_PROFILENAME)})
  Button(menu, l.buttonX, l.buttonY + 4 * l.buttonGap + 40, l.buttonW, l.buttonH, "Profiles",
         "ProfilesShow()")
  Button(menu, l.buttonX, l.buttonY + 5 * l.buttonGap + 40, l.buttonW, l.buttonH, "Mods",
         "ModsShow()")

  profiles, profileRows = ListScreen("Profiles", "ProfilesPick")
  local cx = math.floor(ScrWidth / 2)
  Button(profiles, cx - 150, 60 + (ListRows + 1) * 52, 145, 44, "New profile", "ProfilesNew()")
  Button(profiles, cx + 5, 60 + (ListRows + 1) * 52, 145, 44, "Back", "ProfilesBack()")

  mods, modRows = ListScreen("Mods", "ModsPick")
  Button(mods, cx - 110, 60 + (ListRows + 1) * 52, 220, 44, "Back", "ModsBack()")
end

function ProfilesShow()
  QV_profile_init()
  ShowRows(profileRows, ProfileList, function(p) return p.dir == CurrentProfile.DIR end)
  setVisible(menu, false)
  setVisible(profiles, true)
end

function ProfilesPick(row)
  local p = ProfileList[row]
  if p == nil then return end
  QV_profile_switch(p.dir)
  ProfilesShow()
end

-- A new profile takes the first free name "Player N".
function ProfilesNew()
  local n = #ProfileList + 1
  while QV_profile_exists("Player " .. n) do n = n + 1 end
  local dir = QV_profile_new("Player " .. n)
  if dir ~= "" then QV_profile_switch(dir) end
  ProfilesShow()
end

function ProfilesBack()
  setVisible(profiles, false)
  setVisible(menu, true)
end

function ModsShow()
  ModList = {}
  QV_mods_initex()
  ShowRows(modRows, ModList, function(m) return m.selected end)
  setVisible(menu, false)
  setVisible(mods, true)
end

-- The switch rebuilds the game's data and starts the interface again from the new archives.
function ModsPick(row)
  local m = ModList[row]
  if m == nil or m.selected then return end
  QV_mods_switchex(m.id)
end

function ModsBack()
  setVisible(mods, false)
  setVisible(menu, true)
end
