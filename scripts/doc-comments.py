#!/usr/bin/env python3
"""Turns the plain comments of the installed headers into comments Doxygen reads.

A comment line before a declaration becomes `///`, a comment behind a
declaration on its line `///<`, and the comment that opens a file gets a
`/// \\file` line above it. The words stay as they are. Comments inside
function bodies and parameter lists, before includes and before a namespace,
and behind a closing brace stay plain. Running it again changes nothing, so it
may be run after every merge:

    python3 scripts/doc-comments.py [header ...]    (default: the installed headers)
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
# The backends' own headers are not installed; see cmake/install.cmake.
INTERNAL = ("platform/posix/", "platform/win32/")

PLAIN = re.compile(r"^(\s*)//(?![/!])\s?(.*)$")
SCOPE_OPENER = re.compile(r"\b(namespace|class|struct|union|enum|extern)\b")
LEAVE_BEFORE = re.compile(r"^\s*(#\s*(include|pragma|else|elif|endif)|namespace\b|\}|$)")


def code_of(line):
    """The line without string and character literals and without its comment,
    and the column where its `//` comment starts (or -1)."""
    out, i, quote = [], 0, None
    while i < len(line):
        c = line[i]
        if quote:
            if c == "\\":
                i += 2
                continue
            if c == quote:
                quote = None
            i += 1
            continue
        if c in "\"'":
            quote = c
            out.append(" ")
        elif line.startswith("//", i):
            return "".join(out), i
        else:
            out.append(c)
        i += 1
    return "".join(out), -1


BACKSLASH = re.compile(r"(?<![\\])\\(?=[A-Za-z])")


def escape_backslashes(line):
    """Doxygen reads `\\name` as a command: a Windows path in a comment gets
    its backslashes doubled, which Doxygen prints as one."""
    code, column = code_of(line)
    if column < 0 or not line.startswith("///", column) or line.startswith("/// \\file", column):
        return line
    return line[:column] + BACKSLASH.sub(r"\\\\", line[column:])


def convert(text):
    lines = text.split("\n")
    result = []
    stack = []          # True for a scope (namespace, class, enum), False for a body
    parens = 0
    pending = ""        # code since the last brace, to tell what a brace opens
    trailing_column = -1
    in_file_comment = True
    for index, line in enumerate(lines):
        code, column = code_of(line)
        at_scope = all(stack) and parens == 0
        plain = PLAIN.match(line)
        if plain and not code.strip():
            # A comment line.
            if in_file_comment:
                if index == 0:
                    result.append("/// \\file")
                result.append("/// " + plain.group(2) if plain.group(2) else "///")
                continue
            nxt = next((l for l in lines[index + 1:] if not PLAIN.match(l) or code_of(l)[0].strip()), "")
            if at_scope and trailing_column >= 0 and column == trailing_column:
                result.append(line[:column] + "///< " + plain.group(2))
                continue
            if at_scope and not LEAVE_BEFORE.match(nxt):
                result.append(plain.group(1) + ("/// " + plain.group(2) if plain.group(2) else "///"))
                trailing_column = -1
                continue
            result.append(line)
            trailing_column = -1
            continue
        in_file_comment = False
        stripped = code.strip()
        converted = line
        if column >= 0 and at_scope and stripped and not stripped.startswith("#") \
                and not re.match(r"^\}\s*;?$", stripped) and not line.startswith("///", column) \
                and not line.startswith("//!", column):
            rest = line[column + 2:].lstrip()
            converted = line[:column] + "///< " + rest
            trailing_column = column
        elif column >= 0 and line.startswith("///<", column):
            trailing_column = column
        else:
            trailing_column = -1
        result.append(converted)
        # Braces and parentheses of the code, for the next lines.
        for c in code:
            if c == "{":
                stack.append(bool(SCOPE_OPENER.search(pending)) and "(" not in pending
                             or pending.strip().endswith("="))
                pending = ""
            elif c == "}":
                if stack:
                    stack.pop()
                pending = ""
            elif c == ";":
                pending = ""
            else:
                if c == "(":
                    parens += 1
                elif c == ")":
                    parens = max(0, parens - 1)
                pending += c
        pending += " "
    return "\n".join(escape_backslashes(line) for line in result)


def installed_headers():
    """The layers' headers and the seam headers they include, as
    cmake/installed_headers.cmake chooses them."""
    lib = ROOT / "lib"
    names = [str(p.relative_to(lib)) for p in lib.rglob("*.h")]
    chosen = [n for n in names if not n.startswith("platform/")]
    seam = {n for n in names if n.startswith("platform/") and not n.startswith(INTERNAL)}
    unread = list(chosen)
    while unread:
        text = (lib / unread.pop()).read_text(encoding="utf-8")
        for included in re.findall(r'^\s*#\s*include\s+"(platform/[^"]+)"', text, re.M):
            if included in seam and included not in chosen:
                chosen.append(included)
                unread.append(included)
    return [lib / n for n in sorted(chosen)]


def main(argv):
    paths = [pathlib.Path(a) for a in argv] or list(installed_headers())
    for path in paths:
        text = path.read_text(encoding="utf-8")
        new = convert(text)
        if new != text:
            path.write_text(new, encoding="utf-8")
            print(f"converted {path}")


if __name__ == "__main__":
    main(sys.argv[1:])
