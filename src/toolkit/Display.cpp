#include "Display.h"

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

std::string MissingDisplay(const char* platform, const char* x11, const char* wayland)
{
    const bool hasX11 = IsSet(x11);
    const bool hasWayland = IsSet(wayland);
    const std::vector<std::string_view> names = PlatformNames(platform);
    if (names.empty()) {
        // Qt picks X11 or Wayland from the session: either will do.
        if (hasX11 || hasWayland) {
            return {};
        }
        return "geen beeldscherm gevonden (DISPLAY en WAYLAND_DISPLAY zijn niet gezet)";
    }
    // Qt tries the names in turn; one that can open is enough. Platforms other
    // than X11 and Wayland (offscreen, vnc, linuxfb, ...) need no variable.
    std::string wanted;
    for (const std::string_view name : names) {
        const bool isX11 = name == "xcb";
        const bool isWayland = name.substr(0, 7) == "wayland";
        if ((!isX11 && !isWayland) || (isX11 && hasX11) || (isWayland && hasWayland)) {
            return {};
        }
        wanted += wanted.empty() ? "" : " of ";
        wanted += isX11 ? "DISPLAY" : "WAYLAND_DISPLAY";
    }
    return "geen beeldscherm gevonden (QT_QPA_PLATFORM=" + std::string(platform) + " vraagt om " + wanted
        + ", dat niet is gezet)";
}

std::string MissingDisplay()
{
    return MissingDisplay(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
}

} // namespace toolkit
