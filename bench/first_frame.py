#!/usr/bin/python3
"""Start-up to the first frame, the game against the floor (a bare Qt window
with one label at the game's size), in one run. Each start gets an X server
of its own, so neither program finds what the other left there.

- instructions to the first frame, counted by callgrind (all threads; the
  preloaded probe ends the run once the first frame is on the X server):
  without a session bus, and in a desktop's session (a session bus with the
  accessibility bus and registry) with no screen reader and with one (a
  listener registered for a screen reader's events stands in for it);
- CPU time, heap requests and resident memory at the first frame, and the
  time to the window's map and to its first frame, in interleaved pairs
  (game, floor), as medians and the median of the paired ratios;
- with accessibility on (a private session bus): the time until the window
  can be found in the accessibility tree;
- wake-ups a second while idle, with a game in progress.

Usage: first_frame.py BUILD [--pairs N] [--a11y-starts N] [--idle-seconds S]
       [--profile DIR]   (keeps the callgrind files there)
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

VIRTUAL_DISPLAY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts", "virtual-display.sh")


class VirtualDisplay:
    """A fresh Xvfb; the display number comes from the server itself."""

    def __init__(self):
        read, write = os.pipe()
        # The project's one way to start a virtual X server; it becomes Xvfb.
        self.process = subprocess.Popen(
            ["bash", VIRTUAL_DISPLAY, "1280x720x24", str(write)],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as pipe:
            number = pipe.readline().strip()
        if not number.isdigit():
            self.process.kill()
            raise SystemExit("Xvfb did not start")
        self.display = ":" + number

    def env(self, **extra):
        env = dict(os.environ, DISPLAY=self.display, QT_QPA_PLATFORM="xcb")
        env.pop("WAYLAND_DISPLAY", None)
        env.update(extra)
        return env

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait()


def instructions(build, program, workdir, keep, session=None):
    """Instructions of every thread from the start to the first frame;
    `session` None (no session bus), "quiet" or "reader" (see SESSION)."""
    out = tempfile.mkdtemp()
    try:
        name = os.path.basename(program)
        result = os.path.join(out, name + ".callgrind")
        command = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + result, program]
        with VirtualDisplay() as x:
            env = x.env(LD_PRELOAD=probe(build), FIRST_FRAME_PROBE_OUT=os.path.join(out, "p"))
            if session:
                # The preloaded probe is for the program alone.
                command = ["dbus-run-session", "--", SYSTEM_PYTHON, "-c", SESSION, session, LISTENER,
                           env.pop("LD_PRELOAD")] + command
            subprocess.run(command, cwd=workdir, env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
        total = None
        with open(result) as file:
            for line in file:
                if line.startswith(("summary:", "totals:")):
                    total = int(line.split()[1])
        if keep:
            shutil.copy(result, keep)
        if total is None:
            raise SystemExit(f"callgrind gave no count for {name}")
        return total
    finally:
        shutil.rmtree(out)


def probe(build):
    return os.path.join(build, "bench", "libfirst_frame_probe.so")


def timed_start(build, program, workdir):
    with VirtualDisplay() as x:
        line = subprocess.run(
            [os.path.join(build, "bench", "bench_first_frame"), probe(build), workdir, program],
            env=x.env(), capture_output=True, text=True, timeout=120, check=True).stdout.split()
    return {line[i]: float(line[i + 1]) for i in range(0, len(line), 2)}


# The system's Python, which has Debian's accessibility bindings.
SYSTEM_PYTHON = "/usr/bin/python3"

# A desktop's session for one program: the accessibility bus launcher (as a
# session starts it, on this display), the registry, and for "reader" a
# listener registered for the events a screen reader listens to (LISTENER);
# then the command, with the probe preloaded.
SESSION = r"""
import os, subprocess, sys, time
mode, listen, preload, command = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
def ask(*args):
    return subprocess.run(["dbus-send", "--print-reply"] + list(args), capture_output=True, text=True).stdout
deadline = time.monotonic() + 30
while "unix:" not in ask("--session", "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"):
    if time.monotonic() > deadline:
        sys.exit("no accessibility bus")
    time.sleep(0.05)
