#include "Display.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>
#include <vector>

namespace toolkit {

namespace {

bool IsSet(const char* value)
{
    return value != nullptr && *value != '\0';
}

// The platform names in QT_QPA_PLATFORM, without their options.
std::vector<std::string_view> PlatformNames(const char* platform)
{
    std::vector<std::string_view> result;
    std::string_view names = platform != nullptr ? platform : "";
    while (!names.empty()) {
        const std::size_t end = names.find(';');
        std::string_view name = names.substr(0, end);
        names = end == std::string_view::npos ? std::string_view() : names.substr(end + 1);
        name = name.substr(0, name.find(':'));
        if (!name.empty()) {
            result.push_back(name);
        }
    }
    return result;
}

} // namespace

bool XServerAnswers(const char* display)
{
    // The same call Qt's X11 platform makes first; a server that is not
    // there, or turns us away, leaves the connection in an error state.
    xcb_connection_t* connection = xcb_connect(display, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

std::string MissingDisplay(const char* platform, const char* x11, const char* wayland, XServerCheck answers)
{
    const bool hasX11 = IsSet(x11);
    const bool hasWayland = IsSet(wayland);
    // A DISPLAY whose server does not answer is as good as none: Qt's X11
    // platform would fail to connect and abort. X is asked only when Qt
    // would have to open it, so a Wayland session never waits on X (or
    // starts an X server on demand) for this check. A named Wayland display
    // is taken at its word: Qt's Wayland platform is an optional package.
    bool deadX11 = false;
    const auto x11Answers = [&] {
        if (!hasX11)
            return false;
        if (answers(x11))
            return true;
        deadX11 = true;
        return false;
    };
    const std::vector<std::string_view> names = PlatformNames(platform);
    if (names.empty()) {
        // Qt picks X11 or Wayland from the session: either will do.
        if (hasWayland || x11Answers()) {
            return {};
        }
        if (deadX11) {
            return "geen beeldscherm gevonden (de X-server uit DISPLAY reageert niet)";
        }
        return "geen beeldscherm gevonden (DISPLAY en WAYLAND_DISPLAY zijn niet ingesteld)";
    }
    // Qt tries the names in turn; one that can open is enough. Platforms other
    // than X11 and Wayland (offscreen, vnc, linuxfb, ...) need no variable.
    std::string wanted;
    int variables = 0;
    for (const std::string_view name : names) {
        const bool isX11 = name == "xcb";
        const bool isWayland = name.substr(0, 7) == "wayland";
        if ((!isX11 && !isWayland) || (isWayland && hasWayland) || (isX11 && x11Answers())) {
            return {};
        }
        wanted += wanted.empty() ? "" : " of ";
        ++variables;
        wanted += isX11 ? "DISPLAY" : "WAYLAND_DISPLAY";
    }
    return "geen beeldscherm gevonden (QT_QPA_PLATFORM=" + std::string(platform) + " vraagt om " + wanted
        + (deadX11              ? "; de X-server uit DISPLAY reageert niet)"
           : variables == 1     ? ", die niet is ingesteld)"
                                : ", maar geen daarvan is ingesteld)");
}

std::string MissingDisplay()
{
    return MissingDisplay(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
}

} // namespace toolkit
