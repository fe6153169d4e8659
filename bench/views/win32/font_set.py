#!/usr/bin/env python3
"""Makes a large font set for the start-up benchmark: COUNT font files in FOLDER, each a copy of one of
the system's TrueType fonts under a family name of its own, and a fontconfig file that reads them
beside the system's fonts.

    bench/views/win32/font_set.py FOLDER [COUNT]      (default 1000)
    FONTCONFIG_FILE=FOLDER/fonts.conf bench/views/win32/startup.sh ...

A player's machine may hold a thousand fonts; Wine reads every one that fontconfig lists into each
program it starts, and looks through them when a program asks for a face the machine lacks. The
copies are renamed in their name table only (each name's length kept, so nothing else moves), so
every copy is a face of its own to fontconfig and to Wine. Nothing outside FOLDER is touched.
"""

import os
import struct
import subprocess
import sys


def name_table(data):
    """The offset and length of a TrueType file's 'name' table."""
    tables = struct.unpack(">H", data[4:6])[0]
    for i in range(tables):
        tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i : 28 + 16 * i])
        if tag == b"name":
            return offset, length
    raise ValueError("no name table")


def renamed(data, family, tag):
    """The font with every `family` in its name table replaced by `tag` (of the same length)."""
    offset, length = name_table(data)
    table = data[offset : offset + length]
    for old, new in ((family.encode("utf-16-be"), tag.encode("utf-16-be")), (family.encode("latin-1"), tag.encode("latin-1"))):
        table = table.replace(old, new)
    return data[:offset] + table + data[offset + length :]


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    folder = os.path.abspath(sys.argv[1])
    count = int(sys.argv[2]) if len(sys.argv) == 3 else 1000
    listed = subprocess.run(["fc-list", "--format", "%{file}\t%{family[0]}\n"], capture_output=True, text=True, check=True)
    sources = []
    for line in sorted(set(listed.stdout.splitlines())):
        path, _, family = line.partition("\t")
        word = family.split(" ")[0]
        if path.lower().endswith(".ttf") and len(word) >= 4:
            sources.append((path, word))
    if not sources:
        sys.exit("font_set.py: fontconfig lists no TrueType font to copy")
    os.makedirs(folder, exist_ok=True)
    for i in range(count):
        path, word = sources[i % len(sources)]
        with open(path, "rb") as f:
            data = f.read()
        # A unique word as long as the family's first word: "DejaVu" becomes "K00042", say.
        tag = ("K%0*d" % (len(word) - 1, i))[: len(word)]
        with open(os.path.join(folder, "copy%04d.ttf" % i), "wb") as f:
            f.write(renamed(data, word, tag))
    with open(os.path.join(folder, "fonts.conf"), "w") as f:
        f.write(
            '<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n<fontconfig>\n'
            "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
            f"  <dir>{folder}</dir>\n  <cachedir>{folder}/cache</cachedir>\n</fontconfig>\n"
        )
    print(f"{count} fonts in {folder}; use FONTCONFIG_FILE={folder}/fonts.conf")


if __name__ == "__main__":
    main()
