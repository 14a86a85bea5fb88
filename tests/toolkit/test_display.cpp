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

    // A name with a variant (wayland-egl) or with options after a colon
    // (xcb:nomitshm) asks for the display of its kind, as the bare name does:
    // missed, Qt would abort where the one-line message belongs.
    // clang-format off
    void variantsAndOptionsNeedTheirOwnVariable_data()
    {
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<bool>("x11");
        QTest::addColumn<bool>("wayland");
        QTest::addColumn<QByteArray>("wanted"); // empty: it opens
        QTest::newRow("wayland-egl without a display") << QByteArray("wayland-egl") << false << false << QByteArray("WAYLAND_DISPLAY");
        QTest::newRow("wayland-egl with X11 only") << QByteArray("wayland-egl") << true << false << QByteArray("WAYLAND_DISPLAY");
        QTest::newRow("wayland-egl with Wayland") << QByteArray("wayland-egl") << false << true << QByteArray();
        QTest::newRow("wayland with options, X11 only") << QByteArray("wayland:nocsd") << true << false << QByteArray("WAYLAND_DISPLAY");
        QTest::newRow("xcb with options without a display") << QByteArray("xcb:nomitshm") << false << false << QByteArray("DISPLAY");
        QTest::newRow("xcb with options, Wayland only") << QByteArray("xcb:nomitshm") << false << true << QByteArray("DISPLAY");
        QTest::newRow("xcb with options and X11") << QByteArray("xcb:nomitshm") << true << false << QByteArray();
        QTest::newRow("both with options, none there") << QByteArray("wayland-egl:nocsd;xcb:nomitshm") << false << false
                                                        << QByteArray("WAYLAND_DISPLAY of DISPLAY");
        QTest::newRow("both with options, X11 there") << QByteArray("wayland-egl;xcb:nomitshm") << true << false << QByteArray();
        QTest::newRow("offscreen with options") << QByteArray("offscreen:freetype") << false << false << QByteArray();
    }
    // clang-format on
    void variantsAndOptionsNeedTheirOwnVariable()
    {
        QFETCH(QByteArray, platform);
        QFETCH(bool, x11);
        QFETCH(bool, wayland);
        QFETCH(QByteArray, wanted);
        const std::string missing =
            MissingDisplay(platform.constData(), x11 ? ":0" : nullptr, wayland ? "wayland-0" : nullptr);
        if (wanted.isEmpty()) {
            QCOMPARE(missing, std::string());
            return;
        }
        QCOMPARE(missing,
                 "geen beeldscherm gevonden (QT_QPA_PLATFORM=" + platform.toStdString() + " vraagt om "
                     + wanted.toStdString() + ", dat niet is gezet)");
    }

    void platformsWithoutADisplayVariableOpen()
    {
        QVERIFY(MissingDisplay("offscreen", nullptr, nullptr).empty());
        QVERIFY(MissingDisplay("vnc:size=800x600", nullptr, nullptr).empty());
    }
};

QTEST_GUILESS_MAIN(TestDisplay)
#include "test_display.moc"
