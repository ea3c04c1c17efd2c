// The unit classes: every object on the battlefield that acts (people, animals, vehicles,
// buildings) and every crate is a TQVUnit or one of its three subclasses. Simulation code works
// on the public fields directly.
//
// Each class keeps its fields in a plain record of its own (TQVUnitFields, TQVHumanFields, ...)
// so that clearing is "assign a fresh record" and copying is "assign the record", with the few
// fields that must survive or must not be shared handled by name. Owned sub-records (task list,
// shapes, portrait) are shared pointers: a copy "by reference" then never frees a list twice.
#pragma once

#include "rules/rule_blocks.h"
#include "rules/vehicle_rules.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace kelm {

// Kinds (FTyp).
constexpr uint8_t jednnic = 0;
constexpr uint8_t jednclovek = 1;
constexpr uint8_t jednvozidlo = 2;
constexpr uint8_t jednbudova = 3;
constexpr uint8_t jednbedny = 4;

// Sizes (velikost), vehicle kinds, engines and controls are the rules' constants.

// Blocking codes (zavazeni).
constexpr uint8_t zavazijede = 1;
constexpr uint8_t zavaziceka = 2;
constexpr uint8_t zavazivolny = 3;
constexpr uint8_t zavazipevny = 4;

constexpr int32_t act_none = 0;
constexpr int32_t act_animate_custom = 62;
constexpr uint8_t typutoku_hlavicka = 0;
constexpr uint8_t typutoku_puskalaser = 29;
constexpr uint8_t BioDetected = 1;
constexpr uint8_t SibDetected = 2;

// Human faces.
constexpr uint8_t xichtgeneruj = 0;
constexpr uint8_t xichtgalerie = 1;
constexpr uint8_t xichtnacist = 2;
// Human behaviour.
constexpr uint8_t chovani_nic = 0;
constexpr uint8_t chovani_utika = 1;
constexpr uint8_t chovani_duveruje = 2;
constexpr uint8_t chovani_utoci = 3;

constexpr int32_t maxuvnitr = 16;
constexpr int32_t maxext = 5;

enum OptionType : uint8_t {
    OT_CombatCmb,
    OT_CombatSci,
    OT_CombatEng,
    OT_CombatMch,
    OT_CombatVeh,
    OT_BuildEng,
    OT_ResearchSci,
    OT_ManufactureMch,
    OT_RepairMch,
    OT_RepairEng,
    OT_HealSci,
    OT_FuelVeh,
    OT_GlobalSwitch,
    OT_OPTIONTYPE_END
};

class TQVUnit;
class TQVHuman;
class TQVVehicle;
class TQVBuilding;
struct tukol;         // task list entry, owned by the unit model's task lists
struct tzadost;       // request record of the task lists
struct TXichtPortret; // face portrait, owned by the face subsystem
struct tkour;         // smoke trail record of the small map effects
struct TPictureReg;   // picture registration of the object drawing
struct TUnitPalette;  // palette of the picture subsystem

struct tpoint {
    int32_t x = 0;
    int32_t y = 0;
};

struct tlaserpath {
    int32_t Laser = 0;
    std::shared_ptr<thexshape> Path;
};

