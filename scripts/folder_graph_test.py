#!/usr/bin/env python3
"""The folder graph check on small made-up trees."""

import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import folder_graph  # noqa: E402


def tree(files):
    """A temp tree of {path: text}; returns the TemporaryDirectory."""
    folder = tempfile.TemporaryDirectory()
    for path, text in files.items():
        full = Path(folder.name) / path
        full.parent.mkdir(parents=True, exist_ok=True)
        full.write_text(text)
    return folder


class FolderGraphTest(unittest.TestCase):
    def check(self, files):
        with tree(files) as root:
            return folder_graph.problems(root)

    def test_one_way_tree_passes(self):
        self.assertEqual(self.check({
            "traffic/frame/main.cpp": '#include "traffic/report/report.h"\n#include "platform/screen.h"\n',
            "traffic/report/report.h": '#include "traffic/stats/store.h"\n',
            "traffic/stats/store.h": '#include "traffic/text/text.h"\n#include <vector>\n',
            "vuvodad/main.cpp": '#include "platform/testing/program_run.h"\n',
            "platform/screen.h": '#include "platform/testing/program_run.h"\n',
        }), [])

    def test_cycles_are_named(self):
        cases = {
            "two folders": {
                "traffic/log/a.h": '#include "traffic/stats/b.h"\n',
                "traffic/stats/b.cpp": '  #  include "traffic/log/a.h"\n',
            },
            "three folders, through a test": {
                "traffic/report/a.h": '#include "traffic/stats/b.h"\n',
                "traffic/stats/b.h": '#include "traffic/text/c.h"\n',
                "traffic/text/c_test.cpp": '#include "traffic/report/a.h"\n',
            },
        }
        for name, files in cases.items():
            with self.subTest(name):
                found = self.check(files)
                self.assertEqual(len(found), 1, found)
                self.assertIn("folder cycle:", found[0])
                for folder in {Path(p).parent.as_posix() for p in files}:
                    self.assertIn(folder, found[0])

    def test_programs_stay_apart(self):
        cases = {
            "vuvodad/a.cpp": ('#include "traffic/text/t.h"\n', "vuvodad includes traffic"),
            "traffic/frame/a.cpp": ('#include "vuvodad/v.h"\n', "traffic includes vuvodad"),
            "platform/a.cpp": ('#include "traffic/text/t.h"\n', "platform includes traffic"),
            "platform/testing/a.h": ('#include "vuvodad/v.h"\n', "platform includes vuvodad"),
        }
        for path, (text, message) in cases.items():
            with self.subTest(path):
                found = self.check({path: text})
                self.assertTrue(any(message in p for p in found), found)


if __name__ == "__main__":
    unittest.main()
