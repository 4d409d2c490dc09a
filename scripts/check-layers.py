#!/usr/bin/env python3
"""Holds the layers to docs/architecture.md.

The table under "## Layers" in docs/architecture.md lists the layers from the
top down, each with the layers it stands on. For every layer this compares
three things and names each difference:

  - the layers its sources include ("#include "quorva/<layer>/..."),
  - the targets its CMake target links (quorva_layer(... DEPENDS ...) and the
    tool's target_link_libraries in CMakeLists.txt),
  - the layers its row says it stands on, each of which must lie below it.

Each test suite (tests/<layer>, a target of quorva_test_suite() in
tests/CMakeLists.txt) must link exactly the layers its sources include, and
the shared fixtures in tests/support only layers their own target links.

A library header included in the old form ("<layer>/<file>.h", which only the
deprecated include path still finds) is a difference too.

Exit status 0 when all agree, 1 with one line per difference otherwise.
"""

import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOCUMENT = "docs/architecture.md"
# The library's layers are "quorva/<layer>/"; the tool, no part of the
# installed library, is included from the source tree as "tool/".
INCLUDE = re.compile(r'^\s*#\s*include\s+"(?:quorva/)?((?<=quorva/)[A-Za-z0-9_]+|tool)/', re.MULTILINE)
ANY_INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z0-9_]+/[^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".c", ".inc")
# Targets that are not layers: the system's threads, the test framework, the
# Windows network library.
FOREIGN_TARGETS = {"Threads::Threads", "GTest::gtest", "GTest::gtest_main", "${QUORVA_OS_LIBRARIES}"}


OLD_FORM = []


def read(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as handle:
        return handle.read()


def layer_table():
    """The layers from the bottom up, and what each row says it stands on."""
    text = read(DOCUMENT)
    section = re.search(r"^## Layers\n(.*?)(?=^## |\Z)", text, re.MULTILINE | re.DOTALL)
    if not section:
        sys.exit(f"{DOCUMENT}: no section \"## Layers\"")
    rows = []
    for line in section.group(1).splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) != 4 or cells[0] in ("layer", "") or set(cells[0]) <= set("-"):
            continue
        name, folder, _holds, stands_on = cells
        below = set() if stands_on.startswith("(") else {part.strip() for part in stands_on.split(",")}
        rows.append((name, folder.strip("`").rstrip("/"), below))
    if not rows:
        sys.exit(f"{DOCUMENT}: the table under \"## Layers\" has no rows")
    rows.reverse()
    order = [name for name, _, _ in rows]
    return order, {name: folder for name, folder, _ in rows}, {name: below for name, _, below in rows}


def cmake_commands(path, command):
    """The argument lists of every call of command in a CMake file."""
    text = re.sub(r"#[^\n]*", "", read(path))
    return [call.split() for call in re.findall(r"\b" + command + r"\s*\(([^)]*)\)", text)]


def layer_name(target):
    return target[len("quorva_"):] if target.startswith("quorva_") else None


def declared_links():
    """Each layer's linked layers (and anything foreign it links), from CMakeLists.txt."""
    links = {}
    for arguments in cmake_commands("CMakeLists.txt", "quorva_layer"):
        name = layer_name(arguments[0])
        depends = arguments[arguments.index("DEPENDS") + 1:] if "DEPENDS" in arguments else []
        links[name] = depends
    for arguments in cmake_commands("CMakeLists.txt", "target_link_libraries"):
        if arguments[0] == "quorva_tool":
            links["tool"] = [a for a in arguments[1:] if a not in ("PUBLIC", "PRIVATE", "INTERFACE")]
    return links


def included_layers(folder, layers):
    """The layers that the sources below folder include, each with one file that does."""
    found = {}
    unknown = {}
    for directory, _, files in os.walk(os.path.join(ROOT, folder)):
        for file in sorted(files):
            if not file.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(directory, file)
            relative = os.path.relpath(path, ROOT)
            with open(path, encoding="utf-8", errors="replace") as handle:
                text = handle.read()
            for included in INCLUDE.findall(text):
                if included in layers:
                    found.setdefault(included, relative)
                else:
                    unknown.setdefault(included, relative)
            for included in ANY_INCLUDE.findall(text):
                if os.path.isfile(os.path.join(ROOT, "lib", included)):
                    OLD_FORM.append(f"{relative} includes \"{included}\": write \"quorva/{included}\"")
    return found, unknown


def compare(owner, own_layer, included, linked, problems):
    for layer in sorted(set(included) - set(linked) - {own_layer}):
        problems.append(f"{owner}: {included[layer]} includes {layer}/, which the target does not link")
    for layer in sorted(set(linked) - set(included)):
        problems.append(f"{owner}: links quorva_{layer}, which none of its sources includes")


def check_layers(order, folders, stands_on, problems):
    links = declared_links()
    position = {name: index for index, name in enumerate(order)}
    for name in order:
        target = "quorva_tool" if name == "tool" else f"quorva_{name}"
        if name not in links:
            problems.append(f"{target}: in {DOCUMENT} but declared nowhere in CMakeLists.txt")
            continue
        linked = set()
        for link in links[name]:
            layer = layer_name(link)
            if layer in position:
                linked.add(layer)
            elif link not in FOREIGN_TARGETS:
                problems.append(f"{target}: links {link}, which is neither a layer nor a known foreign target")
        included, unknown = included_layers(folders[name], position)
        for folder, file in sorted(unknown.items()):
            if folder != "quorva":  # the generated version header
                problems.append(f"{target}: {file} includes {folder}/, which is no layer")
        compare(target, name, included, linked, problems)
        for layer in sorted(linked | set(included)):
            if layer != name and position[layer] >= position[name]:
                problems.append(f"{target}: stands on {layer}, which is not below {name} in {DOCUMENT}")
        if linked != stands_on[name]:
            problems.append(f"{target}: links {', '.join(sorted(linked)) or 'no layer'}, "
                            f"but {DOCUMENT} says it stands on {', '.join(sorted(stands_on[name])) or 'no layer'}")
    for name in sorted(set(links) - set(order)):
        problems.append(f"quorva_{name}: declared in CMakeLists.txt but missing from the table in {DOCUMENT}")


def check_tests(order, problems):
    layers = set(order)
    support_links = set()
    for arguments in cmake_commands("tests/CMakeLists.txt", "target_link_libraries"):
        if arguments[0] == "quorva_test_support":
            support_links = {layer_name(a) for a in arguments[1:] if layer_name(a) in layers}
    included, _ = included_layers("tests/support", layers)
    compare("quorva_test_support", None, included, support_links, problems)
    for arguments in cmake_commands("tests/CMakeLists.txt", "quorva_test_suite"):
        if arguments[0] not in layers:
            continue  # the function's own definition
        suite = arguments[0]
        linked = {layer_name(a) for a in arguments[1:] if layer_name(a) in layers}
        included, _ = included_layers(f"tests/{suite}", layers)
        compare(f"tests_{suite}", None, included, linked, problems)


def main():
    order, folders, stands_on = layer_table()
    problems = []
    check_layers(order, folders, stands_on, problems)
    check_tests(order, problems)
    problems.extend(sorted(set(OLD_FORM)))
    if problems:
        print("The layers differ from " + DOCUMENT + " (layer order, bottom up: " + ", ".join(order) + "):")
        for problem in problems:
            print("  " + problem)
        return 1
    print("layers: " + " < ".join(order) + ": includes, links and " + DOCUMENT + " agree")
    return 0


if __name__ == "__main__":
    sys.exit(main())
