// The order message: the one text by which every player order, script order and global setting
// change travels (local queue, multiplayer, replay files). A short string of at most 255
// characters: the due tick, the order type, the command character, the unit list and the
// command's parameters in fixed-width, zero-padded decimal fields with labels between them.
//
// One table (kCommands) gives each command character its layout; the same layout drives the
// writer (EncodeOrder) and the reader (DecodeOrder), so the two cannot drift apart. The reader is
// strict, because orders come from peers and files: a fixed-width field that is not all digits, a
// side outside 0..9, a unit count above the executor's buffer or one that disagrees with the
// text, an unknown type or command: the message is refused with a reason and nothing else
// happens. Unit number 0 is read as it stands; it names no unit, and the executor skips it.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelm {

constexpr size_t kMaxOrderLength = 255;
// The executor's unit list buffer (maxselected).
constexpr int32_t maxselected = 1000;
// Unit numbers a 4-digit field can name.
constexpr int32_t kMaxOrderUnit = 9999;

// Order types.
constexpr char order_replace = '>';
constexpr char order_append = '+';
constexpr char order_global = '&';
constexpr char order_pings = 'P';

// Command characters (above 127 by their code).
enum TPrikaz : uint8_t {
    prikaz_attack = 'A',
    prikaz_build = 'B',
    prikaz_crawl = 'C',
    prikaz_default_action_unit = 'D',
    prikaz_enter = 'E',
    prikaz_free = 'F',
    prikaz_Contaminate = 'G',
    prikaz_hold = 'H',
    prikaz_MakeInvisible = 'I',
    prikaz_CargoUnload = 'J',
    prikaz_SelfDestruction = 'K',
    prikaz_heal = 'L',
    prikaz_move = 'M',
    prikaz_get = 'N',
    prikaz_refuel = 'O',
    prikaz_chprof = 'P',
    prikaz_Recycle = 'Q',
    prikaz_repair = 'R',
    prikaz_stop = 'S',
    prikaz_tame = 'T',
    prikaz_out = 'U',
    prikaz_AttackFogObject = 'V',
    prikaz_walk = 'W',
    prikaz_BuildBehemoth = 'X',
    prikaz_Dismantle = 'Y',
    prikaz_CarabineOn = 'Z',
    prikaz_agressive_movement = 'a',
    prikaz_upgrade = 'b',
    prikaz_collect = 'c',
    prikaz_default_action_hex = 'd',
    prikaz_PlaceTeleportExit = 'e',
    prikaz_move_formation = 'f',
    prikaz_PlaceHiddenCamera = 'g',
    prikaz_Hack = 'h',
    prikaz_research = 'i',
    prikaz_construct = 'j',
    prikaz_move_to_area = 'k',
    prikaz_link = 'l',
    prikaz_move_to_unit = 'm',
    prikaz_unlink = 'n',
    prikaz_option = 'o',
    prikaz_place = 'p',
    prikaz_PlaceTeleportExit2 = 'q',
    prikaz_repair_building = 'r',
    prikaz_wait = 's',
    prikaz_Soporific = 't',
    prikaz_leave = 'u',
    prikaz_give = 'v',
    prikaz_placeweapon = 'w',
    prikaz_cancel = 'x',
    prikaz_TransportStop = 'y',
    prikaz_SabreOn = 'z',
    prikaz_DeselectUnit = '0',
    prikaz_SelectUnit = '1',
    prikaz_RebuildToBunker = '2',
    prikaz_RebuildToTurret = '3',
    prikaz_Stand = '4',
    prikaz_ct_link = '5',
    prikaz_ct_unlink = '6',
    prikaz_UseArtefact = '7',
    prikaz_AttackPrior = '8',
    prikaz_AttackNo = '9',
    prikaz_pause = '_',
    prikaz_remember = '@',
    prikaz_return = '#',
    prikaz_fire = '*',
    prikaz_turn = '/',
    prikaz_turn_to_unit = '\\',
    prikaz_anim = '-',
    prikaz_attack_place = '|',
    prikaz_transport = '<',
    prikaz_SpaceShifting = '%',
    prikaz_TimeShifting = '&',
    prikaz_multiplayer_crc = ':',
    prikaz_SailEvent = ';',
    prikaz_Patrol = '~',
    prikaz_Attitude = '+',
    prikaz_LinkToBase = ']',
    prikaz_force_move_to_unit = 130,
    prikaz_push = 132,
    prikaz_pomstav = 134,
    prikaz_enter_building = 135,
    prikaz_unload = 136,
    prikaz_teleport = 137,
    prikaz_refuelling = 138,
    prikaz_Transfer = 139,
    prikaz_CaptureFogBuilding = 140,
    prikaz_Maintenance = 141,
    prikaz_ForceMakeInvisible = 142,
    prikaz_mech_link = 143,
    prikaz_EverybodyLeave = 144,
    prikaz_game_option = 149,
    prikaz_HoldFreeMode = 150,
    prikaz_RunAwayWoundedMode = 152,
    prikaz_RunAwayNonCombatMode = 153,
    prikaz_RunAwayVehiclesMode = 154,
    prikaz_Custom = 155,
    prikaz_Troll = 156,
    prikaz_Diplomacy = 157,
    prikaz_LuaText = 158,
    prikaz_LuaCustom = 159,
    prikaz_HoldFire = 160,
    prikaz_TargetableSAIL = 161,
    prikaz_ForceSleep = 162,
    prikaz_TargetableSAIL_NOUNIT = 163,
    prikaz_animcustom = 164,
};

