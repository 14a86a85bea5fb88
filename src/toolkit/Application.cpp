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

#include <utility>

namespace toolkit {

namespace {
// Reading an icon loads Qt's icon-engine and image plugins, which the
// window's first frame does not need: the icon is read and given to the
// application (and so to its windows) once the main window is on screen.
class IconOnceShown : public QObject {
public:
    IconOnceShown(QWindow* window, QString fileName) : QObject(window), fileName_(std::move(fileName))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QApplication::setWindowIcon(QIcon(fileName_));
            deleteLater();
        }
        return false;
    }

private:
    QString fileName_;
};

// Gives the application the icon in `fileName` once `window` is on screen.
void GiveIconOnceShown(QWidget* window, const QString& fileName)
{
    if (fileName.isNull())
        return;
    QWindow* handle = window->windowHandle();
    if (handle && !handle->isExposed())
        new IconOnceShown(handle, fileName);
    else
        QApplication::setWindowIcon(QIcon(fileName));
}

} // namespace

TApplication::TApplication(const char* programName)
{
    argv_[0] = const_cast<char*>(programName);
    argv_[1] = nullptr;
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
        GiveIconOnceShown(mainForm_.get(), iconFile_);
    }
    QApplication::exec();
    return 0;
}

void TApplication::Terminate()
{
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
}

} // namespace toolkit
