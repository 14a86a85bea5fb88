// The game with sound on, where the libcanberra the loader finds lacks one
// of the calls the sound player needs (the build makes one such library per
// call, each of whose calls aborts, and runs this test once with each): the
// player treats it as no library, so a whole game plays silently, with no
// report and no wait, and nothing of it is ever called.

#include "GameFixture.h"
#include "toolkit/CanberraPlayer.h"
#include "toolkit/SoundPlayer.h"

#include <QElapsedTimer>
#include <QTest>

#include <dlfcn.h>

class TestIncompleteSoundLibrary : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The library this run finds is the stand-in, and it loads.
    void initTestCase()
    {
        void* library = dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(library, dlerror());
        QVERIFY2(dlsym(library, "vorrel_canberra_standin"), "the system's libcanberra, not the stand-in");
        QVERIFY(dlsym(library, "ca_context_create") || dlsym(library, "ca_proplist_sets"));
        dlclose(library);
    }

    void playsSilentlyWithoutReport()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        // The system player the application installs, in place of the recorder's.
        auto recorderPlayer = toolkit::SetSoundPlayer(toolkit::CreateSystemSoundPlayer());
        QElapsedTimer timer;
        timer.start();
        game.start("Ans", 1, true);
        game.tryEach("AZP");
        const qint64 ms = timer.elapsed();
        toolkit::SetSoundPlayer(std::move(recorderPlayer));

        QCOMPARE(game.recorder().errors(), QStringList());
        QCOMPARE(game.recorder().messages().first(), QStringLiteral("Ans! Je hebt gewonnen! Goedzo!"));
        QCOMPARE(GamesWon, 1);
        QCOMPARE(toolkit::CountCanberraUse().contextsMade, 0);
        QCOMPARE(toolkit::CountCanberraUse().proplistsLive, 0);
        // The start's sound and the applause, with nothing to wait for.
        QVERIFY2(ms < 2000, qPrintable(QStringLiteral("took %1 ms").arg(ms)));
    }
};

QTEST_MAIN(TestIncompleteSoundLibrary)
#include "test_incomplete_sound_library.moc"