struct TQVUnitFields {
    uint8_t FTyp = 0;
    bool FHoldFire = false;
    // Beside the kind: the fog counts read both of a unit on every hex that sight reaches.
    uint8_t viditelnost = 0;
    // The tick's passes over the whole unit table read only these of most units: together on
    // the record's first line (the record starts on a line), each pass costs one line a unit.
    bool placed = false;
    uint8_t strana = 0;
    uint8_t narod = 0;
    uint8_t smer = 0;
    bool novacinnost = false;
    bool Sleep = false;
    uint8_t selected = 0;
    int16_t cislo = 0;
    int32_t FBattleMarked = 0;
    int32_t FActivity = 0;
    int32_t health = 0;
    int32_t xs = 0, ys = 0;
    int32_t umira = 0, stav2 = 0;
    TQVUnit* AttackTarget = nullptr;
    int32_t nfazi = 0, faze = 0;
    // The unit's step reads these of every unit on every tick, an idle one hardly any other of
    // its base record: with those of a unit that steps they lie on the record's second and third
    // lines, so the step of most units costs those three lines and the one its kind's own fields
    // start on.
    int32_t FIdleTime = 0;
    std::shared_ptr<tukol> ukol;
    tzadost* plnena_zadost = nullptr;
    TQVUnit* je_cilem = nullptr;
    float Time = 0;
    int32_t IdleTime = 0;
    int32_t Flash = 0;
    int32_t kdo_postrelil = 0, kdy_postrelil = 0;
    bool freemode = false;
    bool odhrace = false;
    int8_t CrateDX = 0, CrateDY = 0;
    int32_t plan = 0, Expire = 0;
    int32_t domovx = 0, domovy = 0;
    int32_t stesk = 0, freeindex = 0, freedalka = 0;
    // And these of a unit that steps.
    uint8_t zavazeni = 0;
    bool nadvou = false;
    uint8_t smerpoh = 0;
    uint8_t dalsismer = 0;
    int32_t dalsix = 0, dalsiy = 0;
    int32_t rychlost = 0, obrana = 0, dohled = 0;
    uint8_t velikost = 0;
    std::string ident; // at most 12 characters
    int32_t dluh = 0;
    std::shared_ptr<thexshape> tvar;
    int16_t maxhealth = 0;
    std::array<int32_t, 4> utok{}; // 1..3
    uint8_t typ_utoku = 0;
    uint8_t min_dosah_utoku = 0, max_dosah_utoku = 0;
    int32_t AttackTargetID = 0;
    int32_t MistoUtokuX = 0, MistoUtokuY = 0;
    uint8_t UseAttack = 0;
    TQVUnit* cilcinnosti = nullptr;
    int32_t trvaninapadu = 0;
    int32_t remx = 0, remy = 0;
    uint16_t remunit = 0;
    int32_t lastnahrx = 0, lastnahry = 0;
    char freeukol = 0;
    int32_t macro = 0;
    int32_t cincilx = 0, cincily = 0, cinparam = 0;
    tzadost* zadosti = nullptr;
    int32_t typanim = 0, stav1 = 0, stav3 = 0;
    int8_t ma_vlajecku = 0;
    int32_t nervozita = 0;
    uint8_t strileni = 0, nabijeni = 0;
    int8_t faze_strelby = 0;
    int8_t zbran_smer = 0;
    bool chce_strilet = false;
    int32_t kdystrilel = 0;
    int8_t strana_postrelila = 0;
    std::array<int16_t, 10> Nevhodnost_cile{};
    std::array<uint8_t, 10> kdokolikvidi{};
    // The sight this unit has on the fog counts now: the range and fog group it was put in with,
    // and on how many hexes (two while it steps). Taking it out takes exactly this, whatever the
    // unit's range or side has become since, so the counts never go below what others give.
    int32_t sight_in_fog_range = -1;
    int32_t sight_in_fog_group = 0;
    uint8_t sight_in_fog_hexes = 0;
    // Counted up and down by every placing and removing of the unit, which read and write the
    // fields just above as well: beside them it costs a step no line of its own.
    int32_t Testovaci = 0;
    TQVUnit* transport = nullptr;
    std::array<tlaserpath, 5> LaserPath{}; // 1..4
    tpoint LapserPlaced;
    uint8_t UnitDetected = 0;
    uint8_t CrateType = 0;
    std::array<uint32_t, 5> FlashState{}; // 1..4
    int32_t activatetime = 0;
    uint8_t SelectedCount = 0;
    int16_t formdx = 0, formdy = 0;
    bool changed = false;
    int32_t draw_x = 0, draw_y = 0;
    uint8_t draw_ss = 0;
    int16_t b_hx = 0, b_hy = 0;
    uint8_t b_s = 0;
    int16_t e_hx = 0, e_hy = 0;
    uint8_t e_s = 0;
    int32_t b_x = 0, b_y = 0, e_x = 0, e_y = 0;
    uint8_t old_c = 0;
    // The drawing has worked out the path of the activity the simulation marked new
    // (novacinnost); the simulation clears both when it settles the tick's new activities.
    bool draw_newcin_seen = false;
    // The picture variant the drawing chose for a work activity.
    uint8_t draw_variant = 0;
    int32_t hlaven_draw_x = 0, hlaven_draw_y = 0, hlaven_draw_z = 0;
    int32_t hlaven_draw_x2 = 0, hlaven_draw_y2 = 0, hlaven_draw_z2 = 0;
    int32_t last_draw_xyz_update = 0;
    TPictureReg* draw_rp = nullptr;
    TPictureReg* draw_old_rp = nullptr;
    int16_t cislicko = 0;
    int32_t zvuk = -1, zvukstrelby = -1, zvukSpec = -1, zvukSpec2 = -1; // sound ids, -1 none
    std::array<uint8_t, OT_OPTIONTYPE_END + 1> options{};
    bool DeadUnit = false;
    int32_t SortNumber = 0;
    bool SelfDestruction = false;
    std::array<int32_t, 10> customdata{};
};

