// The SAIL debugger in the editor, on Qt's offscreen platform: a breakpoint set in the gutter of
// the demo script's page stops test play at its line, the debugger steps a source line and shows
// a variable's new value, and Run goes on; a script's run-time error shows its module and line; a
// script's AddToLog lines land in the mission's SAILLOG.txt.
#include "editor/editor_drawing.h"
#include "editor/editor_session.h"
#include "editor/mission_files.h"
#include "editor/mission_writer.h"
#include "editor/test_play.h"
#include "editor/unit_placement.h"
#include "map/map_geometry.h"
#include "map/view_rect.h"
#include "pictures/view_geometry.h"
#include "platform/tests/support/temp_folder.h"
#include "programs/kelmed/compile_progress.h"
#include "programs/kelmed/editor_app.h"
#include "programs/kelmed/main_window.h"
#include "programs/kelmed/mod_dialogs.h"
#include "programs/kelmed/prompts.h"
#include "programs/kelmed/sail_debugger.h"
#include "programs/kelmed/sail_editor.h"
#include "programs/kelmed/sail_ide_dialogs.h"
#include "programs/kelmed/sail_lists.h"
#include "programs/kelmed/sail_support.h"
#include "programs/kelmed/tests/editor_fixture.h"
#include "programs/kelmed/tests/game_folder.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/unit_table.h"
#include "rules/world_rules.h"
#include "sail/compiler/driver.h"
#include "sail/compiler/lexer.h"
#include "sail/ide/script_log.h"
#include "sail/runtime/code.h"
#include "sail/runtime/debug_marks.h"
#include "sail/runtime/qv_variables.h"
#include "sail/runtime/threads.h"
#include "sail/runtime/triggers.h"
#include "session/game_clock.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <tuple>
#include <utility>

namespace kelm {
namespace {

class TDebugPrompts : public test::TTestPrompts {
public:
    QString query(const QString&, const QString&, const QString&) override { return query_answer; }
    QString query_answer;
    // The library the include picker picks.
    QString pick;
    // The answers to the next message boxes, in turn; then Cancel.
    std::vector<int> box_answers;
    // What each value editor showed: Ok enabled, and the value.
    std::vector<std::pair<bool, std::string>> edits;
    // Changes the edited value and presses Ok; unset, Cancel is pressed.
    std::function<void(TFEditValue&)> edit_answer;
    std::vector<std::string> questions;

protected:
    int answer_dialog(QDialog& dialog) override {
        if (auto* box = dynamic_cast<QMessageBox*>(&dialog)) {
            questions.push_back(box->text().toStdString());
            if (box_answers.empty()) return QMessageBox::Cancel;
            const int answer = box_answers.front();
            box_answers.erase(box_answers.begin());
            return answer;
        }
        if (auto* picker = dynamic_cast<TFrmAddIncludes*>(&dialog)) {
            const auto found = picker->IncludesLB->findItems(pick, Qt::MatchExactly);
            if (found.isEmpty()) return QDialog::Rejected;
            picker->IncludesLB->setCurrentItem(found.first());
            picker->ButOpen->click();
            return picker->result();
        }
        if (auto* edit = dynamic_cast<TFEditValue*>(&dialog)) {
            edits.push_back({edit->Ok->isEnabled(), value_debug_text(edit->edited_value)});
            if (!edit_answer) return 2;
            edit_answer(*edit);
            return 1;
        }
        return QDialog::Rejected;
    }
};

// The messages but the errors of the computer players' built-ins, which the editor's test play
// does not run (the demo's side 2 is one).
std::vector<std::string> without_computer_players(const std::vector<std::string>& messages) {
    std::vector<std::string> kept;
    for (const std::string& m : messages)
        if (!std::regex_search(m, std::regex("Error: Mc[A-Za-z]+: SAIL function not available!$")))
            kept.push_back(m);
    return kept;
}

class SailDebugger : public test::EditorTest {
protected:
    void SetUp() override {
        test::make_solo_game_folder(folder_.Path());
        ASSERT_NO_FATAL_FAILURE(start_editor(prompts_));
        window().GameTimer->stop(); // the test runs the loop's steps itself
        test_play_procs.clock_ms = [this] { return now_; };
    }
    TFHEdit& sail() { return *window().HEdit; }
    TFDebug& debugger() { return *window().Debug; }

