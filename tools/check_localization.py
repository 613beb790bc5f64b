#!/usr/bin/env python3
"""Validate the shipped localisation table (assets/Localization.csv).

The game splits every line with one regular expression and takes cell 0 as
the key and cell 1 + language as the text, so a stray comma, an empty cell or
a lost placeholder silently shifts or breaks a label on some device only.
This tool reads the table the way the game does and refuses anything the
game would misread.

Usage:
    tools/check_localization.py [path/to/Localization.csv]
    tools/check_localization.py --self-test

Exit status 0 when the table is clean, 1 when a problem was found.
"""

import re
import sys
from pathlib import Path

HEADER = [
    "KEY", "English", "German", "Italian", "Spanish", "Portuguese",
    "Japanese", "Chinese (Simplified)", "French", "Russian",
]
COLUMNS = len(HEADER)

# Keys the program itself looks up; a table without them shows
# "String not found!" on screen.
REQUIRED_KEYS = ["7_DAY", "X_DAY", "NOTICKET"]

# Tokens the lookups replace. Each translation must carry exactly as many of
# each as the English text, or a value or a colour marker goes missing.
PLACEHOLDERS = ["XXX", "YYY", "<<", ">>"]

KEY_PATTERN = re.compile(r"[A-Z0-9]+(?:_[A-Z0-9]+)*\Z")

# The game's cell expression uses one named group x in all three
# alternatives (empty cell, quoted cell, bare cell). Python wants distinct
# names, so each alternative gets its own and the one that took part in the
# match supplies the cell.
CELL_PATTERN = re.compile(
    r'(?:(?P<empty>(?=[,\r\n]+))|"(?P<quoted>(?:[^"]|"")+)"|(?P<bare>[^,\r\n]+)),?'
)


def split_csv_line(line):
    """Cut one line into cells exactly as the game's loader does.

    A doubled quote inside a quoted cell stays as two quote characters, and
    an empty cell at the very end of the line yields no cell.
    """
    cells = []
    for match in CELL_PATTERN.finditer(line):
        for name in ("empty", "quoted", "bare"):
            value = match.group(name)
            if value is not None:
                cells.append(value)
                break
    return cells


def loader_lines(text):
    """Yield (line number, line) for every line the game turns into an entry."""
    for number, line in enumerate(text.split("\n"), start=1):
        if line.endswith("\r"):
            line = line[:-1]
        if line:
            yield number, line


def marker_order_ok(text):
    """True when every "<<" is closed by a ">>" before the next one opens."""
    open_marker = False
    i = 0
    while i < len(text):
        if text.startswith("<<", i):
            if open_marker:
                return False
            open_marker = True
            i += 2
        elif text.startswith(">>", i):
            if not open_marker:
                return False
            open_marker = False
            i += 2
        else:
            i += 1
    return not open_marker


def check_bytes(raw, problems):
    if raw.startswith(b"\xef\xbb\xbf"):
        problems.append("file starts with a UTF-8 byte-order mark; the first key would carry it")
    if b"\r" in raw:
        problems.append("file contains carriage returns; lines must end with LF only")
    if raw and not raw.endswith(b"\n"):
        problems.append("last line is not ended by LF")
    try:
        return raw.decode("utf-8")
    except UnicodeDecodeError as error:
        problems.append(f"file is not valid UTF-8: {error}")
        return None


