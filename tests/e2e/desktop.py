"""A private desktop for one end-to-end flow: an Xvfb on a free display, the
openbox window manager (it gives windows a frame, so a window can be closed
by it) and the accessibility bus on the D-Bus session that the caller runs
under (dbus-run-session), each with its log in a scratch folder. Everything
started here is stopped again, also when a flow fails.
"""

import os
import re
import shutil
import subprocess
import tempfile

from common import Failure, check, log, stop_process, wait_until
from xserver import start_xvfb

TOOLS = ["Xvfb", "openbox", "xdotool", "xprop", "wmctrl", "dbus-send", "import", "convert", "identify"]


class Desktop:
    """An X server with a window manager and the accessibility bus."""

    def __init__(self, screen="1280x1024", top_panel=0, tools=()):
        """`screen` is the X server's size; `top_panel` the height the window
        manager keeps free at the top of it, as a desktop's panel does;
        `tools` what the caller needs besides the desktop's own."""
        self.screen = screen
        self.top_panel = top_panel
        missing = [tool for tool in TOOLS + list(tools) if shutil.which(tool) is None]
        check(not missing, "missing tools: %s (scripts/install-deps.sh installs them)" % " ".join(missing))
        self.processes = []  # (label, Popen), stopped in reverse order
        self.scratch = tempfile.mkdtemp(prefix="vorrel-e2e-")
        self.env = None

    # Setup and teardown

    def __enter__(self):
        try:
            self._start_display()
            self._start_window_manager()
            self._start_accessibility_bus()
        except BaseException:
            self._dump_logs()
            self.close()
            raise
        return self

    def __exit__(self, kind, value, traceback):
        if kind is not None:
            self._dump_logs()
        self.close()
        return False

    def close(self):
        for label, process in reversed(self.processes):
            stop_process(process)
        self.processes.clear()
        shutil.rmtree(self.scratch, ignore_errors=True)

    def _spawn(self, label, args, **kwargs):
        logfile = open(os.path.join(self.scratch, label + ".log"), "wb")
        process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=logfile,
                                   stderr=subprocess.STDOUT, env=kwargs.pop("env", self.env),
                                   start_new_session=True, **kwargs)
        logfile.close()
        self.processes.append((label, process))
        return process

    def _dump_logs(self):
        for label, _ in self.processes:
            path = os.path.join(self.scratch, label + ".log")
            try:
                with open(path, "rb") as file:
                    text = file.read().decode("utf-8", "replace").strip()
            except OSError:
                continue
            if text:
                print("--- %s log ---\n%s" % (label, text[-4000:]), flush=True)

    def _base_env(self):
        env = dict(os.environ)
        # Nothing of an outer desktop may leak in.
        # Nor a setting of Qt's accessibility: the game is reached as a
        # desktop session starts it.
        for key in ("DISPLAY", "WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS", "XAUTHORITY", "PULSE_SERVER",
                    "QT_QPA_PLATFORM", "SESSION_MANAGER", "XDG_SESSION_TYPE", "QT_ACCESSIBILITY",
                    "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"):
            env.pop(key, None)
        home = os.path.join(self.scratch, "home")
        runtime = os.path.join(self.scratch, "runtime")
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        env.update(HOME=home, XDG_RUNTIME_DIR=runtime,
                   XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                   LC_ALL="C.UTF-8", LANG="C.UTF-8")
        return env

    def _start_display(self):
        if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
            raise Failure("no D-Bus session: run this under dbus-run-session")
        self.env = self._base_env()
        self.env["DISPLAY"] = start_xvfb(self._spawn, self.screen)
        log("X server on display %s" % self.env["DISPLAY"])

    def _start_window_manager(self):
        if self.top_panel:
            # Openbox keeps its margins free of windows and leaves them out
            # of the work area it announces (_NET_WORKAREA).
            with open("/etc/xdg/openbox/rc.xml", encoding="utf-8") as file:
                config = file.read()
            config, count = re.subn(r"(<margins>\s*<top>)0(</top>)", r"\g<1>%d\g<2>" % self.top_panel, config)
            check(count == 1, "openbox's configuration has no top margin to set")
            folder = os.path.join(self.env["XDG_CONFIG_HOME"], "openbox")
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, "rc.xml"), "w", encoding="utf-8") as file:
                file.write(config)
        self._spawn("openbox", ["openbox", "--sm-disable"])
        # A window manager announces itself on the root window.
        wait_until(lambda: "window id #" in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]),
                   "the window manager")

    def _start_accessibility_bus(self):
        # Started here rather than by D-Bus activation, so that it runs with
        # this session's display and environment.
        launcher = shutil.which("at-spi-bus-launcher") or "/usr/libexec/at-spi-bus-launcher"
        self._spawn("at-spi", [launcher, "--launch-immediately"])
        wait_until(lambda: "boolean true" in self.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"]),
            "the accessibility bus launcher")
        wait_until(lambda: "unix:" in self.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
             "/org/a11y/bus", "org.a11y.Bus.GetAddress"]), "the accessibility bus")
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        os.environ["DISPLAY"] = self.env["DISPLAY"]

    def launcher(self):
        """The accessibility bus launcher's process."""
        return next(process for label, process in self.processes if label == "at-spi")

    def run(self, args, check=False):
        result = subprocess.run(args, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                timeout=30, text=True)
        if check and result.returncode != 0:
            raise Failure("%s failed: %s" % (" ".join(args), result.stdout))
        return result.stdout
