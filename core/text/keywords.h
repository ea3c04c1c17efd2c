// The keyword table of the keyword stream: every keyword's number (its byte in the binary form)
// and text (its word in the text form), and the case-blind lookup from text to number that the
// text form reads with. The texts are stored files' words and stay as they are, misspellings
// included.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelm {

// The highest keyword number, and the bound that keyword_text and UnexpectedKeyword check before
// they index cidents. A new keyword needs this raised and a text added to the table together.
constexpr int32_t ncidents = 247;
// Lies above ncidents, so it can never be mistaken for a keyword. The numbers 248 to 254 between
// the two are unused.
constexpr int32_t C_END_OF_MAP_FILE = 255;
// Markers of a unit's extra-data block.
constexpr int32_t SEXTRA_UNIT = 1;
// Has the same value as C_END_OF_MAP_FILE, so the byte alone does not tell the two apart. Code
// that reads such a block must take this marker itself; left in the stream, the next rdc would
// return 255 and a loader's loop would stop early.
constexpr int32_t SEXTRA_UNIT_END = 255;

// These numbers are the bytes stored in binary files, so changing one makes existing files read as
// different keywords. The text form stores the word instead: wrc(C_SIZE) writes the byte 3 in
// binary and the word cidents[3] in text.
constexpr int32_t C_MAIN_DEFINITIONS = 1;
// A block's start and end are two independent keywords. The stream functions do not match them up,
// so the code reading a section has to watch for the end itself.
constexpr int32_t C_END_OF_MAIN_DEFINITIONS = 2;
constexpr int32_t C_SIZE = 3;
constexpr int32_t C_TICK = 4;
constexpr int32_t C_HEXES = 5;
constexpr int32_t C_END_OF_HEXES = 6;
constexpr int32_t C_LINE = 7;
constexpr int32_t C_NODES = 8;
constexpr int32_t C_END_OF_NODES = 9;
constexpr int32_t C_ENVIROMENT = 10;
constexpr int32_t C_END_OF_ENVIROMENT = 11;
constexpr int32_t C_ON_HEX = 12;
constexpr int32_t C_SET = 13;
constexpr int32_t C_TREE = 14;
constexpr int32_t C_UNITS = 15;
constexpr int32_t C_END_OF_UNITS = 16;
// One letter apart from C_UNITS (15), and both are plain int32_t, so the compiler accepts one in
// place of the other. The same care is needed with C_TASK and C_TASKS, C_BASE and C_BASES, C_AREA
// and C_AREAS.
constexpr int32_t C_UNIT = 17;
constexpr int32_t C_POS = 18;
constexpr int32_t C_SIDE = 19;
constexpr int32_t C_HP = 20;
constexpr int32_t C_SPEED = 21;
constexpr int32_t C_ACTION = 22;
constexpr int32_t C_STATE = 23;
constexpr int32_t C_PLAN = 24;
constexpr int32_t C_ATTACK = 25;
constexpr int32_t C_SELECTION = 26;
constexpr int32_t C_TASKS = 27;
constexpr int32_t C_END_OF_TASKS = 28;
constexpr int32_t C_TASK = 29;
constexpr int32_t C_DRAW = 30;
constexpr int32_t C_FROM_TO_POS = 31;
constexpr int32_t C_FROM_TO_XY = 32;
constexpr int32_t C_LAST_ACTION = 33;
constexpr int32_t C_TYPE = 34;
constexpr int32_t C_MOVE = 35;
constexpr int32_t C_HUMAN = 36;
constexpr int32_t C_NAME = 37;
constexpr int32_t C_ATTR = 38;
constexpr int32_t C_SKILLS = 39;
constexpr int32_t C_INSIDE = 40;
constexpr int32_t C_COLORS = 41;
constexpr int32_t C_SEQ = 42;
constexpr int32_t C_VEHICLE = 43;
constexpr int32_t C_NATION = 44;
constexpr int32_t C_DRIVER = 45;
constexpr int32_t C_WEAPON_DEST_DIR = 46;
constexpr int32_t C_ANIM = 47;
constexpr int32_t C_LEAN = 48;
constexpr int32_t C_SMOKE_INTENSITY = 49;
constexpr int32_t C_SMOKE_ELEMENTS = 50;
constexpr int32_t C_USER_INTERFACE = 51;
constexpr int32_t C_END_OF_USER_INTERFACE = 52;
constexpr int32_t C_ACTIVE_UNIT = 53;
constexpr int32_t C_NUMBERED_GROUP = 54;
constexpr int32_t C_VIEW = 55;
constexpr int32_t C_DEFINITION = 56;
constexpr int32_t C_END_OF_DEFINITION = 57;
constexpr int32_t C_GAME_STATE = 58;
constexpr int32_t C_END_OF_GAME_STATE = 59;
constexpr int32_t C_BUILDING = 60;
constexpr int32_t C_COLOR_CODE = 61;
constexpr int32_t C_SEQ_REC = 62;
constexpr int32_t C_IS_DRIVER = 63;
constexpr int32_t C_IS_LAKE = 64;
constexpr int32_t C_MOUSE_TEXTS = 65;
constexpr int32_t C_PLAYER_NUMBER = 66;
constexpr int32_t C_GRASS_COLOR = 67;
constexpr int32_t C_RANDOMS = 68;
constexpr int32_t C_END_OF_RANDOMS = 69;
constexpr int32_t C_RANDOM_SEED = 70;
constexpr int32_t C_WIND_TIME = 71;
constexpr int32_t C_WIND_STRENGTH = 72;
constexpr int32_t C_WIND_SCATTER = 73;
constexpr int32_t C_FACE = 74;
constexpr int32_t C_GROUND_BMP = 75;
constexpr int32_t C_MAP_GBI = 76;
constexpr int32_t C_WATER_BINIMAGE = 77;
constexpr int32_t C_WATERFALL = 78;
constexpr int32_t C_EAGLES = 79;
constexpr int32_t C_WAVES = 80;
// Has its own end, 82; a loop reading this block must not wait for C_END_OF_UNITS (16).
constexpr int32_t C_NEW_UNITS = 81;
constexpr int32_t C_END_OF_NEW_UNITS = 82;
constexpr int32_t C_UNITMODE = 83;
constexpr int32_t C_WEAPON_LOADING = 84;
constexpr int32_t C_ANIM_STATES = 85;
constexpr int32_t C_DYING = 86;
constexpr int32_t C_CLASS = 87;
constexpr int32_t C_SEX = 88;
constexpr int32_t C_CHASSIS = 89;
constexpr int32_t C_COMBINATION = 90;
constexpr int32_t C_ANIM_BODY = 91;
constexpr int32_t C_ANIM_LEGS = 92;
constexpr int32_t C_BLOOD = 93;
constexpr int32_t C_WATER_COLORS = 94;
constexpr int32_t C_MUCHY_RECT = 95;
constexpr int32_t C_ANIMGROUND = 96;
constexpr int32_t C_END_OF_ANIMGROUND = 97;
// Unlike C_NODES (8, ended by 9), this keyword has no C_END_OF partner in the table.
constexpr int32_t C_EXTERNAL_NODES = 98;
constexpr int32_t C_LEVEL = 99;
constexpr int32_t C_IS_MASON = 100;
constexpr int32_t C_IS_INSIDE = 101;
constexpr int32_t C_BASES = 102;
constexpr int32_t C_END_OF_BASES = 103;
constexpr int32_t C_BASE = 104;
constexpr int32_t C_CANS = 105;
constexpr int32_t C_OIL = 106;
constexpr int32_t C_KELMIUM = 107;
constexpr int32_t C_POOL = 108;
constexpr int32_t C_POOL_NUM = 109;
constexpr int32_t C_PARAMS = 110;
constexpr int32_t C_TECHS = 111;
constexpr int32_t C_END_OF_TECHS = 112;
constexpr int32_t C_AREAS = 113;
constexpr int32_t C_END_OF_AREAS = 114;
constexpr int32_t C_AREA = 115;
constexpr int32_t C_COLOR = 116;
constexpr int32_t C_SHORTCUT = 117;
constexpr int32_t C_DATA = 118;
constexpr int32_t C_ACTIVE = 119;
constexpr int32_t C_VISIBLE = 120;
constexpr int32_t C_ATTITUDES = 121;
constexpr int32_t C_END_OF_ATTITUDES = 122;
constexpr int32_t C_SPECS = 123;
constexpr int32_t C_END_OF_SPECS = 124;
constexpr int32_t C_UNPLACED = 125;
constexpr int32_t C_IDENT = 126;
// Not the end of the table, despite the name: numbers go on to 247, and ncidents is the bound to
// use.
constexpr int32_t C_LAST = 127;
// From here on the number needs all eight bits. Hold keywords in int32_t, as rdc returns them, or
// in uint8_t; a signed 8-bit variable would turn 128 into -128.
constexpr int32_t C_GALERY = 128;
constexpr int32_t C_BUILDRETRIES = 129;
constexpr int32_t C_IS_REMOTE_DRIVER = 130;
constexpr int32_t C_REMOTECOUNT = 131;
constexpr int32_t C_COLDMEAT = 132;
constexpr int32_t C_END_OF_COLDMEAT = 133;
constexpr int32_t C_MEAT_DEF = 134;
constexpr int32_t C_END_OF_MEAT_DEF = 135;
constexpr int32_t C_TASKDELAY = 136;
constexpr int32_t C_AGGRESSIVITY = 137;
constexpr int32_t C_APEMAN_PARAMS = 138;
constexpr int32_t C_CRATE = 139;
constexpr int32_t C_BSKILLS = 140;
constexpr int32_t C_EXPERIENCES = 141;
constexpr int32_t C_REQUEST = 142;
constexpr int32_t C_SERVE_FOR = 143;
constexpr int32_t C_FUEL = 144;
constexpr int32_t C_TURRET_WEAPON = 145;
constexpr int32_t C_CHARGE = 146;
constexpr int32_t C_SPEAKER = 147;
constexpr int32_t C_CRAWL = 148;
constexpr int32_t C_CARGO = 149;
constexpr int32_t C_CONSTRUCT = 150;
constexpr int32_t C_RESEARCH = 151;
constexpr int32_t C_SUSPEND = 152;
constexpr int32_t C_FOG_TYPE = 153;
constexpr int32_t C_RESTRICTS = 154;
constexpr int32_t C_END_OF_RESTRICTS = 155;
constexpr int32_t C_TRANSPORT = 156;
constexpr int32_t C_IMPORTANCE = 157;
constexpr int32_t C_EXTERNAL_SECTORS = 158;
constexpr int32_t C_LINES = 159;
constexpr int32_t C_LIMITS = 160;
constexpr int32_t C_TELEPORT_EXIT = 161;
constexpr int32_t C_ACTION_PARAMS = 162;
constexpr int32_t C_PATROL = 163;
constexpr int32_t C_REMEMBER = 164;
constexpr int32_t C_LAST_MISSION = 165;
constexpr int32_t C_FOGSIDES = 166;
constexpr int32_t C_SEE_AREA = 167;
constexpr int32_t C_END_OF_SEE_AREA = 168;
// A keyword apart from C_FUEL (144), so a reader can tell the two items by their number alone.
constexpr int32_t C_NEW_FUEL = 169;
constexpr int32_t C_CRATE_TYPE = 170;
constexpr int32_t C_MISSION_OBJECTIVES = 171;
constexpr int32_t C_MISSION_OBJECTIVES_FULL = 172;
constexpr int32_t C_COLOR_MINIMAP = 173;
constexpr int32_t C_FOGOBJ = 174;
constexpr int32_t C_END_OF_FOGOBJ = 175;
// Ends with 179, not 177, because the pair C_FOG_CRATE (177) and C_END_OF_FOG_CRATE (178) lies
// between. An end number therefore cannot be worked out as the start plus one.
constexpr int32_t C_FOG_BUILDING = 176;
constexpr int32_t C_FOG_CRATE = 177;
constexpr int32_t C_END_OF_FOG_CRATE = 178;
constexpr int32_t C_END_OF_FOG_BUILDING = 179;
constexpr int32_t C_FOG_SHAPE = 180;
constexpr int32_t C_MISSILES = 181;
constexpr int32_t C_END_OF_MISSILES = 182;
// A single missile has its own pair, 183 and 184, distinct from the list's 181 and 182, so the end
// of one item does not look like the end of the list.
constexpr int32_t C_ONE_MISSILE = 183;
constexpr int32_t C_END_OF_ONE_MISSILE = 184;
constexpr int32_t C_EXPLOSIONS = 185;
constexpr int32_t C_END_OF_EXPLOSIONS = 186;
constexpr int32_t C_CRATERS = 187;
constexpr int32_t C_END_OF_CRATERS = 188;
// Distinct from C_ACTION_PARAMS (162); code that handles one does not thereby handle the other.
constexpr int32_t C_ACTION_PARAMS2 = 189;
constexpr int32_t C_LAPSER_EFECTS = 190;
constexpr int32_t C_END_OF_LAPSER_EFECTS = 191;
constexpr int32_t C_TAMER = 192;
constexpr int32_t C_ACTIVE_ATTACK = 193;
// Differs by one letter from C_LAPSER_EFECTS (190 and 191), which is a separate pair; a mix-up
// compiles without complaint.
constexpr int32_t C_LASER_EFECTS = 194;
constexpr int32_t C_END_OF_LASER_EFECTS = 195;
constexpr int32_t C_ATTACKS = 196;
constexpr int32_t C_END_OF_ATTACKS = 197;
constexpr int32_t C_SMALL_VERSION = 198;
constexpr int32_t C_VOICE = 199;
constexpr int32_t C_MC_COMMANDS = 200;
constexpr int32_t C_END_OF_MC_COMMANDS = 201;
constexpr int32_t C_UNSUITABLE = 202;
constexpr int32_t C_MICROLOGIC = 203;
constexpr int32_t C_REGID = 204;
constexpr int32_t C_AREA_DONT_LEAVE = 205;
constexpr int32_t C_AREA_TO_GUARD = 206;
constexpr int32_t C_AREA_TO_PROTECT = 207;
constexpr int32_t C_AREA_RETREAT_PEOPLE = 208;
constexpr int32_t C_AREA_RETREAT_VEHICLES = 209;
constexpr int32_t C_REFRESH_TIME = 210;
constexpr int32_t C_UNITS_TO_PROTECT = 211;
constexpr int32_t C_EXPIRE_STOPS_TO_ATTACK = 212;
constexpr int32_t C_EXPIRE_LEAVES_AREA = 213;
constexpr int32_t C_IGNORE_FOG = 214;
constexpr int32_t C_ONLY_IMPORTANT = 215;
constexpr int32_t C_ADVANTAGE = 216;
constexpr int32_t C_CHANGE_TO_SOLDIERS = 217;
constexpr int32_t C_CHANGE_TO_MECHANICS = 218;
constexpr int32_t C_RETREAT_LIVES_PEOPLE = 219;
constexpr int32_t C_RETREAT_LIVES_VEHICLES = 220;
constexpr int32_t C_OUT_OF_FUEL = 221;
constexpr int32_t C_DISTANCE = 222;
constexpr int32_t C_ARTIFACT = 223;
constexpr int32_t C_CEFF = 224;
constexpr int32_t C_REFF = 225;
constexpr int32_t C_SUM = 226;
constexpr int32_t C_STRENGTH = 227;
constexpr int32_t C_ENOUGH = 228;
constexpr int32_t C_DEFEND = 229;
constexpr int32_t C_FLAG = 230;
constexpr int32_t C_PATH = 231;
constexpr int32_t C_DEBRIEFING = 232;
constexpr int32_t C_END_OF_DEBRIEFING = 233;
constexpr int32_t C_COPY = 234;
constexpr int32_t C_NOSTOP = 235;
constexpr int32_t C_HIT = 236;
constexpr int32_t C_OTHER = 237;
constexpr int32_t C_DEADUNIT = 238;
constexpr int32_t C_SORTNUM = 239;
constexpr int32_t C_KOVRA_FLAG = 240;
constexpr int32_t C_DISMANTLE = 241;
// Separate from C_CRATERS (187 and 188) and closed by 243, so each of the two blocks has to be
// read up to its own end.
constexpr int32_t C_CRATERS_NEW = 242;
constexpr int32_t C_END_OF_CRATERS_NEW = 243;
constexpr int32_t C_LOADED = 244;
// Numbers are not grouped by subject: C_AREA is 115. Placing a keyword beside its relatives would
// mean renumbering the ones after it, and so changing what stored bytes mean.
constexpr int32_t C_AREA_EXTRA = 245;
constexpr int32_t C_SEXTRA = 246;
// Equals ncidents and must stay within it, or keyword_text would refuse to write the keyword in
// the text form.
constexpr int32_t C_END_OF_SEXTRA = 247;

