#!/usr/bin/env python3
"""The patch extractor the updater carries in its own file. It takes the command line of a
command-line RAR extractor:

    unrar x ARCHIVE MASK FOLDER/

and unpacks the patch archive (a tar archive, compressed or not, or a zip archive) into FOLDER.
Only regular files and folders are written: an absolute name, a name with "..", a link or a
device ends the run with code 1 before anything is written. Code 0 when all was unpacked."""
import os
import sys
import tarfile
import zipfile


def safe_name(name):
    parts = name.replace("\\", "/").split("/")
    return (not name.startswith("/") and ".." not in parts and ":" not in parts[0]
            )


def members(archive):
    """(name, is_folder, reader) for every member; raises ValueError on one that is refused."""
    if zipfile.is_zipfile(archive):
        z = zipfile.ZipFile(archive)
        for info in z.infolist():
            mode = (info.external_attr >> 16) & 0o170000
            if mode not in (0, 0o100000, 0o040000) or not safe_name(info.filename):
                raise ValueError(info.filename)
            yield info.filename, info.is_dir(), (lambda i=info: z.open(i))
        return
    t = tarfile.open(archive)
    for info in t.getmembers():
        if not (info.isfile() or info.isdir()) or not safe_name(info.name):
            raise ValueError(info.name)
        yield info.name, info.isdir(), (lambda i=info: t.extractfile(i))


def main():
    if len(sys.argv) != 5 or sys.argv[1] != "x":
        print("usage: unrar x ARCHIVE MASK FOLDER/", file=sys.stderr)
        return 2
    archive, folder = sys.argv[2], sys.argv[4]
    try:
        items = list(members(archive))
    except (ValueError, OSError, tarfile.TarError, zipfile.BadZipFile) as e:
        print("refused: %s" % e, file=sys.stderr)
        return 1
    for name, is_folder, reader in items:
        target = os.path.join(folder, *[p for p in name.replace("\\", "/").split("/") if p])
        if is_folder:
            os.makedirs(target, exist_ok=True)
            continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with reader() as source, open(target, "wb") as out:
            while True:
                block = source.read(65536)
                if not block:
                    break
                out.write(block)
        os.chmod(target, 0o755)
    return 0


if __name__ == "__main__":
    sys.exit(main())
