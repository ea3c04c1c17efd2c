-- The interface's first script: the helpers every screen uses, then the main menu.
include("common")
include("menu")
include("options")
include("profiles")
MenuBuild()
OptionsBuild()
ProfilesBuild()
