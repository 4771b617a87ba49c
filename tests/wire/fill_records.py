#!/usr/bin/python3
"""Writes a filled instance of every record with Thrift's own Python library.

    fill_records.py PY_DIR[:PY_DIR...] OUT

PY_DIR holds the output of `thrift --gen py`. Each line of OUT is the record's IDL name
(module.Record), its compact bytes and its binary bytes, in hexadecimal, separated by tabs.
Every field is set: numbers vary by field, enumeration fields sometimes hold a value the
enumeration does not name, containers hold two elements, nested records are filled to a
depth of three and left empty below.
"""

import importlib
import os
import sys

from thrift.protocol import TBinaryProtocol, TCompactProtocol
from thrift.Thrift import TType
from thrift.transport import TTransport


class Pairs:
    """A map whose keys need not be hashable (records as keys): the writer only iterates."""

    def __init__(self, items):
        self._items = items

    def items(self):
        return list(self._items)

    def __len__(self):
        return len(self._items)


def value(ttype, args, seed, depth):
    seed %= 100003
    if ttype == TType.BOOL:
        return seed % 2 == 0
    if ttype == TType.BYTE:
        return (seed * 7) % 256 - 128
    if ttype == TType.I16:
        return (seed * 331) % 65536 - 32768
    if ttype == TType.I32:
        # Every fifth value is one no enumeration names.
        return 900001 + seed if seed % 5 == 4 else seed % 40
    if ttype == TType.I64:
        return (seed * 0x9E3779B97F4A7C15) % (1 << 63) - (1 << 62)
    if ttype == TType.DOUBLE:
        return seed * 1.25 - 3.0
    if ttype == TType.STRING:
        if args == "BINARY":
            return bytes([seed % 256, 0, 255, (seed * 3) % 256])
        return "text %d \u00e9\u4e2d" % seed
    if ttype == TType.STRUCT:
        cls = args[0]
        return fill(cls, seed, depth + 1)
    if ttype == TType.LIST:
        return [value(args[0], args[1], seed * 31 + i + 1, depth) for i in range(2)]
    if ttype == TType.SET:
        return distinct(args[0], args[1], seed, depth, 2)
    if ttype == TType.MAP:
        ktype, kargs, vtype, vargs = args[0], args[1], args[2], args[3]
        keys = distinct(ktype, kargs, seed, depth, 2)
        vals = [value(vtype, vargs, seed + 17 * (i + 1), depth) for i in range(len(keys))]
        return Pairs(list(zip(keys, vals)))
    raise ValueError("type %r" % ttype)


def distinct(ttype, args, seed, depth, count):
    """Set elements and map keys: records filled past the depth limit are all equal, and a
    set keeps only one of equal elements."""
    if ttype == TType.BOOL:
        return [True, False][:count]
    out, seen = [], set()
    for i in range(count):
        v = value(ttype, args, seed * 31 + i + 1, depth)
        key = repr(v) if not hasattr(v, "thrift_spec") else encode(
            v, TCompactProtocol.TCompactProtocol)
        if key not in seen:
            seen.add(key)
            out.append(v)
    return out


def fill(cls, seed, depth):
    record = cls()
    if depth > 3:
        return record
    for spec in cls.thrift_spec or ():
        if spec is None:
            continue
        fid, ttype, name, args, _default = spec
        setattr(record, name, value(ttype, args, seed * 13 + fid, depth))
    return record


def encode(record, protocol):
    buf = TTransport.TMemoryBuffer()
    record.write(protocol(buf))
    return buf.getvalue()


def main():
    dirs, out = sys.argv[1].split(":"), sys.argv[2]
    lines = []
    for d in dirs:
        if not os.path.isdir(d):
            continue
        sys.path.insert(0, d)
        for module in sorted(os.listdir(d)):
            if not os.path.exists(os.path.join(d, module, "ttypes.py")):
                continue
            ttypes = importlib.import_module(module + ".ttypes")
            for name in sorted(vars(ttypes)):
                cls = getattr(ttypes, name)
                if not isinstance(cls, type) or not hasattr(cls, "thrift_spec"):
                    continue
                if cls.__module__ != ttypes.__name__:
                    continue
                record = fill(cls, len(lines) + 1, 0)
                compact = encode(record, TCompactProtocol.TCompactProtocol)
                binary = encode(record, TBinaryProtocol.TBinaryProtocol)
                lines.append("%s.%s\t%s\t%s" % (module, name, compact.hex(), binary.hex()))
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