// The shapes of what follows the command character.
enum class TOrderLayout : uint8_t {
    none,        // nothing
    hex,         // " to:" X "," Y " "
    unit,        // " unit:" U " "
    unit_par,    // " unit:" U "  par:" P " "
    unit_hex,    // " unit:" U "  to:" X "," Y " "
    hex_par,     // " to:" X "," Y "  par:" P " "
    par,         // label P " " (label of 5, 6 or 8 characters by command)
    par_bare,    // P directly after the unit list
    build,       // " to:" X "," Y " unitcr:" B "," D " "
    construct,   // " comb:" chassis " " engine " " control " " weapon " "
    option,      // " op:" I "," V " "
    place,       // " unit:" U "  x:" X "  y:" Y " " then "1 " or "0 "
    formation,   // count ":" then U "(" X "," Y ")" entries separated by ","; no unit list
    checksum,    // tick(6) "," position "," checksum(10); no unit list
    attitude,    // side1 " " side2 " " state " "; no unit list
    game_option, // option character, side " " value " "; no unit list
    script,      // empty unit list, " s:" S " c:" and a body text
    ignored,     // accepted and ignored
};

struct TCommandSpec {
    uint8_t command;
    TOrderLayout layout;
    const char* label; // the parameter label of the layout "par"
};
// The command characters and their layouts.
const TCommandSpec* FindCommand(uint8_t command);
const std::vector<TCommandSpec>& CommandTable();

struct TFormationEntry {
    int32_t unit = 0, x = 0, y = 0;
    bool operator==(const TFormationEntry&) const = default;
};

// One order message, read or to be written. Fields not used by the layout stay 0.
struct TOrderMsg {
    int32_t tick = 0;
    char type = order_replace;
    uint8_t command = 0;
    std::vector<int32_t> units;
    int32_t x = 0, y = 0;
    int32_t target = 0; // U: a unit, or the area of "k"
    int32_t param = 0;  // P
    int32_t building = 0, direction = 0;
    int32_t chassis = 0, engine = 0, control = 0, weapon = 0;
    int32_t option = 0, value = 0;
    bool flag = false; // "p": the last field is "1"
    std::vector<TFormationEntry> formation;
    // ":": the summed tick, the player position and the checksum.
    int32_t crc_tick = 0, position = 0;
    uint32_t checksum = 0;
    // "+", 157: two sides and a state; 149: option character, side, value.
    int32_t side1 = 0, side2 = 0, state = 0;
    // 155, 158, 159, 163: the side or command number S and the body; "&": the letter and the
    // body; "P": the body.
    int32_t script = 0;
    char letter = 0;
    std::string body;
    bool operator==(const TOrderMsg&) const = default;
};

// The writers' number helpers: zero-padded to 6, 4 and 10 digits, never cut.
std::string t2s(int64_t value);
std::string w2s(int64_t value);
std::string i2s(int64_t value);

// The body of the script layout: each number in decimal followed by ";", the last by "; ".
std::string script_order_body(std::initializer_list<int32_t> numbers);

// The message text, or none when a field cannot be written in its width (logged); unit numbers
// 0 and above 9999 are left out of the unit list (logged) rather than shifting later fields.
std::optional<std::string> EncodeOrder(const TOrderMsg& order);

struct TOrderDecode {
    std::optional<TOrderMsg> order;
    std::string error; // why the message was refused
};
// Reads a message strictly; the error says why it was refused.
TOrderDecode DecodeOrder(std::string_view text);

// Splitting a unit order for many units into messages with the same head and parameters:
// the interface puts at most 40 units into one and stops adding once the text reaches 220
// characters; scripts put at most 31; formations at most 14 entries.
std::vector<std::string> SplitInterfaceOrder(const TOrderMsg& order);
std::vector<std::string> SplitScriptOrder(const TOrderMsg& order);
std::vector<std::string> SplitFormationOrder(const TOrderMsg& order);

// The tolerant field readers of order texts, each advancing a 1-based position (reading past
// the end gives the code of a blank). vezmi_z_prikazu_integer takes `width` characters as code
// minus "0" without a digit check; the V form reads digits up to the first non-digit.
int64_t vezmi_z_prikazu_integer(std::string_view text, size_t& pos, int32_t width);
int64_t vezmi_z_prikazu_integerV(std::string_view text, size_t& pos);
int32_t vezmi_z_prikazu_cas(std::string_view text, size_t& pos);
int32_t vezmi_z_prikazu_cislo(std::string_view text, size_t& pos);
char vezmi_z_prikazu_znak(std::string_view text, size_t& pos);
bool NotNumber(char c);
// The first 4 characters of the text as a number (0 when they are not one); they are removed.
int32_t GetInt4(std::string& text);

// A decimal number that fills the whole text: digits only, optionally one leading "-", within
// the bounds; none otherwise. The readers of order bodies use it.
std::optional<int64_t> ParseOrderNumber(std::string_view text, int64_t low, int64_t high);

} // namespace kelm
