// Creation records and the common part of every unit's creation. Units are never built field by
// field: a caller (map loader, saved games, scripts, factories, the editor) fills a record, asks
// the matching check (map/creation_checks.h) and then calls the creator of that kind
// (map/unit_creators.h), which calls create_unit for the fields every unit shares.
//
// Numbers from a record are checked against the table before anything indexes it: a unit number
// above the table's 20000 creates nothing, as a taken number does.
#pragma once

#include "rules/rule_blocks.h"
#include "rules/unit_classes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kelm {

// The message of the last creation check that failed.
extern std::string errormesg;

constexpr size_t max_ident_length = 12;
constexpr size_t max_human_name_length = 30;

struct tunitcreate {
    int16_t ncislo = 0; // 0: the next free number; negative: the crate list
    bool nplaced = false;
    std::string nident; // at most 12 characters; empty for none
    int32_t x = 0, y = 0;
    uint8_t sm = 0; // facing 0..5
    int32_t side = 0;
    uint8_t nnat = 0;
    int32_t nhp = 0;
};

struct thumancreate {
    tunitcreate unitcr;
    std::string njmeno; // empty: a generated name
    uint8_t npoh = 0;   // sex
    uint8_t npov = 0;   // class
    uint8_t nimp = 0;   // importance
    uint8_t ntypxichtu = 0;
    std::string ngalery;
    int32_t ncxichtu = 0;
    std::shared_ptr<TXichtPortret> nxichtdata;
    int32_t nrandomseed = 0;        // 0: the face stream's current seed
    std::array<int32_t, 3> nattr{}; // 1..2
    std::array<int32_t, 5> nbsk{};  // 1..4
    std::array<int32_t, 5> nzad{};  // 1..4: experiences with setexp, else skill additions
    bool setexp = false;
    int32_t nlastmission = 0;
    int32_t nagres = 0;           // -99: random
    TQVUnit* njeuvnitr = nullptr; // set by the check
    bool nplizi = false;
    char herec = 0;
    uint8_t Voice = 0; // 0: choose one
    bool noskilllimit = false;
};

struct tvehiclecreate {
    tunitcreate unitcr;
    int32_t chas = 0; // 0: none
    int32_t eng = 0, con = 0, weap = 0;
    int32_t nfuel = 0;             // per cent; negative: the absolute amount
    TQVUnit* nbuderidic = nullptr; // set by the check
};

struct tbuildingcreate {
    tunitcreate unitcr;
    int32_t ntyp = 0;
    uint8_t nlevel = 0;
    int16_t nbase = 0; // negative: find one
    TQVUnit* nzednik = nullptr;
    uint8_t ntyp1 = 0, ntyp2 = 0;         // lab modules: 0 the basic one, 255 none
    std::shared_ptr<thexshape> nbudetvar; // set by the check
    bool LzeUhnout = false;               // set by the check
};

struct tcratecreate {
    tunitcreate unitcr;
    int32_t nkolik = 0;
    int32_t nstav2 = 0;
    bool nmater = false;
    uint8_t nCrateType = 0;
    bool nPrediction = false;
};

struct tenviromentcreate {
    int32_t x = 0, y = 0;
    uint8_t nsada = 0;   // set 1..100
    uint8_t ncislo = 0;  // element of the set 1..400
    uint8_t nkoruna = 0; // crown
    uint8_t israndom = 0;
    uint8_t ntyp = 0;      // set by the check
    uint8_t nvelikost = 0; // set by the check
    std::shared_ptr<thexshape> nbudetvar;
};

struct tmeatcreate {
    int32_t hex_x = 0, hex_y = 0;
    uint8_t narod = 0, pohlavi = 0, povolani = 0, strana = 0, podv = 0, smer = 0, smerpoh = 0;
    int32_t barvakuze = 0, barvavlasu = 0, stari = 0, litru_krve = 0;
    std::string colorkod; // at most 8 characters
};

// The crate list: crates made with a negative number live here, newest first.
struct tjednabedna {
    TQVUnit* obj = nullptr;
    tjednabedna* next = nullptr;
};

// Makes the common part of a unit of the kind (1 human, 2 vehicle, 3 building, 4 crate) under
// the number (0: the next free one; negative: into the crate list). None when the number is
// taken or beyond the table; a kind outside 1..4 or a full table is an assertion failure.
TQVUnit* create_unit(const tunitcreate& record, int32_t kind, int32_t number);

// The fields every new unit starts with, from the record, under the number.
void fill_created_unit(TQVUnit& unit, const tunitcreate& record, int32_t number);

// Whether the record's identifier is free; false with "Identifier '<id>' already used".
bool can_create_unit(const tunitcreate& record);

// Frees a unit object made by create_unit that is in no table and no list any more, after
// FreeUnitPicturesHook released what the pictures made for it (its palettes).
void free_unit_object(TQVUnit* unit);
extern std::function<void(TQVUnit&)> FreeUnitPicturesHook;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_RULES_UNIT_CREATE_SINGLE_HOOKS(X) X(kelm, FreeUnitPicturesHook)

} // namespace kelm
