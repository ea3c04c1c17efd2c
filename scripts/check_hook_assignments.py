#!/usr/bin/env python3
"""Finds the hooks that library code sets, and the hook lists no census walks.

    scripts/check_hook_assignments.py SOURCE_DIR

A program's wiring files (programs/wiring/, programs/<program>/wiring.cpp and its other
*_wiring.cpp) are the only product places that set hooks: a hook set inside a library depends on
whether the linker pulls that code in, and no census sees it. The hooks are the ones the census
lists beside their declarations: every X(table type, field) and X(namespace, hook) entry of a
header, with the global object of each table type (its `extern` declaration). A statement that
begins with such a hook or a field of such a table and assigns to it is reported when it stands
outside the wiring files and outside the folders of tests, test helpers, fuzz targets and
benchmarks (tests, testing, fuzz, bench). A declaration's initialiser (a default beside the
declaration) is no assignment. The few places below that set a hook as the running program's
state (a binding for one phase or one run, a window's procedures while it exists, the published
geometry of the map that is open) are named with the reason; an entry that no longer matches
anything is an offence too, so the list stays true. Every hook list (KELM_..._FIELDS and
KELM_..._SINGLE_HOOKS) declared outside those folders must also be expanded by some program's
census test (with KELM_CENSUS_FIELD or KELM_CENSUS_SINGLE): a table no census walks could be left
unset without any test noticing. Prints one line per offence; the exit code is 1 when there is
one.
"""
import os
import re
import sys

SOURCE_SUFFIXES = (".cpp", ".h", ".inc")
# Folders whose code is not linked into a program: tests and their helpers, fuzz targets and
# benchmarks bind the hooks they need themselves.
FREE_FOLDERS = {"tests", "testing", "fuzz", "bench"}
# Folders that hold no sources of the tree: builds and version control.
SKIPPED_FOLDERS = {".git", "build", "node_modules"}

# (file, hook): why that library code sets the hook itself.
STATE_NOT_WIRING = {
    ("core/diag/crash_report.cpp", "DoGenerateErrorLog"):
        "the crash report's start hands its writer to the error system of the same folder",
    ("core/diag/error_system.cpp", "OnExceptionRaised"):
        "the error system's start and end bind and unbind its own handler",
    ("core/text/file_hooks.cpp", "GameFileHooks"):
        "ResetGameFileHooks puts the declared disk defaults back",
    ("front/startup_steps.cpp", "KGUI_LuaRun"):
        "the GUI's chunks run in the Lua instance this start has just opened",
    ("kgui/kgui_start.cpp", "KGUI_LuaRun"):
        "the GUI's chunks run in the Lua instance this start has just opened",
    ("kgui/kgui_start.cpp", "SError_Callback"):
        "the GUI's error box answers while the GUI it starts runs",
    ("map/map_geometry.cpp", "DrawWorld.map"):
        "the open map publishes its geometry to the drawing and withdraws it as it closes",
    ("map/view_rect.cpp", "DrawWorld.mvr"):
        "the open map publishes its view rectangle to the drawing",
    ("sail/compiler/driver.cpp", "SailLexerLineReached"):
        "one compile reports its progress to the caller's bar and unhooks at its end",
    ("tools/sail/sail_tool.cpp", "SailSourceLineHook"):
        "the tool's run reads the source lines of the code it has just compiled or loaded",
    ("tools/sail/sail_tool.cpp", "SailRuntimeErrorHook"):
        "the tool's run writes the run's errors to its own error stream",
    ("tools/sail/sail_tool.cpp", "SailLogLine"):
        "the tool's run writes the scripts' log to its own output stream",
    ("programs/kelmded_headless/main.cpp", "PakMountProgress"):
        "the progress bars draw while the main block mounts the archives",
    ("programs/kelmded_headless/main.cpp", "CrashReportLogHook"):
        "the report's lines stop reaching the console log as the server that writes it ends",
    ("programs/kelmed/game_mode.cpp", "game_mode_proc"):
        "the editor's windows bind their procedures while they exist",
    ("programs/kelmed/main_window.cpp", "game_mode_proc"):
        "the editor's windows bind their procedures while they exist",
    ("programs/kelmed/main_window.cpp", "mission_writer_warning"):
        "the editor's windows bind their procedures while they exist",
    ("programs/kelmed/sail_support.cpp", "sail_command_hooks"):
        "the editor's windows bind their procedures while they exist",
}

