// Task lists and requests. What a unit has been told to do is a singly linked list of tasks
// hanging from its `ukol`; it always works on the first. Units in each other's way negotiate
// through requests (`tzadost`): a blocked unit files one, others accept and serve it.
//
// Tasks are shared records: a copy of a unit shares its list and must never free it, so the
// links are shared pointers and a task lives while anything still reaches it. A request lives
// until the last unit serving it is done (or its requester drops it with nobody serving).
#pragma once

#include "rules/unit_classes.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>

namespace kelm {

// Task kinds: the character `druh` holds.
using ttaskkind = unsigned char;
constexpr ttaskkind ukolnic = ' ', ukolrekvalifikuj = '!', ukolSpaceShifting = '%',
                    ukolTimeShifting = '&', ukolfire = '*', ukolutec = '+', ukolzasetlac = ',',
                    ukolanim = '-', ukolMaintenance = '/', ukolMcCommand = '0',
                    ukolRebuildToBunker = '2', ukolRebuildToTurret = '3', ukolStuj = '4',
                    ukolTransfer = '5', ukolAttackFogObject = '6', ukolCtLink = '7',
                    ukolCtUnlink = '8', ukolUseArtefact = '9', ukolSailEvent = ';',
                    ukoltransport = '<', ukoluhni = '>', ukolblbost = '?', ukolutok = 'A',
                    ukolstav = 'B', ukolvezmi = 'C', ukolUnlink = 'D', ukolnastup = 'E',
                    ukolvolno = 'F', ukolContaminate = 'G', ukolhlidat = 'H',
                    ukolMakeInvisible = 'I', ukolvyjed = 'J', ukolSelfDestruction = 'K',
                    ukolPlaceTeleportExit = 'L', ukoljed = 'M', ukolvezmineco = 'N',
                    ukolrefuel = 'O', ukolpopojed = 'P', ukolRecycle = 'Q', ukolotoc = 'R',
                    ukolhlasse = 'S', ukolochoc = 'T', ukolvystup = 'U', ukolvyloznekam = 'V',
                    ukolplaceweapon = 'W', ukolRefuelling = 'X', ukolDismantle = 'Y',
                    ukolCarabineOn = 'Z', ukolcekejvbudove = '[', ukolBeginMaintenance = '\\',
                    ukolLinkToBase = ']', ukolagrhledejcile = '^', ukolpause = '_',
                    ukolagrjed = 'a', ukolupgrade = 'b', ukollehni = 'c', ukolLink = 'd',
                    ukolvlez = 'e', ukolBuildBehemoth = 'f', ukolPlaceHiddenCamera = 'g',
                    ukolpomstav = 'h', ukolzkoumej = 'i', ukolkonstruuj = 'j', ukolHack = 'k',
                    ukolheal = 'l', ukolCargoUnload = 'm', ukolSoporific = 'n', ukoloprstav = 'o',
                    ukolplace = 'p', ukolTeleport = 'q', ukolrepair = 'r', ukolsbirej = 's',
                    ukoltlac = 't', ukolvylez = 'u', ukolvyloz = 'v', ukolvstan = 'w',
                    ukolcancel = 'x', ukolTransportStop = 'y', ukolSabreOn = 'z',
                    ukolUtecOdNepritele = '{', ukolutoknamisto = '|', ukolCaptureFogBuilding = '}',
                    ukolhledejcile = '~', ukolMechLink = 130, ukolEverybodyExit = 131,
                    ukolTargetableSAIL = 132, ukolanimcustom = 133;

using ttaskkinds = std::bitset<256>;
// Kinds that keep their target when the target is replaced by another unit.
const ttaskkinds& set_no_reassign_tasks();

struct tukol {
    ttaskkind druh = ukolnic;
    int32_t cilxs = 0, cilys = 0;
    TQVUnit* cilobj = nullptr;
    int32_t param1 = 0, param2 = 0;
    std::shared_ptr<tukol> dalsi;
    bool patrol = false;
};

constexpr int32_t MaxPlanCesty = 100;
struct tzadost {
    TQVUnit* ci = nullptr;
    int32_t akceptovana = 0;
    uint8_t delka_planu = 0;
    std::array<tpoint, MaxPlanCesty + 1> plan_cesty{};
    tzadost* next = nullptr;
};

std::shared_ptr<tukol> new_task();
void destroy_unit_tasks(TQVUnit* unit);
void remove_first_task(TQVUnit* unit, bool force);
void destroy_task(TQVUnit* unit, const tukol* task);
void Remove_unit_task(TQVUnit* unit, const TQVUnit* target, ttaskkind kind);
void reassign_tasks(TQVUnit* old_unit, TQVUnit* new_unit, const ttaskkinds& keep);

tzadost* nova_zadost(TQVUnit* unit);
void zrus_zadost(tzadost* request, bool free);
void vyhoveno_zadosti(TQVUnit* unit);
void zrus_podane_i_plnene_zadosti(TQVUnit* unit);

// The computer player of a side replaces a unit in its enemy records; set by the AI.
extern std::function<void(int32_t side, TQVUnit* old_unit, TQVUnit* new_unit)> AIReassignEnemy;
void reassign_enemy(int32_t side, TQVUnit* old_unit, TQVUnit* new_unit);
// Recolours a human to its side's colours (a tamed animal set free); set by the pictures.
extern std::function<void(TQVHuman&)> RecolourToSideHook;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_RULES_TASK_LISTS_SINGLE_HOOKS(X)                                                      \
    X(kelm, AIReassignEnemy)                                                                       \
    X(kelm, RecolourToSideHook)

} // namespace kelm
