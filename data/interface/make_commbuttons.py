#!/usr/bin/env python3
# Writes the demo's command panel file "interface\CommButtons.dat": the pages of the demo's unit
# categories (humans and their classes, vehicles, buildings and the factory, with a build page
# for engineers) and the buttons they show. Pages and buttons are named here; the numbers come
# from the game's own lists: the commands from sail/world/game_ui_defs.h and the icon table's
# names from sail/world/game_ui_defs.cpp (a button is named as its command's row), the texts
# from core/text/text_ids.h. The button at index i gives command i, except at the indexes the game's
# button substitutions name, which hold the buttons the substitutions put in their place; the
# commands those indexes displace follow the first 248 buttons. With a fifth name it also writes
# the command icons' file "Interface\Buttons.txt": for every named icon the cell of its button's
# picture in the button sheet (make_commbutton_icons.py: three cells to a row, a picture's normal
# frame in the second column of its row), half-size for the icons the pages show in a split slot,
# whose half buttons each show the left half of their own picture.
#   make_commbuttons.py <game_ui_defs.h> <game_ui_defs.cpp> <text_ids.h> <out.dat> [Buttons.txt]
import re
import struct
import sys

defs_h, defs_cpp, texts_h, out = sys.argv[1:5]
icons_out = sys.argv[5] if len(sys.argv) > 5 else None

icons = {}
tech_types = {}
for name, value in re.findall(r"\b(IT[G]?_\w+) = (\d+),", open(defs_h).read()):
    icons.setdefault(name, int(value))
for name, value in re.findall(r"\b(TT_\w+) = (\d+),", open(defs_h).read()):
    tech_types[name] = int(value)
row_names = {icon: short for icon, short in
             re.findall(r'\{(IT[G]?_\w+), "IT[G]?_\w+", \d+, "([^"]*)"', open(defs_cpp).read())}
texts = {name: int(value) for name, value in re.findall(r"X\((TID_\w+), (\d+)\)", open(texts_h).read())}

# The buttons the substitutions put at fixed indexes.
SUBSTITUTES = {
    10: "IT_SleepOn", 14: "IT_TimeShifting", 18: "IT_FireExp", 19: "IT_FireExp",
    38: "IT_CraneRepairBuilding", 43: "IT_EverybodyExit", 44: "IT_ExitBuilding",
    126: "IT_LR_Tech2", 127: "IT_LR_Tech3", 129: "IT_LR_Weap2", 130: "IT_LR_Weap3",
    132: "IT_LR_Sib2", 133: "IT_LR_Sib3", 135: "IT_LR_Comp2", 136: "IT_LR_Comp3",
    138: "IT_LR_Opto2", 139: "IT_LR_Opto3", 141: "IT_LR_ST2", 142: "IT_LR_ST3",
    144: "IT_LR_Bio2", 145: "IT_LR_Bio3",
    150: "IT_CP_AmericanSniper", 151: "IT_CP_RussianBazooker", 152: "IT_CP_ArabianMortarer",
    153: "IT_CP_Kamikaze", 175: "ITG_VehTransport", 179: "ITG_VehBuild",
    186: "ITG_OptoResearch1", 187: "ITG_OptoResearch2", 188: "ITG_BioResearch1",
    189: "ITG_BioResearch2", 190: "ITG_WeaponResearch1", 191: "ITG_WeaponResearch2",
    192: "ITG_TimeResearch1", 193: "ITG_TimeResearch2", 194: "ITG_CompResearch1",
    195: "ITG_CompResearch2", 196: "ITG_SibResearch1", 197: "ITG_SibResearch2",
    198: "ITG_LabBasicResearch", 200: "IT_ActionPause", 201: "IT_ActionResume",
    202: "IT_ActionCancel", 203: "IT_Link", 204: "IT_Unlink", 205: "IT_CT_Link",
    206: "IT_CT_Unlink", 214: "ITG_ReplaceWeapon", 215: "IT_CancelPlaceWeapon",
    232: "IT_Patrol", 233: "IT_ActionCancel",
}
for k in range(1, 16):
    SUBSTITUTES[215 + k] = "IT_UseArtefact%d" % k

