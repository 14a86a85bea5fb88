// Whether a display is there for the platform Qt would open: the rules that
// decide between starting the game and the one-line message.

#include "toolkit/Display.h"

#include <QTest>

using toolkit::MissingDisplay;

class TestDisplay : public QObject {
    Q_OBJECT

private slots:
    void eitherDisplayWillDoWithoutAPlatform()
    {
        QVERIFY(MissingDisplay(nullptr, ":0", nullptr).empty());
        QVERIFY(MissingDisplay(nullptr, nullptr, "wayland-0").empty());
        QVERIFY(MissingDisplay("", ":0", "").empty());
    }

    void nothingSetNamesBothVariables()
    {
        const std::string missing = MissingDisplay(nullptr, nullptr, nullptr);
        QVERIFY(missing.find("DISPLAY en WAYLAND_DISPLAY") != std::string::npos);
        // An empty variable is as good as none.
        QCOMPARE(MissingDisplay("", "", ""), missing);
        // A list without a name leaves the choice to Qt, as no list does.
        QCOMPARE(MissingDisplay(";", nullptr, nullptr), missing);
    }

    void aNamedPlatformNeedsItsOwnVariable()
    {
        QVERIFY(MissingDisplay("xcb", ":0", nullptr).empty());
        QVERIFY(!MissingDisplay("xcb", nullptr, "wayland-0").empty());
        QVERIFY(MissingDisplay("wayland-egl", nullptr, "wayland-0").empty());
        QVERIFY(!MissingDisplay("wayland", ":0", nullptr).empty());
        QVERIFY(MissingDisplay("xcb:nomitshm", ":0", nullptr).empty());
        QCOMPARE(MissingDisplay("xcb", nullptr, nullptr),
                 std::string("geen beeldscherm gevonden (QT_QPA_PLATFORM=xcb vraagt om DISPLAY, dat niet is gezet)"));
    }

    void oneOpenablePlatformInAListIsEnough()
    {
        QVERIFY(MissingDisplay("wayland;xcb", ":0", nullptr).empty());
        QVERIFY(MissingDisplay("xcb;offscreen", nullptr, nullptr).empty());
        const std::string missing = MissingDisplay("wayland;xcb", nullptr, nullptr);
        QVERIFY(missing.find("WAYLAND_DISPLAY of DISPLAY") != std::string::npos);
    }

    void platformsWithoutADisplayVariableOpen()
    {
        QVERIFY(MissingDisplay("offscreen", nullptr, nullptr).empty());
        QVERIFY(MissingDisplay("vnc:size=800x600", nullptr, nullptr).empty());
    }
};

QTEST_GUILESS_MAIN(TestDisplay)
#include "test_display.moc"
