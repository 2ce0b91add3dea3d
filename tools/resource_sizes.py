#!/usr/bin/env python3
"""How much of a Windows executable its resources take, by type (tools/release.sh prints
it for the release): the bytes of each type's data and their share of the file."""
import struct
import sys

TYPES = {2: "bitmaps", 3: "icons", 5: "dialogs", 6: "strings", 14: "icon groups",
         16: "version", 24: "manifests"}


def resource_sizes(data):
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    count = struct.unpack_from("<H", data, pe + 6)[0]
    table = pe + 24 + struct.unpack_from("<H", data, pe + 20)[0]
    for i in range(count):
        name, _, rva, _, raw = struct.unpack_from("<8sIIII", data, table + 40 * i)
        if name.rstrip(b"\0") == b".rsrc":
            break
    else:
        return {}

    def entries(directory):
        named, numbered = struct.unpack_from("<HH", data, raw + directory + 12)
        for k in range(named + numbered):
            yield struct.unpack_from("<II", data, raw + directory + 16 + 8 * k)

    def size_under(target):
        if not target & 0x80000000:  # a data entry: its RVA, then its size
            return struct.unpack_from("<I", data, raw + target + 4)[0]
        return sum(size_under(t) for _, t in entries(target & 0x7FFFFFFF))

    def name_of(ident):
        if not ident & 0x80000000:
            return TYPES.get(ident, f"type {ident}")
        # A named type (the 2x pictures' "PNG"): its length, then its UTF-16 letters.
        at = raw + (ident & 0x7FFFFFFF)
        length = struct.unpack_from("<H", data, at)[0]
        return data[at + 2:at + 2 + 2 * length].decode("utf-16-le") + " pictures"

    return {name_of(ident): size_under(target) for ident, target in entries(0)}


def main(path):
    data = open(path, "rb").read()
    print(f"{path}: {len(data)} bytes")
    for name, size in sorted(resource_sizes(data).items(), key=lambda item: -item[1]):
        print(f"  {name}: {size} bytes, {100 * size / len(data):.1f} %")


if __name__ == "__main__":
    main(sys.argv[1])
