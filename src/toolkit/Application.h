#pragma once
// TApplication: the one application object. It owns the Qt application, runs
// the event loop, and is the guard that every handler runs under: an
// exception leaving a handler goes to the default error report and the loop
// goes on.

#include "Exceptions.h"

#include <QString>

#include <functional>
#include <memory>
#include <thread>

class QApplication;

namespace toolkit {

class TForm;

/// The title made from a program file's name: the directory removed, cut at
/// the first full stop, every character after the first in lower case.
QString TitleFromFileName(const QString& path);

/// The application title shown by the message dialog and the error report.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

/// The report's text: the message with a full stop added when its last
/// character sorts after the full stop.
QString ReportText(const QString& message);

/// Reports an exception that left a handler: cancels any mouse capture, then
/// shows the error report unless the exception is EAbort.
void HandleException(const std::exception& error);

/// Runs a handler under the guard. Returns false when it ended in an exception.
bool RunGuarded(const std::function<void()>& handler);

/// True while a handler runs (also inside the event loop of a dialog it
/// opened) or a message dialog or error report is open: the window then
/// takes no input, and nothing from outside may start another handler.
bool IsInputBlocked();

class TApplication {
public:
    /// Qt is given only the program's own name, so no command-line option can
    /// change the program.
    explicit TApplication(const char* programName);
    ~TApplication();

    void Initialize();
    /// The application icon, read from this file once the main window shows.
    void SetIcon(const QString& fileName);

    /// Creates the main window, stores it in `ref` and then runs its creation
    /// handler under the guard.
    template <class F>
    void CreateForm(F*& ref)
    {
        ref = new F();
        AdoptMainForm(ref);
    }

    /// Shows the main window and handles events until Terminate.
    int Run();
    /// Queues the end of the event loop; the running handler returns first.
    static void Terminate();

private:
    void AdoptMainForm(TForm* form);

    int argc_ = 1;
    char* argv_[2];
    QString iconFile_;
    std::thread busConnecting_;
    std::unique_ptr<QApplication> app_;
    std::unique_ptr<TForm> mainForm_;
};

} // namespace toolkit