address = ask("--session", "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress").split('"')[1]
registry = ["--bus=" + address, "--dest=org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
            "org.a11y.atspi.Registry.GetRegisteredEvents"]
listener = None
if mode == "reader":
    listener = subprocess.Popen([sys.executable, "-c", listen])
    while "window:activate" not in ask(*registry).lower():
        time.sleep(0.05)
else:
    ask(*registry)  # the registry runs
status = subprocess.run(command, env=dict(os.environ, LD_PRELOAD=preload)).returncode
for process in (listener, launcher):
    if process:
        process.terminate()
        process.wait()
sys.exit(status)
"""

LISTENER = r"""
import pyatspi
for event in ("focus:", "window:activate", "object:state-changed:", "object:children-changed:"):
    pyatspi.Registry.registerEventListener(lambda event: None, event)
pyatspi.Registry.start()
"""

A11Y_START = r"""
import os, subprocess, sys, time
import pyatspi
from gi.repository import Atspi
program, workdir = sys.argv[1], sys.argv[2]
desktop = pyatspi.Registry.getDesktop(0)
desktop.get_child_count()  # the accessibility bus and its registry are up
start = time.monotonic()
game = subprocess.Popen([program], cwd=workdir, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
found = None
while found is None and time.monotonic() - start < 30:
    for index in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(index)
        try:
            if app is None or app.get_process_id() != game.pid:
                continue
            app.set_cache_mask(Atspi.Cache.NONE)
            for w in range(app.get_child_count()):
                window = app.get_child_at_index(w)
                if window is not None and window.get_state_set().contains(Atspi.StateType.SHOWING):
                    found = time.monotonic() - start
        except Exception:
            pass
    if found is None:
        time.sleep(0.002)
game.kill()
game.wait()
print(-1 if found is None else found * 1000)
"""


def a11y_start(program, workdir):
    """Milliseconds from the start until the window shows in the tree."""
    with VirtualDisplay() as x:
        out = subprocess.run(
            ["dbus-run-session", "--", SYSTEM_PYTHON, "-c", A11Y_START, program, workdir],
            env=x.env(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"), capture_output=True, text=True, timeout=120)
    value = float(out.stdout.strip().splitlines()[-1]) if out.stdout.strip() else -1
    if value < 0:
        raise SystemExit(f"{program}: its window was not found with accessibility on\n{out.stderr}")
    return value


def switches(pid):
    """Times a thread of the process has gone to sleep so far (its voluntary
    context switches): each is a wake-up once it runs again. Preemptions
    depend on the machine's load and are left out."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as file:
                for line in file:
                    if line.startswith("voluntary_ctxt_switches"):
                        total += int(line.split()[1])
        except FileNotFoundError:
            pass
    return total


def idle_wakeups(program, workdir, seconds, start_game):
    """Wake-ups a second, with a game in progress when `start_game`."""
    with VirtualDisplay() as x:
        env = x.env()
        game = subprocess.Popen([program], cwd=workdir, env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(game.pid)],
                                    env=env, capture_output=True, text=True, timeout=60).stdout.split()[0]
            time.sleep(1)
            if start_game:
                # The name field has the focus; Enter in it starts.
                subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, check=True)
                subprocess.run(["xdotool", "type", "--delay", "20", "Piet"], env=env, check=True)
                subprocess.run(["xdotool", "key", "Return"], env=env, check=True)
            time.sleep(5)  # the start's sound and first paints are over
            before = switches(game.pid)
            time.sleep(seconds)
            return (switches(game.pid) - before) / seconds
        finally:
            game.kill()
            game.wait()


def ratio(a, b):
    return a / b if b else float("nan")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--pairs", type=int, default=15)
    parser.add_argument("--a11y-starts", type=int, default=7)
    parser.add_argument("--idle-seconds", type=float, default=10)
    parser.add_argument("--profile")
    parser.add_argument("--only", default="counts,times,a11y,idle",
                        help="comma-separated: counts, times, a11y, idle")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    workdir = os.path.join(build, "data")
    game = os.path.join(build, "vorrel")
    floor = os.path.join(build, "bench", "bench_minimal_window")
    if args.profile:
        os.makedirs(args.profile, exist_ok=True)

    # Qt's runtime folder, one of the run's own rather than /tmp/runtime-$USER.
    runtime = tempfile.mkdtemp()
    os.environ["XDG_RUNTIME_DIR"] = runtime
    try:
        run(args, build, workdir, game, floor)
    finally:
        shutil.rmtree(runtime, ignore_errors=True)


