// The program entry: start the application, create the main window, run the
// event loop. No command line, environment or settings are read.

#include "U_Vorrel.h"
#include "artwork/Artwork.h"
#include "toolkit/Application.h"

#include <QGuiApplication>

int main(int, char** argv)
{
    toolkit::TApplication application(argv[0]);
    application.Initialize();
    application.SetIcon(artwork::Path(QStringLiteral("MAINICON.ico")));
    // Lets a Wayland compositor match the window to its launcher and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("nl.vorrel.Vorrel"));
    application.CreateForm(Form1);
    application.Run();
    return 0;
}