HOOK_LIST = re.compile(r"#define\s+(KELM_\w+_(?:FIELDS|SINGLE_HOOKS))\(X\)")
CENSUS_WALK = re.compile(r"\b(KELM_\w+_(?:FIELDS|SINGLE_HOOKS))\(\s*KELM_CENSUS_(?:FIELD|SINGLE)\s*\)")
FIELD_ENTRY = re.compile(r"\bX\(\s*(T\w+)\s*,\s*(\w+)\s*\)")
SINGLE_ENTRY = re.compile(r"\bX\(\s*(kelm(?:::\w+)*)\s*,\s*(\w+)\s*\)")
# Comments and string literals, which name hooks without setting them.
COMMENT_OR_TEXT = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
                             re.S)


def sources(root):
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(s for s in subfolders if s not in SKIPPED_FOLDERS)
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(folder, name)


def blank(match):
    # Keeps the line breaks, so that the lines still count right.
    return re.sub(r"[^\n]", " ", match.group(0))


def read_code(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return COMMENT_OR_TEXT.sub(blank, f.read())


def is_checked_folder(relative):
    return not FREE_FOLDERS.intersection(relative.split(os.sep)[:-1])


def is_checked(relative):
    parts = relative.split(os.sep)
    if not is_checked_folder(relative):
        return False
    if parts[0] == "programs":
        wiring = parts[-1] == "wiring.cpp" or parts[-1].endswith("_wiring.cpp")
        return not (len(parts) > 1 and parts[1] == "wiring") and not wiring
    return True


def hook_names(codes):
    tables, singles = set(), set()
    for code in codes.values():
        tables.update(m.group(1) for m in FIELD_ENTRY.finditer(code))
        singles.update(m.group(2) for m in SINGLE_ENTRY.finditer(code))
    objects = set()
    if tables:
        declaration = re.compile(r"\bextern\s+(?:kelm::)?(" + "|".join(sorted(tables)) +
                                 r")\s+(\w+)\s*;")
        for code in codes.values():
            objects.update(m.group(2) for m in declaration.finditer(code))
    return objects, singles


def unwalked_lists(codes):
    """The hook lists declared in product code that no census expands, as offence lines."""
    walked = set()
    for code in codes.values():
        walked.update(m.group(1) for m in CENSUS_WALK.finditer(code))
    offences = []
    for relative, code in sorted(codes.items()):
        if not is_checked_folder(relative):
            continue
        for m in HOOK_LIST.finditer(code):
            if m.group(1) not in walked:
                offences.append(f"{relative}: its hook list {m.group(1)} is walked by no "
                                "program's census")
    return offences


def main():
    root = os.path.abspath(sys.argv[1])
    codes = {os.path.relpath(p, root): read_code(p) for p in sources(root)}
    objects, singles = hook_names(codes)
    names = sorted(objects | singles)
    if not names:
        print("no hook lists found under " + root)
        return 1
    # A statement's start (after a brace or semicolon, a condition's closing parenthesis, an
    # else, or a line's indentation), the hook (a table's object with an optional field, or a single hook) and an
    # assignment operator that is no comparison.
    assignment = re.compile(r"(?:^|[;{})]|\belse)\s*(?:::)?(?:kelm::)?((?:" +
                            "|".join(re.escape(o) for o in sorted(objects)) +
                            r")(?:\s*\.\s*\w+)?|(?:" + "|".join(re.escape(s) for s in sorted(singles)) +
                            r"))\s*=(?!=)", re.M)
    offences = []
    used = set()
    for relative, code in sorted(codes.items()):
        if not is_checked(relative):
            continue
        for m in assignment.finditer(code):
            line = code.count("\n", 0, m.start(1)) + 1
            hook = re.sub(r"\s+", "", m.group(1))
            key = next((k for k in [(relative, hook), (relative, hook.split(".")[0])]
                        if k in STATE_NOT_WIRING), None)
            if key:
                used.add(key)
                continue
            offences.append(f"{relative}:{line}: sets the hook {hook} outside a program's wiring")
    for relative, hook in sorted(set(STATE_NOT_WIRING) - used):
        if relative in codes:
            offences.append(f"{relative}: no longer sets {hook}: drop its entry from "
                            "STATE_NOT_WIRING")
    unwalked = unwalked_lists(codes)
    for offence in offences + unwalked:
        print(offence)
    if offences:
        print(f"{len(offences)} hook assignments outside the wiring files: set them in the "
              "programs' wiring (programs/wiring/, programs/<program>/wiring.cpp) and keep the "
              "bodies in the library as named functions")
    if unwalked:
        print(f"{len(unwalked)} hook lists walked by no census: register their tables and expand "
              "the lists in the census test of each program that links them")
    return 1 if offences or unwalked else 0


if __name__ == "__main__":
    sys.exit(main())
