// Creating humans: their skills, aggressiveness, portrait, voice, name and experience limits.
#include "core/diag/assertion.h"
#include "core/startup/global_init.h"
#include "map/creation_hooks.h"
#include "map/face_portrait.h"
#include "map/unit_creators.h"
#include "map/unit_pictures.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/game_globals.h"
#include "rules/people_rules.h"
#include "rules/random_streams.h"
#include "rules/unit_lookups.h"
#include "rules/unit_table.h"
#include "rules/world_rules.h"

#include <algorithm>

namespace kelm {

namespace {

// Makes TQVHuman units from a creation record and later changes their portraits. create_human
// rejects a class out of range, takes the basic unit from create_unit, then settles class and sex
// early because face, voice and name depend on them. A generated portrait is drawn from its own
// seed, and colours and voice are then read from the finished portrait. Last come the name, the
// experience limits and the place on the map or in a vehicle. The record is also written to: a
// newly chosen seed is stored in it and its last mission is set to 0.
constexpr TRandStream face_stream = TRandStream::xichty;

// A side outside 0..maxsides gets colour 0 instead of indexing past the table.
uint32_t side_colour(int32_t side) {
    return side >= 0 && side <= maxsides ? defsides.sides[static_cast<size_t>(side)].color : 0;
}

// In multiplayer only the viewing side's portraits move.
bool is_animed(const TQVHuman& h) {
    return !Multiplayer || h.strana == ktery_hrac;
}

void pictures_and_palette(TQVHuman& h) {
    if (UnitPictureHooks.priprav_obrazky_cloveka) UnitPictureHooks.priprav_obrazky_cloveka(h);
    if (UnitPictureHooks.priprav_paletu_pro_cloveka) UnitPictureHooks.priprav_paletu_pro_cloveka(h);
}

std::string bio_name(int32_t table, int32_t sex, int32_t index) {
    if (!BioGetName_hook) return {};
    return BioGetName_hook(table, sex, index);
}

void give_name(TQVHuman& h) {
    const int32_t sex = h.pohlavi;
    switch (h.narod) {
    case nat_am:
        h.jmeno = bio_name(1, sex, 0);
        break;
    case nat_ar:
        h.jmeno = bio_name(h.povolani == cl_noble ? 2 : 3, sex, 0);
        break;
    case nat_ru:
        h.jmeno = bio_name(4, sex, 0);
        break;
    case nat_nature:
        // The apeman asks for the fixed entry 28 where the others pass 0. Other classes of
        // nat_nature keep an empty name.
        if (get_class_type(h) == clt_apeman) h.jmeno = bio_name(1, 1, 28);
        break;
    default:
        break;
    }
    h.jmeno = h.jmeno.substr(0, max_human_name_length);
}

// The record's last mission moves into the human and is set to 0, so a second human made from the
// same record skips no missions.
void experience_limits(TQVHuman& h, thumancreate& r) {
    h.last_mission = static_cast<uint8_t>(r.nlastmission);
    r.nlastmission = 0;
    for (int32_t s = 1; s <= maxskills; ++s)
        h.limits[static_cast<size_t>(s)] = -1;
    // The hook is told of each mission between the last one and the current one: last 3 and
    // current 7 give 4, 5 and 6. This has to run before last_mission is overwritten below.
    if (h.last_mission != 0 && mission_number != 0 && CreationHooks.skip_mission)
        for (int32_t m = h.last_mission + 1; m < mission_number; ++m)
            if (m >= 1 && m <= 20) CreationHooks.skip_mission(h, m);
    h.last_mission = static_cast<uint8_t>(mission_number);
    // The table is read only for missions 1..20 outside multiplayer and skirmish; in other games
    // this step leaves the limits alone.
    if (!Multiplayer && !skirmish && mission_number >= 1 && mission_number <= 20)
        for (int32_t s = 1; s <= maxskills; ++s)
            h.limits[static_cast<size_t>(s)] =
                mission_exp_limits[static_cast<size_t>(mission_number)] * 30;
}

} // namespace

// Sex 1 gets odd voices and the rest even ones: a draw of 2 gives 5 or 6, and nat_ru adds 10 for
// 15 or 16. A voice already set is kept, except that an apeman gets 255 in any case.
void Assign_human_voice(TQVHuman& h) {
    if (h.Voice == 0) {
        const int32_t r = rand_hlasky(3);
        h.Voice = static_cast<uint8_t>(h.pohlavi == 1 ? 2 * r + 1 : 2 * r + 2);
        if (h.narod == nat_ru) h.Voice = static_cast<uint8_t>(h.Voice + 10);
    }
    if (get_class_type(h) == clt_apeman) h.Voice = 255;
}

// supplied is used only for a face that is neither generated nor from a gallery. A missing hook or
// a null result leaves the human without a portrait, a case the functions below test for.
void initialize_human_face(TQVHuman& h, const std::shared_ptr<TXichtPortret>& supplied) {
    TFaceRequest q;
    q.sex = h.pohlavi;
    q.face_number = h.cxichtu;
    q.nation = h.narod;
    q.iface_side = ktery_hrac;
    q.important = important_character(h);
    q.side_colour = side_colour(h.strana);
    q.class_number = h.povolani;
    q.gallery = h.galery;
    switch (h.typxichtu) {
    case xichtgeneruj:
        if (h.pohlavi < 1 || h.pohlavi > 3)
            AssertionFailure("UUnits.initialize_human_face: bad sex", __FILE__, __LINE__);
        h.portret = random_face_hook ? random_face_hook(q) : nullptr;
        // From now on the face counts as loaded, so another call would take supplied instead of
        // drawing a new one.
        h.typxichtu = xichtnacist;
        break;
    case xichtgalerie:
        h.portret = face_from_gallery_hook ? face_from_gallery_hook(q) : nullptr;
        break;
    default:
        h.portret = supplied;
        break;
    }
    if (!h.portret) return;
    h.portret->NactiData();
    h.portret->dead = h.DeadUnit;
    h.portret->GenerujPortret();
    if (is_animed(h)) {
        h.portret->NactiDataAnimaci();
        h.portret->GenerujAnimace();
    }
}

void take_face_colours(TQVHuman& h) {
    if (!h.portret) return;
    h.barvakuze = static_cast<int32_t>(h.portret->VratBarvuKuze(50));
    h.barvavlasu = static_cast<int32_t>(h.portret->VratBarvuVlasu(35));
    h.portret->PripravSignaturu();
    // Signatura is read only after PripravSignaturu has prepared it. Its first eight characters
    // are kept and the second of them dropped: "3A123456" becomes "3123456", and the leading digit
    // makes chlavy 3. Without a leading digit chlavy is 0.
    std::string code = h.portret->Signatura.substr(0, 8);
    if (code.size() > 1) code.erase(1, 1);
    h.colorkod = code;
    h.chlavy =
        !code.empty() && code[0] >= '0' && code[0] <= '9' ? static_cast<uint8_t>(code[0] - '0') : 0;
}

// The new side must already be in h.strana, as the colour is looked up from it.
void change_human_side(TQVHuman& h) {
    if (!h.portret) return;
    h.portret->NastavBarvuStrany(side_colour(h.strana));
    h.portret->GenerujPortret();
    if (is_animed(h)) h.portret->GenerujAnimace();
}

// Only the xicht_komp_saty component is exchanged. Its old data is dropped first, then nation and
// class decide the new choice, and only after that is the data loaded again, so the order of these
// calls matters.
void change_human_face(TQVHuman& h) {
    if (!h.portret) return;
    TXichtPortret& p = *h.portret;
    p.NastavBarvuStrany(side_colour(h.strana));
    p.ZapomenDataKomp(xicht_komp_saty);
    p.ZapomenDataAnimaciKomp(xicht_komp_saty);
    p.SetVlast(h.narod);
    p.NahodneSatyVl(Getpov_fnames(h.povolani));
    p.NactiDataKomp(xicht_komp_saty);
    p.NactiDataAnimaciKomp(xicht_komp_saty);
    p.GenerujPortret();
}

void change_human_face_background(TQVHuman& h) {
    if (!h.portret) return;
    // Critters and tigers get their background by class, everyone else by whether the character is
    // important.
    const TClassType ct = get_class_type(h);
    if (ct == clt_critter || ct == clt_tiger) {
        if (face_critter_iface_hook) face_critter_iface_hook(*h.portret, h.povolani, ktery_hrac);
    } else if (face_background_iface_hook) {
        face_background_iface_hook(*h.portret, important_character(h), ktery_hrac);
    }
    h.portret->GenerujPortret();
}

TQVHuman* create_human(thumancreate& r, bool dead_record) {
    // Every rules table a human reads is indexed by its class: a class outside them makes no
    // human at all.
    if (r.npov < 1 || r.npov > maxclasses) {
        errormesg = "Human class out of range: " + std::to_string(r.npov);
        return nullptr;
    }
    TQuietCreation quiet;
    TQVUnit* created = create_unit(r.unitcr, jednclovek, r.unitcr.ncislo);
    if (!created) return nullptr;
    auto& h = static_cast<TQVHuman&>(*created);

    h.jmeno = r.njmeno.substr(0, max_human_name_length);
    h.pohlavi = r.npoh;
    h.povolani = r.npov;
    h.DeadUnit = dead_record;
    const TClassType ct = get_class_type(h);
    // Class types outside clt_soldier..clt_scientist get sex 1 whatever the record says. The test
    // relies on the order of the TClassType values and must come before face, voice and name,
    // which read pohlavi.
    if (ct < clt_soldier || ct > clt_scientist) h.pohlavi = 1;

    h.dulezitost = r.nimp;
    // -99 asks for a random value: a draw of 30 gives -20. Other values are only held to -50..50
    // by the next line.
    h.agresivita = r.nagres == -99 ? rand_create(100) - 50 : r.nagres;
    h.agresivita = std::clamp(h.agresivita, -50, 50);

    h.chovani = chovani_nic;
    h.OldStrach = h.OldDuvera = h.Ochoceni = h.Bezi = h.Slept = 0;
    h.Tamer = nullptr;
    h.AktivniUtok = 1;
    for (int32_t a = 1; a <= maxattributes; ++a)
        h.attr[static_cast<size_t>(a)] = static_cast<int16_t>(r.nattr[static_cast<size_t>(a)]);
    // The rules' skill count is held to maxskills because it bounds the indexes below.
    const int32_t n = std::clamp(nskills, 0, maxskills);
    for (int32_t s = 1; s <= n; ++s)
        h.bskills[static_cast<size_t>(s)] =
            static_cast<uint8_t>(std::clamp(r.nbsk[static_cast<size_t>(s)], 0, 255));

    // nzad has two readings. With setexp it is the experience itself; without, it is a bonus on
    // the basic skill, held to 10 unless noskilllimit is set: 4 + 3 gives 7, 8 + 5 gives 10. The
    // basic skills must be filled in before that sum.
    if (r.setexp) {
        for (int32_t s = 1; s <= maxskills; ++s)
            h.experiences[static_cast<size_t>(s)] = r.nzad[static_cast<size_t>(s)];
        if (CreationHooks.update_skills) CreationHooks.update_skills(h);
    } else {
        for (int32_t s = 1; s <= n; ++s) {
            int32_t v = h.bskills[static_cast<size_t>(s)] + r.nzad[static_cast<size_t>(s)];
            if (!r.noskilllimit) v = std::min(v, 10);
            h.skills[static_cast<size_t>(s)] = static_cast<uint8_t>(std::clamp(v, 0, 255));
        }
        if (CreationHooks.random_experiences) CreationHooks.random_experiences(h);
    }

    h.portret.reset();
    // A record of type xichtnacist gets a generated face too, made from the record's seed.
    h.typxichtu = r.ntypxichtu == xichtnacist ? xichtgeneruj : r.ntypxichtu;
    if (h.typxichtu == xichtgeneruj) {
        int32_t seed = r.nrandomseed;
        // A seed of 0 means none chosen yet, so the stream's present state serves, or 1 when that
        // is 0 as well. Writing it back makes the same record use the same seed next time.
        if (seed == 0) {
            seed = randomseed(face_stream) == 0 ? 1 : randomseed(face_stream);
            r.nrandomseed = seed;
        }
        h.randomseed = seed;
        h.galery.clear();
        h.cxichtu = 0;
        // The face is made from its own seed, so the stream goes on afterwards as if no face had
        // been drawn.
        const int32_t saved = randomseed(face_stream);
        set_randseed(face_stream, seed);
        // A destructor puts the stream back, so this happens even when making the face throws.
        struct Restore {
            int32_t s;
            ~Restore() { set_randseed(face_stream, s); }
        } restore{saved};
        initialize_human_face(h, r.nxichtdata);
    } else {
        if (h.typxichtu == xichtgalerie) {
            h.galery = r.ngalery;
            h.cxichtu = r.ncxichtu;
        }
        initialize_human_face(h, r.nxichtdata);
    }

    take_face_colours(h);

    h.Voice = r.Voice;
    // A portrait with a voice of its own overrules the record: record 4 and portrait 7 give 7,
    // while record 4 and portrait 0 keep 4. When both are 0, Assign_human_voice draws one.
    if (h.portret && (h.Voice == 0 || h.portret->Voice != 0)) h.Voice = h.portret->Voice;
    Assign_human_voice(h);

    h.jeuvnitr = r.njeuvnitr;
    h.plizi = r.nplizi;
    h.conese = 0;
    h.koliknese = 0;
    h.cimbude = 0;
    h.charge = 0;
    h.anim_telo = 1;
    h.anim_telo_smer = 0;
    h.anim_telo_rychlost = 0;
    h.anim_telo_doba = 0;
    h.leva_noha = true;
    h.TrvaniUkolu = 0;
    h.RemoteCount = 0;
    h.telopal = h.hlavapal = h.padpal = h.dummypal = nullptr;
    h.cislo_stavby = 0;

    h.velikost =
        h.plizi || h.povolani == cl_tiger || h.povolani == cl_prakun ? velikost2 : velikost1;
    h.tvar.reset();
    h.je_cilem = nullptr;
    h.maxhealth = 1000;
    h.zbran_smer = 0;
    h.Herec = r.herec;
    h.conese = 0;

    pictures_and_palette(h);
    if (CreationHooks.update_human_parameters) CreationHooks.update_human_parameters(h);

    if (h.jmeno.empty()) give_name(h);
    experience_limits(h, r);

    // A home inside a unit is written as domovx -1 with that unit's number in domovy. During
    // loading these fields are left alone here.
    if (h.jeuvnitr && !loading) {
        h.domovx = -1;
        h.domovy = h.jeuvnitr->cislo;
    }
    // In the open the human is placed on the map; in a vehicle it becomes the driver and the
    // vehicle changes to its side. The side is set before prebarvi_vozidlo, which is handed only
    // the vehicle. Inside another kind of unit nothing more is done here.
    if (h.placed) {
        if (!h.jeuvnitr) {
            place_unit(&h, true);
        } else if (h.jeuvnitr->FTyp == jednvozidlo) {
            auto& v = static_cast<TQVVehicle&>(*h.jeuvnitr);
            v.driver = &h;
            v.strana = h.strana;
            if (UnitPictureHooks.prebarvi_vozidlo) UnitPictureHooks.prebarvi_vozidlo(v);
            if (CreationHooks.zmena_zobr_fogu) CreationHooks.zmena_zobr_fogu();
        }
    }
    return &h;
}

} // namespace kelm
