"""What every part of the end-to-end harness uses: failing checks, waiting
with a deadline, the log, and stopping a process with everything it started."""

import os
import signal
import subprocess
import time

# Generous bounds: the machine may be shared and slow; a wait ends as soon as
# its condition holds.
DEFAULT_TIMEOUT = float(os.environ.get("VORREL_E2E_TIMEOUT", "20"))
POLL_INTERVAL = 0.05


class Failure(AssertionError):
    pass


def wait_until(condition, what, timeout=DEFAULT_TIMEOUT):
    """Polls `condition` until it returns a true value and returns that value.

    An error inside the condition counts as "not yet" (the game does not
    answer accessibility calls while it plays a sound); a failed check inside
    it fails at once."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = condition()
            if value:
                return value
        except Failure:
            raise
        except Exception as error:  # noqa: BLE001 - see the doc string
            last_error = error
        if time.monotonic() > deadline:
            detail = " (last error: %s)" % last_error if last_error else ""
            raise Failure("timed out after %.0f s waiting for %s%s" % (timeout, what, detail))
        time.sleep(POLL_INTERVAL)


def check(condition, message):
    if not condition:
        raise Failure(message)


def check_equal(actual, expected, what):
    if actual != expected:
        raise Failure("%s: expected %r, got %r" % (what, expected, actual))


def log(message):
    print("[%7.2f] %s" % (time.monotonic() - _T0, message), flush=True)


_T0 = time.monotonic()


def stop_process(process):
    """Ends a process and its process group: politely, then by force."""
    if process.poll() is not None:
        return
    try:
        os.killpg(process.pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    try:
        process.wait(3)
    except subprocess.TimeoutExpired:
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        process.wait(3)
