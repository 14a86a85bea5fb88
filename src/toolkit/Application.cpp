#include "Application.h"

#include "Controls.h"
#include "Dialogs.h"
#include "Form.h"

#include <QApplication>
#include <QDBusConnection>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace toolkit {

namespace {
QString& titleStorage()
{
    static QString title;
    return title;
}

int handlersRunning = 0;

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

QString TitleFromFileName(const QString& path)
{
    QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

QString ApplicationTitle()
{
    QString& title = titleStorage();
    if (title.isNull() && QCoreApplication::instance())
        title = TitleFromFileName(QCoreApplication::applicationFilePath());
    return title;
}

void SetApplicationTitle(const QString& title)
{
    titleStorage() = title;
}

QString ReportText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void HandleException(const std::exception& error)
{
    TImage::CancelMouseCapture();
    if (dynamic_cast<const EAbort*>(&error))
        return;
    if (auto* ours = dynamic_cast<const Exception*>(&error))
        ShowErrorReport(ReportText(ours->Message()));
    else
        ShowErrorReport(ReportText(QString::fromLocal8Bit(error.what())));
}

bool RunGuarded(const std::function<void()>& handler)
{
    // Counted until the error report of a failing handler is closed too.
    struct Running {
        Running() { ++handlersRunning; }
        ~Running() { --handlersRunning; }
    } running;
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        HandleException(error);
    }
    return false;
}

bool IsInputBlocked()
{
    return handlersRunning > 0 || IsDialogOpen();
}

TApplication::TApplication(const char* programName)
{
    argv_[0] = const_cast<char*>(programName);
    argv_[1] = nullptr;
    app_ = std::make_unique<QApplication>(argc_, argv_);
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