class alignas(64) TQVUnit : public TQVUnitFields {
public:
    TQVUnit();
    virtual ~TQVUnit() = default;
    TQVUnit(const TQVUnit&) = delete;
    TQVUnit& operator=(const TQVUnit&) = delete;

    virtual void Clear();
    virtual void SetActivity(int32_t value);
    // Copies the base fields of source (all but the kind, hold-fire, battle mark, idle time,
    // own shape, requests and picture registrations); clears first when asked. References to
    // other live units are not carried over: the copy keeps only their numbers (see the .cpp).
    virtual void CopyFrom(const TQVUnit& source, bool clear_first);
    virtual int32_t GetPage() const;
    virtual void LoadSExtra();
    virtual void SaveSExtra() const;
    virtual void DoTick();

    uint8_t GetType() const;
    std::unique_ptr<TQVUnit> Duplicate() const;

    uint8_t Typ() const { return FTyp; }
    bool HoldFire() const { return FHoldFire; }
    int32_t BattleMarked() const { return FBattleMarked; }
    void SetBattleMarked(int32_t v) { FBattleMarked = v; }
    int32_t Activity() const { return FActivity; }
    int32_t Act_IdleTime() const { return FIdleTime; }

    void HoldFireToggle() { FHoldFire = !FHoldFire; }
    void BattleMark() { FBattleMarked = 105; }
    void BattleMarkTick();
    uint16_t getNevhodnost_cile(const TQVUnit& target) const;
    bool ShowHPBar();
    double GetBFlagDamageReduction() const;
};

struct TQVHumanFields {
    // First, on one line: what the unit's step and the side summary read of a human each tick.
    TQVUnit* jeuvnitr = nullptr;
    int32_t Slept = 0;
    int32_t cimbude = 0;
    uint8_t povolani = 0;
    uint8_t RemoteCount = 0;
    bool plizi = false;
    std::string jmeno; // at most 30 characters
    uint8_t pohlavi = 0;
    std::array<int16_t, 3> attr{};        // 1..2
    std::array<uint8_t, 5> skills{};      // 1..4
    std::array<uint8_t, 5> bskills{};     // 1..4
    std::array<int32_t, 5> experiences{}; // 1..4
    std::array<int32_t, 5> limits{};      // 1..4
    uint8_t last_mission = 0;
    int32_t barvakuze = 0, barvavlasu = 0;
    std::string colorkod; // at most 8 characters
    uint8_t chlavy = 0;
    int16_t dulezitost = 0;
    uint8_t typxichtu = 0;
    std::string galery;
    int32_t cxichtu = 0;
    std::shared_ptr<TXichtPortret> portret;
    int32_t randomseed = 0, specrate = 0;
    int32_t conese = 0, koliknese = 0, charge = 0;
    int32_t agresivita = 0;
    uint8_t chovani = 0;
    int32_t Ochoceni = 0, OldStrach = 0, OldDuvera = 0;
    int8_t anim_telo = 0, anim_telo_smer = 0, anim_telo_rychlost = 0, anim_telo_doba = 0;
    bool leva_noha = false, cil_lezi = false;
    TUnitPalette *telopal = nullptr, *hlavapal = nullptr, *padpal = nullptr, *dummypal = nullptr;
    uint8_t jeuvnitrvidet = 0;
    int32_t TrvaniUkolu = 0;
    TQVUnit* Tamer = nullptr;
    int32_t Bezi = 0;
    char Herec = 0;
    uint8_t Voice = 0;
    int32_t AktivniUtok = 0;
    int32_t cislo_stavby = 0;
};

class TQVHuman : public TQVUnit, public TQVHumanFields {
public:
    TQVHuman();
    void Clear() override;
    void CopyFrom(const TQVUnit& source, bool clear_first) override;
};

