// The interface's sections of the saved game's stream: the active unit, the numbered groups, the
// view and the exclamation switches, and the debriefing lists with their run compression, in both
// stream forms, with the refusals of bad sections, and the three through a saved game.
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/testing/game_file_hooks.h"
#include "core/archive/testing/hand_built_archive.h"
#include "core/startup/global_init.h"
#include "core/text/file_hooks.h"
#include "core/text/keyword_stream.h"
#include "front/game_dialogs.h"
#include "front/interface_sections.h"
#include "map/view_rect.h"
#include "platform/tests/support/temp_folder.h"
#include "platform/tests/support/test_paths.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"
#include "rules/world_rules.h"
#include "session/command/selection.h"
#include "session/control/game_session.h"
#include "session/control/saved_game.h"
#include "session/control/saved_sections.h"
#include "session/mission/headless.h"
#include "session/mission/map_stream.h"
#include "session/mission/mission_load.h"
#include "sound/exclamations.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace kelm {
namespace {

// Writes a section to a file, wipes the globals it came from, reads it back and compares. The
// global `bin` chooses text or binary form, and in text form the words of the file are checked as
// well. The active unit is read as a number and becomes a pointer only in finish_ref, which has to
// follow the read. Hand-written text goes through the same readers to show which sections they
// refuse and with what message. The last test takes the sections through a whole saved game and
// does its own set-up and clean-up.
class InterfaceSections : public ::testing::Test {
protected:
    void SetUp() override {
        saved_exe_ = ExeDir;
        // Points at the temporary folder before the archive is written there and opened by name;
        // the old path comes back in TearDown.
        ExeDir = folder_.Str();
        test::WriteArchive(folder_.Path() / "Data1.qvp", {{"readme.txt", "none"}});
        GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
        test::BindGameFileHooks();
        // The debriefing tests change the number of sides, which decides how many sides are
        // written.
        saved_nsides_ = nsides;
        InitDebriefing();
        reset_numbgr();
        ActiveUnit = nullptr;
        ini_ref();
    }
    void TearDown() override {
        bin = false;
        // A test of refused sections never reaches finish_ref, so references can still be waiting
        // here.
        refs.clear();
        InitDebriefing();
        reset_numbgr();
        ActiveUnit = nullptr;
        // The placed units are local variables of the test body and are already gone, so their
        // table entries must not outlive the test.
        for (int32_t n : placed_)
            jednotky[n] = nullptr;
        mvr = tmapviewrect{};
        SailDisableExclamations = ExclamationsInVideo = false;
        nsides = saved_nsides_;
        GamePak.reset();
        ResetGameFileHooks();
        ExeDir = saved_exe_;
    }

    // A file of its own for every stream: the game's file layer keeps what it found of a name.
    std::string File(const std::string& ext) { return folder_ / (std::to_string(++serial_) + ext); }

