#include "Application.h"

#include "Controls.h"
#include "Dialogs.h"
#include "Form.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

namespace toolkit {

namespace {
QString& titleStorage()
{
    static QString title;
    return title;
}

int handlersRunning = 0;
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
}

TApplication::~TApplication()
{
    mainForm_.reset();
}

void TApplication::Initialize()
{
    SetApplicationTitle(TitleFromFileName(QCoreApplication::applicationFilePath()));
    // The main window's frame ends the program; a message dialog closing must not.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TApplication::SetIcon(const QIcon& icon)
{
    QApplication::setWindowIcon(icon);
}

void TApplication::AdoptMainForm(TForm* form)
{
    mainForm_.reset(form);
    form->OnClose = [] { QCoreApplication::quit(); };
    form->DoCreate();
}

int TApplication::Run()
{
    if (mainForm_)
        mainForm_->show();
    QApplication::exec();
    return 0;
}

void TApplication::Terminate()
{
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
}

} // namespace toolkit
