// Closing the main window by its frame ends the event loop, and so the
// program, with status 0; it must not take a second close or a quit.

#include "toolkit/Application.h"
#include "toolkit/Form.h"

#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main()
{
    toolkit::TApplication application("test_frame_close");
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
