// The program entry: start the application, create the main window, run the
// event loop. No command line or settings are read; the environment only to
// see whether there is a display to open.

#include "U_Vorrel.h"
#include "artwork/Artwork.h"
#include "toolkit/Application.h"
#include "toolkit/Display.h"

#include <QGuiApplication>

#include <cstdio>

int main(int, char** argv)
{
    if (const std::string missing = toolkit::MissingDisplay(); !missing.empty()) {
        std::fprintf(stderr, "vorrel: %s; het spel heeft een grafisch bureaublad nodig.\n", missing.c_str());
        return 1;
    }
    toolkit::TApplication application(argv[0]);
    application.Initialize();
    application.SetIcon(artwork::Path(QStringLiteral("MAINICON.ico")));
    // Lets a Wayland compositor match the window to its launcher and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(VORREL_APP_ID));
    application.CreateForm(Form1);
    application.Run();
    return 0;
}
