-- The campaign screen: the demo campaign's tree of saves drawn by the game (a click on a save
-- selects it, a click on the mission offered after it runs that mission), the mission names of
-- the tree's rows, the difficulty, and the buttons that run the selected save's next mission,
-- delete its branch and go back. The screen lies on the menu, so that hiding the menu for a game
-- hides it too and the menu comes back with it.

CampaignId = "Dm"
CampaignDifficulties = {"Easy", "Normal", "Hard"}
-- The run button's captions by the text number the game sends: 506 when the selected save's
-- mission is followed by another, 505 when the campaign ended there.
CampaignRunCaptions = {[505] = "Watch the ending", [506] = "Play the next mission"}

function CampaignBuild()
  local l = MenuLayout()
  Button(menu, l.buttonX, l.buttonY + 3 * l.buttonGap, l.buttonW, l.buttonH, "Campaign",
         "CampaignShow()")
  campaign = Box(menu, 0, 0, ScrWidth, ScrHeight, 22, 30, 52)
  local cx = math.floor(ScrWidth / 2)
  campaignTitle = Text(campaign, cx - 200, 20, 400, 50, "Campaign", UI_FONT_BIG)
  -- The rows' texts and icons on the left, the tree beside them; both start at the same height
  -- so that a row's text stands beside its saves.
  campaignTexts = Box(campaign, 20, 90, 300, ScrHeight - 180, 0, 0, 0, 0)
  campaignTree = Box(campaign, 340, 90, ScrWidth - 360, ScrHeight - 180, 0, 0, 0, 0)
  campaignDiff = {}
  for i, name in ipairs(CampaignDifficulties) do
    campaignDiff[i] = Button(campaign, 20 + (i - 1) * 130, ScrHeight - 70, 120, 44, name,
                             "CampaignDifficulty(" .. i .. ")")
  end
  campaignRun = Button(campaign, ScrWidth - 590, ScrHeight - 70, 220, 44, "", "QV_camprun()")
  Button(campaign, ScrWidth - 360, ScrHeight - 70, 160, 44, "Delete", "CampaignDelete()")
  Button(campaign, ScrWidth - 190, ScrHeight - 70, 160, 44, "Back", "CampaignBack()")
  setVisible(campaign, false)
end

function CampaignOpen()
  QV_CAMP_READ(CampaignId)
  QV_loadcampaign(campaignTree, CampaignId, campaignTexts, 40)
end

function CampaignShow()
  CampaignDifficulty(2)
  CampaignPlaying = true
  setVisible(campaign, true)
  CampaignOpen()
end

-- A game started while the campaign screen is open is the campaign's: its debriefings offer
-- the next mission.
CampaignPlaying = false

function CampaignBack()
  CampaignPlaying = false
  setVisible(campaign, false)
end

function CampaignDifficulty(level)
  QV_campdiff(level)
  for i, button in ipairs(campaignDiff) do
    kgui_set(button, PROP_TEXT, (i == level and "> " or "") .. CampaignDifficulties[i])
  end
end

-- A deleted branch leaves the tree to be drawn again.
function CampaignDelete()
  if QV_CAMPDELETE() then CampaignOpen() end
end

function FROMQV_CAMP_READ(data)
  kgui_set(campaignTitle, PROP_TEXT, data.NAME)
end

function FROMQV_CAMP_TREE_MAKE_TEXT(x, y, name)
  local row = Text(campaignTexts, x, y, 260, 25, name)
  kgui_set(row, PROP_HALIGN, ALIGN_LEFT)
end

function FROMQV_SET_CAMP_RUN_BUTTON_VIS(visible)
  setVisible(campaignRun, visible)
end

function FROMQV_SET_CAMP_RUN_BUTTON(text)
  kgui_set(campaignRun, PROP_TEXT, CampaignRunCaptions[text] or "")
end

function FROMQV_SET_CAMP_DIFF(level)
  CampaignDifficulty(level)
end
