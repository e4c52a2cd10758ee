#!/usr/bin/env python3
"""Compiles resources.json for one platform: compile_resources.py OUTPUT.rc (Windows) or OUTPUT.cpp (Linux).

Both hold the same bytes under the same kinds and names. HostKit/RS reads them. Numbers are little-endian, and every
resource of one of the host's own kinds begins with the 32-bit count of the bytes that follow.
"""

import json
import struct
import sys
from pathlib import Path

HERE = Path(__file__).parent
LANGUAGE = 1033
ICON, ICON_GROUP, MANIFEST = "3", "14", "24"
ITEM_KINDS = {"picture": 1, "text": 2, "button": 3}


def counted(data):
    return struct.pack("<I", len(data)) + data


def text(string):
    return string.encode() + b"\0"


def string_list(entries):
    """Entries given by position keep it: the positions between them are empty."""
    if isinstance(entries, dict):
        entries = [entries.get(str(position + 1), "") for position in range(max(map(int, entries)))]
    return counted(b"".join(map(text, entries)))


def dialog(description):
    data = struct.pack("<4h", *description["rect"]) + text(description["title"])
    for item in description["items"]:
        data += struct.pack("<6h", ITEM_KINDS[item["kind"]], *item["rect"], item.get("picture", 0))
        data += text(item.get("text", ""))
    return counted(data)


def icon_entry(png, number):
    """A size of 256 or more is written as 0."""
    width, height = (size if size < 256 else 0 for size in struct.unpack(">2I", png[16:24]))
    return struct.pack("<4B2HIH", width, height, 0, 0, 1, 32, len(png), number)


def resources(source):
    """Yields the kind, name and bytes of each resource."""
    for name, entries in source["stringLists"].items():
        yield "STRS", name, string_list(entries)
    for name, description in source["dialogs"].items():
        yield "GSDG", name, dialog(description)
    number = 0
    for name, files in source["iconGroups"].items():
        group = struct.pack("<3H", 0, 1, len(files))
        for file in files:
            number += 1
            png = (HERE / file).read_bytes()
            group += icon_entry(png, number)
            yield ICON, str(number), png
        yield ICON_GROUP, name, group
    for name, files in source["builtInLibrary"].items():
        listing = b""
        for file, resource in files.items():
            listing += (file + "\0").encode("utf-16-le") + struct.pack("<I", resource)
            yield "FILE", str(resource), counted((HERE / file).read_bytes())
        yield "FLDR", name, counted(listing)
    for name, identifier in source["identifiers"].items():
        yield "MDID", name, counted(struct.pack("<2I", identifier["developer"], identifier["local"]))
    for name, file in source["manifests"].items():
        yield MANIFEST, name, (HERE / file).read_bytes()


def windows_script(entries):
    def quoted(name):
        return name if name.isdigit() else f'"{name}"'

    lines = [f"LANGUAGE {LANGUAGE & 0x3FF}, {LANGUAGE >> 10}"]
    for kind, name, data in entries:
        escaped = "".join(f"\\{byte:03o}" for byte in data)
        lines.append(f'{quoted(name)} {quoted(kind)} {{ "{escaped}" }}')
    return "\n".join(lines) + "\n"


def elf_notes(entries):
    def marked(name):
        return "#" + name if name.isdigit() else name

    def padded(data):
        return data + b"\0" * (-len(data) % 4)

    notes = b""
    for kind, name, data in entries:
        owner = text(f"{marked(kind)}/{marked(name)}")
        notes += struct.pack("<3I", len(owner), len(data), LANGUAGE) + padded(owner) + padded(data)
    attributes = '[[gnu::section(".note.resources"), gnu::aligned(4), gnu::used]]'
    return f"{attributes} static const unsigned char resources[] = {{{','.join(map(str, notes))}}};\n"


if __name__ == "__main__":
    output = Path(sys.argv[1])
    write = windows_script if output.suffix == ".rc" else elf_notes
    output.write_text(write(resources(json.loads((HERE / "resources.json").read_bytes()))))
