"""The game's working directory for one flow."""

import os
import shutil


def make_workdir(parent, data_dir, word_lists, copied, easy="AAP\n", hard="OLIFANT\n"):
    """A working directory for the game: the easy and hard word lists under
    the two names given, and copies of the files named in `copied` from the
    build's staged data."""
    workdir = os.path.join(parent, "game")
    os.makedirs(workdir)
    for name, text in zip(word_lists, (easy, hard)):
        with open(os.path.join(workdir, name), "wb") as file:
            file.write(text.encode("cp1252"))
    for name in copied:
        shutil.copyfile(os.path.join(data_dir, name), os.path.join(workdir, name))
    return workdir