def run(args, build, workdir, game, floor):
    only = set(args.only.split(","))
    print("figure to the first frame | game | floor | ratio")
    print("---|---|---|---")
    if "counts" in only:
        counts(build, game, floor, workdir, args.profile)
    if "times" in only:
        times(build, game, floor, workdir, args.pairs)
    if "a11y" in only:
        accessibility(game, floor, workdir, args.a11y_starts)
    if "idle" in only:
        gi = idle_wakeups(game, workdir, args.idle_seconds, True)
        fi = idle_wakeups(floor, workdir, args.idle_seconds, False)
        print(f"idle wake-ups a second, game in progress | {gi:.1f} | {fi:.1f} | (goal: at most 3)")


def counts(build, game, floor, workdir, keep):
    g, f = (instructions(build, p, workdir, keep) for p in (game, floor))
    print(f"instructions | {g / 1e6:.1f} M | {f / 1e6:.1f} M | {ratio(g, f):.2f} (goal: at most 1.20)")
    for session, what in (("quiet", "a desktop's session, no screen reader"), ("reader", "with a screen reader")):
        g, f = (instructions(build, p, workdir, None, session) for p in (game, floor))
        print(f"instructions, {what} | {g / 1e6:.1f} M | {f / 1e6:.1f} M | {ratio(g, f):.2f}")


def times(build, game, floor, workdir, pairs):
    runs = {game: [], floor: []}
    for _ in range(pairs):
        for program in (game, floor):
            runs[program].append(timed_start(build, program, workdir))

    def med(program, key):
        return statistics.median(run[key] for run in runs[program])

    def paired(key):
        return statistics.median(a[key] / b[key] for a, b in zip(runs[game], runs[floor]))

    print(f"CPU time (median of {pairs}) | {med(game, 'cpu_ms'):.1f} ms | {med(floor, 'cpu_ms'):.1f} ms | "
          f"{ratio(med(game, 'cpu_ms'), med(floor, 'cpu_ms')):.2f}")
    print(f"malloc calls / bytes asked | {med(game, 'mallocs'):,.0f} / {med(game, 'malloc_bytes') / 1e6:.2f} MB | "
          f"{med(floor, 'mallocs'):,.0f} / {med(floor, 'malloc_bytes') / 1e6:.2f} MB | "
          f"{ratio(med(game, 'mallocs'), med(floor, 'mallocs')):.2f} / "
          f"{ratio(med(game, 'malloc_bytes'), med(floor, 'malloc_bytes')):.2f}")
    print(f"RSS | {med(game, 'rss_kb') / 1024:.1f} MB | {med(floor, 'rss_kb') / 1024:.1f} MB | "
          f"{ratio(med(game, 'rss_kb'), med(floor, 'rss_kb')):.2f} (goal: at most 1.10)")
    print(f"mapped / first drawing ({pairs} interleaved pairs, medians) | "
          f"{med(game, 'mapped_ms'):.1f} / {med(game, 'frame_ms'):.1f} ms | "
          f"{med(floor, 'mapped_ms'):.1f} / {med(floor, 'frame_ms'):.1f} ms | "
          f"{paired('mapped_ms'):.2f} / {paired('frame_ms'):.2f} median paired ratio (goals: 1.15 / 1.10)")


def accessibility(game, floor, workdir, starts):
    a11y = {game: [], floor: []}
    for _ in range(starts):
        for program in (game, floor):
            a11y[program].append(a11y_start(program, workdir))
    ga, fa = statistics.median(a11y[game]), statistics.median(a11y[floor])
    print(f"accessibility on: window found ({starts} starts each, medians) | {ga:.0f} ms | {fa:.0f} ms | "
          f"{ratio(ga, fa):.2f} (goal: at most 1.5)")



if __name__ == "__main__":
    main()
