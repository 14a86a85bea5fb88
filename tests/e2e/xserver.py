"""A private X server on a free display, started the project's one way
(scripts/virtual-display.sh, which the scripts and the installed-package
test use too): Xvfb picks the number itself (-displayfd) and writes it once
it accepts connections, so two flows never collide on one display and nothing
has to poll for the server."""

import os
import select
import time

from common import DEFAULT_TIMEOUT, Failure

VIRTUAL_DISPLAY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                               "virtual-display.sh")


def start_xvfb(spawn, screen="1280x1024"):
    """Starts Xvfb with a screen of `screen` pixels ("WIDTHxHEIGHT") through
    `spawn(label, args, pass_fds=...)` and returns its display, ":N"."""
    read_end, write_end = os.pipe()
    try:
        # The script becomes the X server (exec), so its process is the one watched.
        spawn("xvfb", ["bash", VIRTUAL_DISPLAY, screen + "x24", str(write_end)], pass_fds=(write_end,))
        os.close(write_end)
        write_end = None
        number = b""
        deadline = time.monotonic() + DEFAULT_TIMEOUT
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            ready, _, _ = select.select([read_end], [], [], max(left, 0))
            if not ready:
                raise Failure("Xvfb did not report its display")
            chunk = os.read(read_end, 16)
            if not chunk:
                raise Failure("Xvfb ended before it reported its display")
            number += chunk
    finally:
        os.close(read_end)
        if write_end is not None:
            os.close(write_end)
    return ":" + number.decode().strip()
