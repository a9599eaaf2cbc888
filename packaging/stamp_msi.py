#!/usr/bin/env python3
"""Writes a fixed package code and time into a Windows Installer package's summary information.

wixl stamps every package with a random package code and the time it ran, so two builds of
the same sources never give the same bytes. This puts the package code and the time the
build names in their place, in the file as it is: the summary information is a small stream
of a compound file, and the values keep their sizes, so only their bytes change. It is
written here because Debian's olefile reads such a small stream but cannot write one.

    stamp_msi.py PACKAGE.msi --package-code {GUID} --time SECONDS_SINCE_1970
"""

import argparse
import re
import struct
import sys

SUMMARY_STREAM = "\x05SummaryInformation"
# The summary information's properties that change from build to build.
PID_REVNUMBER = 9  # the package code, as "{GUID}"
PID_CREATE_DTM = 12
PID_LASTSAVE_DTM = 13
VT_LPSTR = 30
VT_FILETIME = 64
FREESECT = 0xFFFFFFFF
ENDOFCHAIN = 0xFFFFFFFE


class CompoundFile:
    """The sectors of a compound file and the file offsets of one stream's bytes."""

    def __init__(self, data):
        if data[:8] != bytes.fromhex("d0cf11e0a1b11ae1"):
            raise ValueError("not a compound file")
        self.data = data
        self.sector_size = 1 << struct.unpack_from("<H", data, 0x1E)[0]
        self.mini_size = 1 << struct.unpack_from("<H", data, 0x20)[0]
        (fat_sectors, first_dir, _, self.mini_cutoff, first_minifat, _, first_difat,
         difat_sectors) = struct.unpack_from("<IIIIIIII", data, 0x2C)
        fat_ids = [s for s in struct.unpack_from("<109I", data, 0x4C) if s != FREESECT]
        sector = first_difat
        for _ in range(difat_sectors):
            ids = struct.unpack_from(f"<{self.sector_size // 4}I", data, self.offset(sector))
            fat_ids += [s for s in ids[:-1] if s != FREESECT]
            sector = ids[-1]
        fat_ids = fat_ids[:fat_sectors]
        self.fat = self._table(fat_ids)
        self.minifat = self._table(self.chain(first_minifat, self.fat))
        self.entries = self._directory(first_dir)

    def offset(self, sector):
        return (sector + 1) * self.sector_size

    def _table(self, sectors):
        table = []
        for sector in sectors:
            table += struct.unpack_from(f"<{self.sector_size // 4}I", self.data, self.offset(sector))
        return table

    @staticmethod
    def chain(first, table):
        sectors, sector = [], first
        while sector not in (ENDOFCHAIN, FREESECT):
            if sector >= len(table) or len(sectors) > len(table):
                raise ValueError("broken sector chain")
            sectors.append(sector)
            sector = table[sector]
        return sectors

    def _directory(self, first):
        entries = {}
        for sector in self.chain(first, self.fat):
            base = self.offset(sector)
            for at in range(base, base + self.sector_size, 128):
                name_bytes = struct.unpack_from("<H", self.data, at + 64)[0]
                if name_bytes < 2:
                    continue
                name = self.data[at:at + name_bytes - 2].decode("utf-16-le")
                start, size = struct.unpack_from("<II", self.data, at + 116)
                entries.setdefault(name, (start, size))
        return entries

    def stream_offsets(self, name):
        """The file offset of every byte of the stream, in order."""
        start, size = self.entries[name]
        if size >= self.mini_cutoff:
            unit, sectors = self.sector_size, self.chain(start, self.fat)
            bases = [self.offset(s) for s in sectors]
        else:
            # A small stream lives in the mini stream, itself kept in the root entry's sectors.
            root_start, _ = self.entries["Root Entry"]
            container = [self.offset(s) for s in self.chain(root_start, self.fat)]
            per = self.sector_size // self.mini_size
            unit = self.mini_size
            bases = [container[m // per] + (m % per) * self.mini_size
                     for m in self.chain(start, self.minifat)]
        offsets = [base + i for base in bases for i in range(unit)]
        if len(offsets) < size:
            raise ValueError(f"stream {name!r} is shorter than its entry says")
        return offsets[:size]


def properties(stream):
    """The type and the value's offset in the stream of each property of the first section."""
    (section,) = struct.unpack_from("<I", stream, 44)
    _, count = struct.unpack_from("<II", stream, section)
    found = {}
    for i in range(count):
        pid, at = struct.unpack_from("<II", stream, section + 8 + 8 * i)
        (kind,) = struct.unpack_from("<I", stream, section + at)
        found[pid] = (kind, section + at + 4)
    return found


def stamped(stream, package_code, seconds):
    stream = bytearray(stream)
    props = properties(stream)
    # FILETIME: hundreds of nanoseconds since 1601.
    filetime = (seconds + 11644473600) * 10_000_000
    for pid in (PID_CREATE_DTM, PID_LASTSAVE_DTM):
        kind, at = props[pid]
        if kind != VT_FILETIME:
            raise ValueError(f"summary property {pid} is not a time")
        struct.pack_into("<Q", stream, at, filetime)
    kind, at = props[PID_REVNUMBER]
    (length,) = struct.unpack_from("<I", stream, at)
    code = package_code.encode("ascii") + b"\0"
    if kind != VT_LPSTR or length != len(code):
        raise ValueError("the package code in the summary information is not a {GUID}")
    stream[at + 4:at + 4 + length] = code
    return bytes(stream)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("msi")
    parser.add_argument("--package-code", required=True)
    parser.add_argument("--time", type=int, required=True)
    args = parser.parse_args()
    if not re.fullmatch(r"\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\}", args.package_code):
        sys.exit(f"stamp_msi.py: {args.package_code} is not an upper-case {{GUID}}")

    with open(args.msi, "rb") as f:
        data = bytearray(f.read())
    offsets = CompoundFile(bytes(data)).stream_offsets(SUMMARY_STREAM)
    old = bytes(data[o] for o in offsets)
    new = stamped(old, args.package_code, args.time)
    for o, byte in zip(offsets, new):
        data[o] = byte
    with open(args.msi, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
