"""Picture files and screenshots as raw RGB bytes, through ImageMagick."""

import subprocess


def rgb_bytes(args):
    return subprocess.run(args, check=True, stdout=subprocess.PIPE, timeout=30).stdout


def picture_size(path):
    out = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                         stdout=subprocess.PIPE, text=True, timeout=30).stdout
    width, height = out.split()
    return int(width), int(height)


def picture_pixels(path, width, height):
    """The top-left width x height pixels of a picture file, as RGB bytes."""
    return rgb_bytes(["convert", path, "-crop", "%dx%d+0+0" % (width, height), "+repage",
                      "-depth", "8", "rgb:-"])
