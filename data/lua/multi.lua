-- The multiplayer screens: hosting or joining a game (by room code or by address), the lobby
-- chat on the chat server, the room with its players, teams, map, chat and start, the list of
-- players the game waits for, and the leave button of a running game. Every text from the room (names, chat) arrives quoted by the
-- game; the scripts only show it.

function MultiLayout()
  local cx = math.floor(ScrWidth / 2)
  return {cx = cx, left = cx - 300, top = 20}
end

local function Edit(parent, x, y, w, h)
  local id = Place(TYPE_EDIT, parent, x, y, w, h)
  kgui_set(id, PROP_COL1, 40, 50, 80, 255)
  kgui_set(id, PROP_FONT_NAME, UI_FONT)
  kgui_set(id, PROP_FONT_COL, 255, 255, 255, 255)
  kgui_set(id, PROP_TEXT, "")
  return id
end

local function Left(id)
  kgui_set(id, PROP_HALIGN, ALIGN_LEFT)
  return id
end

function MultiBuild()
  local l = MultiLayout()
  -- The start: host, or join by code or address.
  mpScreen = Box(desktop, 0, 0, ScrWidth, ScrHeight, 22, 30, 52)
  Text(mpScreen, l.cx - 200, l.top, 400, 50, "Multiplayer", UI_FONT_BIG)
  mpHostButton = Button(mpScreen, l.cx - 110, 90, 220, 40, "Host a game", "MultiHost()")
  Text(mpScreen, l.cx - 150, 150, 300, 30, "Room code")
  mpCode = Edit(mpScreen, l.cx - 150, 180, 300, 32)
  mpJoinCodeButton = Button(mpScreen, l.cx - 110, 222, 220, 40, "Join by code", "MultiJoinCode()")
  Text(mpScreen, l.cx - 150, 275, 300, 30, "Address (a.b.c.d:port)")
  mpAddress = Edit(mpScreen, l.cx - 150, 305, 300, 32)
  mpJoinAddressButton = Button(mpScreen, l.cx - 110, 347, 220, 40, "Join by address",
                               "MultiJoinAddress()")
  mpChatButton = Button(mpScreen, l.cx + 130, 90, 160, 40, "Lobby chat", "MultiChat()")
  -- The name the room shows for the player; left empty, the profile's name.
  Text(mpScreen, l.cx + 130, 150, 160, 30, "Your name")
  mpName = Edit(mpScreen, l.cx + 130, 180, 160, 32)
  -- The games found on the local network and on the Internet list; a click picks a game's code.
  Text(mpScreen, l.cx - 312, 90, 150, 26, "Games")
  mpGames = Place(TYPE_CUSTOMLISTBOX, mpScreen, l.cx - 312, 118, 150, 270)
  kgui_set(mpGames, PROP_COL1, 12, 16, 30, 255)
  kgui_setcallback(mpGames, CALLBACK_ITEMADDED, "LobbyGameRow(%rowid,%data)")
  kgui_setcallback(mpGames, CALLBACK_ITEMUPDATED, "LobbyGameRow(%rowid,%data)")
  QV_UI_SET_LOBBY_SERVERLISTBOX(mpGames)
  mpStatus = Text(mpScreen, l.cx - 300, 395, 600, 30, "")
  mpBackButton = Button(mpScreen, l.cx - 110, 430, 220, 40, "Back", "MultiBack()")
  setVisible(mpScreen, false)

  -- The lobby chat: the channel's lines, its names, and the line to say.
  chatScreen = Box(desktop, 0, 0, ScrWidth, ScrHeight, 22, 30, 52)
  Text(chatScreen, l.cx - 200, 10, 400, 40, "Lobby chat", UI_FONT_BIG)
  chatText = Place(TYPE_TEXTBOX, chatScreen, 20, 60, 440, 340)
  kgui_set(chatText, PROP_COL1, 12, 16, 30, 255)
  kgui_set(chatText, PROP_FONT_NAME, UI_FONT)
  kgui_set(chatText, PROP_FONT_COL, 220, 220, 220, 255)
  kgui_set(chatText, PROP_WORDWRAP, true)
  chatNames = Place(TYPE_CUSTOMLISTBOX, chatScreen, 470, 60, 150, 340)
  kgui_set(chatNames, PROP_COL1, 12, 16, 30, 255)
  kgui_setcallback(chatNames, CALLBACK_ITEMADDED, "ChatNameRow(%rowid,%data)")
  kgui_setcallback(chatNames, CALLBACK_ITEMUPDATED, "ChatNameRow(%rowid,%data)")
  chatEdit = Edit(chatScreen, 20, 410, 340, 32)
  chatSay = Button(chatScreen, 370, 410, 90, 32, "Say", "ChatSay()")
  chatBack = Button(chatScreen, 470, 410, 150, 32, "Back", "ChatBack()")
  setVisible(chatScreen, false)

  -- The room.
  room = Box(desktop, 0, 0, ScrWidth, ScrHeight, 22, 30, 52)
  roomCode = Left(Text(room, 20, 8, 390, 26, ""))
  roomMap = Left(Text(room, 20, 34, 390, 26, ""))
  -- The host picks the map: each click offers the next one of the game's multiplayer maps.
  roomNextMap = Button(room, 420, 20, 200, 36, "Next map", "MultiNextMap()")
  roomPlayers = Left(Text(room, 20, 62, 380, 150, ""))
  kgui_set(roomPlayers, PROP_VALIGN, ALIGN_TOP)
  kgui_set(roomPlayers, PROP_WORDWRAP, true)
  roomTeam1 = Button(room, 420, 62, 200, 36, "Team West", "MultiTeam(1)")
  roomTeam2 = Button(room, 420, 104, 200, 36, "Team East", "MultiTeam(2)")
  roomReady = Button(room, 420, 146, 200, 36, "Ready", "MultiReady()")
  roomStart = Button(room, 420, 188, 200, 36, "Start", "MultiStart()")
  roomLeave = Button(room, 420, 230, 200, 36, "Leave", "MultiLeave()")
  roomError = Left(Text(room, 20, 216, 380, 30, ""))
  roomChat = Place(TYPE_TEXTBOX, room, 20, 280, 600, 140)
  kgui_set(roomChat, PROP_COL1, 12, 16, 30, 255)
  kgui_set(roomChat, PROP_FONT_NAME, UI_FONT)
  kgui_set(roomChat, PROP_FONT_COL, 220, 220, 220, 255)
  roomChatEdit = Edit(room, 20, 428, 480, 32)
  roomChatSend = Button(room, 510, 428, 110, 32, "Say", "MultiSay()")
  setVisible(room, false)

  -- Over the game: the players it waits for, and the way out.
  waitList = Left(Text(desktop, 20, 60, 400, 120, ""))
  kgui_set(waitList, PROP_COL1, 0, 0, 0, 160)
  kgui_set(waitList, PROP_VALIGN, ALIGN_TOP)
  setVisible(waitList, false)
  gameLeave = Button(desktop, 10, 10, 100, 30, "Leave", "MultiLeaveGame()")
  setVisible(gameLeave, false)
