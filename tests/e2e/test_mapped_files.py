"""The check of which files the game loaded (without_sound_library.py) reads
memory maps by device and inode: it finds a mapped file where the map's
paths are not this process's (a process whose root is not its mount
namespace's root sees such paths), and fails, saying why, on a map that does
not show the program's own file, where it cannot tell what is loaded."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import Failure  # noqa: E402
from without_sound_library import file_id, mapped_files  # noqa: E402

PROGRAM = os.path.realpath("/proc/self/exe")


def own_map():
    with open("/proc/self/maps") as maps:
        return maps.read()


def with_paths_moved(maps, prefix):
    """The map as a process with another root reads it: every path elsewhere."""
    lines = []
    for line in maps.splitlines():
        fields = line.split(None, 5)
        if len(fields) == 6 and fields[5].startswith("/"):
            line = " ".join(fields[:5] + [prefix + fields[5]])
        lines.append(line)
    return "\n".join(lines)


class MappedFiles(unittest.TestCase):
    def test_finds_files_whatever_the_paths(self):
        maps = own_map()
        libraries = {fields[5] for fields in (line.split(None, 5) for line in maps.splitlines())
                     if len(fields) == 6 and ".so" in fields[5] and os.path.exists(fields[5])}
        self.assertTrue(libraries, "this process maps shared libraries")
        for moved in (maps, with_paths_moved(maps, "/var/tmp/elsewhere")):
            files = mapped_files(moved, PROGRAM)
            for library in libraries:
                self.assertIn(file_id(library), files, library)
            self.assertNotIn(file_id(__file__), files)

    def test_fails_where_it_cannot_see(self):
        # A map without device and inode numbers (as a file system that
        # gives none would show it), or an empty one: the program is not in it.
        blind = "\n".join(" ".join(line.split(None, 5)[:3] + ["00:00", "0"] + line.split(None, 5)[5:])
                          for line in own_map().splitlines())
        for maps in (blind, ""):
            with self.assertRaises(Failure) as failed:
                mapped_files(maps, PROGRAM)
            self.assertIn("cannot tell which files the game loaded", str(failed.exception))


if __name__ == "__main__":
    unittest.main()
