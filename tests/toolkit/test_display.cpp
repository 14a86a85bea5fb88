// Whether a display is there for the platform Qt would open: the rules that
// decide between starting the game and the one-line message.

#include "toolkit/Display.h"

#include <QFileInfo>
#include <QTest>

using toolkit::MissingDisplay;

namespace {

int serversAsked = 0;

// Passed to MissingDisplay as its last argument in place of a real connection attempt. It ignores
// the name it is given, so with it only the variables and the platform decide the outcome.
bool EveryServerAnswers(const char*)
{
    ++serversAsked;
    return true;
}

// The counterpart for a display that is set but dead. It counts as well, because a test must be
// able to tell "asked and refused" from "not asked".
bool NoServerAnswers(const char*)
{
    ++serversAsked;
    return false;
}

} // namespace

// The tests hand platform, DISPLAY and WAYLAND_DISPLAY to MissingDisplay as arguments, in that
// order, so they need not change the environment of the process. An empty result means the game
// can start; any other result is the line to show.
class TestDisplay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function and again before each data row, so every row
    // starts counting at zero.
    void init() { serversAsked = 0; }

    void eitherDisplayWillDoWithoutAPlatform()
    {
        QVERIFY(MissingDisplay(nullptr, ":0", nullptr, EveryServerAnswers).empty());
        QVERIFY(MissingDisplay(nullptr, nullptr, "wayland-0", EveryServerAnswers).empty());
        // An empty platform counts as no platform, and an empty WAYLAND_DISPLAY does not stand in
        // the way of a DISPLAY that is set.
        QVERIFY(MissingDisplay("", ":0", "", EveryServerAnswers).empty());
    }

    void nothingSetNamesBothVariables()
    {
        const std::string missing = MissingDisplay(nullptr, nullptr, nullptr, EveryServerAnswers);
        QCOMPARE(missing, std::string("geen beeldscherm gevonden (DISPLAY en WAYLAND_DISPLAY zijn niet ingesteld)"));
        // An empty variable is as good as none.
        QCOMPARE(MissingDisplay("", "", "", EveryServerAnswers), missing);
        // A list without a name leaves the choice to Qt, as no list does.
        QCOMPARE(MissingDisplay(";", nullptr, nullptr, EveryServerAnswers), missing);
    }

    void aNamedPlatformNeedsItsOwnVariable()
    {
        QVERIFY(MissingDisplay("xcb", ":0", nullptr, EveryServerAnswers).empty());
        // The other kind of display is no substitute: Wayland is there, but xcb cannot use it.
        QVERIFY(!MissingDisplay("xcb", nullptr, "wayland-0", EveryServerAnswers).empty());
        QVERIFY(MissingDisplay("wayland-egl", nullptr, "wayland-0", EveryServerAnswers).empty());
        QVERIFY(!MissingDisplay("wayland", ":0", nullptr, EveryServerAnswers).empty());
        QVERIFY(MissingDisplay("xcb:nomitshm", ":0", nullptr, EveryServerAnswers).empty());
        QCOMPARE(
            MissingDisplay("xcb", nullptr, nullptr, EveryServerAnswers),
            std::string("geen beeldscherm gevonden (QT_QPA_PLATFORM=xcb vraagt om DISPLAY, die niet is ingesteld)"));
    }

    void oneOpenablePlatformInAListIsEnough()
    {
        // The first entry has no display here, so the answer has to come from the second.
        QVERIFY(MissingDisplay("wayland;xcb", ":0", nullptr, EveryServerAnswers).empty());
        QVERIFY(MissingDisplay("xcb;offscreen", nullptr, nullptr, EveryServerAnswers).empty());
        const std::string missing = MissingDisplay("wayland;xcb", nullptr, nullptr, EveryServerAnswers);
        // The variables are named in the order of the platforms in the list, joined by "of".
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
        const std::string missing = MissingDisplay(platform.constData(), x11 ? ":0" : nullptr,
                                                   wayland ? "wayland-0" : nullptr, EveryServerAnswers);
        // No wanted variable means the platform opens, and then there is no sentence to build.
        if (wanted.isEmpty()) {
            QCOMPARE(missing, std::string());
            return;
        }
        // The line repeats the platform value whole, options included, though only its kind picks
        // the variable: "xcb:nomitshm" without a DISPLAY gives "QT_QPA_PLATFORM=xcb:nomitshm
        // vraagt om DISPLAY, die niet is ingesteld". The ending turns plural once two variables
        // are joined by "of".
        QCOMPARE(missing,
                 "geen beeldscherm gevonden (QT_QPA_PLATFORM=" + platform.toStdString() + " vraagt om "
                     + wanted.toStdString()
                     + (wanted.contains(" of ") ? ", maar geen daarvan is ingesteld)" : ", die niet is ingesteld)"));
    }

    void platformsWithoutADisplayVariableOpen()
    {
        QVERIFY(MissingDisplay("offscreen", nullptr, nullptr, EveryServerAnswers).empty());
        QVERIFY(MissingDisplay("vnc:size=800x600", nullptr, nullptr, EveryServerAnswers).empty());
    }

    // DISPLAY is set but its X server does not answer. `missing` is the line's
    // text, or empty where the game starts; `asks` whether the X server had
    // to be asked at all.
    void aDisplayThatDoesNotAnswerIsNone_data()
    {
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<QByteArray>("wayland");
        QTest::addColumn<QString>("missing");
        QTest::addColumn<bool>("asks");
        const QString dead = "de X-server uit DISPLAY reageert niet";
        // A null QByteArray stands for a variable that is not set; the test turns it into a null
        // pointer.
        QTest::newRow("no platform") << QByteArray() << QByteArray() << "geen beeldscherm gevonden (" + dead + ")"
                                     << true;
        QTest::newRow("xcb") << QByteArray("xcb") << QByteArray()
                             << "geen beeldscherm gevonden (QT_QPA_PLATFORM=xcb vraagt om DISPLAY; " + dead + ")"
                             << true;
        QTest::newRow("wayland or xcb, neither there")
            << QByteArray("wayland;xcb") << QByteArray()
            << "geen beeldscherm gevonden (QT_QPA_PLATFORM=wayland;xcb vraagt om WAYLAND_DISPLAY of DISPLAY; " + dead
                + ")"
            << true;
        // Wherever Wayland or another platform will do, X is not even asked.
        QTest::newRow("Wayland session") << QByteArray() << QByteArray("wayland-0") << QString() << false;
        QTest::newRow("wayland first") << QByteArray("wayland;xcb") << QByteArray("wayland-0") << QString() << false;
        QTest::newRow("offscreen") << QByteArray("offscreen") << QByteArray() << QString() << false;
        // The order of the list shows in the last column: xcb comes first, so its server is asked
        // and stays silent, and then offscreen opens after all. In the row "wayland first" the
        // search ends before xcb is reached.
        QTest::newRow("offscreen after xcb") << QByteArray("xcb;offscreen") << QByteArray() << QString() << true;
    }

    void aDisplayThatDoesNotAnswerIsNone()
    {
        QFETCH(QByteArray, platform);
        QFETCH(QByteArray, wayland);
        QFETCH(QString, missing);
        QFETCH(bool, asks);
        // constData() of a null QByteArray points to an empty string and is not null itself, so an
        // unset variable has to be translated by hand.
        const char* platformValue = platform.isNull() ? nullptr : platform.constData();
        const char* waylandValue = wayland.isNull() ? nullptr : wayland.constData();
        QCOMPARE(QString::fromStdString(MissingDisplay(platformValue, ":93", waylandValue, NoServerAnswers)), missing);
        QCOMPARE(serversAsked > 0, asks);
        // The same display answering starts the game.
        QVERIFY(MissingDisplay(platformValue, ":93", waylandValue, EveryServerAnswers).empty());
    }

    // The results are dropped, as only the counter matters here. It adds up both calls, so a
    // question asked for either the null or the empty DISPLAY fails the test.
    void anUnsetDisplayIsNeverAsked()
    {
        MissingDisplay(nullptr, nullptr, nullptr, EveryServerAnswers);
        MissingDisplay("xcb", "", nullptr, EveryServerAnswers);
        QCOMPARE(serversAsked, 0);
    }

    void noServerAnswersWhereThereIsNone()
    {
        // A display number with neither socket nor lock file has no server.
        int number = 93;
        // Either trace rules a number out: with a socket X93 or a lock file .X93-lock present, the
        // search goes on to 94.
        while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))
               || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            ++number;
        QVERIFY(!toolkit::XServerAnswers(QByteArray(":" + QByteArray::number(number)).constData()));
        // A name that is not in the form of a display must also give a plain false.
        QVERIFY(!toolkit::XServerAnswers("no display at all"));
    }
};

// The guiless main creates a QCoreApplication, which loads no platform plugin, so these tests run
// on a machine without a display too.
QTEST_GUILESS_MAIN(TestDisplay)
#include "test_display.moc"
