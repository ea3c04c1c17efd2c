// Campaign testing through the editor's own window on Qt's offscreen platform: the inspector's
// lists, the demo campaign's first two missions played from the campaign save chooser, the
// mission's question, branches deleted, and the choice forgotten when the campaign submenu opens.
#include "editor/campaign_test.h"
#include "editor/editor_session.h"
#include "editor/editor_state.h"
#include "editor/test_play.h"
#include "front/game_screen.h"
#include "platform/path.h"
#include "platform/tests/support/temp_folder.h"
#include "programs/kelmed/campaign_testing.h"
#include "programs/kelmed/editor_app.h"
#include "programs/kelmed/main_window.h"
#include "programs/kelmed/mission_settings.h"
#include "programs/kelmed/mod_dialogs.h"
#include "programs/kelmed/prompts.h"
#include "programs/kelmed/tests/editor_fixture.h"
#include "programs/kelmed/tests/game_folder.h"
#include "rules/game_data.h"
#include "sail/campaign/camp_save.h"
#include "sail/compiler/driver.h"
#include "sail/world/global_data.h"
#include "session/control/game_session.h"
#include "session/game_clock.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace kelm {
namespace {

class TCampaignPrompts : public test::TTestPrompts {
public:
    std::vector<std::string> questions;
    int box_answer = QMessageBox::Ok;
    std::function<void(QDialog&)> on_dialog;

protected:
    int answer_dialog(QDialog& dialog) override {
        if (auto* box = dynamic_cast<QMessageBox*>(&dialog)) {
            questions.push_back(box->text().toStdString());
            return box_answer;
        }
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        if (on_dialog) on_dialog(dialog);
        dialog.hide();
        return dialog.result();
    }
};

class CampaignTesting : public test::EditorTest {
protected:
    void SetUp() override {
        test::make_solo_game_folder(folder_.Path());
        akt_camp.clear();
        test_campaign.clear();
        ASSERT_NO_FATAL_FAILURE(start_editor(prompts_));
        window().GameTimer->stop(); // the test runs the loop's steps itself
        // The start's greeting wizard would come up among these tests' own dialogs on a slow
        // machine.
        window().WizardTimer->stop();
        test_play_procs.clock_ms = [this] { return now_; };
    }
    TCampaignTesting& testing() { return *window().campaign_testing; }
    // The Mission menu shows while a mission is open: the demo campaign's first.
    void open_campaign_mission() {
        editor_open_mission("__Dm\\01");
        window().mission_changed();
        ASSERT_TRUE(window().mission_commands->MenuMission->menuAction()->isVisible());
    }
    void choose_demo_campaign() {
        Q_EMIT testing().ICampaign->aboutToShow();
        QAction* demo = testing().campaign_items.back();
        ASSERT_EQ(demo->text(), "Dm");
        demo->trigger();
        ASSERT_EQ(akt_camp, "Dm");
    }
    static void click(QWidget* w, TCampPoint at) {
        const QPointF p(at.x, at.y);
        QMouseEvent press(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
    // Steps of the test play's loop, one tick's time apart, until the condition holds (at most
    // `steps`); whether it held.
    template <class F> bool play_until(F done, int steps) {
        for (int i = 0; i < steps; ++i) {
            if (done()) return true;
            now_ += 60;
            window().GameTimerTimer();
        }
        return done();
    }
    void back_to_editing() {
        want_edit = true;
        ASSERT_TRUE(play_until([] { return edit_mode; }, 10));
    }
    // A save's empty data file, so that the tree read from the folder holds it.
    static void write_save_file(const tcampsave& save) {
        platform::CreateDirectories(platform::ResolvePath(camp_save_folder()));
        std::ofstream file(platform::ResolvePath(camp_save_folder() + save.fname + ".txt"));
        EXPECT_TRUE(file.good()) << save.fname;
    }
    // A save's data file, loose or packed into the archive beside it.
    static bool save_file_exists(const std::string& fname) {
        const std::string base = platform::ResolvePath(camp_save_folder() + fname);
        return std::filesystem::exists(base + ".txt") || std::filesystem::exists(base + ".qvp");
    }

    TCampaignPrompts prompts_;
    uint32_t now_ = 100000;
};

TEST(CampaignSaveInspector, TheInspectorListsVariablesAndTheCharactersByHowManyLive) {
    TGlobalStore store;
    set_int(store.savedvalues["Bridges"], 3);
    set_string(store.savedvalues["Leader"], std::string("Mara"));
    auto person = [](const char* name) {
        tcharacterlist c;
        c.alive = true;
        c.hc.njmeno = name;
        return c;
    };
    store.savedcharacters["Scouts"] = {person("Ann"), tcharacterlist{}, person("Bob")};
    store.savedcharacters["Pilot"] = {tcharacterlist{}, person("Cyd")};
    store.savedcharacters["Fallen"] = {tcharacterlist{}, tcharacterlist{}};
    store.savedcharacters["Nobody"] = {};
    const TCampSaveLines lines = camp_save_lines(store);
    EXPECT_EQ(lines.variables, (std::vector<std::string>{"Bridges: 3", "Leader: Mara"}));
    EXPECT_EQ(lines.dead, (std::vector<std::string>{"Fallen", "Nobody"}));
    EXPECT_EQ(lines.alive, (std::vector<std::string>{"Pilot: Cyd"}));
    EXPECT_EQ(lines.groups, (std::vector<std::string>{"Scouts(2)", "   Ann", "   Bob"}));
}

TEST_F(CampaignTesting, TwoDemoMissionsArePlayedFromTheChooser) {
    open_campaign_mission();
    // The submenu: the six official campaigns, then the demo's, which the archives hold.
    Q_EMIT testing().ICampaign->aboutToShow();
    std::vector<std::string> captions;
    for (QAction* a : testing().ICampaign->actions())
        captions.push_back(a->text().toStdString());
    EXPECT_EQ(captions, (std::vector<std::string>{"&American", "Ara&bian", "&Russian", "AP", "X1",
                                                  "X2", "Dm"}));
    choose_demo_campaign();
    testing().ICommander->trigger();
    EXPECT_EQ(game_difficulty, 2);
    const std::string caption = window().windowTitle().toStdString();
    EXPECT_NE(caption.find(" - Dm medium: "), std::string::npos) << caption;

    // A profile without saves: nothing is chosen until the campaign's start is clicked, and a
    // click on the placeholder under it starts the first mission.
    prompts_.on_dialog = [](QDialog& d) {
        auto& chooser = dynamic_cast<TFCampSave&>(d);
        EXPECT_EQ(chooser.windowTitle(), "Dm campaign");
        EXPECT_EQ(selected_camp_save, nullptr);
        EXPECT_FALSE(chooser.ButOpen->isEnabled());
        click(chooser.Tree, {150, 50});
        ASSERT_EQ(selected_camp_save, savetree);
        ASSERT_NE(next_save_marker, nullptr);
        EXPECT_EQ(next_save_marker->ylevel, 1);
        EXPECT_TRUE(chooser.ButOpen->isEnabled());
        // The placeholder is white, the campaign's start has the button colour.
        const QImage drawn = chooser.Tree->grab().toImage();
        EXPECT_EQ(drawn.pixel(150 - 6, 74 + 5), qRgb(255, 255, 255));
        EXPECT_EQ(QColor(drawn.pixel(150 - 6, 50 + 5)),
                  chooser.Tree->palette().color(QPalette::Button));
        click(chooser.Tree, {150, 74});
    };
    testing().IOpenCampSave->trigger();
    EXPECT_TRUE(prompts_.messages.empty()) << prompts_.messages.front();
    EXPECT_EQ(next_save_marker, nullptr);
    ASSERT_EQ(mission_name, "__Dm\\01");
    EXPECT_EQ(current_camp_save, "Dm");

    // The first mission's script wins it by itself: its campaign save follows the start.
    window().IGameModeClick();
    EXPECT_FALSE(edit_mode);
    ASSERT_TRUE(
        play_until([] { return savetree->next != nullptr && savetree->next->dif != 255; }, 2000))
        << "tick " << tick << ", editing " << edit_mode << ", asked " << want_edit << ", paused "
        << GamePaused << ", next tick at " << test_play_state.next_tick_time << ", now " << now_
        << ", map asked " << change_map_request;
    const std::string won = savetree->next->fname;
    EXPECT_EQ(savetree->next->mission, 1);
    EXPECT_EQ(savetree->next->dif, 2);
    EXPECT_TRUE(save_file_exists(won)) << won;
    back_to_editing();

    // The newest save is chosen at once; the inspector lists the landing party it carries on,
    // and the first mission has one successor: Open starts the second without a question.
    prompts_.on_dialog = [&](QDialog& d) {
        if (auto* inspect = dynamic_cast<TFCampSaveInspect*>(&d)) {
            ASSERT_EQ(inspect->LBGroups->count(), 4);
            EXPECT_EQ(inspect->LBGroups->item(0)->text(), "Landing(3)");
            EXPECT_EQ(inspect->LBGroups->item(1)->text().left(3), "   ");
            EXPECT_EQ(inspect->LBAlive->count(), 0);
            return;
        }
        auto& chooser = dynamic_cast<TFCampSave&>(d);
        ASSERT_NE(selected_camp_save, nullptr);
        EXPECT_EQ(selected_camp_save->fname, won);
        EXPECT_EQ(next_save_marker->ylevel, 2);
        chooser.ButInspect->click();
        chooser.ButOpen->click();
        EXPECT_EQ(chooser.result(), QDialog::Accepted);
    };
    testing().IOpenCampSave->trigger();
    EXPECT_TRUE(prompts_.messages.empty()) << prompts_.messages.front();
    ASSERT_EQ(mission_name, "__Dm\\02");
    EXPECT_EQ(current_camp_save, won);
    EXPECT_EQ(get_global_character_set_size("Landing", 0), 3);
    window().IGameModeClick();
    ASSERT_TRUE(play_until([] { return tick >= 20; }, 200)) << "tick " << tick;
    back_to_editing();

    // Reset Map starts the second mission again from the same save.
    window().IRestartMission->trigger();
    EXPECT_EQ(mission_name, "__Dm\\02");
    EXPECT_EQ(current_camp_save, won);
    EXPECT_EQ(tick, 0);
}

TEST_F(CampaignTesting, AnEditRequestLeftFromBeforeThePlayDoesNotEndIt) {
    open_campaign_mission();
    to_edit_mode = true; // the game screen's request, never taken by a loop
    window().IGameModeClick();
    ASSERT_FALSE(edit_mode);
    EXPECT_TRUE(play_until([] { return tick > 5; }, 50)) << "tick " << tick;
    EXPECT_FALSE(edit_mode);
    back_to_editing();
}

TEST_F(CampaignTesting, TheQuestionTheBranchesAndTheForgottenChoice) {
    // With no campaign chosen the chooser reads the one whose folder holds the open mission.
    open_campaign_mission();
    prompts_.on_dialog = [](QDialog& d) {
        auto& chooser = dynamic_cast<TFCampSave&>(d);
        EXPECT_EQ(chooser.windowTitle(), "Dm campaign");
        chooser.ButCancel->click();
    };
    testing().IOpenCampSave->trigger();
    EXPECT_EQ(akt_camp, "Dm");
    EXPECT_EQ(test_campaign, "Dm");
    choose_demo_campaign();
    // The tree: the first mission's save A with two saves of the second mission, B (itself
    // followed by D) and the newer C.
    tcampsave* a = create_new_camp_save(savetree, 1, 1, 1, false, 0);
    tcampsave* b = create_new_camp_save(a, 1, 2, 0, false, 0);
    create_new_camp_save(a, 1, 3, 2, true, 0);
    tcampsave* d = create_new_camp_save(b, 1, 2, 0, false, 0);
    const std::string a_name = a->fname, b_name = b->fname, d_name = d->fname;
    for (const tcampsave* s : {a, b, a->next, d})
        write_save_file(*s);
    // D is the newest: the chooser starts with it chosen, its placeholder beside nothing else.
    std::filesystem::last_write_time(platform::ResolvePath(camp_save_folder() + d_name + ".txt"),
                                     std::filesystem::file_time_type::clock::now() +
                                         std::chrono::seconds(5));

    prompts_.on_dialog = [&](QDialog& dialog) {
        if (auto* ask = dynamic_cast<TFEdAsk*>(&dialog)) {
            EXPECT_EQ(ask->Question->text(), "Hold the valley or push on?");
            EXPECT_EQ(ask->Answers[0]->text(), "Hold the valley");
            EXPECT_EQ(ask->Answers[1]->text(), "Push on");
            EXPECT_TRUE(ask->Answers[1]->isVisible());
            EXPECT_FALSE(ask->Answers[2]->isVisible());
            ask->Answers[1]->click();
            return;
        }
        auto& chooser = dynamic_cast<TFCampSave&>(dialog);
        // Columns: C 0, B and D 1; A and the start halfway between.
        tcampsave* shown_b = get_camp_save_by_fname(b_name);
        ASSERT_NE(shown_b, nullptr);
        EXPECT_EQ(camp_node_centre(*savetree).x, 162);
        EXPECT_EQ(camp_node_centre(*shown_b).x, 174);
        EXPECT_EQ(camp_node_centre(*shown_b).y, 98);
        click(chooser.Tree, {174, 98});
        ASSERT_EQ(selected_camp_save, shown_b);
        // Clicking the chosen save again only moves its placeholder: one stays, the chooser
        // stays open.
        click(chooser.Tree, {174, 98});
        int32_t markers = 0;
        for (const tcampsave* c = shown_b->next; c; c = c->alt)
            markers += c->dif == 255;
        EXPECT_EQ(markers, 1);
        EXPECT_TRUE(chooser.isVisible());
        chooser.ButOpen->click();
    };
    testing().IOpenCampSave->trigger();
    EXPECT_TRUE(prompts_.messages.empty()) << prompts_.messages.front();
    EXPECT_EQ(current_answer, 2);
    EXPECT_EQ(mission_name, "__Dm\\03"); // "Push on"

    // The session reading the campaign anew (for a save named with the id in other letters)
    // makes a new tree: the chosen save, a node of the old one, is forgotten with it.
    ASSERT_NE(selected_camp_save, nullptr);
    SessionHooks.read_campaign("Dm");
    EXPECT_EQ(selected_camp_save, nullptr);
    choose_camp_save(get_camp_save_by_fname(b_name));
    remove_next_save_marker();

    // Opening the campaign submenu forgets the choice: Reset Map then reloads the mission itself.
    ASSERT_NE(selected_camp_save, nullptr);
    Q_EMIT testing().ICampaign->aboutToShow();
    EXPECT_EQ(selected_camp_save, nullptr);
    EXPECT_TRUE(testing().campaign_items.back()->isChecked());
    window().IRestartMission->trigger();
    EXPECT_EQ(mission_name, "__Dm\\03");
    EXPECT_TRUE(current_camp_save.empty());

    // Deleting: one save is asked for as one, Cancel keeps it; a branch of three by its count.
    prompts_.on_dialog = [&](QDialog& dialog) {
        auto& chooser = dynamic_cast<TFCampSave&>(dialog);
        click(chooser.Tree, {174, 122}); // D
        ASSERT_NE(selected_camp_save, nullptr);
        ASSERT_EQ(selected_camp_save->fname, d_name);
        prompts_.box_answer = QMessageBox::Cancel;
        chooser.ButDelete->click();
        EXPECT_TRUE(save_file_exists(d_name));
        prompts_.box_answer = QMessageBox::Ok;
        chooser.ButDelete->click();
        EXPECT_FALSE(save_file_exists(d_name));
        EXPECT_EQ(selected_camp_save, nullptr);
        EXPECT_FALSE(chooser.ButDelete->isEnabled());
        click(chooser.Tree, camp_node_centre(*get_camp_save_by_fname(a_name)));
        chooser.ButDelete->click();
        EXPECT_FALSE(save_file_exists(a_name));
        EXPECT_FALSE(save_file_exists(b_name));
        EXPECT_EQ(savetree->next, nullptr);
        chooser.ButCancel->click();
    };
    testing().IOpenCampSave->trigger();
    EXPECT_EQ(prompts_.questions,
              (std::vector<std::string>{"Saved branch of the story be deleted.",
                                        "Saved branch of the story be deleted.",
                                        "Branch of story containing 3 items will be deleted."}));
}

} // namespace
} // namespace kelm
