"""Reads what the game shows through its accessibility tree (AT-SPI)."""

import collections

from common import Failure

# A showing control: its role, accessible name, keyboard focus, and its place
# on the client area's surface, scrolled or not, or in the window outside it
# (for the controls the tests place).
Node = collections.namedtuple("Node", "role name focused x y")


def role_name(node):
    """The node's role by the name AT-SPI 2.46 gives it. AT-SPI 2.56 renamed
    one role the tests meet, the push button, to "button"; its number stayed."""
    from gi.repository import Atspi
    if node.get_role() == Atspi.Role.PUSH_BUTTON:
        return "push button"
    return node.get_role_name()


class Accessibility:
    """Reads the game's accessibility tree. Nothing is cached but the tree's
    shape (the window's controls live as long as the window): every read asks
    the game again, so what is read is what the game shows now."""

    # Controls whose place in the window the tests look at.
    PLACED = ("label", "text", "push button", "check box", "radio button")

    def __init__(self, pid):
        import pyatspi  # after the session's bus and display are set up
        from gi.repository import Atspi
        self.pyatspi = pyatspi
        self.Atspi = Atspi
        self.pid = pid
        self._app = None
        self._main = None
        self._controls = None
        self._places = {}
        self._client = None

    def app(self):
        if self._app is None:
            desktop = self.pyatspi.Registry.getDesktop(0)
            for index in range(desktop.get_child_count()):
                app = desktop.get_child_at_index(index)
                if app is not None and app.get_process_id() == self.pid:
                    app.set_cache_mask(self.Atspi.Cache.NONE)
                    self._app = app
                    break
        return self._app

    def _showing(self, node):
        return node.get_state_set().contains(self.Atspi.StateType.SHOWING)

    def windows(self):
        """The showing top-level windows of the game: (name, accessible)."""
        app = self.app()
        if app is None:
            return []
        result = []
        for index in range(app.get_child_count()):
            window = app.get_child_at_index(index)
            if window is not None and self._showing(window):
                result.append((window.get_name(), window))
        return result

    def main_window(self):
        if self._main is None:
            for name, window in self.windows():
                if name == "Vorrel":
                    self._main = window
        return self._main

    def _tree(self, node):
        """(accessible, role) of every node below `node`, depth first."""
        result = []
        for index in range(node.get_child_count()):
            child = node.get_child_at_index(index)
            if child is not None:
                result.append((child, role_name(child)))
                result.extend(self._tree(child))
        return result

    def _index(self):
        window = self.main_window()
        if window is None:
            raise Failure("the main window is not showing")
        if self._controls is None:
            self._controls = self._tree(window)
        return window, self._controls

    def controls(self, roles=None):
        """The showing controls of the main window, optionally of some roles only."""
        window, controls = self._index()
        result = []
        for node, role in controls:
            if roles is not None and role not in roles:
                continue
            states = node.get_state_set()
            if not states.contains(self.Atspi.StateType.SHOWING):
                continue
            x = y = None
            if role in self.PLACED:
                x, y = self._place(window, node)
            result.append(Node(role, node.get_name(), states.contains(self.Atspi.StateType.FOCUSED), x, y))
        return result

    def _surface(self):
        """The client area's surface, which the window scrolls where it is
        too small for it: the parent of the letter field."""
        if self._client is None:
            for node, role in self._index()[1]:
                if role == "text" and node.get_name() == "Letter":
                    self._client = node.get_parent()
        return self._client

    def _place(self, window, node):
        # Controls never move within the client area's surface (or, outside
        # it, within the window); ask once, while showing.
        key = node.path
        if key not in self._places:
            origin_node = window
            surface = self._surface()
            ancestor = node.get_parent()
            while ancestor is not None and surface is not None:
                if ancestor.path == surface.path:
                    origin_node = surface
                    break
                ancestor = ancestor.get_parent()
            origin = origin_node.get_extents(self.Atspi.CoordType.SCREEN)
            extents = node.get_extents(self.Atspi.CoordType.SCREEN)
            self._places[key] = (extents.x - origin.x, extents.y - origin.y)
        return self._places[key]

    def areas(self, role, name):
        """Where each showing control of this role and name lies in the main
        window, (left, top, width, height) in the window's coordinates, as the
        game tells it now; top to bottom, left to right."""
        window, controls = self._index()
        found = []
        for node, node_role in controls:
            if node_role == role and node.get_name() == name and self._showing(node):
                origin = window.get_extents(self.Atspi.CoordType.SCREEN)
                extents = node.get_extents(self.Atspi.CoordType.SCREEN)
                found.append((extents.x - origin.x, extents.y - origin.y, extents.width, extents.height))
        return sorted(found, key=lambda area: (area[1], area[0]))

    def area(self, role, name):
        """Where the one showing control of this role and name lies; None
        while none or several show."""
        found = self.areas(role, name)
        return found[0] if len(found) == 1 else None

    def field_text(self, name):
        """The text held by the edit field with the given accessible name."""
        for node, role in self._index()[1]:
            if role == "text" and node.get_name() == name:
                # The Text interface's function, called with the node: AT-SPI
                # 2.56 gave the accessible a get_text() of its own, which
                # shadows the interface's as a method.
                text = self.Atspi.Text
                return text.get_text(node, 0, text.get_character_count(node))
        return None

    def _extents(self, node):
        extents = node.get_extents(self.Atspi.CoordType.SCREEN)
        return (extents.x, extents.y, extents.width, extents.height)

    def in_view(self, role, name):
        """Whether the showing control of that role and name lies whole in
        the part of the main window's client area that shows, on screen now:
        the window left of its vertical scroll bar and above its horizontal
        one (the status bar lies below that bar)."""
        window, controls = self._index()
        left, top, width, height = self._extents(window)
        right, bottom = left + width, top + height
        found = None
        for node, node_role in controls:
            if not self._showing(node):
                continue
            if node_role == "scroll bar":
                x, y, w, h = self._extents(node)
                if h > w:
                    right = min(right, x)
                else:
                    bottom = min(bottom, y)
            elif node_role == role and node.get_name() == name:
                found = self._extents(node)
        if found is None:
            raise Failure("no showing %s %r" % (role, name))
        x, y, w, h = found
        return left <= x and top <= y and x + w <= right and y + h <= bottom

    def dialog_nodes(self, window):
        """The showing nodes of a dialog."""
        return [Node(role, node.get_name(), False, None, None)
                for node, role in self._tree(window) if self._showing(node)]


class Dialog(collections.namedtuple("Dialog", "caption text has_icon buttons")):
    """A message dialog or error report as the player sees it."""
