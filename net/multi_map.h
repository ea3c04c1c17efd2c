// A multiplayer map's game type descriptor ("MultiDesc<type>.wri" in the map's folder under
// "missions\_multiplayer\"): its name, description and rules, the map parameters the host may
// set, its flags, and its teams with their side limits and start positions. Two readers share
// one parser: the room's, which also sends each parameter's default to the host and keeps the
// room's current map, and the information reader, which is stricter and serves any map. The
// map information text hands a descriptor to the interface scripts as a Lua table.
#pragma once

#include "core/text/uni_soubor.h"
#include "net/wire_protocol.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelm {

enum class TMultiNations : int32_t {
    Nation_Random = 0,
    Nation_US = 1,
    Nation_AR = 2,
    Nation_RU = 3
};

struct TMapParam {
    std::u16string Name;
    int32_t _Type = 1;
    int32_t Value = 0;
    std::array<std::u16string, 2> CheckBoxHints;
    std::vector<std::u16string> ListBoxValues, ListBoxHints;
    int16_t Order = -1;
    bool ListBox = false; // read as a list box (else a check box, or not in the descriptor)
};

struct TMultiMap {
    int32_t GameType = 0;
    std::u16string Name, Description, Rules;
    bool RandomNations = false;
    int32_t MapParamsCount = 0; // the highest index read
    std::array<TMapParam, MaxMapParams> MapParams;
    bool AddCompButton = false, CanSpec = false, RestrictTech = false, RestrictBuildings = false;
};

struct TTeamDef {
    std::u16string Name;
    int32_t SidesMin = -1, SidesMax = -1; // -1: no limit
    std::array<bool, 10> AssignedSides{}; // sides 1..9
    int32_t AssignedSidesCount = 0;
};

struct TSideDef {
    bool Enabled = false;
    std::u16string Name;
    std::array<bool, 4> Nations{}; // by TMultiNations; Nation_Random unused
};

// One descriptor as read: the map, teams 0..9 (team 0: players in no team) and sides 1..9 (side
// 9: the spectators).
struct TMultiMapData {
    TMultiMap MultiMap;
    std::array<TTeamDef, 10> TeamDef;
    std::array<TSideDef, 10> SideDef;
    int32_t TeamCount = 0, SideCount = 0, CBSideCount = 0, TotalAssignedSides = 0;
    // The reset state of both readers; team 0 takes the given name ("Random" of the texts).
    void Reset(const std::u16string& RandomTeamName);
};

enum class TMapReader { Room, Info };

// "Missions\_multiplayer\<folder>\" + ("CB_MultiDesc" in league games, else "MultiDesc") + the
// game type + ".wri"; a map name without a backslash is a folder with the empty game type.
std::string MultiDescFileName(const std::string& MapName, bool League);
// Splits "<folder>\<type>" into its two parts (the folder alone when there is no backslash).
void MapNameSplit(const std::string& MapName, std::string& Place, std::string& Wri);

// Parses a descriptor text into Data, which the caller has reset. SendDefault (Room reader,
// may be empty) is told each stored parameter's index and default. A keyword the reader does
// not accept raises an Exception "Unexpected identifier in MultiDesc: "<word>"" + CR + the
// file name; a wrong literal, a missing end word or a ninth team fail an assertion with the
// messages of the format.
void ParseMultiDesc(TUniSoubor& Text, const std::string& FileName, TMapReader Reader,
                    TMultiMapData& Data,
                    const std::function<void(int32_t index, int32_t value)>& SendDefault);

// The room's reading of the map's descriptor (MultiDesc<type>.wri or its league form) from the
// game's archives, without the parameter defaults, which the host sends; the empty map data,
// whose resolution fails with its message, when the descriptor is missing or broken.
TMultiMapData LoadRoomMap(const std::string& mapName, bool league);

} // namespace kelm
