// How long the message dialog takes to open with a name of the name field's
// 32,767 characters (pasted): from building the box to its first frame on
// screen, N times, on the display the program finds (offscreen without one).
// Goal: within 0.2 s on a busy machine (about 0.1 s idle).
//
// Usage: bench_dialog_long_name [opens, default 10]

#include "toolkit/Dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int opens = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    // Words of every length, the longest wider than any screen.
    QString name;
    for (int word = 1; name.size() < 32767; word = word * 3 % 4001)
        name += QString(word, QLatin1Char('W')) + QLatin1Char(' ');
    name.truncate(32767);
    const QString text = name + QStringLiteral(", voer wel een letter in!");

    std::vector<double> ms;
    for (int i = 0; i < opens; ++i) {
        QElapsedTimer timer;
        timer.start();
        const std::unique_ptr<QMessageBox> box = toolkit::BuildMessageDialogBox(QStringLiteral("Vorrel"), text);
        box->setWindowModality(Qt::NonModal);
        box->show();
        if (!QTest::qWaitForWindowExposed(box.get(), 10000)) {
            std::fprintf(stderr, "the dialog did not show\n");
            return 1;
        }
        QCoreApplication::processEvents();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        box->hide();
    }
    std::sort(ms.begin(), ms.end());
    std::printf("message dialog with a 32,767-character name, %s, %d opens: median %.0f ms (min %.0f, max %.0f)\n",
                qPrintable(QGuiApplication::platformName()), opens, ms[ms.size() / 2], ms.front(), ms.back());
    return 0;
}
