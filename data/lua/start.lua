-- The interface's first script: the helpers every screen uses, then the main menu.
include("common")
include("menu")
include("menu_scene")
include("options")
include("profiles")
include("campaign")
include("ingame")
include("dialogs")
include("campaign_screens")
include("multi")
-- The desktop lies over the game screen: clear, so that the world shows through where no screen
-- of ours is shown (each screen draws its own background).
kgui_set(desktop, PROP_COL1, 0, 0, 0, 0)
MenuBuild()
MenuSceneBuild(menu)
OptionsBuild()
ProfilesBuild()
CampaignBuild()
InGameBuild()
MultiBuild()
-- Last, so that the modal screens lie over everything else.
DialogsBuild()
CampaignScreensBuild()
