#!/usr/bin/env python3
"""Checks that libFuzzer's coverage reaches every function of ours in the fuzz targets.

fuzz/coverage-ignorelist.txt takes the coverage from the kick's render and the voices, so that
the real-time suites run at speed in the address-sanitizer tree. A pattern there that caught a
function by a parameter's type would take a reader's coverage too, and the fuzzer would no
longer see what that reader does with its input. This reads each target binary, with no run:

- the function entries that SanitizerCoverage recorded in the __sancov_pcs section (pairs of PC
  and flags, flag 1 marking a function's entry block, whose PC is the function's address; in a
  position-independent executable the PCs are the addends of R_X86_64_RELATIVE relocations);
- the binary's function symbols. Ours are those whose mangled name is in the vlmr namespace
  (members, free functions, the lambdas inside them and the thunks to them) and the libFuzzer
  entry points that the targets define.

A function of ours whose address is no recorded entry fails the check, unless
- an ignorelist pattern that names functions by the start of their mangled name matches it (a
  pattern that starts with a wildcard excuses nothing: it also catches every function with a
  parameter of the type it names), or
- it can never return (no return and no jump out of its code): SanitizerCoverage skips a function
  whose first block ends in `unreachable`, such as a helper that only exits or aborts, and the
  deleting destructor of an abstract class, which clang makes a trap.

    scripts/check-fuzz-coverage.py IGNORELIST BINARY...
"""
import fnmatch
import re
import struct
import subprocess
import sys
import tempfile

SHT_SYMTAB = 2
STT_FUNC = 2
SHN_UNDEF = 0
R_X86_64_RELATIVE = 8
FLAG_FUNCTION_ENTRY = 1
# _ZN4vlmr..., _ZNK4vlmr... (members by qualifier), _ZZN4vlmr... (a lambda or local class inside
# one of ours), _ZThn16_N4vlmr... / _ZTv0_n24_N4vlmr... (thunks).
OURS = re.compile(r"_Z(?:T[hv](?:n?\d+_)+)?Z?N[rVKRO]*4vlmr")
OUR_ENTRY_POINTS = {"LLVMFuzzerInitialize", "LLVMFuzzerTestOneInput"}


def excusing_patterns(path):
    """The fun: patterns of the ignorelist that name functions by the start of their name, as
    regular expressions (LLVM 14 reads a pattern's '*' as '.*' and matches the whole name)."""
    patterns = []
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            line = line.strip()
            if not line.startswith("fun:"):
                continue
            pattern = line[len("fun:"):]
            # LLVM reads the rest as a regular expression, this check as a glob: with nothing but
            # name characters and '*' both read it alike.
            if not re.fullmatch(r"[A-Za-z0-9_*]+", pattern):
                raise SystemExit(f"{path}: '{line}' has more than name characters and '*'")
            if not pattern.startswith("*"):
                patterns.append(re.compile(fnmatch.translate(pattern)))
    return patterns


