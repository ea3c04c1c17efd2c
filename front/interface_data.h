// The game's unit data for the interface scripts: small builders of Lua table constructor texts
// and the sub-tables of a unit (values and their explanations, skills, the lab and factory
// queues, extensions, occupants, names of kinds and researches) that the info panel, the reward
// screen and the character selection nest in their own tables. Entries are KEY=value followed by
// ","; arrays use the keys [1], [2], ...; every text goes through the Lua host's long-bracket
// quoting, so nothing from a unit, a player or a map can end its literal. Main thread, read only.
#pragma once

#include <cstdint>
#include <string>

namespace kelm {

class TQVUnit;
class TQVHuman;
class TQVVehicle;
class TQVBuilding;
struct TInfoRow;
struct TVehicleItem;

// Result + Name "=" Value ",": the value as Lua text, in decimal, quoted, or true/false.
void MakeTableParam(std::string& Result, const std::string& Name, const std::string& Value);
void MakeTableParam(std::string& Result, const std::string& Name, int64_t Value);
void MakeTableParamS(std::string& Result, const std::string& Name, const std::string& Value);
void MakeTableParamB(std::string& Result, const std::string& Name, bool Value);
// "{" Data "}", with "," after it when WithComma; appended to Result.
void MakeTable(const std::string& Data, bool WithComma, std::string& Result);

// A wide text as a quoted UTF-8 literal.
std::string QuoteWide(const std::u16string& Text);
// {TEXT=label,VALUE=value,}
std::string info_item_to_params(const TInfoRow& Item);

// Five-entry arrays of numbers: speed, defence and the three efficiencies (a building: the
// efficiencies and two empty texts).
std::string GetHumanValues(const TQVHuman& H);
std::string GetVehicleValues(const TQVVehicle& V);
std::string GetBuildingValues(const TQVBuilding& B);
// The explanation grids: rows of four text pairs (basic, skill or driver bonus, other bonus,
// total).
std::string BuildHumanVehicleValuesText(const TQVUnit& U);
std::string BuildBuildingValuesText(const TQVBuilding& B);
std::string BuildHumanSkillsText(const TQVHuman& H);
// The four skill levels, experiences, and which of them is the class's main skill.
std::string BuildHumanSkills(const TQVHuman& H);
std::string BuildHumanSkillExperiences(const TQVHuman& H);
std::string BuildHumanSkillIcons(const TQVHuman& H);
// Five-entry arrays of quoted texts.
std::string GetHumanInfo(const TQVHuman& H);
std::string GetVehicleInfo(const TQVVehicle& V);
std::string GetBuildingInfo(const TQVBuilding& B);
// Level, defence, occupation and power texts.
std::string GetBuildingSkillInfo(const TQVBuilding& B);
// "0" without phases, else phase / phases in the general 15-digit format.
std::string GetBuildingPhase(const TQVBuilding& B);

// Names (empty outside 0..200); a negative lab queue entry is an upgrade of that kind.
std::u16string GetResearchName(int32_t ID);
std::u16string GetKindName(int32_t ID);
std::u16string GetLabQueueName(int32_t ID);
// The kind of building type ID, -1 when ID names no defined type.
int32_t GetBuildingKind(int32_t ID);

// The queues of a lab or factory, five entries each, and the full count.
std::string GetLabQueue(const TQVBuilding& B);
std::string GetFactoryQueue(const TQVBuilding& B);
std::string MakeVehicleQueueItem(const TQVBuilding& B, const TVehicleItem& Item);
std::string MakeVehicleQueueItem2(const TQVBuilding& B, const TVehicleItem& Item);
std::string GetFactoryCurrentBuild(const TQVBuilding& B);
std::string GetBuildingQueue(const TQVBuilding& B);
int32_t GetBuildingQueueCount(const TQVBuilding& B);

// The five extension slots and the number filled.
std::string GetExtensions(const TQVBuilding& B);
int32_t GetExtensionsCount(const TQVBuilding& B);
// An occupant's unit table (without its own inside unit), and the occupants' array.
std::string GetUnitInsideBuilding(const TQVUnit& U);
std::string GetUnitsInsideBuilding(const TQVBuilding& B);

} // namespace kelm
