#!/usr/bin/env python3
"""The layering check on small trees of its own: each way an include can break
the floors is found, however it is spelled, and a tree that keeps them passes."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

LAYERS = '''# the floors
[src]
Main               the entry
ui/                the window
engine/            the rules
State              the state
kit/               the components

[src/kit]
Top                above
Middle, Side       in between, side by side
# a comment between places
Bottom             below
'''

# The tree that keeps every rule; each case changes or adds files.
TREE = {
    'Main.cpp': '#include "ui/Window.h"\n#include <vector>\n',
    'ui/Window.h': '#include "engine/Rules.h"\n',
    'ui/Window.cpp': '#include "Window.h"\n#include "State.h"\n#include "kit/Top.h"\n',
    'engine/Rules.h': '#include "State.h"\n',
    'engine/Rules.cpp': '#include "Rules.h"\n#include "Helper.h"\n',
    'engine/Helper.h': '#include "kit/Bottom.h"\n',
    'State.h': '#include "kit/Middle.h"\n',
    'State.cpp': '#include "State.h"\n',
    'kit/Top.h': '#include "Middle.h"\n#include "Side.h"\n',
    'kit/Middle.h': '#include "Side.h"\n#include "Bottom.h"\n',
    'kit/Side.h': '#include "Bottom.h"\n',
    'kit/Bottom.h': '',
}


class CheckLayers(unittest.TestCase):
    def problems(self, changes, layers=LAYERS):
        with tempfile.TemporaryDirectory() as src:
            for path, text in {**TREE, **changes}.items():
                os.makedirs(os.path.join(src, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(src, path), 'w', encoding='utf-8') as file:
                    file.write(text)
            return check_layers.check(src, layers)

    def test_cases(self):
        cases = [
            ('one way', {}, []),
            ('a floor reaches up', {'State.cpp': '#include "engine/Rules.h"\n'},
             ['State.cpp: #include "engine/Rules.h" reaches up: engine/Rules lies above State',
              'these units include each other round a loop: State, engine/Rules']),
            ('up by a relative path', {'kit/Bottom.h': '#include "../ui/Window.h"\n'},
             ['kit/Bottom.h: #include "../ui/Window.h" reaches up: ui/Window lies above kit/Bottom',
              'these units include each other round a loop: State, engine/Helper, engine/Rules, '
              'kit/Bottom, kit/Middle, kit/Side, kit/Top, ui/Window']),
            ('up by angle brackets', {'State.cpp': '#include <ui/Window.h>\n'},
             ['State.cpp: #include "ui/Window.h" reaches up: ui/Window lies above State',
              'these units include each other round a loop: State, engine/Rules, ui/Window']),
            ('up across a line splice and a comment',
             {'State.cpp': '#include \\\n  /* the rules */ "engine/Rules.h" // why\n'},
             ['State.cpp: #include "engine/Rules.h" reaches up: engine/Rules lies above State',
              'these units include each other round a loop: State, engine/Rules']),
            ('an include left in a comment', {'State.cpp': '// #include "engine/Rules.h"\n'
                                              '/*\n#include ENGINE_H\n*/\n'}, []),
            ('through a macro', {'State.cpp': '#define ENGINE_H "engine/Rules.h"\n#include ENGINE_H\n'},
             ["State.cpp: #include ENGINE_H cannot be read: write the file's name in quotes or angle brackets"]),
            ('through a macro with arguments', {'kit/Bottom.h': '#  include_next HEADER(ui, Window)\n'},
             ["kit/Bottom.h: #include_next HEADER(ui, Window) cannot be read: "
              "write the file's name in quotes or angle brackets"]),
            ('up the stack of a folder', {'kit/Bottom.h': '#include "Top.h"\n'},
             ['kit/Bottom.h: #include "Top.h" reaches up: kit/Top lies above kit/Bottom',
              'these units include each other round a loop: kit/Bottom, kit/Middle, kit/Side, kit/Top']),
            ('side by side in a stack', {'kit/Middle.h': '#include "Bottom.h"\n', 'kit/Side.h': '#include "Middle.h"\n'},
             []),
            ('a loop on one floor', {'engine/Helper.cpp': '#include "Rules.h"\n'},
             ['these units include each other round a loop: engine/Helper, engine/Rules']),
            ('a unit on no floor', {'extra/Thing.h': ''}, ['extra/Thing lies on no floor of the layers file']),
            ('a unit missing from its stack', {'kit/Other.h': ''},
             ['kit/Other has no place in the stack of kit/ in the layers file']),
        ]
        for name, changes, expected in cases:
            with self.subTest(name):
                self.assertEqual(self.problems(changes), expected)

    def test_layers_name_units_that_are_gone(self):
        layers = LAYERS.replace('Bottom             below', 'Bottom, Gone       below')
        layers = layers.replace('State              the state', 'State, Lost        the state')
        self.assertEqual(self.problems({}, layers), [
            'the layers file names Lost on a floor, but src/ has no such unit',
            'the layers file names kit/Gone, but src/ has no such unit',
        ])


if __name__ == '__main__':
    unittest.main()
