#!/usr/bin/env python3
"""Runs the sources of a configured build through its compiler's front end only.

    scripts/front_end_check.py BUILD_DIR JOBS [TARGET...]
    scripts/front_end_check.py --as-written SOURCES BUILD_DIR JOBS

The compiler's warnings (and, with -Werror in the build's flags, its errors) come from its front
end: each command of BUILD_DIR/compile_commands.json runs again with -fsyntax-only, which makes no
object code. In a build that compiles its sources in batches (KELM_UNITY_BUILD) that is one run a
batch. The objects of the TARGETs, which the build compiles in full and so checks, are skipped
(Ninja tells which they are). The compiler cache takes the runs when there is one. Prints what
the compiler said about each failing source; the exit code is 1 when one failed.

Half of a source's time in the front end goes to the standard headers (and a test's to
GoogleTest's), the same for every source: they are parsed once for each set of compiler options
that many C++ sources share and loaded precompiled into each of them. Qt's headers weigh more than
the rest of a Qt source's batch: the sources that include them (themselves or through the tree's
headers) and share Qt's include folders and defines load those too, precompiled once for them.

A batch hands each of its sources what the ones before it include, and the precompiled header
hands every source the standard headers (and a Qt source Qt's). The second form takes the sources the file SOURCES
lists (one a line, from the checkout's root) each alone and as written, without a precompiled
header, so that one that misses an include fails: a source of a batch with its batch's command.
Listed sources the build does not compile are left out.
"""
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import shutil
import subprocess
import sys

# The standard headers most of the tree includes.
STANDARD_HEADERS = ["algorithm", "array", "cmath", "cstddef", "cstdint", "cstdio", "cstdlib",
                    "cstring", "filesystem", "fstream", "functional", "map", "memory", "optional",
                    "set", "sstream", "string", "string_view", "unordered_map", "utility",
                    "vector"]
# What a test includes besides; GoogleTest's mocks only where a test asks for them.
TEST_HEADERS = STANDARD_HEADERS + ["gtest/gtest.h"]
# A precompiled header costs about as much as the standard headers of seven sources.
LEAST_SOURCES_FOR_HEADER = 8
# Qt's headers (QScintilla's too), which include whatever else of Qt they need: the tree includes
# them by their own names, from Qt's include folders.
QT_INCLUDE = re.compile(r'^\s*#\s*include\s*<(Q[A-Za-z]*(?:/[A-Za-z_.]+)?)>', re.MULTILINE)
TREE_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
# The compiler cache can take sources that load a precompiled header (and the header itself,
# so that a later run loads the same bytes) when it is told not to check the header's macros
# and times.
CACHE_SLOPPINESS = "pch_defines,time_macros"


def options_of(words):
    """The options of a compile command that a precompiled header must share with the sources
    that load it: all but the include folders, the output, the source and the defines other
    than GoogleTest's settings."""
    kept = [words[0]]
    skip = False
    for word in words[1:-1]:
        if skip:
            skip = False
        elif word in ("-o", "-c", "-isystem", "-I", "-D", "-include", "-MF", "-MT", "-MQ"):
            skip = True
        elif word.startswith("-DGTEST_") or not word.startswith(("-D", "-I", "-isystem")):
            kept.append(word)
    return tuple(kept)


def qt_options_of(words):
    """The options Qt's headers read: Qt's include folders and its defines."""
    kept = []
    for before, word in zip(words, words[1:]):
        if before == "-isystem" and "qt" in word.lower():
            kept += [before, word]
        elif word.startswith("-DQT_"):
            kept.append(word)
    return tuple(kept)