    // The demo as a mission of the mod under the name, its script open in the SAIL editor.
    TMyEdit& open_demo_copy(const std::string& name) {
        editor_open_mission("demo");
        file_save_as(name);
        sail().CloseAll();
        editor_open_mission(name);
        window().IWinSailClick();
        EXPECT_GE(sail().GetFileCount(), 1);
        return *sail().GetEditor(0);
    }
    // The demo as a mission under the name with the lines put in after its starting block's
    // "begin" (line 13), run from the SAIL editor's Commands menu.
    TMyEdit& run_demo_with(const std::string& name, const QString& lines) {
        std::filesystem::create_directories(folder_.Path() / "mods/Solo/Missions");
        TMyEdit& e = open_demo_copy(name);
        e.SetCursorPos(1, 14);
        e.InsertText(lines);
        command("&Run")->trigger();
        return e;
    }
    QAction* command(const QString& caption) {
        QMenu* commands = sail().GetMenu()->actions().back()->menu();
        for (QAction* a : commands->actions())
            if (a->text() == caption) return a;
        ADD_FAILURE() << caption.toStdString();
        return nullptr;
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
    // The variable list's line of the module variable.
    std::string var_line(const std::string& name) {
        for (int i = 0; i < debugger().LBVars->count(); ++i) {
            const std::string text = debugger().LBVars->item(i)->text().toStdString();
            if (text.find(" " + name + ": ") != std::string::npos) return text;
        }
        return {};
    }

    TDebugPrompts prompts_;
    uint32_t now_ = 100000;
};

TEST_F(SailDebugger, ABreakpointStopsTestPlayAndTheThreadIsSteppedAndRunOn) {
    std::filesystem::create_directories(folder_.Path() / "mods/Solo/Missions");
    TMyEdit& e = open_demo_copy("MyMaps\\Debug");
    // The breakpoint: a gutter click on line 20 ("PlaceUnitXY(scout, ...)").
    ASSERT_EQ(e.GetLineText(20).rfind("  PlaceUnitXY(scout", 0), 0u) << e.GetLineText(20);
    e.resize(600, 1200);
    e.SetCursorPos(1, 1);
    const QPointF at(10, (19 * e.LineHeight()) + (e.LineHeight() / 2.0));
    QMouseEvent press(QEvent::MouseButtonPress, at, e.viewport()->mapToGlobal(at.toPoint()),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(e.viewport(), &press);
    ASSERT_EQ(sail().GetBreakpointLines(e.GetFileName()), (std::vector<int>{20}));

    // Run: compiled, the marks applied, test play begins and stops in the starting block.
    command("&Run")->trigger();
    EXPECT_TRUE(prompts_.messages.empty()) << prompts_.messages.front();
    ASSERT_TRUE(compiled);
    EXPECT_FALSE(edit_mode);
    ASSERT_TRUE(play_until([] { return breaked != nullptr; }, 100));
    EXPECT_TRUE(edit_mode);
    const int stop_line = cell_line(breaked->counter);
    EXPECT_EQ(cell_module(breaked->counter), 0);
    EXPECT_GE(stop_line, 20);
    EXPECT_LE(stop_line, 21);
    EXPECT_EQ(e.ExecutionLine(), stop_line);
    EXPECT_TRUE(debugger().isVisible());
    EXPECT_TRUE(debugger().ButTrace->isEnabled());
    // The listing's current row is the thread's instruction, and it carries the mark.
    EXPECT_EQ(mark_at(breaked->counter), mark_breakpoint);
    const std::string state = debugger().LBState->item(1)->text().toStdString();
    EXPECT_EQ(state, "PC: " + std::to_string(breaked->counter));
    EXPECT_EQ(debugger().LBState->item(2)->text().toStdString(), "Running");

    // Trace (F8) runs to the next source line: the scout is made and placed by then.
    const std::string before = var_line("scout");
    ASSERT_FALSE(before.empty());
    int steps = 0;
    while (var_line("scout").find(": ---") != std::string::npos && steps++ < 5) {
        QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
        QApplication::sendEvent(&debugger(), &f8);
        ASSERT_NE(breaked, nullptr);
        EXPECT_NE(cell_line(breaked->counter), stop_line);
    }
    EXPECT_TRUE(std::regex_match(var_line("scout"), std::regex(".*scout: [1-9][0-9]*")))
        << var_line("scout");
    EXPECT_TRUE(breaked->running);
    // With Trace Source off, the editor's Trace command and the window's Trace both execute
    // exactly one instruction: a load or store goes on to the next cell, also when that cell
    // belongs to the same source line.
    debugger().ChBTraceSource->setChecked(false);
    int same_line = 0;
    for (int k = 0; k < 6 && breaked && breaked->running && breaked->waiting.typ == no_event; ++k) {
        const int32_t from = breaked->counter;
        const int32_t op = prg[size_t(from)];
        const int32_t next = from + instruction_length(op);
        const std::string name = instrstrings[op];
        const bool straight = name.rfind("LD_", 0) == 0 || name == "PPUSH" || name == "ST_TO_ADDR";
        if (k % 2 == 0)
            command("&Trace")->trigger();
        else
            debugger().ButTrace->click();
        ASSERT_NE(breaked, nullptr);
        if (!straight) continue;
        EXPECT_EQ(breaked->counter, next) << name << (k % 2 == 0 ? " command" : " button");
        if (cell_line(next) == cell_line(from)) ++same_line;
    }
    EXPECT_GT(same_line, 0);
    debugger().ChBTraceSource->setChecked(true);

    // Run goes on with test play; the thread runs to its end in the next tick.
    debugger().ButRun->click();
    EXPECT_FALSE(edit_mode);
    const int32_t resumed = tick;
    ASSERT_TRUE(play_until([&] { return tick > resumed + 2; }, 100));
    EXPECT_EQ(breaked, nullptr);
    EXPECT_FALSE(edit_mode);
    const std::vector<std::string> errors = without_computer_players(prompts_.messages);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SailDebugger, ARunTimeErrorNamesItsModuleAndLineAndTheLogIsWritten) {
    // Three lines after "begin": logging on, a line logged, a division by zero.
    TMyEdit& e =
        run_demo_with("MyMaps\\Fault", "  enable_addtolog := true;\r  AddToLog('scout one');\r"
                                       "  cans := 0;\r  cans := 5 div cans;\r");
    ASSERT_TRUE(compiled) << (prompts_.messages.empty() ? "" : prompts_.messages.front());
    // The edit made Run compile, with the progress window: one module, all its lines done, the
    // linker's page last, closed.
    const TFProgress& progress = *window().Progress;
    ASSERT_EQ(progress.LBModules->count(), 1);
    EXPECT_EQ(progress.LBModules->item(0)->text(), "main");
    const int lines = e.GetLineCount() - 1;
    EXPECT_EQ(progress.LabModLines->text(), progress_counter(lines, lines));
    EXPECT_EQ(progress.LabTotLines->text(), progress_counter(lines, lines));
    EXPECT_EQ(progress.Pages->currentWidget(), progress.TSLinker);
    EXPECT_FALSE(progress.isVisible());
    ASSERT_TRUE(play_until([this] { return !prompts_.messages.empty(); }, 100));
    const std::vector<std::string> errors = without_computer_players(prompts_.messages);
    ASSERT_EQ(errors.size(), 1u) << prompts_.messages.size() << prompts_.messages.front();
    EXPECT_EQ(errors[0], "Error: Module: +main\rLine: 17\r\rError: division by zero "
                         "(div), result counts as 0!");
    // The log file of the mission: one line, the tick, the module and line, the text.
    std::ifstream in(mission_folder_file("SAILLOG.txt"), std::ios::binary);
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_TRUE(std::regex_match(log.str(), std::regex("[0-9]+:\\[\\+main\\]15: scout one\r\n")))
        << log.str();
    // A new compile empties the list and switches logging off.
    compile_and_link_mission();
    EXPECT_TRUE(sail_script_log().Lines().empty());
}

TEST_F(SailDebugger, AReadPastAListsEndAsksAndYesKeepsTheRestQuietUntilTheNextStart) {
    auto place = [](int line, int index) {
        return "Module: +main\rLine: " + std::to_string(line) +
               "\r\rError: reading beyond end of list: " + std::to_string(index) +
               " of 2, result set to 0, ignore further errors?!";
    };
    // After "begin": a list of two, read at 3 (line 15), at an index in a variable (line 17)
    // and at 9 (line 18). No to the first, Yes to the second: the third read asks nothing.
    prompts_.box_answers = {QMessageBox::No, QMessageBox::Yes};
    run_demo_with("MyMaps\\ListEnd", "  cans := [4, 5];\r  home := cans[3];\r  home := 7;\r"
                                     "  home := cans[home];\r  home := cans[9];\r");
    ASSERT_TRUE(compiled) << (prompts_.messages.empty() ? "" : prompts_.messages.front());
    ASSERT_TRUE(play_until([this] { return prompts_.questions.size() >= 2; }, 100));
    ASSERT_TRUE(play_until([] { return tick > 5; }, 100));
    EXPECT_EQ(prompts_.questions, (std::vector<std::string>{place(15, 3), place(17, 7)}));
    EXPECT_TRUE(without_computer_players(prompts_.messages).empty());

    // Program Reset starts the game again: every read asks again.
    prompts_.questions.clear();
    command("&Program Reset")->trigger();
    ASSERT_TRUE(play_until([this] { return prompts_.questions.size() >= 3; }, 100));
    EXPECT_EQ(prompts_.questions,
              (std::vector<std::string>{place(15, 3), place(17, 7), place(18, 9)}));
}

TEST_F(SailDebugger, TheListsShowMarksTriggersAndValuesAndEditThem) {
    std::filesystem::create_directories(folder_.Path() / "mods/Solo/Missions");
    TMyEdit& e = open_demo_copy("MyMaps\\Lists");
    // 300 remark lines above the trigger: its line is past 255 when code.bin is loaded again.
    int trigger_line = 0;
    for (int n = 1; n <= e.GetLineCount() && !trigger_line; ++n)
        if (e.GetLineText(n).rfind("trigger tick >= 1400 do", 0) == 0) trigger_line = n;
    ASSERT_GT(trigger_line, 0);
    e.SetCursorPos(1, trigger_line);
    std::string pad;
    for (int i = 0; i < 300; ++i)
        pad += "// pad\r";
    e.InsertText(QString::fromStdString(pad));
    trigger_line += 300;
    command("&Compile")->trigger();
    ASSERT_TRUE(compiled);
    // The trigger line's text, read while its page stands: opening the mission again makes the
    // pages anew.
    const std::string trigger_text = e.GetLineText(trigger_line);
    // The mission read again: its up-to-date code.bin is loaded, not compiled.
    editor_open_mission("MyMaps\\Lists");
    ASSERT_TRUE(compiled);
    ASSERT_GE(triggers.size(), 1u);
    EXPECT_EQ(triggers[0]->linenum, trigger_line % 256);
    window().IWinDebug->setChecked(true);
    ASSERT_TRUE(debugger().isVisible());
    ASSERT_GT(debugger().LBCode->count(), 10);

    // Triggers: the starting block, the trigger with its whole line's text; a double click
    // switches the trigger off.
    debugger().RGDisplay->button(2)->click();
    QListWidget& vars = *debugger().LBVars;
    ASSERT_GE(vars.count(), 3);
    EXPECT_EQ(vars.item(0)->text().left(1), "S");
    const QString trigger_row = vars.item(2)->text();
    EXPECT_EQ(trigger_row, "+       " + QString::fromLatin1(trigger_text.c_str()))
        << trigger_row.toStdString();
    debugger().VarsDoubleClick(2);
    EXPECT_FALSE(triggers[0]->enabled);
    EXPECT_EQ(vars.item(2)->text().left(1), "-");
    // Tags and artifacts are shown, not edited.
    debugger().RGDisplay->button(3)->click();
    EXPECT_EQ(vars.item(0)->text(), ">>> TAGS (integers) <<<");
    debugger().VarsDoubleClick(0);
    debugger().RGDisplay->button(4)->click();
    EXPECT_EQ(vars.item(0)->text(), ">>> Artifact technology research <<<");
    EXPECT_EQ(vars.item(1)->text(), " Side 0: Disabled");
    debugger().VarsDoubleClick(1);
    EXPECT_EQ(prompts_.messages, (std::vector<std::string>{"Information: Tag edit not available.",
                                                           "Information: Artifact edit not "
                                                           "available."}));
    // A read-only built-in variable opens with Ok disabled; a writable one takes the edit.
    debugger().RGDisplay->button(1)->click();
    ASSERT_EQ(vars.count(), 85);
    EXPECT_EQ(vars.item(2)->text().trimmed().left(10), "all_units:");
    debugger().VarsDoubleClick(2);
    prompts_.edit_answer = [](TFEditValue& edit) {
        edit.RGType->button(1)->click();
        edit.SEdInteger->setValue(37);
    };
    debugger().VarsDoubleClick(0); // tick
    ASSERT_EQ(prompts_.edits.size(), 2u);
    EXPECT_FALSE(prompts_.edits[0].first);
    EXPECT_TRUE(prompts_.edits[1].first);
    tvalue script_tick;
    read_sail_variable(1, script_tick);
    EXPECT_EQ(to_int(script_tick), 37);
    EXPECT_EQ(vars.item(0)->text().toStdString(), std::string(16, ' ') + "tick: 37");

    // The listing's gutter toggles an instruction row's mark; a click beside it does not.
    QListWidget& code = *debugger().LBCode;
    int row = 0;
    while (row < code.count() && code.item(row)->text().startsWith('/'))
        ++row;
    ASSERT_LT(row, code.count());
    const int32_t address = code.item(row)->text().section(':', 0, 0).trimmed().toInt();
    debugger().CodeClick(row, 5);
    EXPECT_EQ(mark_at(address), mark_breakpoint);
    debugger().CodeClick(row, 60);
    EXPECT_EQ(mark_at(address), mark_breakpoint);
    debugger().CodeClick(row, 5);
    EXPECT_EQ(mark_at(address), mark_none);
    // A breakpoint line set in the source page applies all marks again, dropping the listing's.
    debugger().CodeClick(row, 5);
    TMyEdit* page = sail().GetEditor(0);
    ASSERT_NE(page, nullptr);
    page->SetBreakpoint(20, true);
    debugger().ApplyBreakpoints();
    EXPECT_EQ(mark_at(address), mark_none);
}

TEST_F(SailDebugger, TheValueEditorConvertsAndEditsLists) {
    TFEditValue edit(prompts_, nullptr);
    tvalue v;
    set_int(v, 5);
    struct Case {
        int type;
        std::string shown;
    };
    // Each type converts the value: the integer 5, or an undefined value for the last.
    for (const Case& c : {Case{2, "5.0"}, Case{3, "\"5\""}, Case{4, "[5]"}, Case{1, "5"},
                          Case{0, "---"}, Case{-4, "[]"}}) {
        if (c.type >= 0)
            copy_value(edit.edited_value, v);
        else
            finalize_var(edit.edited_value);
        edit.ChooseType(std::abs(c.type));
        EXPECT_EQ(value_debug_text(edit.edited_value), c.shown) << c.type;
        EXPECT_EQ(edit.RGType->checkedId(), std::abs(c.type));
    }
    // End appends an integer 0 and opens its own editor (answered with 7 here).
    prompts_.edit_answer = [](TFEditValue& nested) {
        nested.RGType->button(1)->click();
        nested.SEdInteger->setValue(7);
    };
    edit.ListKey(Qt::Key_End);
    EXPECT_EQ(value_debug_text(edit.edited_value), "[7]");
    // Deleting the only element leaves the empty list with no selection.
    edit.LBList->setCurrentRow(0);
    edit.ListKey(Qt::Key_Delete);
    EXPECT_EQ(value_debug_text(edit.edited_value), "[]");
    EXPECT_EQ(edit.LBList->count(), 0);
    EXPECT_EQ(edit.LBList->currentRow(), -1);
    finalize_var(v);
}

TEST_F(SailDebugger, TheSourceListIsInsertedAtTheCursor) {
    const auto kept = specs;
    const int32_t kept_count = nspecs;
    specs[1] = {5, 7, 1, {}, 0};
    specs[2] = {120, 64, 3, {}, 0}; // neither oil nor kelmite
    specs[3] = {33, 140, 2, {}, 0};
    nspecs = 3;
    EXPECT_EQ(source_list_text(), "  5,  7, { OIL }\r 33,140, { KELMITE }\r");
    QAction* item = nullptr;
    for (QAction* a : window().MenuSail->actions())
        if (a->text() == "List of S&ources") item = a;
    ASSERT_NE(item, nullptr);
    // Without a page nothing happens; with one the list goes in at the cursor.
    item->trigger();
    ASSERT_TRUE(sail().NewFile("Sources", 0));
    TMyEdit& e = *sail().GetActiveEditor();
    e.SetText("a := ;");
    e.SetCursorPos(6, 1);
    item->trigger();
    EXPECT_EQ(e.GetLineText(1), "a :=   5,  7, { OIL }");
    EXPECT_EQ(e.GetLineText(2), " 33,140, { KELMITE }");
    EXPECT_EQ(e.GetLineText(3), ";");
    specs = kept;
    nspecs = kept_count;
}

// Hand-made buildings and humans in the unit table over building types and side names of the
// test's own; the rules and the table are given back afterwards.
class SailLists : public SailDebugger {
protected:
    void SetUp() override {
        SailDebugger::SetUp();
        ASSERT_GE(nbuildings, 5);
        for (size_t t = 1; t <= 5; ++t)
            kept_types_.emplace_back(defbuildings.buildings[t].kind,
                                     defbuildings.buildings[t].NAME);
        kept_sides_ = defsides;
        kept_count_ = njednotek;
        kept_player_ = ktery_hrac;
        const std::pair<int32_t, const char*> types[] = {{bud_depot, "Depot"},
                                                         {bud_lbasic, "Lab Basic"},
                                                         {bud_moil, "Oil Mine"},
                                                         {bud_ct, "Control Tower"},
                                                         {bud_warehouse, "Warehouse"}};
        for (size_t t = 0; t < 5; ++t) {
            defbuildings.buildings[t + 1].kind = types[t].first;
            defbuildings.buildings[t + 1].NAME = std::string("E(") + types[t].second + ")";
        }
        defsides.sides[0].name = "Neutral";
        defsides.sides[1].name = "E(Azure)";
        defsides.sides[2].name = "Crimson";
        for (int32_t n = 1; n <= 12; ++n)
            kept_units_.push_back(jednotky[n]);
        njednotek = 0;
    }
    void TearDown() override {
        for (int32_t n = 1; n <= 12; ++n)
            jednotky[n] = kept_units_[size_t(n - 1)];
        njednotek = kept_count_;
        ktery_hrac = kept_player_;
        for (size_t t = 1; t <= 5; ++t)
            std::tie(defbuildings.buildings[t].kind, defbuildings.buildings[t].NAME) =
                kept_types_[t - 1];
        defsides = kept_sides_;
        test::EditorTest::TearDown();
    }
    template <class T> T& add(int32_t side, int32_t nation, bool placed) {
        auto u = std::make_unique<T>();
        T& made = *u;
        made.cislo = int16_t(++njednotek);
        made.strana = uint8_t(side);
        made.narod = uint8_t(nation);
        made.placed = placed;
        jednotky[made.cislo] = u.get();
        owned_.push_back(std::move(u));
        return made;
    }
    TQVBuilding& building(int32_t type, int32_t side, int32_t nation, bool placed,
                          std::array<int32_t, 3> at, const std::string& ident = {}) {
        TQVBuilding& b = add<TQVBuilding>(side, nation, placed);
        b.druh = uint8_t(type);
        b.xs = at[0];
        b.ys = at[1];
        b.smer = uint8_t(at[2]);
        b.ident = ident;
        return b;
    }
    // A placed human of side 1; skills and attributes from entry 1 on.
    struct TPerson {
        TPerson(std::string ident_, std::string gallery_, int32_t face_, int32_t sex_,
                int32_t nation_, int32_t cls_, std::string name_ = {}, int16_t importance_ = 0,
                std::array<uint8_t, 5> base_skills_ = {}, std::array<uint8_t, 5> skills_ = {},
                std::array<int16_t, 3> attributes_ = {})
            : ident(std::move(ident_)), gallery(std::move(gallery_)), face(face_), sex(sex_),
              nation(nation_), cls(cls_), name(std::move(name_)), importance(importance_),
              base_skills(base_skills_), skills(skills_), attributes(attributes_) {}
        std::string ident, gallery;
        int32_t face = 0, sex = 0, nation = 0, cls = 0;
        std::string name;
        int16_t importance = 0;
        std::array<uint8_t, 5> base_skills{}, skills{};
        std::array<int16_t, 3> attributes{};
    };
    TQVHuman& human(const TPerson& p) {
        TQVHuman& h = add<TQVHuman>(1, p.nation, true);
        h.ident = p.ident;
        h.galery = p.gallery;
        h.cxichtu = p.face;
        h.pohlavi = uint8_t(p.sex);
        h.povolani = uint8_t(p.cls);
        h.jmeno = p.name;
        h.dulezitost = p.importance;
        h.bskills = p.base_skills;
        h.skills = p.skills;
        h.attr = p.attributes;
        return h;
    }
    QAction* sail_item(const QString& caption) {
        for (QAction* a : window().MenuSail->actions())
            if (a->text() == caption) return a;
        ADD_FAILURE() << caption.toStdString();
        return window().MenuSail->actions().front();
    }

    std::vector<std::unique_ptr<TQVUnit>> owned_;
    std::vector<TQVUnit*> kept_units_;
    std::vector<std::pair<int32_t, std::string>> kept_types_; // kind and name of types 1..5
    tdefsides kept_sides_;
    int32_t kept_count_ = 0, kept_player_ = 0;
};

TEST_F(SailLists, BuildingsAndBasePositionsFollowThePlayersSide) {
    TQVBuilding& depot = building(1, 1, 1, true, {10, 20, 2}, "base1");
    building(2, 1, 0, true, {5, 7, 0});            // a kind of no base group, an apes' building
    building(3, 1, 1, false, {40, 41, 5}, "mine"); // hidden
    building(1, 2, 2, true, {60, 61, 1});          // side 2
    human({"Scout", "us", 1, 1, 1, 1});            // no building
    building(4, 0, 1, true, {3, 4, 3});            // side 0
    building(5, 1, 1, true, {12, 14, 4});
    // The Part's columns: x, y (3), direction (2), number (3), placed or hidden, side, type.
    const std::string side1 = " 10, 20, 2 {  1: placed Azure Depot, base1 }\r"
                              "  5,  7, 0 {  2: placed Azure Lab Basic, APE !!! }\r"
                              " 40, 41, 5 {  3: hidden Azure Oil Mine, mine }\r"
                              " 12, 14, 4 {  7: placed Azure Warehouse }\r";
    EXPECT_EQ(building_list_text(1), side1);
    // Side 0 lists every side's buildings.
    EXPECT_EQ(building_list_text(0), " 10, 20, 2 {  1: placed Azure Depot, base1 }\r"
                                     "  5,  7, 0 {  2: placed Azure Lab Basic, APE !!! }\r"
                                     " 40, 41, 5 {  3: hidden Azure Oil Mine, mine }\r"
                                     " 60, 61, 1 {  4: placed Crimson Depot }\r"
                                     "  3,  4, 3 {  6: placed Neutral Control Tower }\r"
                                     " 12, 14, 4 {  7: placed Azure Warehouse }\r");
    // Base positions: the placed buildings of exactly the side, by kind; kind 9 and the hidden
    // oil mine nowhere.
    const std::string groups_after_depot =
        "  [mcs_armoury_pos],\r  [mcs_fact_pos],\r  [mcs_lab_pos],\r  [mcs_power_pos],\r"
        "  [mcs_defend_pos],\r  [mcs_ext_pos],\r  [mcs_oilmine_pos],\r  [mcs_sibmine_pos],\r"
        "  [mcs_teleport_pos],\r";
    EXPECT_EQ(base_positions_text(1), "  [ [mcs_depot_pos, [10, 20, 2], [12, 14, 4]],\r" +
                                          groups_after_depot +
                                          "  [mcs_tower_pos],\r  [mcs_behemoth_pos] ];");
    EXPECT_EQ(base_positions_text(0), "  [ [mcs_depot_pos],\r" + groups_after_depot +
                                          "  [mcs_tower_pos, [3, 4, 3]],\r  [mcs_behemoth_pos] ];");
    // A building of a type the rules lack is listed without a type and grouped nowhere.
    depot.druh = 200;
    EXPECT_TRUE(building_list_text(1).starts_with(" 10, 20, 2 {  1: placed Azure , base1 }\r"))
        << building_list_text(1);
    EXPECT_TRUE(base_positions_text(1).starts_with("  [ [mcs_depot_pos, [12, 14, 4]],\r  ["))
        << base_positions_text(1);
    depot.druh = 1;

    // The menu items insert at the cursor of the active page, with the map preferences' side;
    // without a page they do nothing.
    ktery_hrac = 2;
    sail_item("&List of Buildings")->trigger();
    ASSERT_TRUE(sail().NewFile("Lists", 0));
    TMyEdit& e = *sail().GetActiveEditor();
    e.SetText("b := ;");
    e.SetCursorPos(6, 1);
    sail_item("&List of Buildings")->trigger();
    EXPECT_EQ(e.GetLineText(1), "b :=  60, 61, 1 {  4: placed Crimson Depot }");
    EXPECT_EQ(e.GetLineText(2), ";");
    EXPECT_TRUE(sail().isVisible());
    e.SetText("");
    sail_item("&Base Positions")->trigger();
    EXPECT_EQ(e.GetLineText(1), "  [ [mcs_depot_pos, [60, 61, 1]],");
    EXPECT_EQ(e.GetLineText(12), "  [mcs_behemoth_pos] ];");
}

TEST_F(SailLists, CharactersAreThePlacedHumansOutsideUnits) {
    TQVBuilding& depot = building(1, 1, 1, true, {10, 20, 2});
    human({"Johnny", "ru", 5, 1, 3, 1, "John", 100, {0, 1, 2, 3, 4}, {0, 5, 6, 7, 8}, {0, 12, 9}});
    human({"Inside", "ru", 2, 1, 1, 2}).jeuvnitr = &depot;
    human({"", "us", 7, 2, 2, 4, "Ann", 5, {0, 0, 0, 0, 1}, {0, 2, 0, 0, 0}, {0, 10, 11}});
    human({"Hidden", "ru", 3, 1, 1, 3}).placed = false;
    human({"Ap", "", 4, 1, 0, 12, "Ape"}); // no nation, a class beyond the four
    const std::string john_entry =
        "[  5,'Johnny',       'Joh','M','R',00,'sol',[1,2,3,4],[5,6,7,8],'John',100,[12, 9]]";
    // A short identifier keeps its own characters; an American face counts negative.
    const std::string ann_entry =
        "[ -7,'',             '','F','A',00,'sci',[0,0,0,1],[2,0,0,0],'Ann',  5,[10,11]]";
    const std::string ape_entry =
        "[  0,'Ap',           'Ap','M',00,[0,0,0,0],[0,0,0,0],'Ape',  0,[ 0, 0]]";
    EXPECT_EQ(character_list_text(),
              "[" + john_entry + ", \r" + ann_entry + ", \r" + ape_entry + "]");
    sail_item("List of C&haracters")->trigger(); // no page: nothing
    ASSERT_TRUE(sail().NewFile("People", 0));
    TMyEdit& e = *sail().GetActiveEditor();
    sail_item("List of C&haracters")->trigger();
    // Pasted lines keep no trailing blanks.
    EXPECT_EQ(e.GetLineText(1), "[" + john_entry + ",");
    EXPECT_EQ(e.GetLineText(3), ape_entry + "]");
    // Without humans the list is empty.
    njednotek = 1;
    EXPECT_EQ(character_list_text(), "[]");
}

TEST_F(SailDebugger, FocusHexCentresTheViewOnTheNumbersAtTheCursorAndFlashesTheHex) {
    std::filesystem::create_directories(folder_.Path() / "mods/Solo/Missions");
    TMyEdit& e = open_demo_copy("MyMaps\\Focus");
    // A hex of row 10 out of the view while it shows the map's left edge, which the view can be
    // scrolled to centre.
    const int32_t w = window().ScreenPanel->width() * zoom;
    const int32_t h = window().ScreenPanel->height() * zoom;
    ASSERT_GT(w, 30);
    int32_t hx = 999, px = 0, py = 0;
    for (; hx > 0; --hx) {
        if (invalid_hex(hx, 10)) continue;
        hex_coordinates(hx, 10, px, py);
        if (px > w && px < window().ScreenScroll_H->maximum() + w / 2) break;
    }
    ASSERT_GT(hx, 9);
    e.SetCursorPos(1, 1);
    e.InsertText(QString("  PlaceUnitXY(u, %1, 10);\r  PlaceUnitXY(u, 9999, 10);\r").arg(hx));
    flash_count = 0;
    window().ScreenScroll_H->setValue(0);
    window().ScreenScroll_V->setValue(0);
    auto in_view = [&] { return px >= mvr.x && px < mvr.x + w && py >= mvr.y && py < mvr.y + h; };
    ASSERT_FALSE(in_view()) << mvr.x << "," << mvr.y << " " << w << "x" << h << " " << px << ","
                            << py;
    e.SetCursorPos(18, 1);
    command("&Focus hex")->trigger();
    EXPECT_EQ(flash_hex_x, hx);
    EXPECT_EQ(flash_hex_y, 10);
    // 30 frames, less any drawn as the view was centred.
    EXPECT_GE(flash_count, 28);
    EXPECT_LE(flash_count, 30);
    EXPECT_TRUE(in_view()) << mvr.x << "," << mvr.y << " " << px << "," << py;
    // Numbers that name no hex change nothing.
    flash_count = 0;
    e.SetCursorPos(18, 2);
    command("&Focus hex")->trigger();
    EXPECT_EQ(flash_count, 0);
    EXPECT_EQ(flash_hex_x, hx);
}

TEST_F(SailDebugger, TheModuleCommandsKeepTheListAndThePagesInStep) {
    std::filesystem::create_directories(folder_.Path() / "mods/Solo/Missions");
    open_demo_copy("MyMaps\\Modules");
    const std::filesystem::path folder = mission_folder(mission_name);
    QMenu* file = nullptr;
    for (QAction* a : sail().GetMenu()->actions())
        if (a->isVisible() && a->menu() && a->menu()->title() == "File") file = a->menu();
    ASSERT_NE(file, nullptr);
    auto item = [&](const QString& caption) {
        for (QAction* a : file->actions())
            if (a->text() == caption) return a;
        ADD_FAILURE() << caption.toStdString();
        return file->actions().front();
    };
    auto sources = [&] {
        std::ifstream in(folder / "sources.txt", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // New module: asked for its name, an enabled entry at the end, its page behind the others.
    prompts_.query_answer = "Extra";
    item("&New module")->trigger();
    EXPECT_EQ(mission_source_codes, (std::vector<std::string>{"+main", "+Extra"}));
    EXPECT_EQ(sail().GetActivePageName(), "+Extra");
    EXPECT_EQ(sail().GetActivePageIndex(), 1);
    sail().GetActiveEditor()->SetText("starting DebugLog(1);");
    item("Save &All")->trigger();
    EXPECT_TRUE(std::filesystem::exists(folder / "Extra.src"));
    EXPECT_NE(sources().find("Extra"), std::string::npos);
    // Rename: the entry keeps its mark, the page its place; the old file stays on disk.
    prompts_.query_answer = "Second";
    item("&Rename module")->trigger();
    EXPECT_EQ(mission_source_codes, (std::vector<std::string>{"+main", "+Second"}));
    EXPECT_EQ(sail().GetActivePageName(), "+Second");
    EXPECT_TRUE(std::filesystem::exists(folder / "Second.src"));
    EXPECT_TRUE(std::filesystem::exists(folder / "Extra.src"));
    // Remove: the entry and its page go, the file stays.
    item("Remove Module")->trigger();
    EXPECT_EQ(mission_source_codes, (std::vector<std::string>{"+main"}));
    EXPECT_EQ(sail().GetFileCount(), 1);
    EXPECT_EQ(sources().find("Second"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(folder / "Second.src"));
    // A page that is no module: Rename only saves.
    ASSERT_TRUE(sail().NewFile("Loose", 0));
    prompts_.query_answer = "Other";
    item("&Rename module")->trigger();
    EXPECT_EQ(mission_source_codes, (std::vector<std::string>{"+main"}));
    EXPECT_EQ(sail().GetActivePageName(), "Loose");
    EXPECT_TRUE(prompts_.messages.empty()) << prompts_.messages.front();
}

TEST_F(SailDebugger, AModuleRemovedWhoseUnsavedPageStaysOpenOverwritesNoOtherModule) {
    std::filesystem::create_directories(folder_.Path() / "mods/Solo/Missions");
    open_demo_copy("MyMaps\\Removed");
    const std::filesystem::path folder = mission_folder(mission_name);
    auto file_text = [&](const char* name) {
        std::ifstream in(folder / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    // Two more modules, each saved with its own text.
    for (const char* name : {"Extra", "Third"}) {
        prompts_.query_answer = name;
        sail_new_module(window());
        sail().GetActiveEditor()->SetText(std::string("export ") + name + "_value;");
    }
    sail_save_all(window());
    ASSERT_EQ(mission_source_codes, (std::vector<std::string>{"+main", "+Extra", "+Third"}));
    const std::string third = file_text("Third.src");
    ASSERT_NE(third.find("Third_value"), std::string::npos);
    // Extra changed and removed; the question about its changes answered with Cancel.
    sail().SetActivePage(1);
    sail().GetActiveEditor()->SetCursorPos(1, 1);
    sail().GetActiveEditor()->InsertText("export changed_value;\r");
    prompts_.box_answers = {QMessageBox::Cancel};
    sail_remove_module(window());
    EXPECT_EQ(mission_source_codes, (std::vector<std::string>{"+main", "+Third"}));
    EXPECT_EQ(sail().GetFileCount(), 3);
    // The save that follows writes no module's file with the page left open.
    EXPECT_EQ(file_text("Third.src"), third);
    EXPECT_EQ(file_text("Extra.src").find("changed_value"), std::string::npos);
    EXPECT_TRUE(sail().GetEditor(1)->GetModified());
    // Third removed next: its own page closes, not the one left open in front of it.
    sail().SetActivePage(2);
    sail_remove_module(window());
    EXPECT_EQ(mission_source_codes, (std::vector<std::string>{"+main"}));
    ASSERT_EQ(sail().GetFileCount(), 2);
    EXPECT_EQ(sail().Pages->tabText(1), "+Extra");
}

TEST_F(SailDebugger, SaveAllWritesNoPageToTheFileOfAnEntryWithoutAPage) {
    std::filesystem::create_directories(folder_.Path() / "mods/Solo/Missions");
    TMyEdit& e = open_demo_copy("MyMaps\\Listed");
    const std::filesystem::path folder = mission_folder(mission_name);
    // A module list as a stranger's mission may bring it: an entry that names a file outside
    // the mission folder, which gets no page, in front of the script's own.
    mission_source_codes = {"+../Escape", "+main"};
    e.SetCursorPos(1, 1);
    e.InsertText("// saved\r");
    sail_save_all(window());
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path().parent_path() / "Escape.src"));
    std::ifstream in(folder / "main.src", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}).rfind("// saved", 0), 0u);
    EXPECT_FALSE(e.GetModified());
}

TEST_F(SailDebugger, CompileOfAStartedScriptSavesThePagesBeforeAskingToRestart) {
    std::filesystem::create_directories(folder_.Path() / "mods/Solo/Missions");
    TMyEdit& e = open_demo_copy("MyMaps\\Started");
    e.SetCursorPos(1, 1);
    e.InsertText("// kept\r");
    started = true;
    prompts_.box_answers = {QMessageBox::Cancel};
    command("&Compile")->trigger();
    started = false;
    EXPECT_EQ(prompts_.questions,
              (std::vector<std::string>{"Mission will be restarted before running"}));
    EXPECT_FALSE(e.GetModified());
    std::ifstream in(mission_folder(mission_name) + "main.src", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}).rfind("// kept", 0), 0u);
}

TEST_F(SailDebugger, TheIncludeButtonsAddAndRemoveALibrary) {
    std::filesystem::create_directories(folder_.Path() / "mods/Solo/Missions");
    // A library of the mod, where the compile looks for it first.
    std::filesystem::create_directories(folder_.Path() / "mods/Solo/Libraries");
    std::ofstream(folder_.Path() / "mods/Solo/Libraries/Extra.src") << "export extra_value;";
    window().AddIncludes->ModLibraryFolder = folder_.Str() + "mods/Solo/Libraries/";
    open_demo_copy("MyMaps\\Includes");
    const std::filesystem::path list = mission_folder(mission_name) + "libarysources.txt";
    const int pages = sail().GetFileCount();
    prompts_.pick = "Extra";
    sail().AddInclude->click();
    EXPECT_EQ(mission_libary_source_codes, (std::vector<std::string>{"Extra"}));
    EXPECT_EQ(sail().IncludesList->count(), 1);
    EXPECT_EQ(sail().GetFileCount(), pages + 1);
    EXPECT_EQ(sail().GetActivePageName(), "*Extra*");
    ASSERT_TRUE(std::filesystem::exists(list));
    // The same library again adds nothing; a cancelled picker neither.
    sail().AddInclude->click();
    prompts_.pick = "None";
    sail().AddInclude->click();
    EXPECT_EQ(mission_libary_source_codes, (std::vector<std::string>{"Extra"}));
    // The mission compiles with it.
    command("&Compile")->trigger();
    EXPECT_TRUE(compiled);
    // Remove: the include and its page go.
    sail().IncludesList->setCurrentRow(0);
    sail().RemoveInclude->click();
    EXPECT_TRUE(mission_libary_source_codes.empty());
    EXPECT_EQ(sail().IncludesList->count(), 0);
    EXPECT_EQ(sail().GetFileCount(), pages);
    std::ifstream in(list, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}).find("Extra"),
              std::string::npos);
    EXPECT_TRUE(prompts_.messages.empty()) << prompts_.messages.front();
}

TEST_F(SailDebugger, TheProgressCountsLinesAndAnUnreadableModuleCancels) {
    EXPECT_EQ(progress_counter(0, 120), "    0/  120");
    EXPECT_EQ(progress_counter(12345, 123456), "12345/123456");
    TFProgress progress(prompts_, nullptr);
    progress.StartCompile();
    const std::string path = (folder_.Path() / "a.src").string();
    std::ofstream(path, std::ios::binary) << "x\r\ny\r\nz";
    progress.AddModule("a", path);
    progress.AddModule("gone", (folder_.Path() / "gone.src").string());
    EXPECT_EQ(prompts_.messages, (std::vector<std::string>{"Error: Error Loading <gone>"}));
    EXPECT_TRUE(progress.Cancelled());
    EXPECT_EQ(progress.PBComp->maximum(), 2);
    progress.BeginModule("a");
    EXPECT_EQ(progress.LabModLines->text(), progress_counter(0, 2));
    progress.EndModule();
    EXPECT_EQ(progress.LabTotLines->text(), progress_counter(2, 2));
    // Cancel closes the window; the next compile starts uncancelled.
    progress.StartCompile();
    EXPECT_FALSE(progress.Cancelled());
    progress.ButCancel->click();
    EXPECT_TRUE(progress.Cancelled());
    EXPECT_FALSE(progress.isVisible());
}

} // namespace
} // namespace kelm
