#include "Application.h"

#include "Accessible.h"
#include "CanberraPlayer.h"
#include "Dialogs.h"
#include "Form.h"

#include <QApplication>
#include <QDBusConnection>
#include <QEvent>
#include <QIcon>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <functional>
#include <utility>

namespace toolkit {

namespace {
// Runs `work` once the first frame of `window` has gone to the display: Qt
// paints an exposed window while it delivers the expose, so work queued from
// there runs after that paint; the display connection is flushed first, so
// the frame does not wait in its buffer for the work.
class OnceFirstFrameShown : public QObject {
public:
    OnceFirstFrameShown(QWindow* window, std::function<void()> work) : QObject(window), work_(std::move(work))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                // Only X11 has a connection (Qt's offscreen platform offers the
                // interface without one).
                auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
                if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr)
                    xcb_flush(connection);
                work_();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> work_;
};

} // namespace

void AfterFirstFrame(QWidget* window, std::function<void()> work)
{
    window->winId(); // the window's handle, made now if it is not yet
    QWindow* handle = window->windowHandle();
    if (handle && !handle->isExposed())
        new OnceFirstFrameShown(handle, std::move(work));
    else
        work();
}

TApplication::TApplication(const char* programName)
{
    argv_[0] = const_cast<char*>(programName);
    argv_[1] = nullptr;
    // Pixels go to the X server through its socket rather than shared memory:
    // with shared memory Qt waits for the server before it paints pixels it
    // sent before, a round trip that wakes two threads on every caret blink.
    // The game's repaints are small, so the copy costs next to nothing.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    // Qt reads once, when its accessibility bridge is made, whether assistive
    // technology is wanted, and never again: a screen reader turned on later
    // would find nothing. Kept on, the bridge joins the accessibility bus at
    // every start. It also spares the start Qt's synchronous reads of the bus
    // launcher's status, which a hung launcher answers only after 25 s each:
    // the bus address is then asked for without waiting. A user's own setting
    // of the switch stays.
    if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    app_ = std::make_unique<QApplication>(argc_, argv_);
    // Every text on screen is Dutch, Qt's own included, on any desktop. Qt's
    // translation is read from its own folder (a package of the system's);
    // where it is missing, Qt's texts stay English.
    qtTexts_ = std::make_unique<QTranslator>();
    if (qtTexts_->load(QStringLiteral("qtbase_nl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTexts_.get());
    InstallAccessibility();
    SetSoundPlayer(CreateSystemSoundPlayer());
    // Qt's accessibility bridge connects to the session bus when the first
    // control is made, and waits for it (without a bus address, the bus is
    // found by starting a helper program). Connecting here, on a thread of
    // its own, lets the main window's preparation run in the meantime.
    busConnecting_ = std::thread([] { QDBusConnection::sessionBus(); });
}

TApplication::~TApplication()
{
    busConnecting_.join();
    mainForm_.reset();
}

void TApplication::Initialize()
{
    SetApplicationTitle(TitleFromFileName(QCoreApplication::applicationFilePath()));
    // The main window's frame ends the program; a message dialog closing must not.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TApplication::SetIcon(const QString& fileName)
{
    iconFile_ = fileName;
}

void TApplication::AdoptMainForm(TForm* form)
{
    mainForm_.reset(form);
    form->OnClose = [] { QCoreApplication::quit(); };
    form->DoCreate();
}

int TApplication::Run()
{
    if (mainForm_) {
        mainForm_->show();
        // Reading the icon loads Qt's icon-engine and image plugins, which
        // the first frame does not need.
        if (!iconFile_.isNull())
            AfterFirstFrame(mainForm_.get(), [file = iconFile_] { QApplication::setWindowIcon(QIcon(file)); });
    }
    QApplication::exec();
    return 0;
}

void TApplication::Terminate()
{
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
}

} // namespace toolkit