class QtIncludes:
    """The Qt headers a source includes, itself or through the tree's headers (found from the
    checkout's root or beside the file that includes them)."""

    def __init__(self, root):
        self.root = root
        self.direct = {}

    def read(self, path):
        if path not in self.direct:
            try:
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
            except OSError:
                text = ""
            included = []
            for name in TREE_INCLUDE.findall(text):
                for base in (self.root, os.path.dirname(path)):
                    candidate = os.path.normpath(os.path.join(base, name))
                    if os.path.isfile(candidate):
                        included.append(candidate)
                        break
            self.direct[path] = (set(QT_INCLUDE.findall(text)), included)
        return self.direct[path]

    def of(self, path):
        found, seen, todo = set(), {path}, [path]
        while todo:
            qt, included = self.read(todo.pop())
            found |= qt
            for name in included:
                if name not in seen:
                    seen.add(name)
                    todo.append(name)
        return found


def is_test(words, path):
    """Whether a source is test code: compiled with GoogleTest's settings, as the sources of a
    program that links it are (a batch of tests, a test that includes it through a fixture's
    header), or including its header."""
    if any(word.startswith("-DGTEST_") for word in words):
        return True
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return "#include <gtest/gtest.h>" in f.read()
    except OSError:
        return False


def source_root(build):
    """The checkout the build was configured from."""
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("CMAKE_HOME_DIRECTORY:"):
                return line.split("=", 1)[1].strip()
    raise SystemExit(f"front end: {build} has no CMakeCache.txt naming its sources")


# The options by which a compile writes what the source included, for the build's own records.
DEPENDENCY_OPTIONS = ("-MF", "-MT", "-MQ")


def alone_commands(build, entries):
    """Each compiled source (from the checkout's root) with its entry and its own command: a
    batch's members take the batch's command, which is their target's."""
    root = source_root(build)
    batches = os.path.join(os.path.abspath(build), "unity")
    commands = {}
    for entry in entries:
        words = shlex.split(entry["command"])
        path = os.path.abspath(os.path.join(entry["directory"], entry["file"]))
        if os.path.dirname(path) != batches:
            commands[os.path.relpath(path, root)] = (entry, words)
            continue
        with open(path, encoding="utf-8") as f:
            members = re.findall(r'^#include "([^"]+)"$', f.read(), re.MULTILINE)
        for member in members:
            own = [os.path.join(root, member) if word == entry["file"] else word
                   for word in words]
            commands[member] = (entry, own)
    for source, (entry, words) in commands.items():
        kept, skip = [], False
        for word in words:
            if skip:
                skip = False
            elif word in DEPENDENCY_OPTIONS:
                skip = True
            elif word not in ("-MD", "-MMD"):
                kept.append(word)
        commands[source] = ({"file": source, "directory": entry["directory"]}, kept)
    return commands