# The hint text of a command: TID_ui_comm_bt_hint_<name without IT_/ITG_>, when there is one.
def hint_of(icon):
    short = re.sub(r"^ITG?_", "", icon)
    return texts.get("TID_ui_comm_bt_hint_" + short, 0)

# The picture of a command: one of the rows the icon maker draws, by the command's group.
PICTURES = [
    ("IT_Move", 0), ("IT_Stop", 1), ("IT_FortStop", 1), ("IT_Attack", 2), ("IT_AttackGround", 3),
    ("IT_Walk", 4), ("IT_Crawl", 5), ("IT_Free", 6), ("IT_Hold", 7), ("IT_StandGround", 7),
    ("IT_ExitVehicle", 8), ("IT_ExitBuilding", 8), ("IT_EverybodyExit", 8),
    ("IT_ConstructVehicle", 9), ("IT_PlaceWeapon", 10), ("IT_PlaceWeapon2", 10),
    ("IT_ActionPause", 11), ("IT_ActionResume", 12), ("IT_ActionCancel", 13),
    ("IT_IconGroupCancel", 14), ("IT_IconGroupCancel2", 14), ("ITG_Build", 15),
    ("IT_RepairBuilding", 16), ("IT_RepairVehicle", 16), ("IT_Heal", 17), ("IT_Tame", 17),
    ("IT_DismantleBuilding", 18), ("IT_RecycleVehicle", 18), ("IT_UpgradeBuilding", 19),
    ("IT_CargoUnload", 20), ("IT_PutDown", 20),
]
def picture_of(icon):
    for name, row in PICTURES:
        if name == icon:
            return row
    if icon.startswith("IT_B_") or icon.startswith("IT_FE_"):
        return 21
    if icon.startswith("IT_LR_") or icon.startswith("ITG_"):
        return 22
    if icon.startswith("IT_CP_"):
        return 23
    return 24

by_number = {v: k for k, v in icons.items() if k != "IT_ICONTYPE_END"}
buttons = []  # (name, command)
for i in range(248):
    buttons.append(SUBSTITUTES.get(i, by_number[i]))
for i in range(248):
    if by_number[i] not in buttons[:248] or i in SUBSTITUTES:
        if by_number[i] not in buttons:
            buttons.append(by_number[i])

def number(icon):
    # The command's own place, else the first button giving it.
    n = icons[icon]
    if n < 248 and buttons[n] == icon:
        return n + 1
    return buttons.index(icon) + 1

# Pages: (name, id, base name or None, {slot: icon or (icon, icon) or -1}, {button: next page}).
PAGES = [
    ("Human", "TT_Human", None,
     {0: "IT_Move", 1: "IT_Stop", 2: "IT_Attack", 3: ("IT_Walk", "IT_Crawl"),
      4: ("IT_Free", "IT_Hold"), 5: "IT_StandGround", 6: "IT_ExitBuilding", 7: "IT_PutDown"}),
    ("Soldier", "TT_Soldier", "Human", {8: "IT_AttackGround"}),
    ("Engineer", "TT_Engineer", "Human", {7: "IT_RepairBuilding", 8: "ITG_Build"}),
    ("Mechanic", "TT_Mechanic", "Human", {7: "IT_RepairVehicle"}),
    ("Scientist", "TT_Scientist", "Human", {7: "IT_Heal", 8: "IT_Tame"}),
    ("Build", "Build", None,
     {0: "IT_B_Depot", 1: "IT_B_WorkShop", 2: "IT_B_Armoury", 3: "IT_B_BasicLab",
      4: "IT_B_PowerPlantSolar", 5: "IT_B_Bunker", 6: "IT_B_BWorks", 7: "IT_FE_Track",
      8: "IT_IconGroupCancel"}),
    ("Vehicle", "TT_Vehicle", None,
     {0: "IT_Move", 1: "IT_Stop", 2: "IT_Attack", 3: "IT_AttackGround", 4: "IT_ExitVehicle",
      5: ("IT_Free", "IT_Hold"), 6: "IT_StandGround", 7: "IT_CargoUnload",
      8: "IT_RecycleVehicle"}),
    ("Building", "TT_Building", None,
     {0: "IT_Attack", 1: "IT_FortStop", 2: "IT_EverybodyExit", 6: "IT_UpgradeBuilding",
      7: "IT_DismantleBuilding"}),
    ("Factory", "TT_Factory", "Building",
     {0: "IT_ConstructVehicle", 1: "IT_ActionPause", 3: "IT_ActionCancel", 4: "IT_FE_Track"}),
    ("Workshop", "TT_Workshop", "Factory", {}),
    ("Depot", "TT_Depot", "Building", {0: "IT_CP_Engineer"}),
    ("Warehouse", "TT_Warehouse", "Depot", {}),
    ("Bunker", "TT_Bunker", "Building",
     {3: ("IT_PlaceWeapon", "IT_CancelPlaceWeapon"), 7: -1}),
    ("Turret", "TT_Turret", "Bunker", {}),
    ("Solar plant", "TT_PowerPlantSolar", "Building", {0: -1, 1: -1}),
    ("Laboratory", "TT_BasicLab", "Building",
     {0: "IT_CP_Scientist", 1: "ITG_UpgradeLab1", 3: "IT_ActionPause", 4: "IT_ActionCancel"}),
    ("Upgraded laboratory", "TT_UpgrLab", "Laboratory", {1: "ITG_UpgradeLab2"}),
    ("Full laboratory", "TT_FinalLab", "Laboratory", {1: -1}),
]
NEXT = {"ITG_Build": "Build"}

