// The built-in function table: name, argument letters and argument description by number.
// The numbers are stored in compiled code files and never change.
#include "sail/builtins/dispatcher.h"

namespace kelm {

// Three parallel arrays hold one entry per built-in, tied together by position alone: built-in n
// sits at index n - 1 in each, so "Replace" at index 0 is number 1. An insertion, removal or swap
// in one array must be matched in the others, and anywhere but at the end it renumbers what
// follows. A lost comma joins two neighbouring literals, shifts the later entries down by one and
// leaves a null pointer at the end, which still compiles. is_sail_fce looks names up without
// regard to case and lets the lower number win, so a later name differing only in case would be
// unreachable by name.
const char* const sfce_names[kSailFunctions] = {
    "Replace",
    "Insert",
    "Delete",
    "ExclusiveOn",
    "ExclusiveOff",
    "DialogueOn",
    "DialogueOff",
    "InGameOn",
    "InGameOff",
    "Randomize",
    "RandomizeAll",
    "Rand",
    "Prob",
    "MultiRand",
    "RandHex",
    "RandHexArea",
    "RandHexXYR",
    "InitUc",
    "InitHc",
    "InitVc",
    "InitBc",
    "SaveForQuickRestart",
    "OpenCampaignFile",
    "SaveCampaignFile",
    "NewCharacter",
    "PrepareNewCharacter",
    "TestVariable",
    "TestCharacters",
    "CheckCharacterSet",
    "LoadVariable",
    "CreateCharacterSet",
    "CreateOneCharacterFromSet",
    "CreateOneCharacterFromSetWithClass",
    "CreateCharacter",
    "CreateCharacterWithClass",
    "PrepareOneCharacterFromSet",
    "PrepareCharacter",
    "SaveCharacters",
    "SaveVariable",
    "DeleteCharacters",
    "DeleteVariable",
    "CharacterSelection",
    "RewardPeople",
    "CreateHuman",
    "CreateVehicle",
    "CreateBuilding",
    "CreateAndPlaceBuildingXYD",
    "PlaceUnitXY",
    "PlaceUnitArea",
    "PlaceUnitXYR",
    "PlaceUnitAnywhere",
    "PlaceHumanInUnit",
    "LinkVehicleToHuman",
    "CreateCratesXY",
    "CreateCratesArea",
    "CreateCratesXYR",
    "CreateCratesAnywhere",
    "CreateResourcesXY",
    "CreateResourcesArea",
    "CreateResourcesXYR",
    "CreateResourcesAnywhere",
    "CreateDepositXY",
    "RemoveDepositXY",
    "RemoveUnit",
    "DestroyUnit",
    "KillUnit",
    "Wait",
    "DWait",
    "FilterAllUnits",
    "FilterUnitsInArea",
    "FilterUnitsExceptArea",
    "UnitFilter",
    "NearestUnitToXY",
    "NearestUnitToUnit",
    "AllNearestUnitToUnit",
    "SortListByListAsc",
    "SortListByListDesc",
    "WorstFromListByList",
    "BestFromListByList",
    "SetAttitude",
    "GetAttitude",
    "SetAlliedVictory",
    "GetAlliedVictory",
    "CenterOnXY",
    "CenterOnUnits",
    "CenterNowOnXY",
    "CenterNowOnUnits",
    "Say",
    "SayNoFace",
    "SayNoName",
    "ForceSay",
    "ForceSayNoName",
    "ForceSayNoFace",
    "SayRadio",
    "SayRadioNoName",
    "SayEffect",
    "Query",
    "SelectiveQuery",
    "BuildQuery",
    "Msg",
    "AddMedal",
    "GiveMedals",
    "YouWin",
    "YouLost",
    "YouDidSomethingExtraordinary",
    "YouWinInMultiplayer",
    "YouLostInMultiplayer",
    "MultiplayerSideAlive",
    "SetTag",
    "GetTag",
    "ComMoveXY",
    "ComMoveUnit",
    "ComMoveToArea",
    "ComAgressiveMove",
    "ComAttackUnit",
    "ComAttackPlace",
    "ComCollect",
    "ComTurnXY",
    "ComTurnUnit",
    "ComEnterUnit",
    "ComExitVehicle",
    "ComExitBuilding",
    "ComChangeProfession",
    "ComResearch",
    "ComConstruct",
    "ComPause",
    "ComCancel",
    "ComHeal",
    "ComRepairVehicle",
    "ComRepairBuilding",
    "ComTameXY",
    "ComPlaceDelayedCharge",
    "ComPlaceRemoteCharge",
    "ComFireExplosives",
    "ComLinkTo",
    "ComUnlink",
    "ComCrawl",
    "ComWalk",
    "ComFree",
    "ComHold",
    "ComStop",
    "ComWait",
    "ComRemember",
    "ComReturn",
    "ComBuild",
    "ComUpgrade",
    "ComUpgradeLab",
    "ComPlaceWeapon",
    "ComAnim",
    "ComRefuel",
    "ComTransport",
    "ComInvisible",
    "ComSpaceShift",
    "ComTimeShift",
    "ComHack",
    "ComTeleportExit",
    "ComHiddenCamera",
    "ComContaminate",
    "ComUnload",
    "ComGet",
    "ComGive",
    "ComCarabine",
    "ComSabre",
    "ComSailEvent",
    "ComStand",
    "ComAttackSoporific",
    "ComDismantle",
    "ComRecycle",
    "ComLinkToBase",
    "ComBuildBehemoth",
    "AddComMoveXY",
    "AddComMoveUnit",
    "AddComMoveToArea",
    "AddComAgressiveMove",
    "AddComAttackUnit",
    "AddComAttackPlace",
    "AddComCollect",
    "AddComTurnXY",
    "AddComTurnUnit",
    "AddComEnterUnit",
    "AddComExitVehicle",
    "AddComExitBuilding",
    "AddComChangeProfession",
    "AddComResearch",
    "AddComConstruct",
    "AddComPause",
    "AddComCancel",
    "AddComHeal",
    "AddComRepairVehicle",
    "AddComRepairBuilding",
    "AddComTameXY",
    "AddComPlaceDelayedCharge",
    "AddComPlaceRemoteCharge",
    "AddComFireExplosives",
    "AddComLinkTo",
    "AddComUnlink",
    "AddComCrawl",
    "AddComWalk",
    "AddComFree",
    "AddComHold",
    "AddComStop",
    "AddComWait",
    "AddComRemember",
    "AddComReturn",
    "AddComBuild",
    "AddComUpgrade",
    "AddComUpgradeLab",
    "AddComPlaceWeapon",
    "AddComAnim",
    "AddComRefuel",
    "AddComTransport",
    "AddComInvisible",
    "AddComSpaceShift",
    "AddComTimeShift",
    "AddComHack",
    "AddComTeleportExit",
    "AddComHiddenCamera",
    "AddComContaminate",
    "AddComUnload",
    "AddComGet",
    "AddComGive",
    "AddComCarabine",
    "AddComSabre",
    "AddComSailEvent",
    "AddComStand",
    "AddComAttackSoporific",
    "AddComDismantle",
    "AddComRecycle",
    "AddComLinkToBase",
    "AddComBuildBehemoth",
    "SetRememberedX",
    "SetRememberedY",
    "SetDir",
    "SetLives",
    "SetSide",
    "SetSideBase",
    "SetSkill",
    "GiveSkillBonus",
    "SetAttr",
    "SetFuel",
    "SetBLevel",
    "SetMark",
    "TeleportExit",
    "HiddenCamera",
    "SetLastMission",
    "GiveMissionExperience",
    "GetType",
    "GetNation",
    "GetIdent",
    "GetX",
    "GetY",
    "GetRememberedX",
    "GetRememberedY",
    "GetDir",
    "GetSide",
    "GetLives",
    "GetClass",
    "GetSex",
    "GetSkill",
    "GetAttr",
    "GetFuel",
    "GetEngine",
    "GetControl",
    "GetWeapon",
    "GetChassis",
    "GetBType",
    "GetBLevel",
    "GetLabKind",
    "GetBWeapon",
    "GetExtPositions",
    "GetMark",
    "ShiftX",
    "ShiftY",
    "GetBase",
    "GetResourceType",
    "AddResourceType",
    "SetResourceType",
    "GetEnergy",
    "GetResources",
    "CanCarry",
    "Carry",
    "CanCarryNext",
    "GetResourceTypeXY",
    "GetResourceAmountXY",
    "ChangeResourceAmountXY",
    "EraseResourceArea",
    "GetResourceArea",
    "GetCargoType",
    "GetCargo",
    "SetCargo",
    "AddCargo",
    "See",
    "SeeXY",
    "SeeArea",
    "GetFreeMode",
    "GetDistUnits",
    "GetDistUnitXY",
    "GetDistXY",
    "GetDistUnitArea",
    "IsLive",
    "IsDead",
    "IsOK",
    "IsDying",
    "IsConstructed",
    "IsPlaced",
    "IsSelected",
    "IsAt",
    "IsInArea",
    "InArea",
    "IsInUnit",
    "IsDrivenBy",
    "IsControledBy",
    "UnitsInside",
    "HasTask",
    "IsBusy",
    "IsIdle",
    "IsTamedBy",
    "Crawls",
    "WantsToAttack",
    "Attacks",
    "GetTech",
    "SetTech",
    "GetRestrict",
    "SetRestrict",
    "Researched",
    "GetTechProgress",
    "SetTechProgress",
    "GetWorkingProgress",
    "SetWorkingProgress",
    "PlaceSeeing",
    "RemoveSeeing",
    "RevealFogArea",
    "HideArea",
    "ShowArea",
    "ResetFog",
    "SetClass",
    "ChangeMissionObjectives",
    "HintSpec",
    "Hint",
    "ChangeMap",
    "ExitGame",
    "GetSideFog",
    "ChangeSideFog",
    "FogOff",
    "BuildingsInProgress",
    "ReplaceEnvironment",
    "RemoveEnvironment",
    "RemoveEnvironmentWithoutRebuild",
    "PlaceEnvironment",
    "PlaceRandEnvironment",
    "IsEnvironment",
    "PlaceTreesToArea",
    "ListEnvironmentArea",
    "PlaceEnvironmentList",
    "RemoveEnvironmentArea",
    "KelmiteRocket",
    "PrepareKelmiteRocket",
    "KelmiteExplosion",
    "DebugLog",
    "DebugLogAll",
    "MultiplayerCRC",
    "GetGraphicsGamma",
    "SetGraphicsGamma",
    "GetGraphicsBrightness",
    "SetGraphicsBrightness",
    "PlaySoundXY",
    "StopMusic",
    "PlayMusic",
    "PlayMusicNoLoop",
    "AddMusic",
    "InsertMusic",
    "MusicIsPlaying",
    "PrepareAttr",
    "PrepareClassSkills",
    "PrepareSoldierSkills",
    "PrepareEngineerSkills",
    "PrepareMechanicSkills",
    "PrepareScientistSkills",
    "PrepareCustomSkills",
    "PrepareHuman",
    "PrepareSoldier",
    "PrepareEngineer",
    "PrepareMechanic",
    "PrepareScientist",
    "WaitForMc",
    "ExistMc",
    "KillMc",
    "GetUnitMc",
    "GetMcUnits",
    "AddMcUnits",
    "RemoveMcUnits",
    "ClearMcUnits",
    "GetMcUnitsSpec",
    "AddMcUnitsSpec",
    "RemoveMcUnitsSpec",
    "ClearMcUnitsSpec",
    "McBase",
    "McMove",
    "McRegistry",
    "McRegistryChangeOptions",
    "McDefend",
    "McAttack",
    "McPatrol",
    "McSkirmish",
    "McSSetPosList",
    "McSAddVehicles",
    "McSChangeVehicles",
    "McSAddFortification",
    "McSChangeFortification",
    "McSSetStrategy",
    "McSGetVehList",
    "McSParking",
    "McSConditionalStrategyFilter",
    "McRepair",
    "McWithdraw",
    "McCustom",
    "GetBuildList",
    "SetBattleFlag",
    "KillBattleFlag",
    "FindBattleFlag",
    "GetBattleFlagSide",
    "ChangeBattleFlagSide",
    "ChangeBattleFlagOptions",
    "SetAreaMapShow",
    "MoveAreaXY",
    "GetMultiplayerSetting",
    "RaiseSailEvent",
    "HexInfo",
    "SendKelmiteRocket",
    "CanBeResearched",
    "PlaceWeaponTurret",
    "UnitsLinked",
    "FindMaxSkill",
    "FindMaxSkill2",
    "GetListOfCratesInArea",
    "GetUnitActivity",
    "GetTaskList",
    "GetUnitNumber",
    "FindNearestPoint",
    "GetResourceVisibility",
    "SetResourceVisibility",
    "GetListOfResourcesInArea",
    "FindMinSkill",
    "CopyTasks",
    "AddCopyTasks",
    "SetTaskList",
    "AddTaskList",
    "CanBeConstructed",
    "CostOfVehicle",
    "CostOfBuilding",
    "CostOfWeapon",
    "SeeGreyArea",
    "MineExplosion",
    "PlaceMine",
    "LaunchMine",
    "LaunchMineAtPos",
    "ViewMineAtPos",
    "MineAtPos",
    "MineOfUnit",
    "RemoveMineOfUnit",
    "BuildingStatus",
    "ContactTime",
    "InBattle",
    "GetProperties",
    "ImagineProperties",
    "CanCarryHowMuch",
    "SetArtifactRes",
    "SetArtifactUse",
    "FindArtifact",
    "PriorityAttack",
    "DoNotAttack",
    "NormalAttack",
    "EnableExclamations",
    "DisableExclamations",
    "AvailableChassisList",
    "AvailableEngineList",
    "AvailableControlList",
    "AvailableWeaponList",
    "GetBuildingTechReq",
    "GetTechTechsReq",
    "GetTechLab",
    "TechNationAvailable",
    "TeleportUnit",
    "GetCustomRate",
    "GetActResearch",
    "SetSpecResearch",
    "SetNoActivity",
    "ValidHex",
    "Contaminate",
    "SelectUnits",
    "DeselectUnits",
    "AddExperience",
    "RemoveTasks",
    "EffectTeleport",
    "ArtContamination",
    "ComForceInvisible",
    "AddComForceInvisible",
    "EnableVideoExclamations",
    "DisableVideoExclamations",
    "SetBName",
    "AreaToMatrix",
    "WaypointsFromMatrix",
    "SideShoot",
    "UnitShoot",
    "SetUnitDisplayNumber",
    "SetMultiScore",
    "GetMultiScore",
    "ResetMultiScore",
    "Constructable",
    "CopySkills",
    "PlaceMinesToArea",
    "CheckMinesInArea",
    "CheckBuildUpArea",
    "AntiCheatCheck",
    "GetHumansKilled",
    "ClearHumansKilled",
    "AreaToList",
    "IAmServer",
    "PlayerCount",
    "ClearAllFogForSide",
    "Multiplayer_Loose_Message",
    "EnemyCount",
    "FriendsCount",
    "TeamsCount",
    "Multiplayer_GetPlayerSideNum",
    "Multiplayer_GetPlayerSex",
    "LoadCharacter",
    "RegenerateArea",
    "RegenerateUnits",
    "Multiplayer_GetPlayerIsSpec",
    "IAmSpec",
    "Multiplayer_GetPlayerIsComp",
    "GetBuildingShape",
    "GetBuildingShape_Enlarge",
    "RemoveBuildingShapeFromArea",
    "SetNextMission",
    "TurnFogOff",
    "MiniMapVideo_Play",
    "MiniMapVideo_Stop",
    "MiniMapVideo_IsActive",
    "GetUnitsNearUnit",
    "SetPerfectExperience",
    "SetAchievement",
    "LoadColorsTXT",
    "GetMonth",
    "GetHexInfo",
    "LoadPNGOverride",
    "TimerStart",
    "TimerEnd",
    "SetWeather",
    "CreateDepot",
    "CacheColorsTXT",
    "GetEnvironmentType",
    "IsEnvironmentDestroyable",
    "IsSleeping",
    "GetBuildingCost",
    "PlaySoundXYLoop",
    "StopSound",
    "ToLua",
    "Multiplayer_GetPlayerIsDedi",
    "AddToLog",
    "Multiplayer_Comp_Loose_Message",
    "Char",
    "SetAchievementEX",
    "GetRestrictions",
    "ComCraneBuild",
    "AddComCraneBuild",
    "GetBinaryNumber",
    "GetBioName",
    "CanCreateBuildingXYD",
    "IsInvisible",
    "SetPlayerSpectator",
    "AnimateTrees",
    "Round",
    "Trunc",
    "AddComSelfDestruction",
    "ComSelfDestruction",
    "AddParticleCloud_Unit",
    "AddParticleCloud_XY",
    "DeleteParticleCloud",
    "SendCustomCommand",
    "ForceExclamation",
    "UnitInBattle",
    "InitHc_All",
    "ForceSleep",
    "SayRadioNoFace",
    "SayEX",
    "GetModINIParamS",
    "GetModINIParamI",
    "GetModINIParamB",
    "AddExperience_NoLimit",
    "ComAnimCustom",
};

// The length of a string is the arity, and its order is the order of the stack slots. "siill" for
// 42 needs five values: with psp at 7 its arguments are slots 2 to 6, read as text, integer,
// integer, list, list; with psp at 4 the call throws. An empty string takes nothing from the
// stack. The longest strings here have seven letters (407 and 551), and eight is the limit because
// call_sail_fce fills a set of eight records. The dispatcher overrides some letters by number and
// position, so 574 shows "-" yet receives a real. The trailing numbers also serve to find a
// position in the two unnumbered arrays.
const char* const sfce_pars[kSailFunctions] = {
    "li-",     // 1 Replace
    "li-",     // 2 Insert
    "li",      // 3 Delete
    "",        // 4 ExclusiveOn
    "",        // 5 ExclusiveOff
    "",        // 6 DialogueOn
    "",        // 7 DialogueOff
    "",        // 8 InGameOn
    "",        // 9 InGameOff
    "",        // 10 Randomize
    "",        // 11 RandomizeAll
    "ii",      // 12 Rand
    "i",       // 13 Prob
    "iii",     // 14 MultiRand
    "b",       // 15 RandHex
    "ib",      // 16 RandHexArea
    "iiib",    // 17 RandHexXYR
    "",        // 18 InitUc
    "",        // 19 InitHc
    "",        // 20 InitVc
    "",        // 21 InitBc
    "",        // 22 SaveForQuickRestart
    "s",       // 23 OpenCampaignFile
    "s",       // 24 SaveCampaignFile
    "s",       // 25 NewCharacter
    "s",       // 26 PrepareNewCharacter
    "s",       // 27 TestVariable
    "s",       // 28 TestCharacters
    "s",       // 29 CheckCharacterSet
    "s-",      // 30 LoadVariable
    "s",       // 31 CreateCharacterSet
    "si",      // 32 CreateOneCharacterFromSet
    "sii",     // 33 CreateOneCharacterFromSetWithClass
    "s",       // 34 CreateCharacter
    "si",      // 35 CreateCharacterWithClass
    "si",      // 36 PrepareOneCharacterFromSet
    "s",       // 37 PrepareCharacter
    "ls",      // 38 SaveCharacters
    "-s",      // 39 SaveVariable
    "s",       // 40 DeleteCharacters
    "s",       // 41 DeleteVariable
    "siill",   // 42 CharacterSelection
    "l",       // 43 RewardPeople
    "",        // 44 CreateHuman
    "",        // 45 CreateVehicle
    "",        // 46 CreateBuilding
    "iii",     // 47 CreateAndPlaceBuildingXYD
    "iiib",    // 48 PlaceUnitXY
    "iib",     // 49 PlaceUnitArea
    "iiiib",   // 50 PlaceUnitXYR
    "ib",      // 51 PlaceUnitAnywhere
    "ii",      // 52 PlaceHumanInUnit
    "ii",      // 53 LinkVehicleToHuman
    "iiib",    // 54 CreateCratesXY
    "iib",     // 55 CreateCratesArea
    "iiiib",   // 56 CreateCratesXYR
    "ib",      // 57 CreateCratesAnywhere
    "iiiib",   // 58 CreateResourcesXY
    "iiib",    // 59 CreateResourcesArea
    "iiiiib",  // 60 CreateResourcesXYR
    "iib",     // 61 CreateResourcesAnywhere
    "iii",     // 62 CreateDepositXY
    "ii",      // 63 RemoveDepositXY
    "i",       // 64 RemoveUnit
    "i",       // 65 DestroyUnit
    "i",       // 66 KillUnit
    "i",       // 67 Wait
    "i",       // 68 DWait
    "l",       // 69 FilterAllUnits
    "il",      // 70 FilterUnitsInArea
    "il",      // 71 FilterUnitsExceptArea
    "ll",      // 72 UnitFilter
    "lii",     // 73 NearestUnitToXY
    "li",      // 74 NearestUnitToUnit
    "li",      // 75 AllNearestUnitToUnit
    "--",      // 76 SortListByListAsc
    "--",      // 77 SortListByListDesc
    "--",      // 78 WorstFromListByList
    "--",      // 79 BestFromListByList
    "iiib",    // 80 SetAttitude
    "ii",      // 81 GetAttitude
    "ib",      // 82 SetAlliedVictory
    "i",       // 83 GetAlliedVictory
    "ii",      // 84 CenterOnXY
    "l",       // 85 CenterOnUnits
    "ii",      // 86 CenterNowOnXY
    "l",       // 87 CenterNowOnUnits
    "is",      // 88 Say
    "is",      // 89 SayNoFace
    "is",      // 90 SayNoName
    "is",      // 91 ForceSay
    "is",      // 92 ForceSayNoName
    "is",      // 93 ForceSayNoFace
    "is",      // 94 SayRadio
    "is",      // 95 SayRadioNoName
    "s",       // 96 SayEffect
    "s",       // 97 Query
    "sl",      // 98 SelectiveQuery
    "sl",      // 99 BuildQuery
    "s",       // 100 Msg
    "si",      // 101 AddMedal
    "s",       // 102 GiveMedals
    "",        // 103 YouWin
    "s",       // 104 YouLost
    "",        // 105 YouDidSomethingExtraordinary
    "",        // 106 YouWinInMultiplayer
    "",        // 107 YouLostInMultiplayer
    "i",       // 108 MultiplayerSideAlive
    "ii",      // 109 SetTag
    "i",       // 110 GetTag
    "lii",     // 111 ComMoveXY
    "li",      // 112 ComMoveUnit
    "li",      // 113 ComMoveToArea
    "lii",     // 114 ComAgressiveMove
    "li",      // 115 ComAttackUnit
    "lii",     // 116 ComAttackPlace
    "lii",     // 117 ComCollect
    "lii",     // 118 ComTurnXY
    "li",      // 119 ComTurnUnit
    "li",      // 120 ComEnterUnit
    "l",       // 121 ComExitVehicle
    "l",       // 122 ComExitBuilding
    "li",      // 123 ComChangeProfession
    "li",      // 124 ComResearch
    "liiii",   // 125 ComConstruct
    "l",       // 126 ComPause
    "l",       // 127 ComCancel
    "li",      // 128 ComHeal
    "li",      // 129 ComRepairVehicle
    "li",      // 130 ComRepairBuilding
    "lii",     // 131 ComTameXY
    "liii",    // 132 ComPlaceDelayedCharge
    "liii",    // 133 ComPlaceRemoteCharge
    "l",       // 134 ComFireExplosives
    "li",      // 135 ComLinkTo
    "l",       // 136 ComUnlink
    "l",       // 137 ComCrawl
    "l",       // 138 ComWalk
    "l",       // 139 ComFree
    "l",       // 140 ComHold
    "l",       // 141 ComStop
    "li",      // 142 ComWait
    "l",       // 143 ComRemember
    "l",       // 144 ComReturn
    "liiii",   // 145 ComBuild
    "l",       // 146 ComUpgrade
    "li",      // 147 ComUpgradeLab
    "li",      // 148 ComPlaceWeapon
    "li",      // 149 ComAnim
    "li",      // 150 ComRefuel
    "lii",     // 151 ComTransport
    "l",       // 152 ComInvisible
    "lii",     // 153 ComSpaceShift
    "lii",     // 154 ComTimeShift
    "li",      // 155 ComHack
    "liii",    // 156 ComTeleportExit
    "lii",     // 157 ComHiddenCamera
    "lii",     // 158 ComContaminate
    "l",       // 159 ComUnload
    "lii",     // 160 ComGet
    "li",      // 161 ComGive
    "l",       // 162 ComCarabine
    "l",       // 163 ComSabre
    "li",      // 164 ComSailEvent
    "l",       // 165 ComStand
    "li",      // 166 ComAttackSoporific
    "li",      // 167 ComDismantle
    "li",      // 168 ComRecycle
    "li",      // 169 ComLinkToBase
    "liiii",   // 170 ComBuildBehemoth
    "lii",     // 171 AddComMoveXY
    "li",      // 172 AddComMoveUnit
    "li",      // 173 AddComMoveToArea
    "lii",     // 174 AddComAgressiveMove
    "li",      // 175 AddComAttackUnit
    "lii",     // 176 AddComAttackPlace
    "lii",     // 177 AddComCollect
    "lii",     // 178 AddComTurnXY
    "li",      // 179 AddComTurnUnit
    "li",      // 180 AddComEnterUnit
    "l",       // 181 AddComExitVehicle
    "l",       // 182 AddComExitBuilding
    "li",      // 183 AddComChangeProfession
    "li",      // 184 AddComResearch
    "liiii",   // 185 AddComConstruct
    "l",       // 186 AddComPause
    "l",       // 187 AddComCancel
    "li",      // 188 AddComHeal
    "li",      // 189 AddComRepairVehicle
    "li",      // 190 AddComRepairBuilding
    "lii",     // 191 AddComTameXY
    "liii",    // 192 AddComPlaceDelayedCharge
    "liii",    // 193 AddComPlaceRemoteCharge
    "l",       // 194 AddComFireExplosives
    "li",      // 195 AddComLinkTo
    "l",       // 196 AddComUnlink
    "l",       // 197 AddComCrawl
    "l",       // 198 AddComWalk
    "l",       // 199 AddComFree
    "l",       // 200 AddComHold
    "l",       // 201 AddComStop
    "li",      // 202 AddComWait
    "l",       // 203 AddComRemember
    "l",       // 204 AddComReturn
    "liiii",   // 205 AddComBuild
    "l",       // 206 AddComUpgrade
    "li",      // 207 AddComUpgradeLab
    "li",      // 208 AddComPlaceWeapon
    "li",      // 209 AddComAnim
    "li",      // 210 AddComRefuel
    "lii",     // 211 AddComTransport
    "l",       // 212 AddComInvisible
    "lii",     // 213 AddComSpaceShift
    "lii",     // 214 AddComTimeShift
    "li",      // 215 AddComHack
    "liii",    // 216 AddComTeleportExit
    "lii",     // 217 AddComHiddenCamera
    "lii",     // 218 AddComContaminate
    "l",       // 219 AddComUnload
    "lii",     // 220 AddComGet
    "li",      // 221 AddComGive
    "l",       // 222 AddComCarabine
    "l",       // 223 AddComSabre
    "li",      // 224 AddComSailEvent
    "l",       // 225 AddComStand
    "li",      // 226 AddComAttackSoporific
    "li",      // 227 AddComDismantle
    "li",      // 228 AddComRecycle
    "li",      // 229 AddComLinkToBase
    "liiii",   // 230 AddComBuildBehemoth
    "ii",      // 231 SetRememberedX
    "ii",      // 232 SetRememberedY
    "ii",      // 233 SetDir
    "li",      // 234 SetLives
    "li",      // 235 SetSide
    "ii",      // 236 SetSideBase
    "lii",     // 237 SetSkill
    "lii",     // 238 GiveSkillBonus
    "lii",     // 239 SetAttr
    "li",      // 240 SetFuel
    "li",      // 241 SetBLevel
    "li",      // 242 SetMark
    "iii",     // 243 TeleportExit
    "iii",     // 244 HiddenCamera
    "li",      // 245 SetLastMission
    "li",      // 246 GiveMissionExperience
    "i",       // 247 GetType
    "i",       // 248 GetNation
    "i",       // 249 GetIdent
    "i",       // 250 GetX
    "i",       // 251 GetY
    "i",       // 252 GetRememberedX
    "i",       // 253 GetRememberedY
    "i",       // 254 GetDir
    "i",       // 255 GetSide
    "l",       // 256 GetLives
    "i",       // 257 GetClass
    "i",       // 258 GetSex
    "li",      // 259 GetSkill
    "li",      // 260 GetAttr
    "l",       // 261 GetFuel
    "i",       // 262 GetEngine
    "i",       // 263 GetControl
    "i",       // 264 GetWeapon
    "i",       // 265 GetChassis
    "i",       // 266 GetBType
    "i",       // 267 GetBLevel
    "ii",      // 268 GetLabKind
    "i",       // 269 GetBWeapon
    "i",       // 270 GetExtPositions
    "i",       // 271 GetMark
    "iii",     // 272 ShiftX
    "iii",     // 273 ShiftY
    "i",       // 274 GetBase
    "ii",      // 275 GetResourceType
    "iii",     // 276 AddResourceType
    "iii",     // 277 SetResourceType
    "i",       // 278 GetEnergy
    "i",       // 279 GetResources
    "i",       // 280 CanCarry
    "i",       // 281 Carry
    "i",       // 282 CanCarryNext
    "ii",      // 283 GetResourceTypeXY
    "ii",      // 284 GetResourceAmountXY
    "iii",     // 285 ChangeResourceAmountXY
    "ii",      // 286 EraseResourceArea
    "ii",      // 287 GetResourceArea
    "l",       // 288 GetCargoType
    "li",      // 289 GetCargo
    "lii",     // 290 SetCargo
    "lii",     // 291 AddCargo
    "ii",      // 292 See
    "iii",     // 293 SeeXY
    "ii",      // 294 SeeArea
    "i",       // 295 GetFreeMode
    "ii",      // 296 GetDistUnits
    "iii",     // 297 GetDistUnitXY
    "iiii",    // 298 GetDistXY
    "ii",      // 299 GetDistUnitArea
    "i",       // 300 IsLive
    "i",       // 301 IsDead
    "i",       // 302 IsOK
    "i",       // 303 IsDying
    "i",       // 304 IsConstructed
    "i",       // 305 IsPlaced
    "l",       // 306 IsSelected
    "iii",     // 307 IsAt
    "ii",      // 308 IsInArea
    "iii",     // 309 InArea
    "i",       // 310 IsInUnit
    "i",       // 311 IsDrivenBy
    "i",       // 312 IsControledBy
    "i",       // 313 UnitsInside
    "i",       // 314 HasTask
    "i",       // 315 IsBusy
    "i",       // 316 IsIdle
    "i",       // 317 IsTamedBy
    "l",       // 318 Crawls
    "i",       // 319 WantsToAttack
    "i",       // 320 Attacks
    "ii",      // 321 GetTech
    "iii",     // 322 SetTech
    "ii",      // 323 GetRestrict
    "iib",     // 324 SetRestrict
    "ii",      // 325 Researched
    "ii",      // 326 GetTechProgress
    "iii",     // 327 SetTechProgress
    "l",       // 328 GetWorkingProgress
    "li",      // 329 SetWorkingProgress
    "iiii",    // 330 PlaceSeeing
    "iii",     // 331 RemoveSeeing
    "ii",      // 332 RevealFogArea
    "ii",      // 333 HideArea
    "ii",      // 334 ShowArea
    "",        // 335 ResetFog
    "li",      // 336 SetClass
    "s",       // 337 ChangeMissionObjectives
    "si",      // 338 HintSpec
    "s",       // 339 Hint
    "ss",      // 340 ChangeMap
    "",        // 341 ExitGame
    "i",       // 342 GetSideFog
    "ii",      // 343 ChangeSideFog
    "i",       // 344 FogOff
    "i",       // 345 BuildingsInProgress
    "iiii",    // 346 ReplaceEnvironment
    "ii",      // 347 RemoveEnvironment
    "ii",      // 348 RemoveEnvironmentWithoutRebuild
    "iiii",    // 349 PlaceEnvironment
    "iii",     // 350 PlaceRandEnvironment
    "ii",      // 351 IsEnvironment
    "iliii",   // 352 PlaceTreesToArea
    "i",       // 353 ListEnvironmentArea
    "l",       // 354 PlaceEnvironmentList
    "i",       // 355 RemoveEnvironmentArea
    "iii-",    // 356 KelmiteRocket
    "",        // 357 PrepareKelmiteRocket
    "ii",      // 358 KelmiteExplosion
    "-",       // 359 DebugLog
    "",        // 360 DebugLogAll
    "",        // 361 MultiplayerCRC
    "",        // 362 GetGraphicsGamma
    "i",       // 363 SetGraphicsGamma
    "",        // 364 GetGraphicsBrightness
    "i",       // 365 SetGraphicsBrightness
    "iis",     // 366 PlaySoundXY
    "",        // 367 StopMusic
    "s",       // 368 PlayMusic
    "s",       // 369 PlayMusicNoLoop
    "s",       // 370 AddMusic
    "s",       // 371 InsertMusic
    "",        // 372 MusicIsPlaying
    "i",       // 373 PrepareAttr
    "ii",      // 374 PrepareClassSkills
    "i",       // 375 PrepareSoldierSkills
    "i",       // 376 PrepareEngineerSkills
    "i",       // 377 PrepareMechanicSkills
    "i",       // 378 PrepareScientistSkills
    "l",       // 379 PrepareCustomSkills
    "iii",     // 380 PrepareHuman
    "ii",      // 381 PrepareSoldier
    "ii",      // 382 PrepareEngineer
    "ii",      // 383 PrepareMechanic
    "ii",      // 384 PrepareScientist
    "i",       // 385 WaitForMc
    "i",       // 386 ExistMc
    "i",       // 387 KillMc
    "i",       // 388 GetUnitMc
    "i",       // 389 GetMcUnits
    "il",      // 390 AddMcUnits
    "il",      // 391 RemoveMcUnits
    "i",       // 392 ClearMcUnits
    "ii",      // 393 GetMcUnitsSpec
    "ili",     // 394 AddMcUnitsSpec
    "ili",     // 395 RemoveMcUnitsSpec
    "ii",      // 396 ClearMcUnitsSpec
    "illlll",  // 397 McBase
    "illl",    // 398 McMove
    "il",      // 399 McRegistry
    "il",      // 400 McRegistryChangeOptions
    "iill",    // 401 McDefend
    "iill",    // 402 McAttack
    "iill",    // 403 McPatrol
    "ill",     // 404 McSkirmish
    "il",      // 405 McSSetPosList
    "illlli",  // 406 McSAddVehicles
    "iilllli", // 407 McSChangeVehicles
    "ill",     // 408 McSAddFortification
    "iill",    // 409 McSChangeFortification
    "il",      // 410 McSSetStrategy
    "ii",      // 411 McSGetVehList
    "ilb",     // 412 McSParking
    "l",       // 413 McSConditionalStrategyFilter
    "illl",    // 414 McRepair
    "iill",    // 415 McWithdraw
    "il",      // 416 McCustom
    "-",       // 417 GetBuildList
    "iiil",    // 418 SetBattleFlag
    "i",       // 419 KillBattleFlag
    "ii",      // 420 FindBattleFlag
    "i",       // 421 GetBattleFlagSide
    "ii",      // 422 ChangeBattleFlagSide
    "il",      // 423 ChangeBattleFlagOptions
    "ii",      // 424 SetAreaMapShow
    "iii",     // 425 MoveAreaXY
    "i",       // 426 GetMultiplayerSetting
    "i",       // 427 RaiseSailEvent
    "ii",      // 428 HexInfo
    "ii",      // 429 SendKelmiteRocket
    "ii",      // 430 CanBeResearched
    "ii",      // 431 PlaceWeaponTurret
    "i",       // 432 UnitsLinked
    "li",      // 433 FindMaxSkill
    "li",      // 434 FindMaxSkill2
    "i",       // 435 GetListOfCratesInArea
    "i",       // 436 GetUnitActivity
    "i",       // 437 GetTaskList
    "ii",      // 438 GetUnitNumber
    "lii",     // 439 FindNearestPoint
    "iii",     // 440 GetResourceVisibility
    "iii",     // 441 SetResourceVisibility
    "i",       // 442 GetListOfResourcesInArea
    "li",      // 443 FindMinSkill
    "ii",      // 444 CopyTasks
    "ii",      // 445 AddCopyTasks
    "il",      // 446 SetTaskList
    "il",      // 447 AddTaskList
    "iiiii",   // 448 CanBeConstructed
    "iiii",    // 449 CostOfVehicle
    "ii",      // 450 CostOfBuilding
    "i",       // 451 CostOfWeapon
    "ii",      // 452 SeeGreyArea
    "iii",     // 453 MineExplosion
    "iiii",    // 454 PlaceMine
    "i",       // 455 LaunchMine
    "iii",     // 456 LaunchMineAtPos
    "iii",     // 457 ViewMineAtPos
    "ii",      // 458 MineAtPos
    "i",       // 459 MineOfUnit
    "i",       // 460 RemoveMineOfUnit
    "i",       // 461 BuildingStatus
    "l",       // 462 ContactTime
    "l",       // 463 InBattle
    "i",       // 464 GetProperties
    "iii",     // 465 ImagineProperties
    "i",       // 466 CanCarryHowMuch
    "ib",      // 467 SetArtifactRes
    "iiii",    // 468 SetArtifactUse
    "i",       // 469 FindArtifact
    "ii",      // 470 PriorityAttack
    "ii",      // 471 DoNotAttack
    "ii",      // 472 NormalAttack
    "",        // 473 EnableExclamations
    "",        // 474 DisableExclamations
    "i",       // 475 AvailableChassisList
    "i",       // 476 AvailableEngineList
    "i",       // 477 AvailableControlList
    "i",       // 478 AvailableWeaponList
    "ii",      // 479 GetBuildingTechReq
    "i",       // 480 GetTechTechsReq
    "i",       // 481 GetTechLab
    "ii",      // 482 TechNationAvailable
    "iiiib",   // 483 TeleportUnit
    "iii",     // 484 GetCustomRate
    "i",       // 485 GetActResearch
    "iib",     // 486 SetSpecResearch
    "i",       // 487 SetNoActivity
    "ii",      // 488 ValidHex
    "iii",     // 489 Contaminate
    "l",       // 490 SelectUnits
    "l",       // 491 DeselectUnits
    "iii",     // 492 AddExperience
    "l",       // 493 RemoveTasks
    "ii",      // 494 EffectTeleport
    "iii",     // 495 ArtContamination
    "l",       // 496 ComForceInvisible
    "l",       // 497 AddComForceInvisible
    "",        // 498 EnableVideoExclamations
    "",        // 499 DisableVideoExclamations
    "ls",      // 500 SetBName
    "i",       // 501 AreaToMatrix
    "ll",      // 502 WaypointsFromMatrix
    "i",       // 503 SideShoot
    "i",       // 504 UnitShoot
    "ii",      // 505 SetUnitDisplayNumber
    "ii",      // 506 SetMultiScore
    "i",       // 507 GetMultiScore
    "",        // 508 ResetMultiScore
    "iiii",    // 509 Constructable
    "ii",      // 510 CopySkills
    "iiiii",   // 511 PlaceMinesToArea
    "il",      // 512 CheckMinesInArea
    "iil",     // 513 CheckBuildUpArea
    "",        // 514 AntiCheatCheck
    "i",       // 515 GetHumansKilled
    "",        // 516 ClearHumansKilled
    "ii",      // 517 AreaToList
    "",        // 518 IAmServer
    "",        // 519 PlayerCount
    "i",       // 520 ClearAllFogForSide
    "",        // 521 Multiplayer_Loose_Message
    "",        // 522 EnemyCount
    "",        // 523 FriendsCount
    "",        // 524 TeamsCount
    "i",       // 525 Multiplayer_GetPlayerSideNum
    "i",       // 526 Multiplayer_GetPlayerSex
    "sii",     // 527 LoadCharacter
    "iil",     // 528 RegenerateArea
    "il",      // 529 RegenerateUnits
    "i",       // 530 Multiplayer_GetPlayerIsSpec
    "",        // 531 IAmSpec
    "i",       // 532 Multiplayer_GetPlayerIsComp
    "ii",      // 533 GetBuildingShape
    "iii",     // 534 GetBuildingShape_Enlarge
    "iiiii-",  // 535 RemoveBuildingShapeFromArea
    "i",       // 536 SetNextMission
    "",        // 537 TurnFogOff
    "sbb",     // 538 MiniMapVideo_Play
    "",        // 539 MiniMapVideo_Stop
    "",        // 540 MiniMapVideo_IsActive
    "-ii",     // 541 GetUnitsNearUnit
    "i",       // 542 SetPerfectExperience
    "s",       // 543 SetAchievement
    "s",       // 544 LoadColorsTXT
    "",        // 545 GetMonth
    "ii",      // 546 GetHexInfo
    "s",       // 547 LoadPNGOverride
    "",        // 548 TimerStart
    "",        // 549 TimerEnd
    "iii",     // 550 SetWeather
    "iiisiii", // 551 CreateDepot
    "s",       // 552 CacheColorsTXT
    "ii",      // 553 GetEnvironmentType
    "ii",      // 554 IsEnvironmentDestroyable
    "i",       // 555 IsSleeping
    "i",       // 556 GetBuildingCost
    "iis",     // 557 PlaySoundXYLoop
    "i",       // 558 StopSound
    "s",       // 559 ToLua
    "i",       // 560 Multiplayer_GetPlayerIsDedi
    "s",       // 561 AddToLog
    "i",       // 562 Multiplayer_Comp_Loose_Message
    "i",       // 563 Char
    "si",      // 564 SetAchievementEX
    "bi",      // 565 GetRestrictions
    "liiii",   // 566 ComCraneBuild
    "liiii",   // 567 AddComCraneBuild
    "iii",     // 568 GetBinaryNumber
    "ii",      // 569 GetBioName
    "iii",     // 570 CanCreateBuildingXYD
    "i",       // 571 IsInvisible
    "",        // 572 SetPlayerSpectator
    "b",       // 573 AnimateTrees
    "-",       // 574 Round
    "-",       // 575 Trunc
    "l",       // 576 AddComSelfDestruction
    "l",       // 577 ComSelfDestruction
    "iis",     // 578 AddParticleCloud_Unit
    "iiis",    // 579 AddParticleCloud_XY
    "ib",      // 580 DeleteParticleCloud
    "iiiii",   // 581 SendCustomCommand
    "ii",      // 582 ForceExclamation
    "i",       // 583 UnitInBattle
    "",        // 584 InitHc_All
    "lb",      // 585 ForceSleep
    "is",      // 586 SayRadioNoFace
    "isbbbb",  // 587 SayEX
    "ss",      // 588 GetModINIParamS
    "ss",      // 589 GetModINIParamI
    "ss",      // 590 GetModINIParamB
    "iii",     // 591 AddExperience_NoLimit
    "li",      // 592 ComAnimCustom
};

// Each description follows the letters of the same built-in: i reads integer, b boolean, s string,
// l list and - varies, with parts split by semicolons, so "s-" for 30 becomes "p1 : string; p2 :
// varies". A built-in without arguments carries its own name instead of an empty text. The wording
// follows the letter in the table, not the dispatcher's override, which is why 574 says varies
// although a real is passed. call_sail_fce converts by the letters and never reads this text, so
// changing a letter means changing the description by hand. The bracketed pair of literals for 551
// is one entry, joined by the compiler.
const char* const sfce_var_names[kSailFunctions] = {
    "list : list; index : integer; item : varies",
    "p1 : list; p2 : integer; p3 : varies",
    "p1 : list; p2 : integer",
    "ExclusiveOn",
    "ExclusiveOff",
    "DialogueOn",
    "DialogueOff",
    "InGameOn",
    "InGameOff",
    "Randomize",
    "RandomizeAll",
    "p1 : integer; p2 : integer",
    "p1 : integer",
    "p1 : integer; p2 : integer; p3 : integer",
    "p1 : boolean",
    "p1 : integer; p2 : boolean",
    "p1 : integer; p2 : integer; p3 : integer; p4 : boolean",
    "InitUc",
    "InitHc",
    "InitVc",
    "InitBc",
    "SaveForQuickRestart",
    "p1 : string",
    "p1 : string",
    "p1 : string",
    "p1 : string",
    "p1 : string",
    "p1 : string",
    "p1 : string",
    "p1 : string; p2 : varies",
    "p1 : string",
    "p1 : string; p2 : integer",
    "p1 : string; p2 : integer; p3 : integer",
    "p1 : string",
    "p1 : string; p2 : integer",
    "p1 : string; p2 : integer",
    "p1 : string",
    "p1 : list; p2 : string",
    "p1 : varies; p2 : string",
    "p1 : string",
    "p1 : string",
    "p1 : string; p2 : integer; p3 : integer; p4 : list; p5 : list",
    "p1 : list",
    "CreateHuman",
    "CreateVehicle",
    "CreateBuilding",
    "p1 : integer; p2 : integer; p3 : integer",
    "p1 : integer; p2 : integer; p3 : integer; p4 : boolean",
    "p1 : integer; p2 : integer; p3 : boolean",
    "p1 : integer; p2 : integer; p3 : integer; p4 : integer; p5 : boolean",
    "p1 : integer; p2 : boolean",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer; p3 : integer; p4 : boolean",
    "p1 : integer; p2 : integer; p3 : boolean",
    "p1 : integer; p2 : integer; p3 : integer; p4 : integer; p5 : boolean",
    "p1 : integer; p2 : boolean",
    "p1 : integer; p2 : integer; p3 : integer; p4 : integer; p5 : boolean",
    "p1 : integer; p2 : integer; p3 : integer; p4 : boolean",
    "p1 : integer; p2 : integer; p3 : integer; p4 : integer; p5 : integer; p6 : boolean",
    "p1 : integer; p2 : integer; p3 : boolean",
    "p1 : integer; p2 : integer; p3 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : list",
    "p1 : integer; p2 : list",
    "p1 : integer; p2 : list",
    "p1 : list; p2 : list",
    "p1 : list; p2 : integer; p3 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer",
    "p1 : varies; p2 : varies",
    "p1 : varies; p2 : varies",
    "p1 : varies; p2 : varies",
    "p1 : varies; p2 : varies",
    "p1 : integer; p2 : integer; p3 : integer; p4 : boolean",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : boolean",
    "p1 : integer",
    "p1 : integer; p2 : integer",
    "p1 : list",
    "p1 : integer; p2 : integer",
    "p1 : list",
    "p1 : integer; p2 : string",
    "p1 : integer; p2 : string",
    "p1 : integer; p2 : string",
    "p1 : integer; p2 : string",
    "p1 : integer; p2 : string",
    "p1 : integer; p2 : string",
    "p1 : integer; p2 : string",
    "p1 : integer; p2 : string",
    "p1 : string",
    "p1 : string",
    "p1 : string; p2 : list",
    "p1 : string; p2 : list",
    "p1 : string",
    "p1 : string; p2 : integer",
    "p1 : string",
    "YouWin",
    "p1 : string",
    "YouDidSomethingExtraordinary",
    "YouWinInMultiplayer",
    "YouLostInMultiplayer",
    "p1 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer",
    "p1 : list; p2 : integer; p3 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer; p3 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer; p3 : integer",
    "p1 : list; p2 : integer; p3 : integer",
    "p1 : list; p2 : integer; p3 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer",
    "p1 : list",
    "p1 : list",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer; p3 : integer; p4 : integer; p5 : integer",
    "p1 : list",
    "p1 : list",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer; p3 : integer",
    "p1 : list; p2 : integer; p3 : integer; p4 : integer",
    "p1 : list; p2 : integer; p3 : integer; p4 : integer",
    "p1 : list",
    "p1 : list; p2 : integer",
    "p1 : list",
    "p1 : list",
    "p1 : list",
    "p1 : list",
    "p1 : list",
    "p1 : list",
    "p1 : list; p2 : integer",
    "p1 : list",
    "p1 : list",
    "p1 : list; p2 : integer; p3 : integer; p4 : integer; p5 : integer",
    "p1 : list",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer; p3 : integer",
    "p1 : list",
    "p1 : list; p2 : integer; p3 : integer",
    "p1 : list; p2 : integer; p3 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer; p3 : integer; p4 : integer",
    "p1 : list; p2 : integer; p3 : integer",
    "p1 : list; p2 : integer; p3 : integer",
    "p1 : list",
    "p1 : list; p2 : integer; p3 : integer",
    "p1 : list; p2 : integer",
    "p1 : list",
    "p1 : list",
    "p1 : list; p2 : integer",
    "p1 : list",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer; p3 : integer; p4 : integer; p5 : integer",
    "p1 : list; p2 : integer; p3 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer; p3 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer; p3 : integer",
    "p1 : list; p2 : integer; p3 : integer",
    "p1 : list; p2 : integer; p3 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer",
    "p1 : list",
    "p1 : list",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer; p3 : integer; p4 : integer; p5 : integer",
    "p1 : list",
    "p1 : list",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer; p3 : integer",
    "p1 : list; p2 : integer; p3 : integer; p4 : integer",
    "p1 : list; p2 : integer; p3 : integer; p4 : integer",
    "p1 : list",
    "p1 : list; p2 : integer",
    "p1 : list",
    "p1 : list",
    "p1 : list",
    "p1 : list",
    "p1 : list",
    "p1 : list",
    "p1 : list; p2 : integer",
    "p1 : list",
    "p1 : list",
    "p1 : list; p2 : integer; p3 : integer; p4 : integer; p5 : integer",
    "p1 : list",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer; p3 : integer",
    "p1 : list",
    "p1 : list; p2 : integer; p3 : integer",
    "p1 : list; p2 : integer; p3 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer; p3 : integer; p4 : integer",
    "p1 : list; p2 : integer; p3 : integer",
    "p1 : list; p2 : integer; p3 : integer",
    "p1 : list",
    "p1 : list; p2 : integer; p3 : integer",
    "p1 : list; p2 : integer",
    "p1 : list",
    "p1 : list",
    "p1 : list; p2 : integer",
    "p1 : list",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer; p3 : integer; p4 : integer; p5 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer",
    "p1 : integer; p2 : integer",
    "p1 : list; p2 : integer; p3 : integer",
    "p1 : list; p2 : integer; p3 : integer",
    "p1 : list; p2 : integer; p3 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer",
    "p1 : integer; p2 : integer; p3 : integer",
    "p1 : integer; p2 : integer; p3 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : list",
    "p1 : integer",
    "p1 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer",
    "p1 : list",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer; p2 : integer; p3 : integer",
    "p1 : integer; p2 : integer; p3 : integer",
    "p1 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer; p3 : integer",
    "p1 : integer; p2 : integer; p3 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer; p3 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer",
    "p1 : list",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer; p3 : integer",
    "p1 : list; p2 : integer; p3 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer; p3 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer; p3 : integer",
    "p1 : integer; p2 : integer; p3 : integer; p4 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : list",
    "p1 : integer; p2 : integer; p3 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer; p3 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : list",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer; p3 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer; p3 : boolean",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer; p3 : integer",
    "p1 : list",
    "p1 : list; p2 : integer",
    "p1 : integer; p2 : integer; p3 : integer; p4 : integer",
    "p1 : integer; p2 : integer; p3 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer",
    "ResetFog",
    "p1 : list; p2 : integer",
    "p1 : string",
    "p1 : string; p2 : integer",
    "p1 : string",
    "p1 : string; p2 : string",
    "ExitGame",
    "p1 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer; p2 : integer; p3 : integer; p4 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer; p3 : integer; p4 : integer",
    "p1 : integer; p2 : integer; p3 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : list; p3 : integer; p4 : integer; p5 : integer",
    "p1 : integer",
    "p1 : list",
    "p1 : integer",
    "p1 : integer; p2 : integer; p3 : integer; p4 : varies",
    "PrepareKelmiteRocket",
    "p1 : integer; p2 : integer",
    "p1 : varies",
    "DebugLogAll",
    "MultiplayerCRC",
    "GetGraphicsGamma",
    "p1 : integer",
    "GetGraphicsBrightness",
    "p1 : integer",
    "p1 : integer; p2 : integer; p3 : string",
    "StopMusic",
    "p1 : string",
    "p1 : string",
    "p1 : string",
    "p1 : string",
    "MusicIsPlaying",
    "p1 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : list",
    "p1 : integer; p2 : integer; p3 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer; p2 : list",
    "p1 : integer; p2 : list",
    "p1 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : list; p3 : integer",
    "p1 : integer; p2 : list; p3 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : list; p3 : list; p4 : list; p5 : list; p6 : list",
    "p1 : integer; p2 : list; p3 : list; p4 : list",
    "p1 : integer; p2 : list",
    "p1 : integer; p2 : list",
    "p1 : integer; p2 : integer; p3 : list; p4 : list",
    "p1 : integer; p2 : integer; p3 : list; p4 : list",
    "p1 : integer; p2 : integer; p3 : list; p4 : list",
    "p1 : integer; p2 : list; p3 : list",
    "p1 : integer; p2 : list",
    "p1 : integer; p2 : list; p3 : list; p4 : list; p5 : list; p6 : integer",
    "p1 : integer; p2 : integer; p3 : list; p4 : list; p5 : list; p6 : list; p7 : integer",
    "p1 : integer; p2 : list; p3 : list",
    "p1 : integer; p2 : integer; p3 : list; p4 : list",
    "p1 : integer; p2 : list",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : list; p3 : boolean",
    "p1 : list",
    "p1 : integer; p2 : list; p3 : list; p4 : list",
    "p1 : integer; p2 : integer; p3 : list; p4 : list",
    "p1 : integer; p2 : list",
    "p1 : varies",
    "p1 : integer; p2 : integer; p3 : integer; p4 : list",
    "p1 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : list",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer; p3 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer",
    "p1 : list; p2 : integer",
    "p1 : list; p2 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer; p2 : integer",
    "p1 : list; p2 : integer; p3 : integer",
    "p1 : integer; p2 : integer; p3 : integer",
    "p1 : integer; p2 : integer; p3 : integer",
    "p1 : integer",
    "p1 : list; p2 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : list",
    "p1 : integer; p2 : list",
    "p1 : integer; p2 : integer; p3 : integer; p4 : integer; p5 : integer",
    "p1 : integer; p2 : integer; p3 : integer; p4 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer; p3 : integer",
    "p1 : integer; p2 : integer; p3 : integer; p4 : integer",
    "p1 : integer",
    "p1 : integer; p2 : integer; p3 : integer",
    "p1 : integer; p2 : integer; p3 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : list",
    "p1 : list",
    "p1 : integer",
    "p1 : integer; p2 : integer; p3 : integer",
    "p1 : integer",
    "p1 : integer; p2 : boolean",
    "p1 : integer; p2 : integer; p3 : integer; p4 : integer",
    "p1 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer",
    "EnableExclamations",
    "DisableExclamations",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer; p3 : integer; p4 : integer; p5 : boolean",
    "p1 : integer; p2 : integer; p3 : integer",
    "p1 : integer",
    "p1 : integer; p2 : integer; p3 : boolean",
    "p1 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer; p3 : integer",
    "p1 : list",
    "p1 : list",
    "p1 : integer; p2 : integer; p3 : integer",
    "p1 : list",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer; p3 : integer",
    "p1 : list",
    "p1 : list",
    "EnableVideoExclamations",
    "DisableVideoExclamations",
    "p1 : list; p2 : string",
    "p1 : integer",
    "p1 : list; p2 : list",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer",
    "ResetMultiScore",
    "p1 : integer; p2 : integer; p3 : integer; p4 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer; p3 : integer; p4 : integer; p5 : integer",
    "p1 : integer; p2 : list",
    "p1 : integer; p2 : integer; p3 : list",
    "AntiCheatCheck",
    "p1 : integer",
    "ClearHumansKilled",
    "p1 : integer; p2 : integer",
    "IAmServer",
    "PlayerCount",
    "p1 : integer",
    "Multiplayer_Loose_Message",
    "EnemyCount",
    "FriendsCount",
    "TeamsCount",
    "p1 : integer",
    "p1 : integer",
    "p1 : string; p2 : integer; p3 : integer",
    "p1 : integer; p2 : integer; p3 : list",
    "p1 : integer; p2 : list",
    "p1 : integer",
    "IAmSpec",
    "p1 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer; p3 : integer",
    "p1 : integer; p2 : integer; p3 : integer; p4 : integer; p5 : integer; p6 : varies",
    "p1 : integer",
    "TurnFogOff",
    "p1 : string; p2 : boolean; p3 : boolean",
    "MiniMapVideo_Stop",
    "MiniMapVideo_IsActive",
    "p1 : varies; p2 : integer; p3 : integer",
    "p1 : integer",
    "p1 : string",
    "p1 : string",
    "GetMonth",
    "p1 : integer; p2 : integer",
    "p1 : string",
    "TimerStart",
    "TimerEnd",
    "p1 : integer; p2 : integer; p3 : integer",
    ("p1 : integer; p2 : integer; p3 : integer; p4 : string; p5 : integer; p6 : integer; p7 : "
     "integer"),
    "p1 : string",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer",
    "p1 : integer",
    "p1 : integer; p2 : integer; p3 : string",
    "p1 : integer",
    "p1 : string",
    "p1 : integer",
    "p1 : string",
    "p1 : integer",
    "p1 : integer",
    "p1 : string; p2 : integer",
    "p1 : boolean; p2 : integer",
    "p1 : list; p2 : integer; p3 : integer; p4 : integer; p5 : integer",
    "p1 : list; p2 : integer; p3 : integer; p4 : integer; p5 : integer",
    "p1 : integer; p2 : integer; p3 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer; p2 : integer; p3 : integer",
    "p1 : integer",
    "SetPlayerSpectator",
    "p1 : boolean",
    "p1 : varies",
    "p1 : varies",
    "p1 : list",
    "p1 : list",
    "p1 : integer; p2 : integer; p3 : string",
    "p1 : integer; p2 : integer; p3 : integer; p4 : string",
    "p1 : integer; p2 : boolean",
    "p1 : integer; p2 : integer; p3 : integer; p4 : integer; p5 : integer",
    "p1 : integer; p2 : integer",
    "p1 : integer",
    "InitHc_All",
    "p1 : list; p2 : boolean",
    "p1 : integer; p2 : string",
    "p1 : integer; p2 : string; p3 : boolean; p4 : boolean; p5 : boolean; p6 : boolean",
    "p1 : string; p2 : string",
    "p1 : string; p2 : string",
    "p1 : string; p2 : string",
    "p1 : integer; p2 : integer; p3 : integer",
    "p1 : list; p2 : integer",
};

} // namespace kelm
