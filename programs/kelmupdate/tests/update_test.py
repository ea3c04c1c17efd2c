#!/usr/bin/env python3
"""kelmupdate through its own program, against our loopback HTTPS service:
  resume      a demo install of version A (the built updater's own version) goes to version B;
              the service's first answer for the patch breaks off half-way, the updater resumes
              the download with a range request, checks the patch's digest, unpacks it with the
              extractor it carries, copies its files into the game folder, restarts itself and
              then finds no newer patch;
  digest      a patch whose digest differs from the list's is neither unpacked nor installed, nor
              kept: the next run fetches it again and installs it once it is sound;
  selfupdate  a newer updater is listed: it is fetched, checked, hands over to the game folder's
              copy and, restarted, installs a one-file patch through the installer runner;
  nofiles     an updater without its appended package (a development build) fetches and checks
              the patch, then says it cannot find the programs it carries and changes nothing.

    update_test.py KELMUPDATE UPDATE_PEER WORK_FOLDER [SCENARIO]
"""
import hashlib
import io
import os
import shutil
import subprocess
import sys
import tarfile
import time
import urllib.request
import ssl

KELMUPDATE, PEER, WORK = sys.argv[1], sys.argv[2], sys.argv[3]
SCENARIO = sys.argv[4] if len(sys.argv) > 4 else "resume"
KEY = b"StringFileInfo\\040904E4\\FileVersion"


def version_text(program):
    data = open(program, "rb").read()
    at = data.index(KEY) + len(KEY)
    length = data[at] | data[at + 1] << 8
    return data[at + 2:at + 2 + length].decode()


def next_version(text):
    """The same-length version one step above (an odometer over the digits)."""
    chars = list(text)
    for i in range(len(chars) - 1, -1, -1):
        if chars[i].isdigit():
            if chars[i] != "9":
                chars[i] = chr(ord(chars[i]) + 1)
                return "".join(chars)
            chars[i] = "0"
    raise SystemExit("no version above " + text)


def with_version(program, old, new):
    data = open(program, "rb").read()
    at = data.index(KEY) + len(KEY) + 2
    assert data[at:at + len(old)] == old.encode()
    return data[:at] + new.encode() + data[at + len(old):]


def without_package(program):
    """The program cut before the data of its appended package (the image alone)."""
    data = open(program, "rb").read()
    trailer = data[-11:]
    assert trailer[0] == 4 and trailer[1:5] == b"UPAK" and trailer[10] == 0
    n = int.from_bytes(trailer[6:10], "little")
    directory = data[len(data) - 11 - 117 * n:len(data) - 11]
    first = min(int.from_bytes(directory[117 * i + 109:117 * i + 117], "little")
                for i in range(n))
    return data[:first]


def four(text):
    parts = (text.split(".") + ["0"] * 4)[:4]
    return ".".join(str(int(p)) for p in parts)


def fail(message, output=""):
    print(output)
    print("FAILED: " + message)
    sys.exit(1)


def tar(files):
    patch = io.BytesIO()
    with tarfile.open(fileobj=patch, mode="w") as t:
        for name, data in files:
            info = tarfile.TarInfo(name)
            info.size = len(data)
            info.mode = 0o755
            t.addfile(info, io.BytesIO(data))
    return patch.getvalue()


def serve(state, root, game, steer, env_extra=None):
    """Starts the peer, steers it, runs the game folder's updater; (return code, output, log)."""
    port_file = os.path.join(state, "port")
    # A run before this one left its peer's port behind.
    if os.path.exists(port_file):
        os.remove(port_file)
    peer = subprocess.Popen([sys.executable, PEER, state, root])
    try:
        for _ in range(300):
            if os.path.exists(port_file):
                break
            time.sleep(0.1)
        port = open(port_file).read().strip()
        base = "https://127.0.0.1:" + port
        context = ssl.create_default_context(cafile=os.path.join(state, "ca.pem"))
        for path in steer:
            urllib.request.urlopen(urllib.request.Request(base + path, data=b""),
                                   context=context).read()
        with open(os.path.join(game, "kelmupdate.ini"), "w") as f:
            f.write("[Main]\nBranch=0\nUpdateService=%s\nPatchServer=%s\n" % (base, base))
        env = dict(os.environ)
        env.pop("KELM_HOME", None)
        env["KELM_TRUSTED_AUTHORITIES"] = os.path.join(state, "ca.pem")
        env.update(env_extra or {})
        run = subprocess.run([os.path.join(game, "kelmupdate")], env=env, cwd=game,
                             stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, timeout=100)
        log = urllib.request.urlopen(base + "/_log", context=context).read().decode()
    finally:
        peer.kill()
        peer.wait()
    return run.returncode, run.stdout.decode(errors="replace"), log


