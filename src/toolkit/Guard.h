#pragma once
// The guard every handler runs under: an exception leaving a handler goes to
// the default error report and the event loop goes on. While a handler runs
// or a dialog is open, the window takes no input.

#include "Exceptions.h"

#include <QString>

#include <exception>
#include <functional>

namespace toolkit {

/// The report's text: the message with a full stop added when its last
/// character sorts after the full stop.
QString ReportText(const QString& message);

/// The message an exception reports. The toolkit's own carry theirs; the
/// standard library's are told in the program's words instead, never by
/// their C++ names: out of memory (also a length beyond what can be had),
/// out of range and a system error by their system error code, anything
/// else as an input/output error.
QString MessageOf(const std::exception& error);

/// Reports an exception that left a handler: counts the failure, then shows
/// the error report unless the exception is EAbort.
void HandleException(const std::exception& error);

/// Runs a handler under the guard. Returns false when it ended in an exception.
bool RunGuarded(const std::function<void()>& handler);

/// How many handlers have failed since the program started: a press whose
/// handler, or any other, failed before its release runs no click.
unsigned FailedHandlerCount();

/// True while a handler runs (also inside the event loop of a dialog it
/// opened) or a message dialog or error report is open: the window then
/// takes no input, and nothing from outside may start another handler.
bool IsInputBlocked();

} // namespace toolkit