end

function MenuMultiplayer()
  setVisible(menu, false)
  kgui_set(mpStatus, PROP_TEXT, "")
  setVisible(mpScreen, true)
  -- The client's socket asks the local network and the listed games while the lobby shows.
  QV_MULTI_ENABLE(true)
end

-- The lobby's list follows the games found while it is shown.
function LobbyTick()
  if mpScreen and kgui_get(mpScreen, PROP_VISIBLE) then QV_MULTILOBBY_IDLE() end
end
KGUI_register_tick_callback("LobbyTick()")

lobbyRows = {}

-- A row of the game list shows the game's name and players; a click asks the game for its
-- players and puts its room code into the code box.
function LobbyGameRow(row, game)
  local entry = lobbyRows[row]
  if entry == nil then
    entry = {label = Left(Text(row, 4, 0, 142, 20, ""))}
    kgui_setcallback(entry.label, CALLBACK_MOUSECLICK, "LobbyPick(" .. row .. ")")
    lobbyRows[row] = entry
  end
  entry.game = game
  kgui_set(entry.label, PROP_TEXT, game.SERVERNAME .. " (" .. game.NUMPLAYERS .. "/" ..
           game.MAXPLAYERS .. ") " .. game.NETTYPE)
end

function LobbyPick(row)
  local entry = lobbyRows[row]
  if entry == nil or entry.game == nil then return end
  QV_LOBBY_SERVERLISTBOX_CLICK(entry.game.ROOMID)
  kgui_set(mpCode, PROP_TEXT, entry.game.ROOMID)
