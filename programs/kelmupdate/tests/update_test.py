#!/usr/bin/env python3
"""kelmupdate through its own program: a demo install of version A (the built updater's own
version) goes to version B through our loopback HTTPS service, whose first answer for the patch
breaks off half-way; the updater resumes the download with a range request, checks the patch's
digest, unpacks it with the extractor it carries, copies its files into the game folder,
restarts itself and then finds no newer patch.

    update_test.py KELMUPDATE UPDATE_PEER WORK_FOLDER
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


def four(text):
    parts = (text.split(".") + ["0"] * 4)[:4]
    return ".".join(str(int(p)) for p in parts)


def fail(message, output=""):
    print(output)
    print("FAILED: " + message)
    sys.exit(1)


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    state, root, game = (os.path.join(WORK, n) for n in ("state", "root", "game"))
    for d in (state, root, os.path.join(root, "files", "beta"), game):
        os.makedirs(d)
    old = version_text(KELMUPDATE)
    new = next_version(old)
    a, b = four(old), four(new)

    # The install: the launcher marks the folder; the game program carries version A.
    shutil.copy2(KELMUPDATE, os.path.join(game, "kelmupdate"))
    shutil.copy2(KELMUPDATE, os.path.join(game, "kelmfull"))
    open(os.path.join(game, "kelm"), "w").close()

    # The patch from A to B: two files, so they are copied into the game folder.
    patch = io.BytesIO()
    with tarfile.open(fileobj=patch, mode="w") as t:
        for name, data in (("kelmfull", with_version(KELMUPDATE, old, new)),
                           ("data/patched.txt", b"patched\n")):
            info = tarfile.TarInfo(name)
            info.size = len(data)
            info.mode = 0o755
            t.addfile(info, io.BytesIO(data))
    patch_name = "QVPatch_%s_TO_%s.rar" % (a, b)
    patch_path = "/files/beta/" + patch_name
    open(os.path.join(root, "files", "beta", patch_name), "wb").write(patch.getvalue())
    with open(os.path.join(root, "version"), "w") as f:
        f.write("QVPV\r\nunused\r\n%s\r\n%s\r\n1\r\n%s\r\n%s\r\n%s\r\n0\r\n" % (b, a, b, a, b))
    with open(os.path.join(root, "digests"), "w") as f:
        f.write("%s  %s\n" % (hashlib.sha256(patch.getvalue()).hexdigest(), patch_name))

    peer = subprocess.Popen([sys.executable, PEER, state, root])
    try:
        port_file = os.path.join(state, "port")
        for _ in range(300):
            if os.path.exists(port_file):
                break
            time.sleep(0.1)
        port = open(port_file).read().strip()
        base = "https://127.0.0.1:" + port
        context = ssl.create_default_context(cafile=os.path.join(state, "ca.pem"))
        urllib.request.urlopen(urllib.request.Request(base + "/_drop?" + patch_path,
                                                      data=b""), context=context).read()
        with open(os.path.join(game, "kelmupdate.ini"), "w") as f:
            f.write("[Main]\nBranch=0\nUpdateService=%s\nPatchServer=%s\n" % (base, base))
        env = dict(os.environ)
        env.pop("KELM_HOME", None)
        env["KELM_TRUSTED_AUTHORITIES"] = os.path.join(state, "ca.pem")
        run = subprocess.run([os.path.join(game, "kelmupdate")], env=env, cwd=game,
                             stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, timeout=100)
        output = run.stdout.decode(errors="replace")
        log = urllib.request.urlopen(base + "/_log", context=context).read().decode()
    finally:
        peer.kill()
        peer.wait()

    if run.returncode != 0:
        fail("the first run ended with %d" % run.returncode, output)
    requests = [line.split("\t") for line in log.splitlines()]
    ranged = [r for p, r in requests if p == patch_path and r]
    if [p for p, _ in requests].count(patch_path) != 2 or len(ranged) != 1:
        fail("the patch was not fetched once whole and once resumed: " + log, output)
    half = len(patch.getvalue()) // 2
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