def check_table(text, problems):
    """Check the decoded table; returns the keys in file order."""
    keys = []
    seen = {}
    first = True
    for number, line in loader_lines(text):
        where = f"line {number}"
        cells = split_csv_line(line)
        if first:
            first = False
            if cells != HEADER:
                problems.append(f"{where}: header must be {','.join(HEADER)!r}, found {cells!r}")
        if len(cells) != COLUMNS:
            problems.append(f"{where}: {len(cells)} cells, expected {COLUMNS} (an unquoted comma or a trailing empty cell?)")
        for column, cell in enumerate(cells):
            label = HEADER[column] if column < COLUMNS else f"cell {column}"
            if not cell:
                problems.append(f"{where}: {label} cell is empty")
            elif cell != cell.strip():
                problems.append(f"{where}: {label} cell has leading or trailing blanks")
            if '"' in cell:
                problems.append(f"{where}: {label} cell contains a double quote; the game shows it doubled or misreads the cell")
        if not cells:
            continue
        key = cells[0]
        if key in seen:
            problems.append(f"{where}: key {key!r} repeats line {seen[key]}")
        else:
            seen[key] = number
        keys.append(key)
        if number != 1 and not KEY_PATTERN.match(key):
            problems.append(f"{where}: key {key!r} is not UPPER_SNAKE_CASE ASCII")
        if number == 1 or len(cells) < 2:
            continue
        english = cells[1]
        if not marker_order_ok(english):
            problems.append(f"{where}: {key}: English has unbalanced << >> markers")
        for column in range(2, min(len(cells), COLUMNS)):
            text_cell = cells[column]
            for token in PLACEHOLDERS:
                want = english.count(token)
                have = text_cell.count(token)
                if want != have:
                    problems.append(
                        f"{where}: {key}: {HEADER[column]} has {have} x {token!r}, English has {want}")
            if not marker_order_ok(text_cell):
                problems.append(f"{where}: {key}: {HEADER[column]} has unbalanced << >> markers")
    if first:
        problems.append("table has no lines")
    for key in REQUIRED_KEYS:
        if key not in seen:
            problems.append(f"required key {key!r} is missing")
    return keys


def check_file(path):
    problems = []
    try:
        raw = Path(path).read_bytes()
    except OSError as error:
        return [f"cannot read {path}: {error}"], []
    text = check_bytes(raw, problems)
    keys = check_table(text, problems) if text is not None else []
    return problems, keys


def self_test():
    """The splitter cases the game relies on; a regression here would make
    the checker accept tables the game misreads."""
    cases = [
        ("KEY,Hello,Hallo", ["KEY", "Hello", "Hallo"]),
        ('K,"a, b",c', ["K", "a, b", "c"]),
        ("K,a,", ["K", "a"]),                      # trailing empty cell dropped
        ("K,,b", ["K", "", "b"]),                  # inner empty cell kept
        (",a", ["", "a"]),
        ('K,"say ""hi""",x', ["K", 'say ""hi""', "x"]),  # doubled quote stays doubled
        ('K,"x,y"', ["K", "x,y"]),
        ("K,Day XXX", ["K", "Day XXX"]),
        ("K,Get <<3>> coins", ["K", "Get <<3>> coins"]),
        ("", []),
    ]
    failures = 0
    for line, expected in cases:
        got = split_csv_line(line)
        if got != expected:
            failures += 1
            print(f"split {line!r}: got {got!r}, expected {expected!r}")
    lines = list(loader_lines("A,b\r\n\r\n\nC,d\n"))
    if [line for _, line in lines] != ["A,b", "C,d"]:
        failures += 1
        print(f"loader lines: got {lines!r}")
    marker_cases = [("Get <<3>> coins", True), ("<<a", False), ("a>>", False), ("<<a<<b>>", False), ("", True)]
    for text, expected in marker_cases:
        if marker_order_ok(text) != expected:
            failures += 1
            print(f"marker order {text!r}: expected {expected}")
    bad_rows = "\n".join([
        ",".join(HEADER),
        "7_DAY,Day 7,Tag 7,Giorno 7,Día 7,Dia 7,7日目,第7天,Jour 7,День 7",
        "X_DAY,Day XXX,Tag,Giorno XXX,Día XXX,Dia XXX,XXX日目,第XXX天,Jour XXX,День XXX",
        "NOTICKET,Hi, there,b,c,d,e,f,g,h,i",
        "7_DAY,a,b,c,d,e,f,g,h,i",
    ]) + "\n"
    problems = []
    check_table(bad_rows, problems)
    for fragment in ("German has 0 x 'XXX'", "11 cells", "repeats line"):
        if not any(fragment in problem for problem in problems):
            failures += 1
            print(f"bad table: no problem mentioning {fragment!r} in {problems!r}")
    print("self-test " + ("passed" if failures == 0 else f"failed ({failures})"))
    return 0 if failures == 0 else 1


def main(argv):
    if len(argv) > 1 and argv[1] == "--self-test":
        return self_test()
    default = Path(__file__).resolve().parent.parent / "assets" / "Localization.csv"
    path = Path(argv[1]) if len(argv) > 1 else default
    problems, keys = check_file(path)
    for problem in problems:
        print(f"{path}: {problem}")
    if problems:
        print(f"{path}: {len(problems)} problem(s)")
        return 1
    print(f"{path}: OK, {len(keys) - 1} keys in {COLUMNS - 1} languages")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
