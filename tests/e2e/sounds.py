"""Which sounds the game plays, from the sound server's own record.

The flow's sound server (scripts/sound-server.sh) logs at level "info": it
writes every stream it creates into its log, with all the stream's
properties, in the same step that creates it and before it answers the
client. Reading that log misses no stream, however short and however busy the
machine: there is no event to be told of and no stream to look up while it
still exists."""

import os
import re

from common import Failure

# A stream's creation, then one line per property, indented.
_CREATED = re.compile(r'sink-input\.c: Created input (\d+) ')
_PROPERTY = re.compile(r'sink-input\.c:     ([\w.-]+) = "(.*)"$')


def server_log(address):
    """The log of the server at `address` ("unix:DIR/native"), DIR/server.log."""
    if not address.startswith("unix:"):
        raise Failure("no log for the sound server %r" % address)
    return os.path.join(os.path.dirname(address[len("unix:"):]), "server.log")


def streams(text):
    """The streams created in a server log's text, in order, each a dict of
    its properties. The last block counts once a line follows it or it names
    both its program and its file (a line still being written is left out)."""
    found = []
    block = None
    lines = text.split("\n")[:-1]  # whole lines only
    for line in lines:
        if block is not None:
            match = _PROPERTY.search(line)
            if match:
                block[match.group(1)] = match.group(2)
                continue
            found.append(block)
            block = None
        if _CREATED.search(line):
            block = {}
    if block is not None and "application.process.id" in block and "media.filename" in block:
        found.append(block)
    return found


class SoundWatch:
    """Notes every sound one process (`pid`, set once it runs) plays on the
    sound server at `address`, by file name."""

    def __init__(self, address):
        self.log = server_log(address)
        if not os.path.exists(self.log):
            raise Failure("the sound server's log %s is missing" % self.log)
        self.pid = None

    def heard(self):
        """The files played so far, in order."""
        with open(self.log, encoding="utf-8", errors="replace") as file:
            text = file.read()
        return [os.path.basename(stream.get("media.filename", "?")) for stream in streams(text)
                if self.pid is not None and stream.get("application.process.id") == str(self.pid)]

    def stop(self):
        pass
