#!/usr/bin/env python3
"""Writes the expected listing and board image of each golden program.

Reads <name>.mrv (the source) and <name>.records (the tables that compiling it
leaves, worked out by hand from the language rules) and writes <name>.LST and
<name>.BOBJ as the compiler must write them, with the listing started on
05-03-2024 at 14:07:09 and the listing path /morvan/golden/<name>.LST. It
encodes the two file formats on its own, sharing nothing with the program.

    python3 make_expected.py            # every *.records file here
"""
import pathlib
import struct
import sys

STAMP = (5, 3, 2024, 14, 7, 9)  # day, month, year, hour, minute, second
LISTING_FOLDER = "/morvan/golden/"

# Mnemonic: (opcode, operand count), from the instruction table.
INSTRUCTIONS = {
    "ADD": (1, 3), "SUB": (2, 3), "MUL": (3, 3), "OR": (6, 3), "EXPT": (16, 3), "IF": (20, 5),
    "SET": (21, 2), "MOV": (23, 2), "STOP": (24, 2), "CAL": (27, 1), "RET": (28, 0),
    "PRINT": (29, 2), "RESUME": (33, 1), "JMP": (36, 2), "BREAK": (37, 0), "DEFINE_INT": (40, 2),
    "ABS": (50, 2), "READ_PDO_CANOPEN": (59, 5), "READ_PROFI_IN": (73, 4),
    "READ_MODBUS_REG": (83, 5), "SETBIT": (85, 2), "IF_BITSET": (90, 5),
}
TYPES = ["SINT", "USINT", "INT", "UINT", "DINT", "REAL"]
KINDS = ["Tsnt ", "Tusnt", "Tint ", "Tuint", "Tdint", "Treal", "Tvar ", "Txvar",
         "Tobj ", "Tstrg", "Tjump", "Tadrb", "Tadrw", "Tadrl", "Tadrf"]
TWO_WORD_KINDS = {4, 5, 11, 12, 13, 14}


def f32(x):
    return struct.unpack("<f", struct.pack("<f", float(x)))[0]


def exp_notation(x):
    return 0 < abs(x) < 1e-5 or abs(x) > 1e9


class Program:
    def __init__(self, path):
        self.comment = b""
        self.pwd = 0
        self.int_vars = []   # (name, type, value)
        self.real_vars = []
        self.pool = b""
        self.offsets = []
        self.code = []       # (line, mnemonic, [(kind, value)])
        for raw in path.read_text(encoding="cp1252").splitlines():
            if not raw or raw.startswith("#"):
                continue
            word, _, rest = raw.partition(" ")
            if word == "comment":
                self.comment = rest.encode("cp1252")
            elif word == "pwd":
                self.pwd = int(rest)
            elif word == "var":
                self.add_var(rest.split())
            elif word == "string":
                self.offsets.append(len(self.pool))
                self.pool += rest.encode("cp1252") + b"\0"
            elif word == "code":
                self.add_code(rest.split())

    def add_var(self, fields):
        name, type_name = fields[0], fields[1]
        if type_name == "REAL":
            self.real_vars.append((name, type_name, f32(fields[2]) if len(fields) > 2 else 0.0))
        else:
            self.int_vars.append((name, type_name, int(fields[2]) if len(fields) > 2 else 0))

    def add_code(self, fields):
        line, mnemonic, pairs = int(fields[0]), fields[1], fields[2:]
        slots = []
        for kind_name, value in zip(pairs[0::2], pairs[1::2]):
            kind = [k.strip() for k in KINDS].index(kind_name)
            slots.append((kind, f32(value) if kind == 5 else int(value)))
        assert len(slots) == INSTRUCTIONS[mnemonic][1], (line, mnemonic)
        self.code.append((line, mnemonic, slots))

    def string_at(self, offset):
        return self.pool[offset:self.pool.index(b"\0", offset)]


def item(kind, value, program):
    name = KINDS[kind]
    if kind == 5:
        return (" %s %e " if exp_notation(value) else " %s %f ") % (name, value)
    if kind in (6, 7, 10):
        return " %s %4d " % (name, value)
    if kind == 9:
        return " %s '%s' " % (name, program.string_at(value).decode("cp1252"))
    return " %s %4XH " % (name, value & 0xFFFFFFFF)


