// The window's first show on an X server of the test's own (Xvfb, 1024 x 600)
// with a window manager (openbox) and a panel that reserves part of the
// screen (_NET_WM_STRUT), watched from a second connection as the X server
// sees it: every size the window and its frame take from creation on. Until
// the window manager has framed the window its frame is unknown; the window
// must map no larger than it ends up (not too tall first and shrunk a moment
// later), its frame must stay inside the free area from its first map on,
// and it must end filling that area exactly, frame included.

#include "toolkit/Form.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using toolkit::TForm;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kSetUpTime = std::chrono::seconds(20);
const QSize kScreen(1024, 600);

/// A program the test starts; it dies with the test, also when the test is
/// killed at its time-out.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, int keepFd = -1,
            bool quiet = false)
{
    // The environment with `extraEnv` in place of what it names.
    std::vector<std::string> env = extraEnv;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view variable(*entry);
        const auto named = [&](const std::string& extra) {
            return variable.substr(0, variable.find('=') + 1) == std::string_view(extra).substr(0, extra.find('=') + 1);
        };
        if (std::none_of(extraEnv.begin(), extraEnv.end(), named))
            env.emplace_back(variable);
    }
    std::vector<char*> argv, envp;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    for (const std::string& entry : env)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        if (quiet)
            dup2(null, STDERR_FILENO);
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != keepFd)
                close(fd);
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return pid;
}

void End(pid_t& pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid = 0;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const auto cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::vector<uint32_t> Cardinals(xcb_connection_t* connection, xcb_window_t window, const char* name)
{
    const auto cookie = xcb_get_property(connection, 0, window, Atom(connection, name), XCB_ATOM_ANY, 0, 64);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->format != 32)
        return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

void SetCardinals(xcb_connection_t* connection, xcb_window_t window, const char* name, xcb_atom_t type,
                  const std::vector<uint32_t>& values)
{
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom(connection, name), type, 32,
                        uint32_t(values.size()), values.data());
}

/// One change the X server reported of a window that is a child of the root.
struct Seen {
    uint8_t type; // XCB_CREATE_NOTIFY, XCB_CONFIGURE_NOTIFY, XCB_MAP_NOTIFY, XCB_REPARENT_NOTIFY
    xcb_window_t window;
    QRect outer; // with the window's border; empty for a map or reparent
    xcb_window_t parent = XCB_WINDOW_NONE; // the new parent of a reparent
};

QString Describe(const QRect& rect)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

