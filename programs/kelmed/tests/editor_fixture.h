// What every test of the editor's windows starts from and gives back, whatever ran before it in
// the same process: a registry of its own (the editor's settings tree lives there), the editor's
// and the game's globals its windows change, and the hooks the tests replace.
#pragma once

#include "core/startup/reg_tree.h"
#include "drawing/frame_prepare.h"
#include "drawing/unit_drawing.h"
#include "editor/background_refresh.h"
#include "editor/campaign_test.h"
#include "editor/editor_drawing.h"
#include "editor/editor_state.h"
#include "editor/mission_files.h"
#include "editor/unit_placement.h"
#include "front/game_screen.h"
#include "platform/tests/support/scoped_registry.h"
#include "platform/tests/support/temp_folder.h"
#include "programs/kelmed/editor_app.h"
#include "programs/kelmed/editor_windows.h"
#include "programs/kelmed/main_window.h"
#include "programs/kelmed/mod_dialogs.h"
#include "programs/kelmed/prompts.h"
#include "programs/kelmed/wiring.h"
#include "rules/game_data.h"
#include "rules/unit_create.h"
#include "sail/compiler/driver.h"
#include "session/control/game_session.h"
#include "session/mission/mission_load.h"
#include "session/mission_texts.h"

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>

namespace kelm::test {

// The values of globals, put back when the scope ends.
template <class... T> class TKeptGlobals {
public:
    explicit TKeptGlobals(T&... globals) : refs_(globals...), saved_(globals...) {}
    ~TKeptGlobals() { refs_ = saved_; }
    TKeptGlobals(const TKeptGlobals&) = delete;
    TKeptGlobals& operator=(const TKeptGlobals&) = delete;

private:
    std::tuple<T&...> refs_;
    std::tuple<T...> saved_;
};

// The editor's state around one test: the registry in the test's folder (no setting an earlier
// test saved is read), the mission, campaign, view and tool globals as the program starts with
// them, and the hooks the tests replace; all given back at the end.
class TEditorTestState {
    // The program's own hooks are in place before they are kept.
    struct TWired {
        TWired() { WireKelmed(); }
    };

public:
    explicit TEditorTestState(const std::filesystem::path& folder)
        : registry_((folder / "registry.ini").string()) {
        EditorOpt.reset();
    }
    ~TEditorTestState() { EditorOpt.reset(); }
    TEditorTestState(const TEditorTestState&) = delete;
    TEditorTestState& operator=(const TEditorTestState&) = delete;

private:
    TWired wired_;
    ScopedRegistryFile registry_;
    TKeptGlobals<bool, bool, bool, int32_t, int32_t, int32_t, bool, bool, bool, int32_t,
                 std::string>
        editor_{edit_mode,    want_edit,    to_edit_mode,      zoom,
                current_tool, active_layer, shortcuts_blocked, stop_timer_request,
                mod_chosen,   flash_count,  errormesg};
    TKeptGlobals<std::string, std::string, tcampsave*, tcampsave*> campaign_{
        akt_camp, test_campaign, selected_camp_save, next_save_marker};
    TKeptGlobals<std::string, std::vector<std::u16string>, std::string, int32_t, int32_t> mission_{
        mission_name, mission_strings, mission_author, ktery_hrac, shown_fog_side};
    TKeptGlobals<int32_t, bool, bool, bool> view_{infomode, show_all_occupied, show_all_working,
                                                  vypnout_sit};
    TKeptGlobals<TSailCommandHooks, TEditorDrawHooks, TGroundImageHooks> hooks_{
        sail_command_hooks, editor_draw_hooks, ground_image_hooks};
};

// The answers of a test: the one mod there is chosen, messages kept, the screen large enough,
// and no text, colour, web page or program given; the test's own dialogs go to answer_dialog.
class TTestPrompts : public TEditorPrompts {
public:
    void message(const QString& caption, const QString& text) override {
        messages.push_back((caption + ": " + text).toStdString());
    }
    int run_dialog(QDialog& dialog) override {
        if (auto* select = dynamic_cast<TFrmSelectMod*>(&dialog)) {
            select->LaunchButtonClick();
            return select->result();
        }
        return answer_dialog(dialog);
    }
    QSize screen_size() override { return {1280, 1024}; }
    QString query(const QString&, const QString&, const QString&) override { return {}; }
    bool choose_color(QColor&) override { return false; }
    void open_url(const QString&) override {}
    void start_program(const QString&) override {}

    std::vector<std::string> messages;

protected:
    // A dialog other than the choice of the mod: its result.
    virtual int answer_dialog(QDialog&) { return QDialog::Rejected; }
};

// A test of the editor's windows: its own game folder and state, the editor started there.
class EditorTest : public ::testing::Test {
protected:
    void TearDown() override { editor_.reset(); }
    TFEdMain& window() { return *editor_->main_window(); }
    // The editor on the game folder, asking `prompts`; its main window up.
    void start_editor(TEditorPrompts& prompts) {
        editor_ = std::make_unique<TEditorApp>(folder_.Str(), prompts);
        ASSERT_TRUE(editor_->start({}));
    }
    // The editor on the game folder with a new skirmish mission of the size open, its window of
    // the size shown and its menus brought up to date.
    void start_with_new_mission(TEditorPrompts& prompts, QSize window_size,
                                const std::string& short_name, int32_t x, int32_t y) {
        ASSERT_NO_FATAL_FAILURE(start_editor(prompts));
        window().resize(window_size);
        QApplication::processEvents();
        name_ = new_mission(TNewMissionKind::skirmish, TWizardCampaign::american, short_name, x, y);
        ASSERT_EQ(mission_name, name_);
        window().UpdateMenus();
        window().update_menu_state();
    }
    // The saved mission run by the game's headless runner on the game folder in the mod with
    // the arguments: what it printed, and a failure when it does not end well.
    std::string run_headless(const std::string& mission, const std::string& mod,
                             const std::string& arguments) {
        const std::string out = folder_ / "headless.txt";
        const std::string command = std::string("\"") + KELM_HEADLESS_EXE + "\" '" + mission +
                                    "' --game '" + folder_.Str() + "' --mod " + mod + " " +
                                    arguments + " > '" + out + "' 2>&1";
        const int code = std::system(command.c_str());
        std::ifstream in(out, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(code, 0) << text.str();
        return text.str();
    }

    TempFolder folder_;
    TEditorTestState state_{folder_.Path()};
    std::unique_ptr<TEditorApp> editor_;
    std::string name_;
};

} // namespace kelm::test