    // Writes the section with `writer` in the chosen form; returns the file.
    std::string Write(void (*writer)(), bool binary) {
        const std::string file = File(binary ? ".bin" : ".txt");
        bin = binary;
        openwr(file);
        writer();
        closewr();
        // Text is the resting form: whoever needs binary sets `bin` for one stream only.
        bin = false;
        return file;
    }
    // Reads a section written by Write (or by hand) after checking its opening keyword.
    void Read(const std::string& file, int32_t open, void (*reader)(), bool binary) {
        bin = binary;
        openrd(file);
        // Closes the stream and returns to text form on every way out: a normal end, the early
        // return of the ASSERT below, or an exception from the reader. The refusal tests depend on
        // the last, since the next case opens a new stream at once.
        struct Close {
            ~Close() {
                closerd();
                bin = false;
            }
        } close;
        // Takes the opening keyword off the stream; the section readers start with the word after
        // it.
        ASSERT_EQ(rdc(), open);
        reader();
    }
    std::string Text(const std::string& text) {
        const std::string file = File(".txt");
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before a reader opens the file.
        std::ofstream(file) << text << "\n";
        return file;
    }
    // Splits at white space, so line breaks and spacing in the written file do not matter to the
    // comparisons.
    static std::vector<std::string> Words(const std::string& file) {
        std::ifstream in(file);
        return {std::istream_iterator<std::string>(in), {}};
    }
    static std::vector<std::string> Split(const std::string& text) {
        std::istringstream in(text);
        return {std::istream_iterator<std::string>(in), {}};
    }
    // The error a hand-written section raises; empty when it reads through.
    std::string ReadError(const std::string& text, int32_t open, void (*reader)()) {
        try {
            Read(Text(text), open, reader, false);
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
    // The table gets a pointer to the caller's unit, which must stay alive as long as the test
    // uses the table. The number is noted so that TearDown can null the entry.
    void Place(TQVUnit& unit, int32_t n) {
        unit.cislo = n;
        jednotky[n] = &unit;
        placed_.push_back(n);
    }

    test::TempFolder folder_;
    std::string saved_exe_;
    int32_t saved_nsides_ = 0;
    int serial_ = 0;
    std::vector<int32_t> placed_;
};

// ---------------------------------------------------------------------------------------------
// "USER_INTERFACE"

TEST_F(InterfaceSections, TheInterfaceComesBackWithItsActiveUnitGroupsViewAndSwitches) {
    TQVHuman active;
    Place(active, 7);
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        // Everything is set again in each round, because the second half of the loop wipes it.
        ActiveUnit = &active;
        numberedgroup[0].members = {7, 12, 3};
        numberedgroup[0].nmembers = 3;
        numberedgroup[0].isselected = true;
        numberedgroup[4].members = {9};
        numberedgroup[4].nmembers = 1;
        mvr.x = 640;
        mvr.y = 320;
        mvr.dx = 800;
        mvr.dy = 600;
        mvr.zoom = 1;
        SailDisableExclamations = true;
        ExclamationsInVideo = false;
        const std::string file = Write(save_user_interface, binary);
        if (!binary) {
            // A group is its index, member count, selected flag and members, so "0 3 T 7 12 3" is
            // group 0 with three members, selected. Groups without members are not written. VIEW
            // holds x, y, dx, dy and zoom, and the 2 after KOVRA_FLAG is the number of flags that
            // follow.
            EXPECT_EQ(Words(file),
                      Split("USER_INTERFACE ACTIVE_UNIT 7 NUMBERED_GROUP 0 3 T 7 12 3 "
                            "NUMBERED_GROUP 4 1 F 9 VIEW 640 320 800 600 1 KOVRA_FLAG 2 T F "
                            "END_OF_USER_INTERFACE"));
        }
        reset_numbgr();
        numberedgroup[2].members = {5}; // a group the save does not name keeps its members
        ActiveUnit = nullptr;
        mvr = tmapviewrect{};
        // Both switches are set to the opposite of what was saved, so each has to come from the
        // file.
        SailDisableExclamations = false;
        ExclamationsInVideo = true;
        // Starts an empty list of waiting references. The load leaves unit number 7 in it, and
        // finish_ref looks that number up in the unit table, where `active` still stands.
        ini_ref();
        Read(file, C_USER_INTERFACE, load_user_interface, binary);
        EXPECT_EQ(ActiveUnit, nullptr) << "the active unit waits for the fix-up";
        finish_ref();
        EXPECT_EQ(ActiveUnit, &active);
        EXPECT_EQ(numberedgroup[0].members, (std::vector<uint16_t>{7, 12, 3}));
        EXPECT_EQ(numberedgroup[0].nmembers, 3);
        EXPECT_TRUE(numberedgroup[0].isselected);
        EXPECT_EQ(numberedgroup[4].members, (std::vector<uint16_t>{9}));
        EXPECT_FALSE(numberedgroup[4].isselected);
        EXPECT_EQ(numberedgroup[2].members, (std::vector<uint16_t>{5}));
        EXPECT_EQ(mvr.x, 640);
        EXPECT_EQ(mvr.y, 320);
        // The file does hold 800 for dx; the load takes the position and leaves the 0 set above.
        EXPECT_EQ(mvr.dx, 0) << "the view's size stays the screen's";
        EXPECT_TRUE(SailDisableExclamations);
        EXPECT_FALSE(ExclamationsInVideo);
    }
}

TEST_F(InterfaceSections, WithoutAnActiveUnitTheSectionClearsIt) {
    TQVHuman other;
    Place(other, 3);
    // Without an active unit the ACTIVE_UNIT entry is left out altogether.
    const std::string file = Write(save_user_interface, false);
    EXPECT_EQ(Words(file), Split("USER_INTERFACE VIEW 0 0 0 0 0 KOVRA_FLAG 2 F F "
                                 "END_OF_USER_INTERFACE"));
    // A unit is made active before the read, so a load that merely skipped the missing entry would
    // leave it standing.
    ActiveUnit = &other;
    Read(file, C_USER_INTERFACE, load_user_interface, false);
    finish_ref();
    EXPECT_EQ(ActiveUnit, nullptr);
}

TEST_F(InterfaceSections, BadInterfaceSectionsAreRefused) {
    struct Case {
        const char* name;
        const char* body;
        const char* message; // part of the error
    };
    // Groups run from 0 to 9 and members must fit 16 bits, so -1, 10 and 65536 are the nearest
    // values outside. The section after the loop takes the upper limits of both, group 9 and
    // member 65535.
    for (const Case& c : {
             Case{"three exclamation flags", "KOVRA_FLAG 3 T F T", "Load error. (Excl.)"},
             Case{"one exclamation flag", "KOVRA_FLAG 1 T", "Load error. (Excl.)"},
             Case{"group 10", "NUMBERED_GROUP 10 1 F 4", "10"},
             Case{"group -1", "NUMBERED_GROUP -1 1 F 4", "-1"},
             Case{"a negative member count", "NUMBERED_GROUP 1 -1 F", "-1"},
             Case{"a member above 65535", "NUMBERED_GROUP 1 2 F 5 65536", "65536"},
             Case{"an active unit beyond the table", "ACTIVE_UNIT 20001", "20001"},
             Case{"another section's keyword", "MISSILES", ""},
             Case{"the stream ends inside", "VIEW 1 2", ""},
         }) {
        SCOPED_TRACE(c.name);
        // The opening and closing keywords are always right, so whatever is refused lies in the
        // body.
        const std::string error =
            ReadError(std::string("USER_INTERFACE ") + c.body + " END_OF_USER_INTERFACE",
                      C_USER_INTERFACE, load_user_interface);
        EXPECT_NE(error, "");
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // The largest member number is taken.
    EXPECT_EQ(ReadError("USER_INTERFACE NUMBERED_GROUP 9 1 T 65535 END_OF_USER_INTERFACE",
                        C_USER_INTERFACE, load_user_interface),
              "");
    EXPECT_EQ(numberedgroup[9].members, (std::vector<uint16_t>{65535}));
}

// ---------------------------------------------------------------------------------------------
// "DEBRIEFING"

TDebriefingItem Item(uint16_t humans, uint16_t oil = 0, std::vector<TEventItem> events = {}) {
    TDebriefingItem d;
    d.Humans = humans;
    d.Vehicles = 2;
    d.Buildings = 3;
    d.HumansStrength = 40;
    d.VehiclesStrength = 50;
    d.BuildingsStrength = 60;
    d.Crates = 7;
    d.Oil = oil;
    d.Kelmite = 9;
    d.Events = std::move(events);
    return d;
}

// The nine counters in the order of a LINE. The event count after them makes the ten values
// announced by "SIDE 0 10"; the events themselves are compared in ExpectSameLists.
std::vector<uint16_t> Counters(const TDebriefingItem& d) {
    return {d.Humans,           d.Vehicles,          d.Buildings, d.HumansStrength,
            d.VehiclesStrength, d.BuildingsStrength, d.Crates,    d.Oil,
            d.Kelmite};
}

void ExpectSameLists(const std::vector<TDebriefingItem>& got,
                     const std::vector<TDebriefingItem>& want) {
    // Asserted, not just expected, since the loops index both lists by the wanted size.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(Counters(got[i]), Counters(want[i])) << "item " << i;
        ASSERT_EQ(got[i].Events.size(), want[i].Events.size()) << "item " << i;
        for (size_t k = 0; k < want[i].Events.size(); ++k) {
            EXPECT_EQ(got[i].Events[k].type, want[i].Events[k].type) << i << " " << k;
            EXPECT_EQ(got[i].Events[k].side, want[i].Events[k].side) << i << " " << k;
        }
    }
}

TEST_F(InterfaceSections, FortyThousandEqualItemsAreTwoCopyLines) {
    // Sides run from 0 up to and including nsides, so 0 writes side 0 alone.
    nsides = 0;
    // The first item is a LINE and the other 40000 are repeats. One COPY holds at most 32767,
    // which leaves 7233 for the second.
    Debriefing[0].assign(40001, Item(5));
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        const std::string file = Write(save_debriefing, binary);
        if (!binary) {
            EXPECT_EQ(Words(file), Split("DEBRIEFING SIDE 0 10 LINE 5 2 3 40 50 60 7 0 9 0 "
                                         "COPY 32767 COPY 7233 END_OF_DEBRIEFING"));
        }
        InitDebriefing();
        Read(file, C_DEBRIEFING, load_debriefing, binary);
        ExpectSameLists(Debriefing[0], std::vector<TDebriefingItem>(40001, Item(5)));
    }
}

TEST_F(InterfaceSections, DebriefingListsKeepTheirItemsAndEvents) {
    struct Case {
        const char* name;
        std::vector<TDebriefingItem> items;
        const char* text; // the side's lines after "SIDE 0 10"
    };
    // An item with all counters 0 and no events is written as the bare word LINES, and a repeat of
    // it as COPY like any other.
    const TDebriefingItem zero;
    // COPY counts only the repeats after the written item: three equal items are a LINE and COPY
    // 2. An item with events ends its line with their number and a type and side for each, so "2 9
    // 2 12 0" is two events, (9, 2) and (12, 0). The equal item after it becomes COPY 1 by its
    // counters and must come back without events.
    for (const Case& c : {
             Case{"an all-zero item after a non-zero one, then another",
                  {Item(1), zero, zero},
                  "LINE 1 2 3 40 50 60 7 0 9 0 LINES COPY 1"},
             Case{"an all-zero first item", {zero, Item(1)}, "LINES LINE 1 2 3 40 50 60 7 0 9 0"},
             Case{"events: their item is written whole, an equal one after it is a repeat",
                  {Item(1), Item(1, 4, {{9, 2}, {12, 0}}), Item(1, 4)},
                  "LINE 1 2 3 40 50 60 7 0 9 0 LINE 1 2 3 40 50 60 7 4 9 2 9 2 12 0 COPY 1"},
             Case{"a run ends at a changed item and at the end of the side",
                  {Item(1), Item(1), Item(1), Item(2), Item(2)},
                  "LINE 1 2 3 40 50 60 7 0 9 0 COPY 2 LINE 2 2 3 40 50 60 7 0 9 0 COPY 1"},
             Case{"the largest counters",
                  {Item(65535, 65535)},
                  "LINE 65535 2 3 40 50 60 7 65535 9 0"},
             Case{"an empty side", {}, ""},
         }) {
        SCOPED_TRACE(c.name);
        nsides = 1;
        for (bool binary : {false, true}) {
            SCOPED_TRACE(binary ? "binary" : "text");
            InitDebriefing();
            Debriefing[0] = c.items;
            // A known item in the next side shows that side 0 ends where it should, even when it
            // is empty.
            Debriefing[1] = {Item(3)};
            const std::string file = Write(save_debriefing, binary);
            if (!binary) {
                EXPECT_EQ(Words(file), Split(std::string("DEBRIEFING SIDE 0 10 ") + c.text +
                                             " SIDE 1 10 LINE 3 2 3 40 50 60 7 0 9 0 "
                                             "END_OF_DEBRIEFING"));
            }
            InitDebriefing();
            Read(file, C_DEBRIEFING, load_debriefing, binary);
            std::vector<TDebriefingItem> want = c.items;
            ExpectSameLists(Debriefing[0], want);
            ExpectSameLists(Debriefing[1], {Item(3)});
        }
    }
}

TEST_F(InterfaceSections, OnlyTheSidesOfTheMapAreWritten) {
    nsides = 2;
    // Side 5 lies beyond nsides, so its item must not reach the file, while the empty sides 0 to 2
    // still get their SIDE entry.
    Debriefing[5] = {Item(1)};
    EXPECT_EQ(Words(Write(save_debriefing, false)),
              Split("DEBRIEFING SIDE 0 10 SIDE 1 10 SIDE 2 10 END_OF_DEBRIEFING"));
}

TEST_F(InterfaceSections, OlderDebriefingSidesAreReadPastAndAddNothing) {
    for (int n : {14, 17}) {
        SCOPED_TRACE(n);
        InitDebriefing();
        // The line carries exactly the number of values its SIDE announces. The reader has to pass
        // over all of them: stopping after 10 of 14 would leave 11 where the next keyword belongs.
        // Side 3 after it shows that reading is back in step.
        std::string line = "LINE";
        for (int i = 1; i <= n; ++i)
            line += " " + std::to_string(i);
        EXPECT_EQ(ReadError("DEBRIEFING SIDE 2 " + std::to_string(n) + " " + line +
                                " LINES COPY 3 " + line +
                                " SIDE 3 10 LINE 1 2 3 4 5 6 7 8 9 0 "
                                "COPY 1 END_OF_DEBRIEFING",
                            C_DEBRIEFING, load_debriefing),
                  "");
        EXPECT_TRUE(Debriefing[2].empty());
        // One LINE and COPY 1 make two items, and the copy carries the ninth value, 9, as its
        // Kelmite.
        ASSERT_EQ(Debriefing[3].size(), 2u);
        EXPECT_EQ(Debriefing[3][1].Kelmite, 9);
    }
}

TEST_F(InterfaceSections, BadDebriefingSectionsAreRefused) {
    struct Case {
        const char* name;
        const char* body;
        const char* message; // part of the error
    };
    // The number after SIDE must be a known line length: 9 and 11 are refused, though 10, 14 and
    // 17 can be read. LINE needs a side before it and COPY an item to repeat. The numeric cases
    // sit just outside their ranges, such as 65536 for a counter, 256 for an event's side and
    // 32768 for a copy count.
    for (const Case& c : {
             Case{"a side of 11 values", "SIDE 0 11", "Load debriefing error."},
             Case{"a side of 9 values", "SIDE 0 9", "Load debriefing error."},
             Case{"side 10", "SIDE 10 10", "10"},
             Case{"side -1", "SIDE -1 10", "-1"},
             Case{"a line before any side", "LINE 1 2 3 4 5 6 7 8 9 0", "SIDE"},
             Case{"a copy before any item", "SIDE 0 10 COPY 2", "COPY"},
             Case{"a counter above 65535", "SIDE 0 10 LINE 65536 0 0 0 0 0 0 0 0 0", "65536"},
             Case{"a negative counter", "SIDE 0 10 LINE 0 0 0 -1 0 0 0 0 0 0", "-1"},
             Case{"a negative event count", "SIDE 0 10 LINE 1 0 0 0 0 0 0 0 0 -1", "-1"},
             Case{"an event's side above 255", "SIDE 0 10 LINE 1 0 0 0 0 0 0 0 0 1 4 256", "256"},
             Case{"a copy count above 32767", "SIDE 0 10 LINES COPY 32768", "32768"},
             Case{"another section's keyword", "SIDE 0 10 MISSILES", ""},
             Case{"the stream ends inside", "SIDE 0 10 LINE 1 2", ""},
         }) {
        SCOPED_TRACE(c.name);
        // A refused section can have stored items before its error, so each case starts from empty
        // lists.
        InitDebriefing();
        const std::string error =
            ReadError(std::string("DEBRIEFING ") + c.body + " END_OF_DEBRIEFING", C_DEBRIEFING,
                      load_debriefing);
        EXPECT_NE(error, "");
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // Copy lines that would grow a side without end are refused before they are stored.
    std::string copies = "DEBRIEFING SIDE 0 10 LINES";
    // Each line is within the limit of a single COPY; only their sum is too large. With the first
    // item, seven make 229370 items and the eighth would make 262137, past the 250000 allowed
    // below.
    for (int i = 0; i < 10; ++i)
        copies += " COPY 32767";
    copies += " END_OF_DEBRIEFING";
    InitDebriefing();
    EXPECT_NE(ReadError(copies, C_DEBRIEFING, load_debriefing), "");
    EXPECT_LE(Debriefing[0].size(), 250000u);
}

// ---------------------------------------------------------------------------------------------
// Through a saved game of the demo mission.

TEST(InterfaceSectionsInASave, GroupsActiveUnitAndDebriefingSurviveSavingAndLoading) {
    test::BindGameFileHooks();
    THeadlessGame game(test::BuiltGameDir());
    test::TempFolder temp;
    const std::string saved_profiles = ProfilesPath;
    // Sends the save below the temporary folder; the old path is put back at the end.
    ProfilesPath = temp.Path().string() + "/UserProfiles/";
    // Saving and loading a game reach these sections through the hooks, each a pair of writer and
    // reader, so they are set before the save.
    StateSectionHooks.bases = {save_bases, load_bases};
    StateSectionHooks.user_interface = {save_user_interface, load_user_interface};
    StateSectionHooks.debriefing = {save_debriefing, load_debriefing};
    clear_saved_lists();
    prepare_session(1);
    InitDebriefing();
    reset_numbgr();
    load_mission("demo", true);
    // Keeps unit numbers, not pointers, because the load fills the table again and only the
    // numbers can be compared across it.
    std::vector<int32_t> units;
    for (int32_t n = 1; n <= njednotek && units.size() < 3; ++n)
        if (jednotky[n] && jednotky[n]->placed) units.push_back(n);
    ASSERT_EQ(units.size(), 3u) << "the demo holds units";
    ActiveUnit = jednotky[units[1]];
    // The members are deliberately out of numeric order, so the check after the load also shows
    // that their order is kept.
    numberedgroup[3].members = {uint16_t(units[1]), uint16_t(units[0]), uint16_t(units[2])};
    numberedgroup[3].nmembers = 3;
    numberedgroup[3].isselected = true;
    // Covers the kinds of entry in one list: a full line, a repeat, a line with an event and an
    // all-zero item.
    Debriefing[1] = {Item(4), Item(4), Item(4, 1, {{9, 2}}), TDebriefingItem{}};
    ASSERT_TRUE(save_game("interface", "")) << LastSaveError;

    // Everything saved is wiped first, so what the checks find afterwards can only come from the
    // archive.
    clear_saved_lists();
    prepare_session(7);
    InitDebriefing();
    reset_numbgr();
    ActiveUnit = nullptr;
    load_game_archive(GameSavesFolder() + "interface.qvp", false);
    ASSERT_NE(ActiveUnit, nullptr);
    EXPECT_EQ(ActiveUnit, jednotky[units[1]]) << "the loaded unit of the saved number";
    EXPECT_EQ(numberedgroup[3].members,
              (std::vector<uint16_t>{uint16_t(units[1]), uint16_t(units[0]), uint16_t(units[2])}));
    EXPECT_TRUE(numberedgroup[3].isselected);
    ExpectSameLists(Debriefing[1], {Item(4), Item(4), Item(4, 1, {{9, 2}}), TDebriefingItem{}});

    // There is no fixture here, so the test itself ends the session and puts back the globals, the
    // section hooks and the file hooks.
    close_session();
    ActiveUnit = nullptr;
    reset_numbgr();
    InitDebriefing();
    StateSectionHooks = {};
    ProfilesPath = saved_profiles;
    ResetGameFileHooks();
}

} // namespace
} // namespace kelm