struct TQVVehicleFields {
    uint8_t podvozek = 0, motor = 0, controler = 0, zbran = 0;
    uint8_t typ_vozidla = 0;
    uint8_t typ_pohybu = 0;
    uint8_t fazi_otaceni = 0, druh_otaceni = 0;
    int16_t zbran_rychlost = 0;
    int32_t obrazek = 0;
    TQVUnit* driver = nullptr;
    int32_t nastup_vystup = 0;
    TQVHuman* Remote_driver = nullptr;
    int16_t zbran_cilsmer = 0;
    std::array<int32_t, 5> Kolik_ceho_veze{}; // 0..4
    int32_t fuel = 0, maxfuel = 0;
    bool out_of_fuel = false;
    std::array<TQVVehicle*, 10> BehemothWeapons{}; // 1..9
    int8_t WeaponDirection = 0, WeaponDX = 0, WeaponDY = 0;
    bool Full_search = false;
    std::shared_ptr<tkour> kour;
    bool leva_noha = false;
    uint8_t anim_kola = 0;
    TUnitPalette *podvpal = nullptr, *zbranpal = nullptr, *motorpal = nullptr, *rizenipal = nullptr;
    int8_t draw_nakl = 0, b_nakl = 0, e_nakl = 0;
    uint8_t nuvnitr = 0;
    std::array<TQVUnit*, maxuvnitr + 1> uvnitr{}; // 1..16
};

class TQVVehicle : public TQVUnit, public TQVVehicleFields {
public:
    TQVVehicle();
    void Clear() override;
    void CopyFrom(const TQVUnit& source, bool clear_first) override;
};

struct TQVBuildingFields {
    uint8_t druh = 0;
    uint8_t level = 0;
    int16_t base = 0;
    TQVUnit* zednik = nullptr;
    uint8_t nuvnitr = 0;
    std::array<TQVUnit*, maxuvnitr + 1> uvnitr{}; // 1..16
    std::shared_ptr<thexshape> vchody;
    std::shared_ptr<thexshape> okoli;
    TUnitPalette *budpal = nullptr, *budzbranpal = nullptr;
    std::array<TUnitPalette*, 4> budpalanim{}; // 1..3
    bool multi = false;
    uint8_t druh1 = 0, smer1 = 0;
    int32_t xs1 = 0, ys1 = 0;
    TUnitPalette* budpal1 = nullptr;
    uint8_t druh2 = 0, smer2 = 0;
    int32_t xs2 = 0, ys2 = 0;
    TUnitPalette* budpal2 = nullptr;
    std::array<TQVBuilding*, maxext + 1> exts{}; // 1..5
    int32_t conchassis = 0, conengine = 0, concontrol = 0, conweapon = 0;
    int32_t crchassis = 0, crengine = 0, crcontrol = 0, crweapon = 0;
    uint8_t research = 0, suspend = 0, zbran = 0, consumption = 0, transport_mat = 0;
    tpoint TeleportExit;
    uint8_t Dismantlement = 0;
    int32_t DismantleLife = 0;
    bool LowPower = false;
    std::string bname; // at most 20 characters
    uint8_t wallframe = 0;
};

class TQVBuilding : public TQVUnit, public TQVBuildingFields {
public:
    TQVBuilding();
    void Clear() override;
    void CopyFrom(const TQVUnit& source, bool clear_first) override;
};

// The unit as its own class; none for a unit of another kind (or none).
inline TQVHuman* as_human(TQVUnit* u) {
    return u && u->FTyp == jednclovek ? static_cast<TQVHuman*>(u) : nullptr;
}
inline const TQVHuman* as_human(const TQVUnit* u) {
    return as_human(const_cast<TQVUnit*>(u));
}
inline TQVVehicle* as_vehicle(TQVUnit* u) {
    return u && u->FTyp == jednvozidlo ? static_cast<TQVVehicle*>(u) : nullptr;
}
inline const TQVVehicle* as_vehicle(const TQVUnit* u) {
    return as_vehicle(const_cast<TQVUnit*>(u));
}
inline TQVBuilding* as_building(TQVUnit* u) {
    return u && u->FTyp == jednbudova ? static_cast<TQVBuilding*>(u) : nullptr;
}
inline const TQVBuilding* as_building(const TQVUnit* u) {
    return as_building(const_cast<TQVUnit*>(u));
}

} // namespace kelm
