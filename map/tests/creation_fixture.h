// A small map with a frame of border hexes over the demo rules as the build packs them, and the
// unit, crate and obstacle tables emptied (and their objects freed) around each test.
#pragma once

#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/testing/game_file_hooks.h"
#include "core/startup/game_folders.h"
#include "core/startup/global_init.h"
#include "core/text/file_hooks.h"
#include "map/creation_checks.h"
#include "map/creation_hooks.h"
#include "map/face_portrait.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/unit_creators.h"
#include "map/unit_pictures.h"
#include "platform/tests/support/test_paths.h"
#include "rules/building_rules.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/game_globals.h"
#include "rules/gameinit.h"
#include "rules/people_rules.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "session/game_clock.h"

#include <gtest/gtest.h>
#include <vector>

namespace kelm::test {

// Loads the rules once per suite and gives each test a fresh bordered map with empty global
// tables. SetUpTestSuite opens the paks and reads the rules; SetUp builds the map and resets the
// globals; TearDown frees what the tables still hold, then the map, and drops the hooks. The
// record helpers fill in plain creation records, which a test may alter before passing them to a
// creator. A derived fixture must call the base SetUp first and the base TearDown last, because
// the map exists only between them.
class CreationTest : public ::testing::Test {
protected:
    static constexpr int kSize = 30;

    static void SetUpTestSuite() {
        SetExeDir(kelm::test::BuiltGameDir());
        // The paks open after the game folder is set and before the file hooks are bound, so that
        // read_gameinit at the end finds the packed rules.
        GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
        GamePak->AddPakFile("data5", false, -1);
        kelm::test::BindGameFileHooks();
        Multiplayer = false;
        skirmish = false;
        read_gameinit();
    }
    static void TearDownTestSuite() {
        free_gameinit();
        reset_gameinit();
        FreeGamePaks();
        ResetGameFileHooks();
    }

    void SetUp() override {
        map_create(kSize, kSize);
        // Each row has its own first and last column, so the frame is the top and bottom rows plus
        // both ends of each row between them.
        for (int y = map->hminy; y <= map->hmaxy; ++y)
            for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
                thex& h = hexes[y][x];
                h.teren = 1;
                if (y == map->hminy || y == map->hmaxy || x == map->hminx[y] || x == map->hmaxx[y])
                    h.typ = hexhranicni;
            }
        init_side_fog();
        init_attitudes();
        jednotky.clear();
        njednotek = 0;
        prekazky.fill(nullptr);
        nprekazek = 0;
        seznam_beden = nullptr;
        loading = false;
        ignore_linking = false;
        edit_mode = false;
        Multiplayer = false;
        mission_number = 0;
        ActiveUnit = nullptr;
        druh_fogu = 0;
        errormesg.clear();
        ResetGameClock();
        saved_buildings_ = defbuildings.buildings.size();
    }

    void TearDown() override {
        // Units sit in slots 1 to njednotek. A slot may be null, since discard clears it without
        // lowering the count.
        for (int32_t i = 1; i <= njednotek; ++i)
            if (jednotky[i]) free_unit_object(jednotky[i]);
        jednotky.clear();
        njednotek = 0;
        while (seznam_beden) {
            // The link is read before its node is deleted, and the crate's unit object is freed
            // separately from the list node.
            tjednabedna* next = seznam_beden->next;
            free_unit_object(seznam_beden->obj);
            delete seznam_beden;
            seznam_beden = next;
        }
        for (int32_t i = 1; i <= nprekazek; ++i)
            delete prekazky[i];
        prekazky.fill(nullptr);
        nprekazek = 0;
        map_kill(map);
        map = nullptr;
        // These hooks are globals that outlive the test object, so one left set would carry over
        // into the next test.
        CreationHooks = {};
        UnitPictureHooks = {};
        random_face_hook = nullptr;
        face_from_gallery_hook = nullptr;
        BioGetName_hook = nullptr;
        DestroyFaceList_hook = nullptr;
        loading = false;
        ignore_linking = false;
        ResetGameClock();
    }

    // Values are stored in row order, so two snapshots compare equal when each hex holds the same
    // unit pointer and the same two bytes. Changes inside a unit itself do not show.
    struct Snapshot {
        std::vector<TQVUnit*> jedn;
        std::vector<uint8_t> okolni, kreslit;
        bool operator==(const Snapshot&) const = default;
    };
    static Snapshot snap() {
        Snapshot s;
        for (int y = map->hminy; y <= map->hmaxy; ++y)
            for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
                s.jedn.push_back(hexes[y][x].jedn);
                s.okolni.push_back(hexes[y][x].okolni);
                s.kreslit.push_back(hexes[y][x].kreslit);
            }
        return s;
    }
    // Counts the hexes that point at the unit, so 0 means it is off the map; nullptr counts the
    // empty hexes.
    static int count_jedn(const TQVUnit* u) {
        int n = 0;
        for (int y = map->hminy; y <= map->hmaxy; ++y)
            for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
                n += hexes[y][x].jedn == u;
        return n;
    }

    // Takes a unit off the map and out of the table, and frees it.
    static void discard(TQVUnit* u) {
        if (!u) return;
        if (u->FTyp == jednbudova)
            remove_unit_extra_correctly(u, false);
        else
            remove_unit_correctly(u, false);
        // The slot is cleared before the object is freed; otherwise TearDown would free the same
        // unit a second time.
        if (u->cislo > 0) jednotky[u->cislo] = nullptr;
        free_unit_object(u);
    }

    static tunitcreate at(int32_t x, int32_t y, bool placed = true, int32_t side = 1,
                          uint8_t nation = 1) {
        tunitcreate r;
        r.x = x;
        r.y = y;
        r.nplaced = placed;
        r.side = side;
        r.nnat = nation;
        r.nhp = 1000;
        return r;
    }
    // The side can be chosen but the nation stays 1, the default of at(), so a human of side 2
    // still has nation 1.
    static thumancreate human_at(int32_t x, int32_t y, uint8_t cls = 1, int32_t side = 1) {
        thumancreate h;
        h.unitcr = at(x, y, true, side);
        h.npoh = 1;
        h.npov = cls;
        h.ntypxichtu = xichtgalerie; // no face seed drawn
        h.njmeno = "Test";
        return h;
    }
    static tvehiclecreate vehicle_at(int32_t x, int32_t y, int32_t chassis = 1, int32_t control = 1,
                                     int32_t side = 1) {
        tvehiclecreate v;
        v.unitcr = at(x, y, true, side);
        v.chas = chassis;
        v.eng = 1;
        v.con = control;
        v.weap = 2;
        v.nfuel = 100;
        return v;
    }
    static tbuildingcreate building_at(int32_t x, int32_t y, int32_t type, int32_t side = 1) {
        tbuildingcreate b;
        b.unitcr = at(x, y, true, side);
        b.ntyp = type;
        b.nlevel = 1;
        return b;
    }

    size_t saved_buildings_ = 0;
};

} // namespace kelm::test