def main():
    as_written = None
    if sys.argv[1:2] == ["--as-written"]:
        as_written = sys.argv[2]
        del sys.argv[1:3]
    build, jobs, targets = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    cache = shutil.which("ccache")
    environment = dict(os.environ)
    if cache:
        sloppiness = environment.get("CCACHE_SLOPPINESS", "")
        environment["CCACHE_SLOPPINESS"] = ",".join(filter(None, [sloppiness, CACHE_SLOPPINESS]))

    def output_of(words, directory):
        return os.path.normpath(os.path.join(directory, words[words.index("-o") + 1]))

    compiled = set()
    if targets:
        commands = subprocess.run(["ninja", "-C", build, "-t", "commands", *targets], check=True,
                                  capture_output=True, text=True).stdout
        for line in commands.splitlines():
            words = shlex.split(line) if " -c " in line else []
            if "-o" in words:
                compiled.add(output_of(words, os.path.abspath(build)))

    def made(entry):
        words = shlex.split(entry["command"])
        return "-o" in words and output_of(words, entry["directory"]) in compiled

    def run(command, directory):
        if cache:
            command = [cache] + command
        done = subprocess.run(command, cwd=directory, capture_output=True, text=True,
                              check=False, env=environment)
        return done.returncode, done.stdout + done.stderr

    if as_written is not None:
        with open(as_written, encoding="utf-8") as f:
            listed = [line.strip() for line in f if line.strip()]
        commands = alone_commands(build, entries)
        todo = [(*commands[source], None) for source in dict.fromkeys(listed)
                if source in commands]
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            return check_sources(pool, todo, {}, run,
                                 f"{len(listed) - len(todo)} listed are not compiled here; "
                                 "each alone and as written")

    # A group: the options its header shares with its sources, whether they are tests, and Qt's
    # options where they include Qt's headers. A Qt group too small for a header of its own
    # loads the standard headers of the sources with its other options.
    todo, qt_headers = [], {}
    qt_includes = QtIncludes(source_root(build))
    for entry in entries:
        if made(entry):
            continue
        words = shlex.split(entry["command"])
        group = None
        if entry["file"].endswith((".cpp", ".cc", ".cxx")):
            path = os.path.join(entry["directory"], entry["file"])
            qt = qt_includes.of(os.path.normpath(path))
            group = (options_of(words), is_test(words, entry["file"]),
                     qt_options_of(words) if qt else ())
            qt_headers.setdefault(group, set()).update(qt)
        todo.append((entry, words, group))

    def sizes_of(items):
        sizes = {}
        for _, _, group in items:
            if group:
                sizes[group] = sizes.get(group, 0) + 1
        return sizes

    sizes = sizes_of(todo)
    todo = [(entry, words, group[:2] + ((),)
             if group and group[2] and sizes[group] < LEAST_SOURCES_FOR_HEADER else group)
            for entry, words, group in todo]
    groups = {g: sorted(qt_headers[g]) if g[2] else [] for g, size in sizes_of(todo).items()
              if size >= LEAST_SOURCES_FOR_HEADER}

    # The headers lie in the same place on every run and are named for their options, so that
    # the compiler cache knows them again.
    folder = os.path.join(os.path.abspath(build), "front_end_headers")
    shutil.rmtree(folder, ignore_errors=True)
    try:
        return check_all(todo, groups, folder, jobs, run, len(entries),
                         os.path.dirname(os.path.abspath(build)))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def check_all(todo, groups, folder, jobs, run, entries, checkout):
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        headers = {}
        for group, qt in groups.items():
            options, test, qt_options = group
            name = repr(group if qt_options else (options, test)).replace(checkout, "")
            name = hashlib.sha1(name.encode()).hexdigest()[:16]
            header = os.path.join(folder, name, "common.hxx")
            os.makedirs(os.path.dirname(header))
            with open(header, "w", encoding="utf-8") as f:
                for included in (TEST_HEADERS if test else STANDARD_HEADERS) + qt:
                    f.write(f"#include <{included}>\n")
            headers[group] = header

        def precompile(item):
            group, header = item
            options, _, qt_options = group
            code, said = run([options[0], *qt_options, *options[1:], "-x", "c++-header", header,
                              "-o", header + ".gch"], folder)
            return header, code, said

        for header, code, said in pool.map(precompile, headers.items()):
            if code != 0:
                # The sources of that group go without.
                print(f"front end: precompiling {header} failed, its sources go without:\n{said}")
                os.remove(header)

        return check_sources(pool, todo, headers, run,
                             f"{entries - len(todo)} were compiled; {len(headers)} precompiled "
                             "headers, {unloaded} sources could not load theirs")


def check_sources(pool, todo, headers, run, summary):
    def check(item):
        entry, words, group = item
        command = words + ["-fsyntax-only"]
        header = headers.get(group)
        if header and os.path.exists(header):
            # An unusable header is warned about and parsed as text. It goes before the source's
            # own forced includes (the editor switch's poison), as the compiler loads a
            # precompiled header only ahead of everything else.
            command[1:1] = ["-include", header, "-Winvalid-pch", "-Wno-error=invalid-pch"]
        code, said = run(command, entry["directory"])
        return entry["file"], code, said

    failed = 0
    unloaded = 0
    for source, code, said in pool.map(check, todo):
        if "-Winvalid-pch" in said:
            unloaded += 1
        if code != 0:
            failed += 1
            print(f"FAILED: {source}\n{said}", end="" if said.endswith("\n") else "\n")
    print(f"front end: {len(todo)} sources checked, {failed} failed "
          f"({summary.format(unloaded=unloaded)})")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
