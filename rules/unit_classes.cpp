// Construction, clearing, copying and the small per-unit queries of the unit classes.
#include "rules/unit_classes.h"

#include "core/text/errors.h"
#include "core/text/keyword_stream.h"
#include "core/text/keywords.h"
#include "core/text/number_words.h"
#include "core/text/soubor.h"
#include "platform/clock.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/people_rules.h"
#include "rules/random_streams.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"

#include <cmath>
#include <utility>

namespace kelm {

TQVUnit::TQVUnit() {
    TQVUnit::Clear();
}
TQVHuman::TQVHuman() {
    TQVHuman::Clear();
}
TQVVehicle::TQVVehicle() {
    TQVVehicle::Clear();
}
TQVBuilding::TQVBuilding() {
    TQVBuilding::Clear();
}

uint8_t TQVUnit::GetType() const {
    if (dynamic_cast<const TQVHuman*>(this)) return jednclovek;
    if (dynamic_cast<const TQVVehicle*>(this)) return jednvozidlo;
    if (dynamic_cast<const TQVBuilding*>(this)) return jednbudova;
    return jednbedny;
}

void TQVUnit::Clear() {
    static_cast<TQVUnitFields&>(*this) = TQVUnitFields{};
    FTyp = GetType();
}

void TQVHuman::Clear() {
    TQVUnit::Clear();
    static_cast<TQVHumanFields&>(*this) = TQVHumanFields{};
}

void TQVVehicle::Clear() {
    TQVUnit::Clear();
    static_cast<TQVVehicleFields&>(*this) = TQVVehicleFields{};
}

void TQVBuilding::Clear() {
    TQVUnit::Clear();
    static_cast<TQVBuildingFields&>(*this) = TQVBuildingFields{};
}

// A copy (a remembered building under fog, a scratch record) may outlive every unit the source
// points at, so references to other units are dropped; the attack target's number stays in
// AttackTargetID, from which a user can look the unit up again while it lives.
void TQVUnit::CopyFrom(const TQVUnit& source, bool clear_first) {
    if (clear_first) Clear();
    if (&source == this) return;
    const TQVUnitFields keep = *this;
    static_cast<TQVUnitFields&>(*this) = static_cast<const TQVUnitFields&>(source);
    FTyp = keep.FTyp;
    FHoldFire = keep.FHoldFire;
    FBattleMarked = keep.FBattleMarked;
    FIdleTime = keep.FIdleTime;
    tvar = keep.tvar;
    zadosti = keep.zadosti;
    plnena_zadost = keep.plnena_zadost;
    draw_rp = keep.draw_rp;
    draw_old_rp = keep.draw_old_rp;
    AttackTarget = nullptr;
    cilcinnosti = nullptr;
    je_cilem = nullptr;
    transport = nullptr;
}

void TQVHuman::CopyFrom(const TQVUnit& source, bool clear_first) {
    TQVUnit::CopyFrom(source, clear_first);
    const auto* h = dynamic_cast<const TQVHuman*>(&source);
    if (!h || h == this) return;
    static_cast<TQVHumanFields&>(*this) = static_cast<const TQVHumanFields&>(*h);
    jeuvnitr = nullptr;
    Tamer = nullptr;
}

void TQVVehicle::CopyFrom(const TQVUnit& source, bool clear_first) {
    TQVUnit::CopyFrom(source, clear_first);
    const auto* v = dynamic_cast<const TQVVehicle*>(&source);
    if (!v || v == this) return;
    static_cast<TQVVehicleFields&>(*this) = static_cast<const TQVVehicleFields&>(*v);
    driver = nullptr;
    Remote_driver = nullptr;
    BehemothWeapons.fill(nullptr);
    uvnitr.fill(nullptr);
    nuvnitr = 0;
}

void TQVBuilding::CopyFrom(const TQVUnit& source, bool clear_first) {
    TQVUnit::CopyFrom(source, clear_first);
    const auto* b = dynamic_cast<const TQVBuilding*>(&source);
    if (!b || b == this) return;
    static_cast<TQVBuildingFields&>(*this) = static_cast<const TQVBuildingFields&>(*b);
    zednik = nullptr;
    uvnitr.fill(nullptr);
    nuvnitr = 0;
    exts.fill(nullptr);
}

std::unique_ptr<TQVUnit> TQVUnit::Duplicate() const {
    std::unique_ptr<TQVUnit> u;
    switch (GetType()) {
    case jednclovek:
        u = std::make_unique<TQVHuman>();
        break;
    case jednvozidlo:
        u = std::make_unique<TQVVehicle>();
        break;
    case jednbudova:
        u = std::make_unique<TQVBuilding>();
        break;
    default:
        u = std::make_unique<TQVUnit>();
        break;
    }
    u->CopyFrom(*this, false);
    return u;
}

void TQVUnit::SetActivity(int32_t value) {
    if (value == FActivity) return;
    FActivity = value;
    FIdleTime = 0;
}

void TQVUnit::DoTick() {
    if (FActivity == 0) ++FIdleTime;
}

int32_t TQVUnit::GetPage() const {
    switch (FTyp) {
    case jednclovek: {
        const auto& h = static_cast<const TQVHuman&>(*this);
        if (h.povolani < 1 || h.povolani > maxclasses) return -1;
        return defhumans.classes[h.povolani].commbuttonpage;
    }
    case jednvozidlo: {
        const auto& v = static_cast<const TQVVehicle&>(*this);
        if (v.zbran < 1 || v.zbran >= static_cast<int32_t>(defvehicles.weapons.size())) return -1;
        return defvehicles.weapons[v.zbran].commbuttonpage;
    }
    case jednbudova: {
        const auto& b = static_cast<const TQVBuilding&>(*this);
        if (b.druh < 1 || b.druh >= static_cast<int32_t>(defbuildings.buildings.size())) return -1;
        return defbuildings.buildings[b.druh].commbuttonpage;
    }
    default:
        return -1;
    }
}

namespace {

// The run-time values a unit's record does not hold, kept as tagged items of its extra data so
// that a loaded game goes on exactly as the saved one: a tag byte, then the value in five bytes
// of seven bits each (low bits first), so no item byte is the closing 255 and a reader that
// skips items up to it reads past them.
enum TSExtraTag : uint8_t {
    sx_idle_time = 1,
    sx_attack_target = 2,
    sx_free_index = 3,
    sx_act_idle_time = 4,
    sx_shot_by = 5,
    sx_free_distance = 6,
    // A human's experience in skills 1..4: the record's own values pass through the skills'
    // update on creation, which holds a skill at its top level to that level's threshold.
    sx_experience1 = 7,
    sx_experience4 = 10,
    // A human's level in skills 1..4 as the game reached it. A gain raises a level only past its
    // threshold, while the levels derived on loading count a threshold already reached, so a
    // human standing exactly on one would load a level higher than it played.
    sx_skill1 = 11,
    sx_skill4 = 14,
    // The homesickness counter: a unit away from home turns back once it passes the rules'
    // delay, so a count that started again at 0 on loading would send it home later.
    sx_homesickness = 15,
};
constexpr int kSExtraValueBytes = 5;

// One byte item of the stream: a byte in binary form, a number word (or a keyword) in text form.
uint8_t sextra_byte() {
    if (bin) return rdb();
    const std::string w = cti_slovo(keyword_text_file);
    if (w == ENDOFFILE_WORD) throw EReadException("Unexpected end of file in unit extras");
    int32_t v;
    return TryStrToInt(w, v) ? static_cast<uint8_t>(v) : static_cast<uint8_t>(which_ident(w));
}

} // namespace

// Known items are read; from an unknown tag on, the items up to the closing 255 are skipped.
// The binary reader fails at the end of its data; a text stream reads its end as one more word
// for ever, so a stream cut short must end here.
void TQVUnit::LoadSExtra() {
    bool known = true;
    auto* human = dynamic_cast<TQVHuman*>(this);
    std::array<int32_t, 5> levels{-1, -1, -1, -1, -1}; // 1..4
    // The saved levels, each between its base level and 10, and the parameters they give.
    const auto done = [&] {
        if (!human) return;
        bool any_set = false;
        for (size_t s = 1; s <= 4; ++s) {
            const int32_t level = levels[s];
            if (level < human->bskills[s] || level > 10 || level == human->skills[s]) continue;
            human->skills[s] = static_cast<uint8_t>(level);
            any_set = true;
        }
        if (any_set && UnitStateHooks.update_unit_parameters)
            UnitStateHooks.update_unit_parameters(*this);
    };
    for (;;) {
        const uint8_t tag = sextra_byte();
        if (tag == 255) return done();
        if (!known) continue;
        int32_t* field = tag >= sx_experience1 && tag <= sx_experience4 && human
                             ? &human->experiences[size_t(tag) - size_t(sx_experience1) + 1]
                         : tag >= sx_skill1 && tag <= sx_skill4 && human
                             ? &levels[size_t(tag) - size_t(sx_skill1) + 1]
                         : tag == sx_idle_time     ? &IdleTime
                         : tag == sx_attack_target ? &AttackTargetID
                         : tag == sx_free_index    ? &freeindex
                         : tag == sx_act_idle_time ? &FIdleTime
                         : tag == sx_shot_by       ? &kdo_postrelil
                         : tag == sx_free_distance ? &freedalka
                         : tag == sx_homesickness  ? &stesk
                                                   : nullptr;
        if (!field) {
            known = false;
            continue;
        }
        // Items of another writer that happen to start with a known tag are skipped, not read.
        uint32_t v = 0;
        for (int i = 0; i < kSExtraValueBytes && known; ++i) {
            const uint8_t b = sextra_byte();
            if (b == 255) return done();
            if (b > 127) known = false;
            v |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
        }
        if (known) *field = static_cast<int32_t>(v);
    }
}

void TQVUnit::SaveSExtra() const {
    const std::pair<TSExtraTag, int32_t> items[] = {
        {sx_idle_time, IdleTime},    {sx_attack_target, AttackTargetID},
        {sx_free_index, freeindex},  {sx_act_idle_time, FIdleTime},
        {sx_shot_by, kdo_postrelil}, {sx_free_distance, freedalka}};
    const auto item = [](int32_t tag, int32_t value) {
        wrbln(static_cast<uint8_t>(tag));
        const auto v = static_cast<uint32_t>(value);
        for (int i = 0; i < kSExtraValueBytes; ++i)
            wrbln(static_cast<uint8_t>((v >> (7 * i)) & 0x7F));
    };
    for (const auto& [tag, value] : items) {
        // The attacker's number starts as -1 in a record read back, so its 0 is written too.
        if (value != 0 || tag == sx_shot_by) item(tag, value);
    }
    if (const auto* human = dynamic_cast<const TQVHuman*>(this)) {
        for (int s = 1; s <= 4; ++s)
            item(sx_experience1 + s - 1, human->experiences[size_t(s)]);
        for (int s = 1; s <= 4; ++s)
            item(sx_skill1 + s - 1, human->skills[size_t(s)]);
    }
    // Last, so that a reader that knows no such tag skips nothing it knows.
    if (stesk != 0) item(sx_homesickness, stesk);
}

void TQVUnit::BattleMarkTick() {
    if (FBattleMarked < 1) return;
    --FBattleMarked;
    if (FBattleMarked == 0 && rand_hlasky(100) < 30 && ProcessExclamationHook)
        ProcessExclamationHook(at_Order_completed, this, ex_order_completed_after_combat);
}

uint16_t TQVUnit::getNevhodnost_cile(const TQVUnit& target) const {
    if (target.FHoldFire) return 65534;
    if (target.strana > 9) return 65535;
    return static_cast<uint16_t>(Nevhodnost_cile[target.strana]);
}

bool TQVUnit::ShowHPBar() {
    if (!(CanPlayerControlHook && CanPlayerControlHook(*this)) && FlashState[1] != 0 &&
        FlashState[1] + 1100u < platform::GetTickCount())
        FlashState[1] = 0;
    const int32_t group = viewing_fog_group();
    if (group < 0 || group > 9 || kdokolikvidi[group] == 0 || maxhealth == 0) return false;
    if (static_cast<double>(health) / maxhealth <= 0.25) return true;
    return health < maxhealth && FlashState[1] != 0;
}

double TQVUnit::GetBFlagDamageReduction() const {
    double a = 1000;
    for (int32_t j = 1; j <= nbflags && j <= maxbflags; ++j) {
        const tBflag& flag = bflags[j];
        if (flag.side != strana) continue;
        const int32_t p = FTyp >= 1 && FTyp <= 3 ? flag.prot[FTyp] : 100;
        if (p == 100) continue;
        const int32_t d = vzdalenost(xs, ys, flag.x, flag.y);
        const int32_t r = flag.range;
        if (d <= r)
            a = std::nearbyint(a * p / 100);
        else if (r != 0 && d <= 2 * r)
            a = std::nearbyint(a * (100 - (2 - static_cast<double>(d) / r) * (100 - p)) / 100);
    }
    return 1 - a / 1000;
}

} // namespace kelm
