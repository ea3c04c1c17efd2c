-- The campaign's screens around its missions: the sequence screen that the game's cut-scene
-- scripts play on (a key goes on, Escape or End skips), the reward screen (the skill each
-- rewarded person trains most) and the team selection before a mission (who goes, and in which
-- profession). The game fills them through its FROMQV_ callbacks and waits on their form until
-- they confirm. Every text the game hands over (names, professions) is only shown, never run.

SkillNames = {"Combat", "Engineering", "Mechanics", "Science"}
-- The demo campaign's sequences have no films: their screen shows what they stand for.
SequenceTitles = {
  ["dm02.seq"] = "The landing party moves on to the crossing",
  ["dmend.seq"] = "The valley is held",
}

function CampaignScreensBuild()
  local cx = math.floor(ScrWidth / 2)
  -- The sequence screen over everything: the films play on it and it takes the keys.
  sequence = Box(desktop, 0, 0, ScrWidth, ScrHeight, 6, 8, 14)
  sequenceTitle = Text(sequence, cx - 300, math.floor(ScrHeight / 2) - 60, 600, 60, "",
                       UI_FONT_BIG)
  sequenceKeys = Text(sequence, cx - 300, ScrHeight - 80, 600, 30,
                      "Press a key to go on - Escape skips")
  kgui_set(sequenceKeys, PROP_FONT_COL, 255, 230, 120, 255)
  setVisible(sequence, false)

  -- The reward screen: the faces, the selected person's skills with what each choice gives.
  reward = Box(desktop, 0, 0, ScrWidth, ScrHeight, 0, 0, 0, 150)
  local panel = Box(reward, cx - 320, 40, 640, 640, 22, 30, 52)
  Text(panel, 10, 10, 620, 40, "Reward", UI_FONT_BIG)
  rewardText = Text(panel, 20, 56, 600, 30, "")
  rewardFaces = Place(TYPE_UNITLIST, panel, 20, 96, 600, 200)
  kgui_set(rewardFaces, PROP_COL1, 0, 0, 0, 0)
  kgui_set(rewardFaces, PROP_FONT_NAME, UI_FONT)
  QV_REWARDUNITLIST_SETUP(rewardFaces)
  rewardName = Text(panel, 20, 306, 600, 30, "")
  rewardSkills = {}
  for k = 1, 4 do
    rewardSkills[k] = Button(panel, 120, 346 + (k - 1) * 50, 400, 42, "",
                             "QV_REWARDSKILL_SELECT(" .. k .. ")")
  end
  Button(panel, 210, 570, 220, 44, "Confirm", "RewardConfirm()")
  setVisible(reward, false)

  -- The team selection: the squad above (the fixed members beside the changeable ones), the
  -- others below, the selected person's hire or fire and professions between.
  team = Box(desktop, 0, 0, ScrWidth, ScrHeight, 0, 0, 0, 150)
  local t = Box(team, cx - 400, 20, 800, 700, 22, 30, 52)
  Text(t, 10, 6, 780, 40, "Choose the team", UI_FONT_BIG)
  teamInfo = Text(t, 20, 46, 760, 26, "")
  Text(t, 20, 76, 760, 24, "The team")
  teamFaces = {}
  teamFaces[0] = Place(TYPE_UNITLIST, t, 560, 100, 220, 200)
  teamFaces[1] = Place(TYPE_UNITLIST, t, 20, 100, 520, 200)
  Text(t, 20, 400, 760, 24, "Available")
  teamFaces[2] = Place(TYPE_UNITLIST, t, 20, 424, 520, 200)
  teamFaces[3] = Place(TYPE_UNITLIST, t, 560, 424, 220, 200)
  for i = 0, 3 do
    kgui_set(teamFaces[i], PROP_COL1, 30, 40, 66, 255)
    kgui_set(teamFaces[i], PROP_FONT_NAME, UI_FONT)
  end
  QV_TEAMSELECTUNITLIST_SETUP(teamFaces[0], teamFaces[1], teamFaces[2], teamFaces[3])
  teamName = Text(t, 20, 306, 360, 30, "")
  teamHire = Button(t, 20, 346, 160, 40, "", "QV_TEAMSELECT_HIREFIRE()")
  teamProfs = {}
  for k = 1, 4 do
    teamProfs[k] = Button(t, 200 + (k - 1) * 145, 346, 135, 40, "", "")
  end
  teamStart = Button(t, 560, 640, 220, 44, "Start the mission", "TeamStart()")
  setVisible(team, false)