def listing(name, program, source):
    day, month, year, hour, minute, second = STAMP
    out = "                       ******************************************\n"
    out += "                       **       MORVAN FOR KXR COMPILER        **\n"
    out += "                       **             VERSION 2.36             **\n"
    out += "                       ******************************************\n\n"
    out += "       FILE: %s\n" % (LISTING_FOLDER + name + ".LST")
    out += "       DATE: %02d-%02d-%d.\n" % (day, month, year)
    out += "       TIME: %02d:%02d:%02d.\n\n" % (hour, minute, second)
    out += "---------------------------- VARIABLES ALLOCATION -----------------------------\n\n"
    out += "- NUMBER -                   NAME                   -  TYPE  - STARTING VALUE -\n\n"
    if not program.int_vars and not program.real_vars:
        out += "- NO VARIABLE DECLARED\n"
    for number, (var, type_name, value) in enumerate(program.int_vars):
        out += "   %03d     %-40s   %5s          %9ld\n" % (number, var, type_name, value)
    for number, (var, type_name, value) in enumerate(program.real_vars, start=128):
        form = "   %03d     %-40s   %5s          %e\n" if exp_notation(value) else "   %03d     %-40s   %5s          %9f\n"
        out += form % (number, var, type_name, value)
    out += "\n-------------------------------------------------------------------------------\n\n"
    following = 0
    for index, (line, mnemonic, slots) in enumerate(program.code):
        while line >= 0 and following <= line:
            out += "+%05d : %s\n" % (following + 1, source[following][:255])
            following += 1
        out += "*      : %04d : %-4s" % (index, mnemonic)
        out += "".join(item(kind, value, program) for kind, value in slots) + "\n"
    while following < len(source):
        out += "+%05d : %s\n" % (following + 1, source[following][:255])
        following += 1
    out += "\nEnd of program\n"
    return out.replace("\n", "\r\n").encode("cp1252")


def words_of(kind, value):
    bits = struct.unpack("<I", struct.pack("<f", value))[0] if kind == 5 else value & 0xFFFFFFFF
    words = [kind, bits & 0xFFFF]
    if kind in TWO_WORD_KINDS:
        words.append(bits >> 16)
    return words


def image(name, program):
    directory = b""
    operands = []
    for _, mnemonic, slots in program.code:
        opcode, count = INSTRUCTIONS[mnemonic]
        directory += struct.pack("<HHI", opcode, 0, len(operands))
        operands.append(count)
        for kind, value in slots:
            operands += words_of(kind, value)
    operand_area = 0x114 + len(directory)
    pool_offset = operand_area + 2 * len(operands)
    size = pool_offset + len(program.pool)
    day, month, year, hour, minute, second = STAMP
    header_text = ("%s.MRV Date: %02d-%02d-%d Time: %02d:%02d:%02d Ck:"
                   % (name[:80], day, month, year, hour, minute, second)).encode("cp1252")
    body = program.comment[:128].ljust(128, b"\0") + header_text.ljust(128, b"\0")
    body += struct.pack("<IIIIH", operand_area, program.pwd, pool_offset, size - 1,
                        (len(program.code) - 1) & 0xFFFF)
    body += directory + struct.pack("<%dH" % len(operands), *operands) + program.pool
    assert len(body) + 2 == size
    data = struct.pack("<H", sum(body) & 0xFFFF) + body
    return data + b"\0" * (-len(data) % 128)


def main():
    folder = pathlib.Path(__file__).resolve().parent
    for records in sorted(folder.glob("*.records")):
        name = records.stem
        program = Program(records)
        source = (folder / (name + ".mrv")).read_text(encoding="cp1252").splitlines()
        (folder / (name + ".LST")).write_bytes(listing(name, program, source))
        (folder / (name + ".BOBJ")).write_bytes(image(name, program))
        print(name)


if __name__ == "__main__":
    sys.exit(main())
