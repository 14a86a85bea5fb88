/*
 * Runs handlers so that a std::exception leaving one ends in an error report, and keeps the counts
 * of running and failed handlers that input blocking and click handling rely on.
 */
#include "Guard.h"

#include "Dialogs.h"

namespace toolkit {
namespace {
// A count, not a flag, because handlers can nest.
int handlersRunning = 0;
unsigned handlersFailed = 0;
} // namespace

QString ReportText(const QString& message)
{
    // "Done" becomes "Done.", but "Done!" stays, as "!" sorts before the full stop.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void HandleException(const std::exception& error)
{
    // Counted before the EAbort test, so silent aborts count as failures too.
    ++handlersFailed;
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

unsigned FailedHandlerCount()
{
    return handlersFailed;
}

bool IsInputBlocked()
{
    return handlersRunning > 0 || IsDialogOpen();
}

} // namespace toolkit
