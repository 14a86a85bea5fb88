// The application object: it installs the system sound player, and closing
// the main window by its frame ends the event loop, and so the program, with
// status 0; it must not take a second close or a quit.

#include "toolkit/Application.h"
#include "toolkit/Form.h"
#include "toolkit/SoundPlayer.h"

#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main()
{
    // Without an application nothing is installed, and nothing is heard.
    toolkit::PlaySound("bye.wav");
    if (toolkit::SetSoundPlayer(nullptr)) {
        std::fputs("a sound player was installed before the application\n", stderr);
        return 4;
    }
    toolkit::TApplication application("test_application");
    std::unique_ptr<toolkit::SoundPlayer> player = toolkit::SetSoundPlayer(nullptr);
    if (!player) {
        std::fputs("the application installed no sound player\n", stderr);
        return 5;
    }
    toolkit::SetSoundPlayer(std::move(player));

    application.Initialize();
    toolkit::TForm* form = nullptr;
    application.CreateForm(form);
    QTimer::singleShot(0, form, [form] { form->close(); });
    // A loop that outlives the close by this much has ignored it.
    QTimer::singleShot(20000, [] {
        std::fputs("the event loop went on after the window was closed\n", stderr);
        std::_Exit(3);
    });
    return application.Run();
}