end

-- Back in the menus from a campaign game, the campaign screen shows the tree as the game left
-- it.
local campaignBackToMenu = FROMQV_BACKTOMENU
function FROMQV_BACKTOMENU()
  campaignBackToMenu()
  if CampaignPlaying then CampaignOpen() end
end

-- The game plays a sequence: the screen comes up and the script plays on it.
function FROMQV_PLAYSEQ(side, name)
  kgui_set(sequenceTitle, PROP_TEXT, SequenceTitles[string.lower(name)] or "")
  setVisible(sequence, true)
  kgui_setkeyboardfocus(sequence)
  QV_SEQ_RUN(sequence, "videos\\" .. name, "SequenceClosed()")
end

-- The sequence ended: the screen goes and the game goes on where it planned to.
function SequenceClosed()
  setVisible(sequence, false)
  kgui_setkeyboardfocus(-1)
  QV_SEQ_FINISH()
end

Reward = nil

function FROMQV_REWARDSKILLS_SHOW(data)
  Reward = {form = data.FORMID}
  kgui_set(rewardText, PROP_TEXT, data.TEXT)
  kgui_set(rewardName, PROP_TEXT, "")
  setVisible(reward, true)
end

-- The selected person: each skill's button tells what choosing it gives, the chosen one marked.
function FROMQV_REWARDSKILLS_UPDATESELECTION(s)
  kgui_set(rewardName, PROP_TEXT, s.NAME .. " - " .. s.CLASSLVL)
  for k = 1, 4 do
    local mark = (k == s.SELSKILL) and "> " or ""
    kgui_set(rewardSkills[k], PROP_TEXT, mark .. SkillNames[k] .. "  " .. s.EXPSTR[k] .. "  (" ..
             s.EXPNXTSTR[k] .. ", " .. s.EXPPROG[k] .. "%)")
  end
end

function RewardConfirm()
  if Reward == nil then return end
  local form = Reward.form
  Reward = nil
  setVisible(reward, false)
  QV_REWARDSKILLS(form)
end

Team = nil

function FROMQV_CHARACTERSELECT_SHOW(data)
  Team = {form = data.FORMID, min = data.MIN, max = data.MAX, profs = {}}
  kgui_set(teamName, PROP_TEXT, "")
  setVisible(teamHire, false)
  for k = 1, 4 do setVisible(teamProfs[k], false) end
  setVisible(team, true)
end

-- The squad and the professions: the count against the script's limits, the start allowed only
-- within them.
function FROMQV_CHARACTERSELECT_INFO(p)
  if Team == nil then return end
  Team.profs = p.PROFS
  Team.count = p.UNIT_COUNT + p.UNIT_COUNT_AI
  kgui_set(teamInfo, PROP_TEXT, "Team " .. Team.count .. " (from " .. Team.min .. " to " ..
           Team.max .. ")")
  setVisible(teamStart, Team.count >= Team.min and Team.count <= Team.max)
end

function FROMQV_CHARACTERSELECT_SELECT(u)
  if Team == nil then return end
  kgui_set(teamName, PROP_TEXT, u.NAME .. " - " .. u.CLASSLVL)
  kgui_set(teamHire, PROP_TEXT, u.CANHIRE and "Take along" or "Leave behind")
  setVisible(teamHire, true)
  for k = 1, 4 do
    local prof = Team.profs[k]
    local shown = u.CHANGECLASS and prof ~= nil
    setVisible(teamProfs[k], shown)
    if shown then
      kgui_set(teamProfs[k], PROP_TEXT, prof.NAME)
      kgui_setcallback(teamProfs[k], CALLBACK_MOUSECLICK,
                       "QV_TEAMSELECT_CHANGECLASS(" .. prof.ID .. ")")
    end
  end
end

function TeamStart()
  if Team == nil then return end
  QV_TEAMSELECT_CLOSE(Team.form)
end

function FROMQV_TEAMSELECT_HIDE()
  Team = nil
  setVisible(team, false)
end
