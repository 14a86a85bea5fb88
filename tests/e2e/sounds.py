"""Which sounds the game plays, as the sound server reports them."""

import os
import subprocess
import threading

from common import stop_process, wait_until


class SoundWatch:
    """Notes every sound one process starts on the sound server, by file name.

    The server reports each new stream; the stream's properties name the
    program that plays it and the file it plays."""

    def __init__(self, server, env):
        self.server = server
        self.env = dict(env, PULSE_SERVER=server)
        self.pid = None
        self._heard = []
        self._lock = threading.Lock()
        self._subscriber = subprocess.Popen(
            ["pactl", "subscribe"], env=self.env, stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, start_new_session=True)
        self._thread = threading.Thread(target=self._watch, daemon=True)
        self._thread.start()
        # The subscription holds once the server lists us as a client.
        wait_until(lambda: "pactl" in self._pactl("list", "short", "clients"), "the sound server")

    def _pactl(self, *args):
        return subprocess.run(["pactl"] + list(args), env=self.env, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True, timeout=30).stdout

    def _watch(self):
        pattern = "Event 'new' on sink-input #"
        for line in self._subscriber.stdout:
            if pattern in line:
                self._note(line.split("#", 1)[1].strip())

    def _note(self, index):
        for block in self._pactl("list", "sink-inputs").split("Sink Input #")[1:]:
            if block.split("\n", 1)[0].strip() != index:
                continue
            properties = dict(
                (key.strip(), value.strip().strip('"'))
                for key, _, value in (line.partition(" = ") for line in block.splitlines()) if value)
            if self.pid is not None and properties.get("application.process.id") == str(self.pid):
                with self._lock:
                    self._heard.append(os.path.basename(properties.get("media.filename", "?")))

    def heard(self):
        """The files played so far, in order."""
        with self._lock:
            return list(self._heard)

    def stop(self):
        stop_process(self._subscriber)