def digests(root, files):
    with open(os.path.join(root, "digests"), "w") as f:
        for name, data in files:
            f.write("%s  %s\n" % (hashlib.sha256(data).hexdigest(), name))


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    state, root, game = (os.path.join(WORK, n) for n in ("state", "root", "game"))
    for d in (state, root, os.path.join(root, "files", "beta"), os.path.join(root, "patches"),
              game):
        os.makedirs(d)
    old = version_text(KELMUPDATE)
    new = next_version(old)
    a, b = four(old), four(new)

    # The install: the launcher marks the folder; the game program carries version A.
    shutil.copy2(KELMUPDATE, os.path.join(game, "kelmupdate"))
    shutil.copy2(KELMUPDATE, os.path.join(game, "kelmfull"))
    open(os.path.join(game, "kelm"), "w").close()

    if SCENARIO == "selfupdate":
        # The list names a newer updater and a full patch to B: one program, run by the runner.
        newer = with_version(KELMUPDATE, old, new)
        open(os.path.join(root, "kelmupdate"), "wb").write(newer)
        # The patch program brings the game to B: the new updater carries version B as well.
        program = ("#!/bin/sh\n[ \"$1 $2\" = \"-silent -id\" ] || exit 3\n"
                   "cp \"$3/kelmupdate\" \"$3/kelmfull\" && echo installed > \"$3/installed.txt\"\n"
                   ).encode()
        patch_name = "QVPatch_%s.rar" % b
        patch = tar([("QVPatch_" + b, program)])
        open(os.path.join(root, "patches", patch_name), "wb").write(patch)
        with open(os.path.join(root, "version"), "w") as f:
            f.write("QVPV\nunused\n%s\n%s\n1\n%s\n0.0.0.0\n%s\n0\n" % (b, b, b, b))
        digests(root, [(patch_name, patch), ("kelmupdate", newer)])
        code, output, log = serve(state, root, game, [])
        if code != 0:
            fail("the run ended with %d" % code, output)
        if version_text(os.path.join(game, "kelmupdate")) != new:
            fail("the game folder's updater was not replaced", output)
        if "V" + new not in output:
            fail("the restarted updater did not show its new version", output)
        if not os.path.exists(os.path.join(game, "installed.txt")):
            fail("the patch program was not run on the game folder", output)
        print(output)
        print("the updater replaced itself and installed " + patch_name)
        return

    # The patch from A to B: two files, so they are copied into the game folder.
    patch = tar([("kelmfull", with_version(KELMUPDATE, old, new)),
                 ("data/patched.txt", b"patched\n")])
    patch_name = "QVPatch_%s_TO_%s.rar" % (a, b)
    patch_path = "/files/beta/" + patch_name
    open(os.path.join(root, "files", "beta", patch_name), "wb").write(patch)
    with open(os.path.join(root, "version"), "w") as f:
        f.write("QVPV\r\nunused\r\n%s\r\n%s\r\n1\r\n%s\r\n%s\r\n%s\r\n0\r\n" % (b, a, b, a, b))

    if SCENARIO == "nofiles":
        bare = os.path.join(game, "kelmupdate")
        open(bare, "wb").write(without_package(KELMUPDATE))
        digests(root, [(patch_name, patch)])
        code, output, log = serve(state, root, game, [])
        if code != 1:
            fail("an updater without its programs ended the run with %d" % code, output)
        if "STATUS: UNABLE TO FIND FILES" not in output:
            fail("the screen did not say the carried programs are missing", output)
        if version_text(os.path.join(game, "kelmfull")) != old or \
                os.path.exists(os.path.join(game, "data")):
            fail("an updater without its programs changed the game folder", output)
        print(output)
        print("the updater without its package installed nothing")
        return

    if SCENARIO == "digest":
        # The service first offers damaged bytes under the patch's name.
        served = os.path.join(root, "files", "beta", patch_name)
        open(served, "wb").write(patch + b"tampered")
        digests(root, [(patch_name, patch)])
        code, output, log = serve(state, root, game, [])
        if code != 1:
            fail("a patch that fails its check ended the run with %d" % code, output)
        if "STATUS: UNABLE TO VERIFY DOWNLOAD - " + patch_name.upper() not in output:
            fail("the screen did not say the patch failed its check", output)
        if version_text(os.path.join(game, "kelmfull")) != old or \
                os.path.exists(os.path.join(game, "data")):
            fail("a patch that failed its check changed the game folder", output)
        if any(n.startswith("QVPatch.rar") for n in os.listdir(os.path.join(game, "kelmupdate.d"))):
            fail("the refused download was kept for the next run", output)
        # Once the service has it right, the next run fetches the patch again and installs it.
        open(served, "wb").write(patch)
        code, output, log = serve(state, root, game, [])
        if code != 0:
            fail("the run after a refused patch ended with %d" % code, output)
        if version_text(os.path.join(game, "kelmfull")) != new:
            fail("the run after a refused patch did not install it", output)
        print(output)
        print("the tampered patch was refused and the sound one installed afterwards")
        return

    digests(root, [(patch_name, patch)])
    code, output, log = serve(state, root, game, ["/_drop?" + patch_path])
    if code != 0:
        fail("the first run ended with %d" % code, output)
    requests = [line.split("\t") for line in log.splitlines()]
    ranged = [r for p, r in requests if p == patch_path and r]
    if [p for p, _ in requests].count(patch_path) != 2 or len(ranged) != 1:
        fail("the patch was not fetched once whole and once resumed: " + log, output)
    half = len(patch) // 2
    if ranged[0] != "bytes=%d-" % half:
        fail("the resumed request asked for %s, not from byte %d" % (ranged[0], half), output)
    if version_text(os.path.join(game, "kelmfull")) != new:
        fail("the game program was not replaced by version " + new, output)
    if open(os.path.join(game, "data", "patched.txt")).read() != "patched\n":
        fail("the patch's data file is missing", output)
    if os.listdir(os.path.join(game, "kelmupdate.d")):
        fail("the work folder was not emptied", output)
    # The restarted updater saw version B installed and nothing newer.
    for line in ("CURRENT INSTALL: " + new, "STATUS: NO NEWER PATCHES FOUND"):
        if line not in output:
            fail("the screen never showed " + line, output)
    print(output)
    print("the install went from %s to %s" % (a, b))


if __name__ == "__main__":
    main()
