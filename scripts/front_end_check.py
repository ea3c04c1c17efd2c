#!/usr/bin/env python3
"""Runs every source of a configured build through its compiler's front end only.

    scripts/front_end_check.py BUILD_DIR JOBS [TARGET...]

The compiler's warnings (and, with -Werror in the build's flags, its errors) come from its front
end: each command of BUILD_DIR/compile_commands.json runs again with -fsyntax-only, which makes no
object code. The objects of the TARGETs, which the build compiles in full and so checks, are
skipped (Ninja tells which they are). The compiler cache takes the runs when there is one. Prints what the compiler
said about each failing source; the exit code is 1 when one failed.
"""
import concurrent.futures
import json
import os
import shlex
import shutil
import subprocess
import sys


def main():
    build, jobs, targets = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    cache = shutil.which("ccache")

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

    def check(entry):
        command = shlex.split(entry["command"]) + ["-fsyntax-only"]
        if cache:
            command.insert(0, cache)
        run = subprocess.run(command, cwd=entry["directory"], capture_output=True, text=True,
                             check=False)
        return entry["file"], run.returncode, run.stdout + run.stderr

    todo = [e for e in entries if not made(e)]
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for source, code, said in pool.map(check, todo):
            if code != 0:
                failed += 1
                print(f"FAILED: {source}\n{said}", end="" if said.endswith("\n") else "\n")
    print(f"front end: {len(todo)} sources checked, {failed} failed "
          f"({len(entries) - len(todo)} were compiled)")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