// The names by which the sections know eight of the keywords: not spelled as their texts.
constexpr int32_t C_REMOTE_COUNT = C_REMOTECOUNT;
// An alias has the same value as its keyword, so a switch that lists both names as case labels
// does not compile. Error messages show the text from cidents, not either name.
constexpr int32_t C_TASK_DELAY = C_TASKDELAY;
constexpr int32_t C_FOGTYPE = C_FOG_TYPE;
constexpr int32_t C_MACROS = C_MC_COMMANDS;
constexpr int32_t C_END_OF_MACROS = C_END_OF_MC_COMMANDS;
constexpr int32_t C_HIT_1 = C_HIT;
constexpr int32_t C_DEAD_UNIT = C_DEADUNIT;
constexpr int32_t C_SORT_NUMBER = C_SORTNUM;

// cidents[k] is the text of keyword k (1..ncidents); cidents[0] is empty.
extern const char* const cidents[ncidents + 1];

// Keyword text to number, without regard to letter case.
class TIdentLookup {
public:
    // Find can return 0 for "no keyword" because keyword numbers start at 1.
    TIdentLookup();
    // The keyword's number, or 0 when the text is no keyword.
    int32_t Find(std::string_view text) const;

private:
    // Pairs of text and number. The strings are owned copies, and Find is const, so a lookup
    // leaves the table as it was built.
    std::vector<std::pair<std::string, int32_t>> sorted_;
};

// The pointer owns the table, so a reference or raw pointer taken from it is dangling once
// ULoadDone has run.
extern std::unique_ptr<TIdentLookup> IdentLookup;

// Builds IdentLookup (once; later calls keep it).
void ULoadInit();
// Frees IdentLookup.
void ULoadDone();

// 255 for the end-of-text word, the keyword's number for a keyword (any letter case), else 0.
int32_t which_ident(std::string_view text);

} // namespace kelm