class Elf:
    """The parts of a little-endian ELF64 file that the check reads."""

    def __init__(self, path):
        self.path = path
        with open(path, "rb") as f:
            self.data = f.read()
        if self.data[:4] != b"\x7fELF" or self.data[4] != 2 or self.data[5] != 1:
            raise SystemExit(f"{path}: not a little-endian ELF64 file")
        (shoff,) = struct.unpack_from("<Q", self.data, 40)
        shentsize, shnum, shstrndx = struct.unpack_from("<HHH", self.data, 58)
        self.sections = []
        for i in range(shnum):
            name, kind, _, addr, offset, size, link, _, _, _ = struct.unpack_from(
                "<IIQQQQIIQQ", self.data, shoff + i * shentsize)
            self.sections.append({"name": name, "kind": kind, "addr": addr, "offset": offset,
                                  "size": size, "link": link})
        names = self.sections[shstrndx]["offset"]
        for section in self.sections:
            section["name"] = self.text_at(names + section["name"])

    def text_at(self, start):
        return self.data[start:self.data.index(b"\0", start)].decode()

    def function_entries(self):
        """The addresses of the functions that carry coverage."""
        pcs = next((s for s in self.sections if s["name"] == "__sancov_pcs"), None)
        if pcs is None:
            return set()
        first, end = pcs["addr"], pcs["addr"] + pcs["size"]
        # A PIE leaves zeros in the section and gives the PCs in its relocations.
        relocated = {}
        for rela in (s for s in self.sections if s["name"].startswith(".rela")):
            for i in range(rela["size"] // 24):
                where, info, addend = struct.unpack_from("<QQq", self.data, rela["offset"] + i * 24)
                if info & 0xFFFFFFFF == R_X86_64_RELATIVE and first <= where < end:
                    relocated[where] = addend
        entries = set()
        for i in range(0, pcs["size"], 16):
            pc, flags = struct.unpack_from("<QQ", self.data, pcs["offset"] + i)
            if flags & FLAG_FUNCTION_ENTRY:
                entries.add(relocated.get(first + i, pc))
        return entries

    def defined_functions(self):
        """(address, size, mangled name) of every function the file defines."""
        functions = []
        for symtab in (s for s in self.sections if s["kind"] == SHT_SYMTAB):
            strings = self.sections[symtab["link"]]["offset"]
            for i in range(symtab["size"] // 24):
                name, info, _, shndx, value, size = struct.unpack_from(
                    "<IBBHQQ", self.data, symtab["offset"] + i * 24)
                if info & 0xF == STT_FUNC and shndx != SHN_UNDEF and value != 0:
                    functions.append((value, size, self.text_at(strings + name)))
        return functions

    def never_returns(self, address, size):
        """Whether the function's code has no return and no jump that leaves it."""
        section = next(s for s in self.sections if s["addr"] <= address < s["addr"] + s["size"])
        start = section["offset"] + address - section["addr"]
        # UndefinedBehaviorSanitizer's function check opens a function with a jump over 6 bytes
        # of type signature, which are no instructions.
        if self.data[start:start + 2] == b"\xeb\x06":
            start, address, size = start + 8, address + 8, size - 8
        if size <= 0:
            return False
        # The bare bytes disassemble in an instant; the whole file would load every symbol.
        with tempfile.NamedTemporaryFile(suffix=".bin") as code:
            code.write(self.data[start:start + size])
            code.flush()
            listing = subprocess.run(
                ["objdump", "-D", "-b", "binary", "-m", "i386:x86-64", "--no-show-raw-insn",
                 f"--adjust-vma={address:#x}", code.name],
                capture_output=True, text=True, check=True).stdout
        for line in listing.splitlines():
            parts = line.split("\t")
            if len(parts) < 2 or not parts[0].strip().endswith(":"):
                continue
            instruction = parts[1].split()
            if not instruction:
                continue
            if instruction[0].startswith("ret"):
                return False
            if instruction[0].startswith("j"):
                target = instruction[1] if len(instruction) > 1 else ""
                if not re.fullmatch(r"0x[0-9a-f]+", target) or not address <= int(target, 16) < address + size:
                    return False
        return True


def demangled(names):
    """The names as llvm-symbolizer prints them (the same LLVM demangler)."""
    if not names:
        return []
    out = subprocess.run(["llvm-cxxfilt-14"], input="\n".join(names) + "\n", text=True,
                         capture_output=True, check=True).stdout.splitlines()
    if len(out) != len(names):
        raise SystemExit("llvm-cxxfilt-14 returned a different number of names")
    return out


def check(binary, patterns):
    """(names of the uncovered functions of ours, counts of the covered, listed and never
    returning ones)."""
    elf = Elf(binary)
    entries = elf.function_entries()
    if not entries:
        raise SystemExit(f"{binary}: no function entries in __sancov_pcs (built without coverage?)")
    by_address = {}
    for address, size, name in elf.defined_functions():
        if OURS.match(name) or name in OUR_ENTRY_POINTS:
            by_address.setdefault(address, (size, []))[1].append(name)
    covered = listed = never_returning = 0
    missing = []
    for address, (size, names) in sorted(by_address.items()):
        if address in entries:
            covered += 1
        elif any(p.fullmatch(n) for p in patterns for n in names):
            listed += 1
        elif elf.never_returns(address, size):
            never_returning += 1
        else:
            missing.append(names)
    shown = demangled([n for names in missing for n in names])
    uncovered = []
    for names in missing:
        uncovered.append(" = ".join(sorted(set(shown[:len(names)]))))
        shown = shown[len(names):]
    return sorted(uncovered), (covered, listed, never_returning)


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__.rsplit("\n\n", 1)[-1])
    patterns = excusing_patterns(sys.argv[1])
    failed = False
    for binary in sys.argv[2:]:
        uncovered, (covered, listed, never_returning) = check(binary, patterns)
        target = binary.rsplit("/", 1)[-1]
        print(f"{target}: {covered} functions of ours with the fuzzer's coverage, {listed} left out "
              f"by the ignorelist, {never_returning} that never return")
        if uncovered:
            failed = True
            print(f"{target}: {len(uncovered)} function(s) of ours without the fuzzer's coverage:")
            for name in uncovered:
                print(f"    {name}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