# Every other unit category shows its kind's page (buildings of no category, the wall and the
# lab modules, are TT_None).
HUMAN_KINDS = {"TT_Sniper", "TT_Bazooker", "TT_ApemanEngineer", "TT_Noble"}
VEHICLE_KINDS = {"TT_Behemoth"}
named = {p[1] for p in PAGES}
for tt, value in sorted(tech_types.items(), key=lambda item: item[1]):
    if value >= tech_types["TT_TECHTYPES_END"] or tt in named:
        continue
    base = "Human" if tt in HUMAN_KINDS else "Vehicle" if tt in VEHICLE_KINDS else "Building"
    PAGES.append((tt[3:], tt, base, {}))

names = [p[0] for p in PAGES]
page_ids = []
for i, (name, tt, base, slots) in enumerate(PAGES):
    # A page reached only through a button gets the ID 69 + its index.
    page_ids.append(tech_types[tt] if tt in tech_types else 69 + i)

def short_string(s):
    b = s.encode("latin-1")[:50]
    return bytes([len(b)]) + b + b"\0" * (50 - len(b))

data = struct.pack("<ii", len(PAGES), len(buttons))
for i, (name, tt, base, slots) in enumerate(PAGES):
    layout = [[[0, 0] for _ in range(9)] for _ in range(4)]
    for slot, what in slots.items():
        halves = [-1, -1] if what == -1 else list(what) if isinstance(what, tuple) else [what]
        for nation in range(4):
            for h, icon in enumerate(halves):
                layout[nation][slot][h] = icon if isinstance(icon, int) else number(icon)
    data += struct.pack("<HH", page_ids[i], names.index(base) + 1 if base else 0)
    data += short_string(name)
    for nation in layout:
        for slot in nation:
            data += struct.pack("<hh", *slot)
for icon in buttons:
    nxt = names.index(NEXT[icon]) + 1 if icon in NEXT else 0
    command = icons[icon]
    data += short_string(row_names.get(icon) or icon)
    data += struct.pack("<HHHHBH", picture_of(icon), 0, 0, nxt, 0, command)
    data += short_string("")
    data += struct.pack("<HH", hint_of(icon), 0)
with open(out, "wb") as f:
    f.write(data)

if icons_out:
    halves = {icon for _, _, _, slots in PAGES for what in slots.values()
              if isinstance(what, tuple) for icon in what}
    # A name reaches the first row bearing it (letter case ignored): a later row of the same
    # name ("Infect") is left out.
    first_row = {}
    for icon, name in row_names.items():
        first_row.setdefault(name.lower(), icon)
    lines, placed = [], set()
    for icon in buttons:
        name = row_names.get(icon)
        if not name or icon in placed or first_row[name.lower()] != icon:
            continue
        placed.add(icon)
        lines.append("%d %d 0 %s" % (3 * picture_of(icon) + 2, 1 if icon in halves else 0, name))
    with open(icons_out, "w") as f:
        f.write("\n".join(lines) + "\n")
