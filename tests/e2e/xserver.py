"""A private X server on a free display: Xvfb picks the number itself
(-displayfd) and writes it once it accepts connections, so two flows never
collide on one display and nothing has to poll for the server."""

import os
import select
import time

from common import DEFAULT_TIMEOUT, Failure


def start_xvfb(spawn, screen="1280x1024"):
    """Starts Xvfb with a screen of `screen` pixels ("WIDTHxHEIGHT") through
    `spawn(label, args, pass_fds=...)` and returns its display, ":N"."""
    read_end, write_end = os.pipe()
    try:
        spawn("xvfb", ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen + "x24",
                       "-dpi", "96", "-nolisten", "tcp", "-noreset"],
              pass_fds=(write_end,))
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
