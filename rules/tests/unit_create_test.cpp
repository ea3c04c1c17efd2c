/*
 * Checks how a creation record becomes a unit and where that unit is entered. The number argument
 * picks the place: 0 takes a free slot of the unit table, a positive number asks for that slot,
 * and -1 with the crate kind puts the unit on the linked crate list. Units are heap objects that
 * the fixture frees after each test, from both places.
 */
#include "core/diag/assertion.h"
#include "rules/env_rules.h"
#include "rules/game_data.h"
#include "rules/unit_create.h"
#include "rules/unit_table.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

struct UnitCreate : ::testing::Test {
    void SetUp() override {
        jednotky.clear();
        njednotek = 0;
        seznam_beden = nullptr;
    }
    void TearDown() override {
        // The loop needs the table and its count intact, so both are cleared only after the units
        // are freed.
        for (int32_t i = 1; i <= njednotek; ++i)
            if (jednotky[i]) free_unit_object(jednotky[i]);
        while (seznam_beden) {
            // The link is read before its node is deleted.
            tjednabedna* next = seznam_beden->next;
            free_unit_object(seznam_beden->obj);
            delete seznam_beden;
            seznam_beden = next;
        }
        jednotky.clear();
        njednotek = 0;
        defml.nerv_base = 0;
    }
};

TEST_F(UnitCreate, CommonFieldsAndDefaults) {
    defml.nerv_base = 23;
    tunitcreate r;
    r.nident = "Commander_of_the_north";
    r.nplaced = true;
    r.x = 7;
    r.y = 9;
    r.sm = 4;
    r.side = 12;
    r.nnat = 2;
    r.nhp = 640;
    // Cleared first, so that true afterwards can only come from create_unit.
    jednotky_zmeneny = false;
    TQVUnit* u = create_unit(r, jednvozidlo, 0);
    ASSERT_NE(u, nullptr);
    EXPECT_TRUE(jednotky_zmeneny);
    EXPECT_EQ(u->Typ(), jednvozidlo);
    EXPECT_EQ(u->cislo, 1);
    EXPECT_EQ(jednotky[1], u);
    // The name is cut to its first 12 characters.
    EXPECT_EQ(u->ident, "Commander_o"
                        "f");
    EXPECT_EQ(u->strana, 0) << "a side outside 0..9 becomes 0";
    EXPECT_EQ(u->narod, 2);
    EXPECT_EQ(u->health, 640);
    EXPECT_TRUE(u->placed && u->odhrace && u->freemode && u->novacinnost);
    EXPECT_EQ(u->zavazeni, zavazipevny);
    // Folds both coordinates into one number: 7 * 100 + 9 = 709.
    EXPECT_EQ(u->domovx * 100 + u->domovy, 709);
    EXPECT_EQ(u->dalsix * 100 + u->dalsiy, 709);
    EXPECT_EQ(u->freeukol, ' ');
    EXPECT_EQ(u->nfazi, 1);
    EXPECT_EQ(u->faze, 1);
    EXPECT_EQ(u->smerpoh, 6);
    EXPECT_EQ(u->dalsismer, 4);
    EXPECT_EQ(u->zbran_smer, 24);
    EXPECT_EQ(u->nervozita, 23);
    EXPECT_EQ(u->lastnahrx, -1);
    EXPECT_EQ(u->lastnahry, -1);
    EXPECT_EQ(u->kdo_postrelil, -1);
    EXPECT_EQ(u->strana_postrelila, -1);
    EXPECT_EQ(u->last_draw_xyz_update, -1000);
    EXPECT_EQ(u->zvuk, -1);
    EXPECT_EQ(u->zvukSpec2, -1);
    for (int16_t n : u->Nevhodnost_cile)
        EXPECT_EQ(n, -1);
    EXPECT_EQ(u->Activity(), act_none);
}

TEST_F(UnitCreate, NumbersTakenBeyondTheTableAndTheCrateList) {
    tunitcreate r;
    TQVUnit* seven = create_unit(r, jednclovek, 7);
    ASSERT_NE(seven, nullptr);
    // The count jumps to the highest number although slots 1 to 6 are empty.
    EXPECT_EQ(njednotek, 7);
    EXPECT_EQ(create_unit(r, jednbudova, 7), nullptr);
    EXPECT_EQ(jednotky[7], seven);
    EXPECT_EQ(seven->Typ(), jednclovek);
    // A number from a record that the table cannot hold creates nothing and moves nothing.
    EXPECT_EQ(create_unit(r, jednclovek, maxjednotky + 1), nullptr);
    EXPECT_EQ(create_unit(r, jednclovek, 32767), nullptr);
    EXPECT_EQ(njednotek, 7);
    EXPECT_NE(create_unit(r, jednclovek, maxjednotky), nullptr);
    EXPECT_EQ(njednotek, maxjednotky);

    TQVUnit* a = create_unit(r, jednbedny, -1);
    TQVUnit* b = create_unit(r, jednbedny, -1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(seznam_beden, nullptr);
    // Crates are put in at the front, so the later one comes first.
    EXPECT_EQ(seznam_beden->obj, b);
    EXPECT_EQ(seznam_beden->next->obj, a);
    EXPECT_EQ(a->cislo, -1);
    EXPECT_EQ(jednotky[-1], nullptr);

    // An unknown kind throws, unlike a number that is taken or too high, which returns null.
    EXPECT_THROW(create_unit(r, 5, 0), EAssertionFailed);
}

TEST_F(UnitCreate, IdentifiersAreUniqueWithoutRegardToCase) {
    tunitcreate r;
    r.nident = "Scout";
    EXPECT_TRUE(can_create_unit(r));
    ASSERT_NE(create_unit(r, jednclovek, 3), nullptr);
    r.nident = "sCOUT";
    EXPECT_FALSE(can_create_unit(r));
    // The message quotes the name as asked for, not as the first unit spelled it.
    EXPECT_EQ(errormesg, "Identifier 'sCOUT' already used");
    r.nident.clear();
    EXPECT_TRUE(can_create_unit(r));
}

} // namespace
} // namespace kelm