end

function MultiBack()
  QV_MULTI_ENABLE(false)
  setVisible(mpScreen, false)
  setVisible(menu, true)
end

-- ---- The lobby chat ----

chatNameLabels = {}

-- A row of the name list shows the player's name; the game gives the item as a table.
function ChatNameRow(row, item)
  local label = chatNameLabels[row]
  if label == nil then
    label = Left(Text(row, 4, 0, 142, 20, ""))
    chatNameLabels[row] = label
  end
  local shown = item.name
  if item.nick ~= nil then shown = (item.op or "") .. item.nick end
  kgui_set(label, PROP_TEXT, shown)
end

function MultiChat()
  setVisible(mpScreen, false)
  setVisible(chatScreen, true)
  QV_IRC_CREATE()
  QV_IRC_BOXES(chatText, chatNames, 0, 0)
end

function ChatSay()
  local text = kgui_get(chatEdit, PROP_TEXT)
  if text ~= "" then QV_IRC_SENDTEXT(text) end
  kgui_set(chatEdit, PROP_TEXT, "")
end

function ChatBack()
  QV_IRC_DESTROY()
  setVisible(chatScreen, false)
  setVisible(mpScreen, true)
end

function MultiEnterRoom(hosting)
  multiHosting = hosting
  setVisible(mpScreen, false)
  setVisible(roomStart, hosting)
  setVisible(roomNextMap, hosting)
  setVisible(room, true)
  local name = kgui_get(mpName, PROP_TEXT)
  if name ~= "" then QV_MULTIROOM_SET_MYNAME(name) end
end

function MultiHost()
  QV_ROOM_SETUP(roomChat, 0, roomError)
  if QV_ROOM_CREATE("Demo room", "", false) then MultiEnterRoom(true) end
end

function MultiJoinCode()
  QV_ROOM_SETUP(roomChat, 0, roomError)
  if QV_ROOM_JOIN(kgui_get(mpCode, PROP_TEXT), "", true) then MultiEnterRoom(false) end
end

function MultiJoinAddress()
  QV_ROOM_SETUP(roomChat, 0, roomError)
  if QV_ROOM_JOIN_IP(kgui_get(mpAddress, PROP_TEXT), "", true) then MultiEnterRoom(false) end
end

-- A join the game asks for itself: one named on the command line, or the one it makes again
-- after it switched to the mod the host runs.
function FROMQV_MULTIPLAYER_DOJOINROOM(code, password)
  MenuMultiplayer()
  kgui_set(mpCode, PROP_TEXT, code)
  QV_ROOM_SETUP(roomChat, 0, roomError)
  if QV_ROOM_JOIN(code, password, true) then MultiEnterRoom(false) end
end

function MultiTeam(team)
  QV_MULTIROOM_SET_MYTEAMANDPOS(team, 0)
end

function MultiReady()
  QV_MULTIROOM_SET_MYREADY(true)
end

-- The map after the one the room shows, in the order of the game's list, the first after the
-- last.
function MultiNextMap()
  local list = multiMaps
  if list == nil or list.MAPLISTCOUNT < 1 then return end
  local at = 0
  for i = 1, list.MAPLISTCOUNT do
    if list.MAPLIST[i].NAME == multiMapShown then at = i end
  end
  QV_MULTIROOM_HOST_SET_MAP(list.MAPLIST[at % list.MAPLISTCOUNT + 1].NAME, "")
