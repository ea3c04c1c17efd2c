// The unit sub-tables of the interface scripts; see interface_data.h.
#include "front/interface_data.h"

#include "core/archive/pak_stacks.h"
#include "core/text/lang_texts.h"
#include "front/game_screen.h"
#include "front/info_panel.h"
#include "lua/game_lua.h"
#include "lua/lua_strings.h"
#include "map/power.h"
#include "map/unit_info.h"
#include "map/unit_stats.h"
#include "rules/building_rules.h"
#include "rules/name_tables.h"
#include "rules/people_rules.h"
#include "rules/tech_rules.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/unit_services.h"
#include "rules/vehicle_rules.h"

#include <array>
#include <cstdio>

namespace kelm {

namespace {

// Builds Lua source text that describes units to the interface scripts: nested table constructors
// holding names, values, skills, queues and occupants. The builders append "name=value," pieces
// with the MakeTableParam family and wrap the result in braces; the comma after the last piece is
// legal in a Lua constructor. Values go in as raw source, so each text has to be quoted first, by
// QuoteWide or SafeAnsiString, while numbers go in plain. Most tables keep a fixed shape, with
// missing entries filled by empty texts, so that scripts can index them without testing for nil.
// The functions keep no state between calls.
constexpr int32_t kQueueShown = 5;
constexpr int32_t kApemanSoldier = 15, kApemanEngineer = 16;

// Gives an explicit Lua index: Key(3) is "[3]", so a piece reads "[3]=value,". Lua tables count
// from 1, hence the + 1 wherever a C++ array is walked from 0.
std::string Key(int32_t i) {
    return "[" + std::to_string(i) + "]";
}

// An entry without text still needs a value after its equals sign, or the whole generated table
// would not parse.
std::string EmptyText() {
    return TLUA::SafeAnsiString("");
}

std::string Table(const std::string& data) {
    return "{" + data + "}";
}

// A name from a table of 0..200, empty outside it.
std::u16string NameOf(const std::array<std::u16string, maxnametable + 1>& table, int32_t id) {
    return id >= 0 && id <= maxnametable ? table[static_cast<size_t>(id)] : std::u16string();
}

// All five entries are written, also the ones the caller left empty, so a line that does not apply
// clears to an empty text instead of being nil.
std::string FiveTexts(const std::array<std::u16string, 5>& texts) {
    std::string data;
    for (int32_t i = 0; i < 5; ++i)
        MakeTableParam(data, Key(i + 1), QuoteWide(texts[static_cast<size_t>(i)]));
    return Table(data);
}

// Pads 0..9 to match the picture names: 7 gives "07" and 12 stays "12". Negative numbers pass
// through without padding.
std::string TwoDigits(int32_t n) {
    return n < 10 && n >= 0 ? "0" + std::to_string(n) : std::to_string(n);
}

// The factory picture of a queued vehicle: the folder and extension name the variant, the
// existence test runs on "interface\" + subfolder + path, the fallback is folder + "None".
std::string VehicleQueueImage(const TQVBuilding& B, const TVehicleItem& Item,
                              const std::string& folder, const std::string& extension,
                              const std::string& subfolder) {
    // With chassis, engine and control all 0 there is no vehicle to picture, so the scripts get
    // this word in place of a path; the weapon is not considered.
    if (Item.chassis == 0 && Item.engine == 0 && Item.control == 0) return "PLACEWEAPON";
    static constexpr char kNationLetters[] = {'n', 'u', 'a', 'r'};
    // The letter table covers narod 0..3; a higher value falls back to 'n' instead of reading past
    // the end.
    const char nation = B.narod < 4 ? kNationLetters[B.narod] : 'n';
    // For narod 1, chassis 3, engine 2, control 1 and weapon 12 with the folder "Faces\" and
    // ".png", this gives "Faces\vehimg-u-03-02-01-12.png".
    std::string path = folder + "vehimg-" + nation + "-" + TwoDigits(Item.chassis) + "-" +
                       TwoDigits(Item.engine) + "-" + TwoDigits(Item.control) + "-" +
                       TwoDigits(Item.weapon) + extension;
    // The test has to come before the rewriting below: it looks for the name with backslashes and
    // its own extension, while the slashes and ".png" are meant only for the scripts.
    if (!DoesGamePakFileExist("interface\\" + subfolder + path)) path = folder + "None" + extension;
    for (char& c : path)
        if (c == '\\') c = '/';
    // The scripts are handed a .png name whichever extension was tested: "InfoPanelFaces/None.tga"
    // comes out as "InfoPanelFaces/None.png".
    const size_t dot = path.rfind('.');
    return path.substr(0, dot) + ".png";
}

// The table number selects the kind of part: GetFactoryCurrentBuild uses 1 for engines, 2 for
// controls and 3 for weapons. An id outside the table gives an empty quoted text. The name is
// converted by Kelm2Ostr before it is quoted.
std::string VehiclePartName(int32_t table, int32_t id) {
    return QuoteWide(Kelm2Ostr(NameOf(defVehicleNames[static_cast<size_t>(table)], id)));
}

} // namespace

// Appends to Result and leaves earlier pieces in place. Value is inserted as it stands, so it must
// already be valid Lua: a number, a nested table or a quoted text. Unquoted text here would be run
// as code.
void MakeTableParam(std::string& Result, const std::string& Name, const std::string& Value) {
    Result += Name + "=" + Value + ",";
}

// Takes the smaller integer types by widening, so callers can pass skills, kinds and counts
// directly: "ID" with -1 appends "ID=-1,".
void MakeTableParam(std::string& Result, const std::string& Name, int64_t Value) {
    MakeTableParam(Result, Name, std::to_string(Value));
}

// The variant for plain text: it does the quoting itself, so text that is already quoted must go
// to MakeTableParam instead.
void MakeTableParamS(std::string& Result, const std::string& Name, const std::string& Value) {
    MakeTableParam(Result, Name, TLUA::SafeAnsiString(Value));
}

void MakeTableParamB(std::string& Result, const std::string& Name, bool Value) {
    MakeTableParam(Result, Name, std::string(Value ? "true" : "false"));
}

// Unlike the local Table, this appends to Result, and adds the comma only when the table is to be
// followed by another entry.
void MakeTable(const std::string& Data, bool WithComma, std::string& Result) {
    Result += "{" + Data + "}";
    if (WithComma) Result += ",";
}

std::string QuoteWide(const std::u16string& Text) {
    return TLUA::SafeString_UTF8(Text);
}

std::string info_item_to_params(const TInfoRow& Item) {
    std::string data;
    MakeTableParam(data, "TEXT", QuoteWide(Item.label));
    MakeTableParam(data, "VALUE", QuoteWide(Item.value));
    return Table(data);
}

// Order of the five numbers: speed, defence, then the three efficiencies, which land on keys 3 to
// 5. GetVehicleValues uses the same order, so scripts can read both alike.
std::string GetHumanValues(const TQVHuman& H) {
    std::string data;
    MakeTableParam(data, Key(1), get_human_speed(H));
    MakeTableParam(data, Key(2), get_human_defend(H));
    for (int32_t k = 1; k <= 3; ++k)
        MakeTableParam(data, Key(k + 2), get_human_efficiency(H, k));
    return Table(data);
}

std::string GetVehicleValues(const TQVVehicle& V) {
    std::string data;
    MakeTableParam(data, Key(1), get_vehicle_speed(V));
    MakeTableParam(data, Key(2), get_vehicle_defend(V));
    for (int32_t k = 1; k <= 3; ++k)
        MakeTableParam(data, Key(k + 2), get_vehicle_efficiency(V, k));
    return Table(data);
}

// The order differs from that of humans and vehicles: the efficiencies come first, on keys 1 to 3.
// Keys 4 and 5 are empty texts, not numbers, and only keep the length at five.
std::string GetBuildingValues(const TQVBuilding& B) {
    std::string data;
    for (int32_t k = 1; k <= 3; ++k)
        MakeTableParam(data, Key(k), get_building_efficiency(B, k));
    MakeTableParam(data, Key(4), EmptyText());
    MakeTableParam(data, Key(5), EmptyText());
    return Table(data);
}

// Makes five rows of four cells, each a table with TEXT and VALUE. A unit that is neither human
// nor vehicle gets the same shape with default cells.
std::string BuildHumanVehicleValuesText(const TQVUnit& U) {
    const TQVHuman* h = as_human(&U);
    const TQVVehicle* v = as_vehicle(&U);
    std::string rows;
    for (int32_t row = 1; row <= 5; ++row) {
        std::string columns;
        for (int32_t column = 1; column <= 4; ++column) {
            const TInfoRow item = h   ? info_human(*h, row, column)
                                  : v ? info_vehicle(*v, row, column)
                                      : TInfoRow{};
            MakeTableParam(columns, Key(column), info_item_to_params(item));
        }
        MakeTableParam(rows, Key(row), Table(columns));
    }
    return Table(rows);
}

std::string BuildBuildingValuesText(const TQVBuilding& B) {
    std::string rows;
    for (int32_t row = 1; row <= 3; ++row) {
        std::string columns;
        for (int32_t column = 1; column <= 4; ++column)
            MakeTableParam(columns, Key(column),
                           info_item_to_params(info_building(B, row + 2, column)));
        MakeTableParam(rows, Key(row), Table(columns));
    }
    return Table(rows);
}

std::string BuildHumanSkillsText(const TQVHuman& H) {
    std::string skills;
    for (int32_t skill = 1; skill <= 4; ++skill) {
        std::string lines;
        for (int32_t line = 1; line <= 4; ++line)
            MakeTableParam(lines, Key(line),
                           info_item_to_params(info_human_skill_new(H, skill, line)));
        MakeTableParam(skills, Key(skill), Table(lines));
    }
    return Table(skills);
}

// The skills array is read from index 1, matching the Lua keys; element 0 is not used. The
// experiences below follow the same rule.
std::string BuildHumanSkills(const TQVHuman& H) {
    std::string data;
    for (int32_t s = 1; s <= 4; ++s)
        MakeTableParam(data, Key(s), H.skills[static_cast<size_t>(s)]);
    return Table(data);
}

std::string BuildHumanSkillExperiences(const TQVHuman& H) {
    std::string data;
    for (int32_t s = 1; s <= 4; ++s)
        MakeTableParam(data, Key(s), H.experiences[static_cast<size_t>(s)]);
    return Table(data);
}

// Marks the skill that belongs to the human's class with 1 and the others with 0. The class type
// doubles as the skill number, so type 2 gives 0, 1, 0, 0, and a type outside 1..4 marks none.
std::string BuildHumanSkillIcons(const TQVHuman& H) {
    int32_t main = static_cast<int32_t>(get_class_type(H));
    // These two classes are mapped by hand to the soldier's and the engineer's skill, overriding
    // what get_class_type returned.
    if (H.povolani == kApemanSoldier) main = static_cast<int32_t>(clt_soldier);
    if (H.povolani == kApemanEngineer) main = static_cast<int32_t>(clt_engineer);
    std::string data;
    for (int32_t s = 1; s <= 4; ++s)
        MakeTableParam(data, Key(s), s == main ? 1 : 0);
    return Table(data);
}

std::string GetHumanInfo(const TQVHuman& H) {
    return FiveTexts({info_human_name(H), info_human_class(H), {}, {}, {}});
}

std::string GetVehicleInfo(const TQVVehicle& V) {
    return FiveTexts({info_vehicle_type1(V), info_vehicle_type2(V), info_vehicle_type3(V),
                      info_vehicle_type4(V), info_vehicle_type5(V)});
}

std::string GetBuildingInfo(const TQVBuilding& B) {
    std::array<std::u16string, 5> texts{};
    texts[0] = info_building_type1(B);
    // The second text needs a weapon or the kind bud_breast, and the third also needs a type that
    // holds exactly one human. A texts entry not set here stays empty.
    if (B.zbran != 0 || get_kind(B.druh) == bud_breast) {
        texts[1] = info_building_type2(B);
        if (B.druh < defbuildings.buildings.size() && defbuildings.buildings[B.druh].humans == 1)
            texts[2] = info_building_type3(B);
    }
    return FiveTexts(texts);
}

// Four texts: level, defence, occupation and power. A druh outside the building table leaves type
// null, and then occupation and power stay empty.
std::string GetBuildingSkillInfo(const TQVBuilding& B) {
    const tdefbuilding* type =
        B.druh < defbuildings.buildings.size() ? &defbuildings.buildings[B.druh] : nullptr;
    std::string level = std::to_string(B.level);
    const int32_t quality = get_upgrade_value(upgr_BuildingsQuality, B.strana);
    // The upgrade is shown beside the level and not added to it: level 3 with an upgrade of 1
    // reads "3+1".
    if (quality > 0) level += "+" + std::to_string(quality);
    std::string occupation;
    if (type && type->humans > 0)
        occupation = std::to_string(B.nuvnitr) + "/" + std::to_string(type->humans);
    std::string power;
    // The sign of energy tells the two sorts apart: below 0 the building produces, and the text is
    // output over maximum output; above 0 it consumes, and the text is need over maximum need. At
    // 0 the text stays empty.
    if (type && type->energy < 0)
        power = std::to_string(get_prod(B)) + "/" + std::to_string(get_prodmax(B));
    else if (type && type->energy > 0)
        power = std::to_string(get_need(const_cast<TQVBuilding&>(B))) + "/" +
                std::to_string(get_needmax(B));
    std::string data;
    MakeTableParamS(data, Key(1), level);
    MakeTableParamS(data, Key(2), std::to_string(get_building_defend(B)));
    MakeTableParamS(data, Key(3), occupation);
    MakeTableParamS(data, Key(4), power);
    return Table(data);
}

// The share of phases done as a Lua number: faze 1 of nfazi 4 gives "0.25". The test for 0 phases
// avoids a division by zero, whose result would not be a valid Lua number.
std::string GetBuildingPhase(const TQVBuilding& B) {
    if (B.nfazi == 0) return "0";
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", static_cast<double>(B.faze) / B.nfazi);
    return text;
}

std::u16string GetResearchName(int32_t ID) {
    return NameOf(defTechNames, ID);
}

std::u16string GetKindName(int32_t ID) {
    return NameOf(defBuildNames, ID);
}

// A lab's queue mixes two sorts of entry by sign: 0 and above is a technology, below 0 is a
// building kind with the sign turned. So 12 names technology 12 and -12 names kind 12.
std::u16string GetLabQueueName(int32_t ID) {
    return ID >= 0 ? GetResearchName(ID) : GetKindName(-ID);
}

int32_t GetBuildingKind(int32_t ID) {
    // Building ids start at 1. The second test guards against a loaded table that is shorter than
    // nbuildings.
    if (ID < 1 || ID > nbuildings || static_cast<size_t>(ID) >= defbuildings.buildings.size())
        return -1;
    return defbuildings.buildings[static_cast<size_t>(ID)].kind;
}

std::string GetLabQueue(const TQVBuilding& B) {
    std::array<int32_t, maxqueue> research{};
    // Only the first five entries are listed, and a shorter queue is filled up to five below. The
    // uncut number comes from GetBuildingQueueCount.
    const int32_t count = std::min(Get_Lab_Queue(B, research), kQueueShown);
    std::string data;
    for (int32_t x = 1; x <= kQueueShown; ++x) {
        std::string entry;
        if (x <= count) {
            const int32_t id = research[static_cast<size_t>(x - 1)];
            MakeTableParam(entry, "ID", id);
            MakeTableParam(entry, "NAME", QuoteWide(Kelm2Ostr(GetLabQueueName(id))));
        } else {
            MakeTableParam(entry, "ID", -1);
            MakeTableParam(entry, "NAME", EmptyText());
        }
        MakeTableParam(data, Key(x), Table(entry));
    }
    return Table(data);
}

std::string MakeVehicleQueueItem(const TQVBuilding& B, const TVehicleItem& Item) {
    return VehicleQueueImage(B, Item, "InfoPanelFaces\\", ".tga", InterfPath2);
}

std::string MakeVehicleQueueItem2(const TQVBuilding& B, const TVehicleItem& Item) {
    return VehicleQueueImage(B, Item, "Faces\\", ".png", "");
}

// Each entry carries two pictures of the same vehicle, IMG and IMG2, from different folders, so
// the scripts can choose. Like the lab's queue, it is cut or filled to five entries.
std::string GetFactoryQueue(const TQVBuilding& B) {
    std::array<TVehicleItem, maxqueue> items{};
    const int32_t count = std::min(Get_Factory_Queue(B, items), kQueueShown);
    std::string data;
    for (int32_t x = 1; x <= kQueueShown; ++x) {
        std::string entry;
        if (x <= count) {
            const TVehicleItem& item = items[static_cast<size_t>(x - 1)];
            MakeTableParamS(entry, "IMG", MakeVehicleQueueItem(B, item));
            MakeTableParamS(entry, "IMG2", MakeVehicleQueueItem2(B, item));
        } else {
            MakeTableParam(entry, "IMG", EmptyText());
            MakeTableParam(entry, "IMG2", EmptyText());
        }
        MakeTableParam(data, Key(x), Table(entry));
    }
    return Table(data);
}

// Describes only the item at the head of the queue, as weapon, engine and control, in that order.
// An empty queue gives three empty texts, so the keys exist either way.
std::string GetFactoryCurrentBuild(const TQVBuilding& B) {
    std::array<TVehicleItem, maxqueue> items{};
    std::string data;
    if (Get_Factory_Queue(B, items) == 0) {
        for (int32_t i = 1; i <= 3; ++i)
            MakeTableParam(data, Key(i), EmptyText());
        return Table(data);
    }
    const TVehicleItem& first = items[0];
    MakeTableParam(data, Key(1), VehiclePartName(3, first.weapon));
    // Engine 0 is written as an empty text without a lookup in the name table; the weapon and the
    // control are looked up whatever their number.
    MakeTableParam(data, Key(2),
                   first.engine == 0 ? EmptyText() : VehiclePartName(1, first.engine));
    MakeTableParam(data, Key(3), VehiclePartName(2, first.control));
    return Table(data);
}

namespace {

bool IsLab(int32_t kind) {
    return kind == bud_lab || kind == bud_lab1 || kind == bud_lab2 || kind == bud_alien;
}

bool IsFactory(int32_t kind) {
    return kind == bud_workshop || kind == bud_factory;
}

} // namespace

// The kind decides which queue is read; a building that is neither lab nor factory gets an empty
// table, which a script can still index.
std::string GetBuildingQueue(const TQVBuilding& B) {
    const int32_t kind = get_kind(B.druh);
    if (IsLab(kind)) return GetLabQueue(B);
    if (IsFactory(kind)) return GetFactoryQueue(B);
    return "{}";
}

// Counts the whole queue, not cut to the five entries that GetBuildingQueue lists, so a script
// must not use this number as the length of that table.
int32_t GetBuildingQueueCount(const TQVBuilding& B) {
    const int32_t kind = get_kind(B.druh);
    if (IsLab(kind)) {
        std::array<int32_t, maxqueue> research{};
        return Get_Lab_Queue(B, research);
    }
    if (IsFactory(kind)) {
        std::array<TVehicleItem, maxqueue> items{};
        return Get_Factory_Queue(B, items);
    }
    return 0;
}

// The extension arrays start at 1. Empty slots are written with ID -1 instead of being left out,
// so key x stays slot x. The ID is the extension's kind, not its unit number.
std::string GetExtensions(const TQVBuilding& B) {
    std::string data;
    for (int32_t x = 1; x <= maxext; ++x) {
        const TQVBuilding* ext = B.exts[static_cast<size_t>(x)];
        std::string entry;
        if (ext) {
            const int32_t kind = get_kind(ext->druh);
            MakeTableParam(entry, "ID", kind);
            MakeTableParam(entry, "NAME", QuoteWide(Kelm2Ostr(GetKindName(kind))));
        } else {
            MakeTableParam(entry, "ID", -1);
            MakeTableParam(entry, "NAME", EmptyText());
        }
        MakeTableParam(data, Key(x), Table(entry));
    }
    return Table(data);
}

int32_t GetExtensionsCount(const TQVBuilding& B) {
    int32_t count = 0;
    for (int32_t x = 1; x <= maxext; ++x)
        if (B.exts[static_cast<size_t>(x)]) ++count;
    return count;
}

std::string GetUnitInsideBuilding(const TQVUnit& U) {
    std::string table;
    // The -1 stands where SortFaceList passes a position in its list; a unit inside a building has
    // none.
    MakeInfoPanelData(U.cislo, false, -1, table, true);
    return table;
}

std::string GetUnitsInsideBuilding(const TQVBuilding& B) {
    std::string array;
    // Bounds the stored number of occupants by the array, which is read from index 1 to maxuvnitr.
    const int32_t count = std::min<int32_t>(B.nuvnitr, maxuvnitr);
    int32_t index = 0;
    for (int32_t i = 1; i <= count; ++i)
        if (const TQVUnit* u = B.uvnitr[static_cast<size_t>(i)])
            LUASTR_ARRAY_ADD(array, index++, GetUnitInsideBuilding(*u));
    return Table(array);
}

} // namespace kelm
