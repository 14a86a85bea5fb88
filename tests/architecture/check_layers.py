#!/usr/bin/env python3
"""Holds src/ to the floors its layers file lists: no unit includes one that
lies above it, and no includes go round in a loop.

The layers file's sections `[FOLDER]` list, from the top down, the floors of
FOLDER (a folder `name/`, or a unit by name) or, for a folder of its own
stack, its units; names on one line share a place; lines starting with `#`
are comments. A unit
is a .h and .cpp of one name. Every #include is resolved as the compiler
would (beside the including file, then from src/), so a relative path that
reaches up is caught as surely as any other. The includes are read as the
preprocessor reads them (lines joined at a backslash, comments left out), and
one whose file is not written out in quotes or angle brackets (a macro) is
refused: what it includes cannot be known without compiling.

    check_layers.py SRC LAYERS
"""

import os
import re
import sys

DIRECTIVE = re.compile(r'^[ \t]*#[ \t]*(include|include_next|import)\b(.*)$', re.MULTILINE)
HEADER_NAME = re.compile(r'[ \t]*(?:"([^"]+)"|<([^>]+)>)[ \t]*$')
# Comments, and the literals inside which a comment's marks are text.
COMMENT_OR_LITERAL = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.DOTALL)
SECTION = re.compile(r'^\[([^\]\s]+)\][ \t]*$', re.MULTILINE)
SOURCES = ('.h', '.hpp', '.cpp', '.cc')


def read_stacks(layers_text):
    """{folder below src: [[name, ...] per place, top first]} from the layers file."""
    stacks = {}
    text = '\n'.join(line for line in layers_text.splitlines() if not line.startswith('#'))
    parts = SECTION.split(text)
    for folder, body in zip(parts[1::2], parts[2::2]):
        folder = folder.rstrip('/')
        rel = os.path.relpath(folder, 'src') if folder != 'src' else ''
        places = []
        for line in body.splitlines():
            if not line.strip() or line[0].isspace():
                continue  # blank, or a description carried on
            names = re.split(r'\s{2,}', line.strip())[0]
            places.append([name.strip() for name in names.split(',') if name.strip()])
        stacks['' if rel == '.' else rel] = places
    return stacks


def find_units(src):
    """{unit: [files]}, a unit being a path below src without its extension."""
    units = {}
    for folder, _, files in os.walk(src):
        for name in files:
            if name.endswith(SOURCES):
                path = os.path.relpath(os.path.join(folder, name), src)
                units.setdefault(os.path.splitext(path)[0], []).append(path)
    return units


def place_units(units, stacks):
    """The place of every unit as a tuple (floor, rank in its folder's stack),
    smaller meaning higher; and the problems of placing them."""
    problems = []
    floors = stacks.get('')
    if floors is None:
        return {}, ['the layers file has no [src] section']
    places = {}
    used = set()
    for unit in sorted(units):
        folder = os.path.dirname(unit)
        floor = None
        for index, names in enumerate(floors):
            for name in names:
                if (name.endswith('/') and unit.startswith(name)) or unit == name:
                    floor = index
                    used.add(name)
        if floor is None:
            problems.append(f'{unit} lies on no floor of the layers file')
            continue
        rank = 0
        if folder and folder in stacks:
            ranks = [i for i, names in enumerate(stacks[folder]) if os.path.basename(unit) in names]
            if not ranks:
                problems.append(f'{unit} has no place in the stack of {folder}/ in the layers file')
                continue
            rank = ranks[0]
        places[unit] = (floor, rank)
    for names in floors:
        problems += [f'the layers file names {name} on a floor, but src/ has no such unit'
                     for name in names if name not in used]
    for folder, stack in stacks.items():
        if folder:
            problems += [f'the layers file names {folder}/{name}, but src/ has no such unit'
                         for names in stack for name in names if f'{folder}/{name}' not in units]
    return places, problems


def preprocessed(text):
    """The text as the preprocessor reads its directives: lines continued by
    a backslash joined, every comment a space."""
    text = re.sub(r'\\\r?\n', '', text)
    return COMMENT_OR_LITERAL.sub(lambda found: ' ' if found.group(0)[0] == '/' else found.group(0), text)


def included_names(path, text):
    """The file names the includes of a source write out, and the problems
    of the includes that write none."""
    names, problems = [], []
    for directive, operand in DIRECTIVE.findall(preprocessed(text)):
        header = HEADER_NAME.match(operand)
        if header:
            names.append(header.group(1) or header.group(2))
        else:
            problems.append(f'{path}: #{directive} {operand.strip()} cannot be read: '
                            'write the file\'s name in quotes or angle brackets')
    return names, problems


def includes(src, units):
    """Every edge (including unit, included unit, as written) between units of
    src, and the problems of the includes that cannot be read."""
    file_unit = {path: unit for unit, paths in units.items() for path in paths}
    edges, problems = [], []
    for unit, paths in units.items():
        for path in paths:
            with open(os.path.join(src, path), encoding='utf-8', errors='replace') as source:
                names, unread = included_names(path, source.read())
            problems += unread
            for written in names:
                for base in (os.path.dirname(path), ''):
                    target = os.path.normpath(os.path.join(base, written))
                    if target in file_unit:
                        if file_unit[target] != unit:
                            edges.append((unit, file_unit[target], f'{path}: #include "{written}"'))
                        break
    return edges, problems


def loops(graph):
    """The strongly connected groups of more than one unit (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(graph.get(node, ())):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return found


def check(src, layers_text):
    """Every problem found, as lines for the developer; none when all is one way."""
    units = find_units(src)
    places, problems = place_units(units, read_stacks(layers_text))
    graph = {}
    edges, unread = includes(src, units)
    problems += unread
    for unit, target, where in edges:
        graph.setdefault(unit, set()).add(target)
        if unit in places and target in places and places[target] < places[unit]:
            problems.append(f'{where} reaches up: {target} lies above {unit}')
    problems += ['these units include each other round a loop: ' + ', '.join(group) for group in loops(graph)]
    return problems


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    with open(argv[2], encoding='utf-8') as layers:
        problems = check(argv[1], layers.read())
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
