// The windows the main window makes after itself, and the SAIL editor window wired to it: while
// the SAIL editor is active the main menu is disabled, menu shortcuts are blocked and the game
// loop stops its timer; the SAIL editor's menu bar gets the main window's "File" and "Commands"
// menus as copies.
#pragma once

#include <functional>
#include <string>

class QMenu;
class QPoint;

namespace kelm {

class TFEdMain;

// The SAIL commands of the main window's module and command menus, set by the SAIL support of
// the editor; an item whose command is not set stays disabled.
struct TSailCommandHooks {
    std::function<void()> run, compile, trace, program_reset, focus_hex;
    std::function<void()> new_module, rename_module, save_all, remove_module;
    // The SAIL editor's events: a right click on a page's tab (page, screen point) and a
    // breakpoint set or removed.
    std::function<void(int page, const QPoint& at)> page_right_click;
    std::function<void()> breakpoint_changed;
};
extern TSailCommandHooks sail_command_hooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_SAIL_COMMAND_HOOKS_FIELDS(X)                                                          \
    X(TSailCommandHooks, run)                                                                      \
    X(TSailCommandHooks, compile)                                                                  \
    X(TSailCommandHooks, trace)                                                                    \
    X(TSailCommandHooks, program_reset)                                                            \
    X(TSailCommandHooks, focus_hex)                                                                \
    X(TSailCommandHooks, new_module)                                                               \
    X(TSailCommandHooks, rename_module)                                                            \
    X(TSailCommandHooks, save_all)                                                                 \
    X(TSailCommandHooks, remove_module)                                                            \
    X(TSailCommandHooks, page_right_click)                                                         \
    X(TSailCommandHooks, breakpoint_changed)

// Creates the remaining windows of the editor and wires the SAIL editor window to the main
// window. Run once, right after the main window exists.
void create_editor_windows(TFEdMain& main, const std::string& program_folder);

// A copy of every item of `source` appended to `target`: caption, shortcut, enabled and visible
// state, and a click that runs the source item's command.
void copy_menu_items(const QMenu& source, QMenu& target);

} // namespace kelm
