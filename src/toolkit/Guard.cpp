#include "Guard.h"

#include "Dialogs.h"

#include <cerrno>
#include <new>
#include <stdexcept>
#include <system_error>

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

QString MessageOf(const std::exception& error)
{
    if (auto* ours = dynamic_cast<const Exception*>(&error))
        return ours->Message();
    // The standard library's texts name its own types and functions
    // ("std::bad_alloc", "vector::_M_range_check"), which mean nothing to the
    // player.
    int errorCode = EIO;
    if (dynamic_cast<const std::bad_alloc*>(&error) || dynamic_cast<const std::length_error*>(&error))
        errorCode = ENOMEM;
    else if (dynamic_cast<const std::out_of_range*>(&error) || dynamic_cast<const std::range_error*>(&error)
             || dynamic_cast<const std::overflow_error*>(&error) || dynamic_cast<const std::underflow_error*>(&error))
        errorCode = ERANGE;
    else if (auto* system = dynamic_cast<const std::system_error*>(&error)) {
        const std::error_code code = system->code();
        if ((code.category() == std::generic_category() || code.category() == std::system_category())
            && code.value() > 0)
            errorCode = code.value();
    }
    return SystemErrorMessage(errorCode);
}

void HandleException(const std::exception& error)
{
    ++handlersFailed;
    if (dynamic_cast<const EAbort*>(&error))
        return;
    ShowErrorReport(ReportText(MessageOf(error)));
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
    } catch (...) {
        // Nothing of the kind is thrown in our code; a library's would
        // otherwise end the program.
        HandleException(std::runtime_error(std::string()));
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
