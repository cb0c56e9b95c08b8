"""Tests of check_layers.py on small trees written for each case.

    python3 -m unittest discover -s scripts/layers
"""

import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import check_layers  # noqa: E402

# Headers every tree has, so that includes of them resolve.
HEADERS = ["runtime/Value.h", "game/S_22.h", "content/MovieLoader.h", "render/Renderer.h", "app/Game.h",
           "content/sound/Synthesis.h"]


class LayerTree:
    def __init__(self, files):
        self.directory = tempfile.TemporaryDirectory()
        self.root = self.directory.name
        for path in HEADERS:
            self.write(path, "#pragma once\n")
        for path, text in files.items():
            self.write(path, text)

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as file:
            file.write(text)

    def wrong(self):
        return [(path, number, target) for path, number, _, target in check_layers.wrong_includes(self.root)]


class TreeTest(unittest.TestCase):
    def tree(self, files):
        tree = LayerTree(files)
        self.addCleanup(tree.directory.cleanup)
        return tree


class WrongArrows(TreeTest):
    # (including file, its text, the includes found wrong as (line, included file))
    CASES = [
        ("runtime/Player.cpp", '#include "game/S_22.h"\n', [(1, "game/S_22.h")]),
        ("runtime/Player.cpp", '#include "content/MovieLoader.h"\n', [(1, "content/MovieLoader.h")]),
        ("runtime/Player.h", '#include "render/Renderer.h"\n', [(1, "render/Renderer.h")]),
        ("runtime/Player.cpp", '#include "app/Game.h"\n', [(1, "app/Game.h")]),
        ("game/S_22.cpp", '#include "content/MovieLoader.h"\n', [(1, "content/MovieLoader.h")]),
        ("game/S_22.cpp", '#include "render/Renderer.h"\n', [(1, "render/Renderer.h")]),
        ("content/Loader.cpp", '#include "game/S_22.h"\n', [(1, "game/S_22.h")]),
        ("content/Loader.cpp", '#include "render/Renderer.h"\n', [(1, "render/Renderer.h")]),
        ("render/BitmapCache.cpp", '#include "content/MovieLoader.h"\n', [(1, "content/MovieLoader.h")]),
        ("render/Painter.cpp", '#include "app/Game.h"\n', [(1, "app/Game.h")]),
        # deeper folders belong to their layer, and so do the headers they reach
        ("render/pictures/Cog.cpp", '#include "content/sound/Synthesis.h"\n',
         [(1, "content/sound/Synthesis.h")]),
        # the compiler would find these too: beside the file, with spaces, with angle brackets
        ("render/Painter.cpp", '#include "../content/MovieLoader.h"\n', [(1, "content/MovieLoader.h")]),
        ("render/Painter.cpp", '  #  include   "content/MovieLoader.h"\n', [(1, "content/MovieLoader.h")]),
        ("render/Painter.cpp", "#include <content/MovieLoader.h>\n", [(1, "content/MovieLoader.h")]),
        # every wrong line is named, on its own line number
        ("runtime/Player.cpp", '#include <vector>\n\n#include "game/S_22.h"\n#include "runtime/Value.h"\n'
         '#include "app/Game.h"\n', [(3, "game/S_22.h"), (5, "app/Game.h")]),
    ]

    def test_each_wrong_arrow_is_named_with_its_line(self):
        for path, text, expected in self.CASES:
            with self.subTest(path=path, text=text):
                tree = self.tree({path: text})
                self.assertEqual(tree.wrong(), [(path, line, target) for line, target in expected])


class RightArrows(TreeTest):
    CASES = [
        ("runtime/Player.cpp", '#include "runtime/Value.h"\n#include <vector>\n#include <cairo.h>\n'),
        ("game/S_22.cpp", '#include "game/S_22.h"\n#include "runtime/Value.h"\n'),
        ("content/Loader.cpp", '#include "content/MovieLoader.h"\n#include "runtime/Value.h"\n'),
        ("content/sound/Bell.cpp", '#include "Synthesis.h"\n#include "content/sound/Synthesis.h"\n'),
        ("render/Painter.cpp", '#include "render/Renderer.h"\n#include "runtime/Value.h"\n'),
        ("app/main.cpp", "".join(f'#include "{header}"\n' for header in HEADERS)),
        ("tests/PlayerTest.cpp", "".join(f'#include "{header}"\n' for header in HEADERS)),
        ("bench/MovieBench.cpp", "".join(f'#include "{header}"\n' for header in HEADERS)),
        # a comment, or a header from outside the tree, is no arrow
        ("runtime/Player.cpp", '// #include "game/S_22.h"\n#include "nlohmann/json.hpp"\n'),
        # files other than sources are not read
        ("runtime/README.md", '#include "game/S_22.h"\n'),
    ]

    def test_allowed_includes_pass(self):
        for path, text in self.CASES:
            with self.subTest(path=path, text=text):
                self.assertEqual(self.tree({path: text}).wrong(), [])


class CommandLine(TreeTest):
    def run_main(self, files):
        output = io.StringIO()
        with contextlib.redirect_stdout(output):
            status = check_layers.main(["check_layers.py", self.tree(files).root])
        return status, output.getvalue()

    def test_a_wrong_arrow_fails_naming_the_place(self):
        status, output = self.run_main({"runtime/Player.cpp": '\n#include "game/S_22.h"\n'})
        self.assertEqual(status, 1)
        self.assertIn("runtime/Player.cpp:2: runtime includes game/S_22.h (it may include only runtime)", output)

    def test_a_clean_tree_passes_quietly(self):
        self.assertEqual(self.run_main({"runtime/Player.cpp": '#include "runtime/Value.h"\n'}), (0, ""))


if __name__ == "__main__":
    unittest.main()