end

function MultiStart()
  QV_ROOM_LAUNCH_GAME()
end

function MultiLeave()
  QV_ROOM_LEAVE()
  setVisible(room, false)
  setVisible(mpScreen, true)
end

function MultiSay()
  local text = kgui_get(roomChatEdit, PROP_TEXT)
  if text ~= "" then QV_MULTI_SENDALLCHATMSG(text) end
  kgui_set(roomChatEdit, PROP_TEXT, "")
end

function MultiLeaveGame()
  QV_MULTI_WAITFOR_EVENT(true)
end

-- ---- What the room tells ----

function FROMQV_MULTIROOM_ROOMCODE(code)
  kgui_set(roomCode, PROP_TEXT, "Room code: " .. code)
end

function FROMQV_MULTIPLAYER_JOINFAILED(text, id)
  kgui_set(mpStatus, PROP_TEXT, "Cannot enter the game: " .. text)
end

function FROMQV_MULTIROOM_UPDATE_MAP_NAME(map)
  multiMapShown = map.MAP
  kgui_set(roomMap, PROP_TEXT, "Map: " .. map.MAP .. ", " .. map.GAMETYPE)
end

function FROMQV_MULTIROOM_UPDATE_MAP_LIST(list, leagueList) multiMaps = list end
function FROMQV_MULTIROOM_UPDATE_MAP_GAMETYPE_LIST(list) multiGameTypes = list end
function FROMQV_MULTIROOM_UPDATE_MAP_SETTINGS(settings) multiSettings = settings end
function FROMQV_MULTIROOM_RESTRICTIONS(buildings, technologies) end
function FROMQV_SERVER_PLAYERLIST(data) end

local teamNames = {[0] = "no team", [1] = "West", [2] = "East"}

function FROMQV_MULTIROOM_TEAMLIST(data)
  local lines = {}
  for i = 1, data.PLAYERCOUNT do
    local p = data.PLAYERS[i]
    if p then
      local team = teamNames[p.TEAM] or tostring(p.TEAM)
      lines[#lines + 1] = p.NAME .. " - " .. team .. (p.READY and " - ready" or "")
    end
  end
  kgui_set(roomPlayers, PROP_TEXT, table.concat(lines, "\r"))
end

function FROMQV_MULTIROOM_TEAMERROR(text, isError)
  kgui_set(roomError, PROP_TEXT, text)
end

function FROMQV_ROOM_LAUNCH_ERROR(kind, text)
  kgui_set(roomError, PROP_TEXT, text)
end

function FROMQV_MULTIROOM_TIMEOUT()
  MultiLeave()
  kgui_set(mpStatus, PROP_TEXT, "The host does not answer")
end

function FROMQV_MULTIROOM_CONNSTATUS_NOTJOINED()
  if not (room and kgui_get(room, PROP_VISIBLE)) then return end
  setVisible(room, false)
  setVisible(mpScreen, true)
end

function FROMQV_MULTIPLAYER_STARTGAME()
  setVisible(room, false)
  menuDesktopColour = kgui_get(0, PROP_COL1)
  kgui_set(0, PROP_COL1, 0, 0, 0, 0)
  setVisible(gameLeave, true)
end

function FROMQV_MULTIPLAYER_WAITFOR_SHOW(data)
  setVisible(waitList, true)
end

function FROMQV_MULTIPLAYER_WAITFOR_HIDE()
  setVisible(waitList, false)
end

function FROMQV_MULTIPLAYER_WAITFOR_LIST(data)
  local names = {}
  for i = 1, data.COUNT do names[#names + 1] = data.PLAYERS[i] end
  kgui_set(waitList, PROP_TEXT, "Waiting for:\r" .. table.concat(names, "\r"))
end

function FROMQV_MULTIPLAYER_DEBRIEF(data) end
function FROMQV_MULTI_PLAYERINFO(data) end
