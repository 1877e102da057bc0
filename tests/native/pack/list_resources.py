#!/usr/bin/env python3
"""Lists the resources of a packed quiz with pefile, an independent PE reader, and checks them.

Usage: list_resources.py EXE [--expect TYPE/ID[=FILE[:x]] ...] [--player]
  TYPE/ID=FILE    the resource holds exactly the bytes of FILE
  TYPE/ID=FILE:x  ... with the two 4-bit halves of every byte exchanged (answer pictures)
  --player        the player's own resources are still there
Exits 1 with a message for the first thing missing.
"""
import sys
from pathlib import Path

import pefile

PLAYER_RESOURCES = ["RT_DIALOG/1001", "RT_DIALOG/1002", "RT_GROUP_CURSOR/1003", "RT_GROUP_ICON/1004",
                    "RT_GROUP_ICON/1005", "RT_VERSION/1"]


def type_name(entry):
    if entry.name is not None:
        return str(entry.name)
    return pefile.RESOURCE_TYPE.get(entry.id, str(entry.id))


def listing(pe):
    """{"TYPE/ID": bytes} for every resource, first language."""
    found = {}
    for t in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        for n in t.directory.entries:
            name = str(n.name) if n.name is not None else str(n.id)
            lang = n.directory.entries[0]
            data = pe.get_data(lang.data.struct.OffsetToData, lang.data.struct.Size)
            found[f"{type_name(t)}/{name}"] = data
    return found


def expected_bytes(item):
    path, _, mode = item.partition(":")
    data = Path(path).read_bytes()
    return bytes(((b << 4) | (b >> 4)) & 0xFF for b in data) if mode == "x" else data


def main(argv):
    exe, args = argv[1], argv[2:]
    pe = pefile.PE(exe)
    if pe.OPTIONAL_HEADER.CheckSum != pe.generate_checksum():
        return f"{exe}: checksum {pe.OPTIONAL_HEADER.CheckSum:#x}, expected {pe.generate_checksum():#x}"
    found = listing(pe)
    for key in sorted(found):
        print(f"{key} {len(found[key])}")
    expects = []
    for arg in args:
        if arg == "--player":
            expects += PLAYER_RESOURCES
        elif arg != "--expect":
            expects.append(arg)
    if "--player" in args and not any(k.startswith("RT_ICON/") for k in found):
        return "the player's icon images are missing"
    for item in expects:
        key, _, source = item.partition("=")
        if key not in found:
            return f"{exe}: missing {key}"
        if source and found[key] != expected_bytes(source):
            return f"{exe}: {key} differs from {source}"
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
