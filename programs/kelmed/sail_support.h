// The main window's SAIL commands: Run, Trace, Program Reset and Focus hex of the Commands menu,
// the module commands of the File menu, the debugger window ("De&bug Visible") and the stop of
// test play at a script breakpoint.
#pragma once

#include <string>

namespace kelm {

class TFEdMain;
class TFHEdit;

// Sets the SAIL command hooks to the main window's commands and makes the debugger window; run
// before the SAIL menus are built.
void bind_sail_support(TFEdMain& main);
// The SAIL menu's lists, which go in at the active page's cursor, and its "&Set of Points on
// Ctrl+Shift+Click".
void build_list_menu(TFEdMain& main);
// The Windows menu's "De&bug Visible".
void build_debug_menu(TFEdMain& main);

// The commands, as the menus run them.
void sail_run(TFEdMain& main);
void sail_compile(TFEdMain& main);
void sail_trace(TFEdMain& main);
void sail_program_reset(TFEdMain& main);
void sail_focus_hex(TFEdMain& main);
void sail_new_module(TFEdMain& main);
void sail_rename_module(TFEdMain& main);
void sail_save_all(TFEdMain& main);
void sail_remove_module(TFEdMain& main);
// A right click on a page of the SAIL editor: the active module page's mark ("+" compiled, "-"
// left out) is turned over, a page without one gets "+" and joins the module list; library pages
// are left alone.
void sail_toggle_module_page(TFEdMain& main);
// The include buttons: a library picked is added to the mission's list and opened; the selected
// include is taken off the list and its page closed. Both write the library list.
void sail_add_include(TFEdMain& main);
void sail_remove_include(TFEdMain& main);
// The includes panel shows the mission's libraries.
void refresh_includes_list(TFHEdit& ide);

} // namespace kelm
