// The information panel's texts for the selected unit: the parameter grid (basic value, up to two
// bonuses and the result of speed, defence and the three efficiencies), one-line summaries, a
// human's skill lines, the names and controller lines of humans, vehicles and buildings, the two
// state icons, and the production queues of factories and laboratories. Texts come from the
// language table; all are UTF-16.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kelm {

class TQVUnit;
class TQVHuman;
class TQVVehicle;
class TQVBuilding;

struct TInfoRow {
    std::u16string label, value;
    bool operator==(const TInfoRow&) const = default;
};

// Icon numbers; -1 no icon.
enum TFaceIcon : int32_t {
    fi_none = -1,
    fi_idle = 0,
    fi_hold = 1,
    fi_in_building = 2,
    fi_in_vehicle = 3,
    fi_no_human = 4,
    fi_no_weapon = 5,
    fi_no_energy = 6,
    fi_no_fuel = 7,
    fi_remote_unlinked = 8,
    fi_remote_linked = 9,
    fi_paused = 10,
    fi_na = 11,
};

struct TVehicleItem {
    int32_t chassis = 0, engine = 0, control = 0, weapon = 0;
    bool operator==(const TVehicleItem&) const = default;
};
constexpr int32_t maxqueue = 10;

std::u16string int_to_bonus(int32_t n);
std::u16string int_to_bonus_space(int32_t n);
TInfoRow build_info_number(const std::u16string& label, int32_t n);
TInfoRow build_info_bonus(const std::u16string& label, int32_t n);
TInfoRow build_info_percent(const std::u16string& label, double factor);

// Grid cells: row 1 speed, 2 defence, 3..5 efficiency against people, vehicles, buildings;
// column 1 basic, 2 and 3 bonuses, 4 result.
TInfoRow info_human(const TQVHuman& h, int32_t row, int32_t column);
TInfoRow info_vehicle(const TQVVehicle& v, int32_t row, int32_t column);
TInfoRow info_building(const TQVBuilding& b, int32_t row, int32_t column);
TInfoRow build_driver_info(const TQVVehicle& v, int32_t table);
TInfoRow build_occ_info(const TQVBuilding& b, int32_t table);
TInfoRow info_human_skill_new(const TQVHuman& h, int32_t skill, int32_t line);

std::u16string info_human_skill(const TQVHuman& h, int32_t row);
std::u16string info_human_speed(const TQVHuman& h);
std::u16string info_human_defend(const TQVHuman& h);
std::u16string info_human_efficiency(const TQVHuman& h, int32_t kind);
std::u16string info_human_name(const TQVHuman& h);
std::u16string GetClassSkillLevel(const TQVHuman& h);
std::u16string info_human_class(const TQVHuman& h);
std::u16string info_vehicle_skill(const TQVVehicle& v);
std::u16string info_vehicle_speed(const TQVVehicle& v);
std::u16string info_vehicle_defend(const TQVVehicle& v);
std::u16string info_vehicle_efficiency(const TQVVehicle& v, int32_t kind);
std::u16string info_building_efficiency(const TQVBuilding& b, int32_t kind);
std::u16string info_vehicle_type1(const TQVVehicle& v);
std::u16string info_vehicle_type2(const TQVVehicle& v);
std::u16string info_vehicle_type3(const TQVVehicle& v);
std::u16string info_vehicle_type4(const TQVVehicle& v);
std::u16string info_vehicle_type5(const TQVVehicle& v);
std::u16string info_building_type1(const TQVBuilding& b);
std::u16string info_building_type2(const TQVBuilding& b);
std::u16string info_building_type3(const TQVBuilding& b);

void GetUnitIcon(const TQVUnit& u, int32_t& left, int32_t& right);
// Up to ten items: the one in work (activity 23 or 30), then the queued tasks.
int32_t Get_Factory_Queue(const TQVBuilding& b, std::array<TVehicleItem, maxqueue>& items);
int32_t Get_Lab_Queue(const TQVBuilding& b, std::array<int32_t, maxqueue>& research);

} // namespace kelm