/// An X server, the window manager and a panel, and a connection that
/// watches the root window's children.
class Desktop {
public:
    Desktop()
    {
        if (!home_.isValid()) {
            fail("no scratch folder");
            return;
        }
        int pipeFds[2];
        if (pipe(pipeFds) != 0) {
            fail("no pipe");
            return;
        }
        const std::string size = std::to_string(kScreen.width()) + "x" + std::to_string(kScreen.height()) + "x24";
        // The project's one way to start a virtual X server; it becomes Xvfb.
        const char* script = std::getenv("VORREL_VIRTUAL_DISPLAY_SCRIPT");
        if (!script) {
            fail("VORREL_VIRTUAL_DISPLAY_SCRIPT is not set");
            return;
        }
        xvfb_ = Spawn({"bash", script, size, std::to_string(pipeFds[1])}, {}, pipeFds[1],
                      true); // it tells of every display it finds taken
        close(pipeFds[1]);
        std::string number;
        const Clock::time_point deadline = Clock::now() + kSetUpTime;
        while (number.empty() || number.back() != '\n') {
            pollfd ready{pipeFds[0], POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            char chunk[16];
            const ssize_t got =
                poll(&ready, 1, int(std::max<long>(left.count(), 0))) == 1 ? read(pipeFds[0], chunk, sizeof chunk) : 0;
            if (got <= 0)
                break;
            number.append(chunk, std::size_t(got));
        }
        close(pipeFds[0]);
        if (number.empty() || number.back() != '\n') {
            fail("Xvfb did not start (scripts/install-deps.sh installs it)");
            return;
        }
        number.pop_back();
        display_ = ":" + number;
        setenv("DISPLAY", display_.c_str(), 1);

        watch_ = xcb_connect(display_.c_str(), nullptr);
        if (xcb_connection_has_error(watch_)) {
            fail("no connection to Xvfb");
            return;
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(watch_)).data->root;

        const std::string home = home_.path().toStdString();
        openbox_ = Spawn({"openbox", "--sm-disable"},
                         {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config", "XDG_CACHE_HOME=" + home + "/cache",
                          "XDG_DATA_HOME=" + home + "/data"});
        if (!waitFor([&] { return !Cardinals(watch_, root_, "_NET_SUPPORTING_WM_CHECK").empty(); })) {
            fail("openbox did not start (scripts/install-deps.sh installs it)");
            return;
        }

        // It announces itself before it manages windows, and a window mapped
        // in between may stay unmanaged: it is ready once a window of ours,
        // mapped again until then, gets a frame.
        const xcb_window_t probe = xcb_generate_id(watch_);
        xcb_create_window(watch_, XCB_COPY_FROM_PARENT, probe, root_, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        Clock::time_point mapped;
        if (!waitFor([&] {
                if (FrameExtents(probe).size() == 4)
                    return true;
                if (Clock::now() - mapped > std::chrono::milliseconds(500)) {
                    xcb_unmap_window(watch_, probe);
                    xcb_map_window(watch_, probe);
                    xcb_flush(watch_);
                    mapped = Clock::now();
                }
                return false;
            })) {
            fail("openbox frames no window");
            return;
        }
        xcb_destroy_window(watch_, probe);
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(watch_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(watch_);
        ready_ = true;
    }

    ~Desktop()
    {
        if (watch_)
            xcb_disconnect(watch_);
        End(openbox_);
        End(xvfb_);
    }

    bool Ready() const { return ready_; }
    QString Folder() const { return home_.path(); }
    const std::string& Error() const { return error_; }

    /// Puts up a panel, in place of the one before, that reserves `strut`
    /// (left, right, top, bottom) of the screen; true once the window manager
    /// announces the free area `free`.
    bool Reserve(const std::vector<uint32_t>& strut, const QRect& free)
    {
        if (panel_ != XCB_WINDOW_NONE)
            xcb_destroy_window(watch_, panel_);
        panel_ = xcb_generate_id(watch_);
        xcb_create_window(watch_, XCB_COPY_FROM_PARENT, panel_, root_, 0, 0, uint16_t(kScreen.width()), 24, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        SetCardinals(watch_, panel_, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, {Atom(watch_, "_NET_WM_WINDOW_TYPE_DOCK")});
        SetCardinals(watch_, panel_, "_NET_WM_STRUT", XCB_ATOM_CARDINAL, strut);
        xcb_map_window(watch_, panel_);
        xcb_flush(watch_);
        const std::vector<uint32_t> area{uint32_t(free.x()), uint32_t(free.y()), uint32_t(free.width()),
                                         uint32_t(free.height())};
        std::vector<uint32_t> announced;
        const bool reserved = waitFor([&] {
            announced = Cardinals(watch_, root_, "_NET_WORKAREA");
            return announced.size() >= 4 && std::vector<uint32_t>(announced.begin(), announced.begin() + 4) == area;
        });
        if (!reserved && announced.size() >= 4)
            qWarning("the window manager announces a free area of (%u, %u, %u x %u)", announced[0], announced[1],
                     announced[2], announced[3]);
        return reserved;
    }

    /// Everything the X server has reported so far of the root's children.
    const std::vector<Seen>& Changes()
    {
        // A round trip: every event the server sent before it has arrived.
        free(xcb_get_input_focus_reply(watch_, xcb_get_input_focus(watch_), nullptr));
        while (xcb_generic_event_t* event = xcb_poll_for_event(watch_)) {
            switch (event->response_type & 0x7f) {
            case XCB_CREATE_NOTIFY: {
                const auto* e = reinterpret_cast<xcb_create_notify_event_t*>(event);
                seen_.push_back({XCB_CREATE_NOTIFY, e->window,
                                 QRect(e->x, e->y, e->width + 2 * e->border_width, e->height + 2 * e->border_width)});
                break;
            }
            case XCB_CONFIGURE_NOTIFY: {
                const auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(event);
                if (e->event == root_)
                    seen_.push_back(
                        {XCB_CONFIGURE_NOTIFY, e->window,
                         QRect(e->x, e->y, e->width + 2 * e->border_width, e->height + 2 * e->border_width)});
                break;
            }
            case XCB_MAP_NOTIFY: {
                const auto* e = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (e->event == root_)
                    seen_.push_back({XCB_MAP_NOTIFY, e->window, QRect()});
                break;
            }
            case XCB_REPARENT_NOTIFY: {
                const auto* e = reinterpret_cast<xcb_reparent_notify_event_t*>(event);
                seen_.push_back({XCB_REPARENT_NOTIFY, e->window, QRect(), e->parent});
                break;
            }
            default:
                break;
            }
            free(event);
        }
        return seen_;
    }

    /// The child of the root that holds `window` now (its frame), or none.
    xcb_window_t TopLevelOf(xcb_window_t window)
    {
        while (window != XCB_WINDOW_NONE) {
            std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
                xcb_query_tree_reply(watch_, xcb_query_tree(watch_, window), nullptr), &std::free);
            if (!tree)
                return XCB_WINDOW_NONE;
            if (tree->parent == root_)
                return window;
            window = tree->parent;
        }
        return XCB_WINDOW_NONE;
    }

    /// The frame's extents the window manager announces for `window`
    /// (left, right, top, bottom), empty until it has framed it.
    std::vector<uint32_t> FrameExtents(xcb_window_t window) { return Cardinals(watch_, window, "_NET_FRAME_EXTENTS"); }

private:
    void fail(const char* why) { error_ = why; }

    template <class Condition>
    bool waitFor(Condition condition)
    {
        const Clock::time_point deadline = Clock::now() + kSetUpTime;
        while (!condition()) {
            if (Clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    // The window manager's home, where the tests keep a user's files.
    QTemporaryDir home_{qEnvironmentVariable("XDG_CACHE_HOME", QDir::tempPath()) + "/vorrel-x11-XXXXXX"};
    pid_t xvfb_ = 0;
    pid_t openbox_ = 0;
    std::string display_;
    xcb_connection_t* watch_ = nullptr;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_window_t panel_ = XCB_WINDOW_NONE;
    std::vector<Seen> seen_;
    bool ready_ = false;
    std::string error_;
};

} // namespace

class TestFormOnX11 : public QObject {
    Q_OBJECT
public:
    explicit TestFormOnX11(Desktop& desktop) : desktop_(desktop) {}

private Q_SLOTS:
    // clang-format off
    void firstShow_data()
    {
        QTest::addColumn<QList<int>>("strut"); // left, right, top, bottom
        QTest::addColumn<QRect>("area"); // the free area the window manager announces
        QTest::newRow("a panel at the top") << QList<int>{0, 0, 24, 0} << QRect(0, 24, 1024, 576);
        QTest::newRow("a dock on the left") << QList<int>{64, 0, 0, 0} << QRect(64, 0, 960, 600);
        QTest::newRow("panels at the top and bottom") << QList<int>{0, 0, 28, 40} << QRect(0, 28, 1024, 532);
    }
    // clang-format on
    void firstShow()
    {
        QFETCH(QList<int>, strut);
        QFETCH(QRect, area);
        QVERIFY(desktop_.Reserve(std::vector<uint32_t>(strut.begin(), strut.end()), area));
        QTRY_COMPARE(QGuiApplication::primaryScreen()->availableGeometry(), area);
        const std::size_t before = desktop_.Changes().size();

        TForm form;
        form.SetBounds(24, 29, 1063, 608);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const auto client = xcb_window_t(form.winId());
        const xcb_window_t frame = desktop_.TopLevelOf(client);
        QVERIFY(frame != XCB_WINDOW_NONE && frame != client);
        // The frame, as the window manager announces it, fills the free area.
        std::vector<uint32_t> extents;
        QTRY_VERIFY((extents = desktop_.FrameExtents(client)).size() == 4);
        const QMargins margins{int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3])};
        QTRY_COMPARE(form.size(), area.size().shrunkBy(margins));
        QTRY_COMPARE(QRect(form.mapToGlobal(QPoint(0, 0)), form.size()).marginsAdded(margins), area);

        // What the X server saw, from the window's creation on.
        const std::vector<Seen> seen(desktop_.Changes().begin() + std::ptrdiff_t(before), desktop_.Changes().end());
        std::optional<QRect> clientAtMap;
        QRect clientNow;
        bool frameMapped = false;
        QRect frameNow;
        QStringList log;
        for (const Seen& change : seen) {
            if (change.window == client && !change.outer.isNull())
                clientNow = change.outer;
            if (change.window == client && change.type == XCB_REPARENT_NOTIFY && !clientAtMap)
                clientAtMap = clientNow; // the window manager frames it when it asks to map
            if (change.window == frame && !change.outer.isNull())
                frameNow = change.outer;
            if (change.window == frame && change.type == XCB_MAP_NOTIFY)
                frameMapped = true;
            if (frameMapped && change.window == frame) {
                log << Describe(frameNow);
                QVERIFY2(area.contains(frameNow),
                         qPrintable("the frame at " + Describe(frameNow) + " reaches past " + Describe(area)));
            }
        }
        QVERIFY2(clientAtMap, "the window was never framed");
        QVERIFY(frameMapped);
        qInfo("mapped at %s; frame from its map on: %s", qPrintable(Describe(*clientAtMap)), qPrintable(log.join(' ')));
        // No larger at its map than where it ends.
        QVERIFY2(clientAtMap->width() <= form.width() && clientAtMap->height() <= form.height(),
                 qPrintable(QStringLiteral("mapped %1 x %2, then %3 x %4")
                                .arg(clientAtMap->width())
                                .arg(clientAtMap->height())
                                .arg(form.width())
                                .arg(form.height())));
    }

private:
    Desktop& desktop_;
};

int main(int argc, char** argv)
{
    // Destroyed last: the application leaves the X server before it ends.
    Desktop desktop;
    if (!desktop.Ready()) {
        std::fprintf(stderr, "no virtual desktop: %s\n", desktop.Error().c_str());
        return 1;
    }
    // Nothing of a desktop outside may reach the window: no session bus
    // (an address that fails at once, so none is started either).
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(desktop.Folder()) + "/no-bus");
    for (const char* name : {"WAYLAND_DISPLAY", "XAUTHORITY", "AT_SPI_BUS_ADDRESS", "QT_ACCESSIBILITY",
                             "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "SESSION_MANAGER"})
        qunsetenv(name);
    QApplication application(argc, argv);
    TestFormOnX11 test(desktop);
    return QTest::qExec(&test, argc, argv);
}

#include "test_form_on_x11.moc"
