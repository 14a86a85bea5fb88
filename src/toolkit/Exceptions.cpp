/*
 * Builds error text from a system code, the full message wrapping the trimmed description.
 */
#include "Exceptions.h"

#include <cstring>

namespace toolkit {

QString SystemErrorText(int errorCode)
{
    QString text = QString::fromLocal8Bit(std::strerror(errorCode));
    qsizetype length = text.size();
    // Testing the length first stops an all-blank text before index -1.
    while (length > 0
           && (text[length - 1] <= QLatin1Char(' ') || text[length - 1] == QLatin1Char('.')
               || text[length - 1] == QChar(0x7f)))
        --length;
    text.truncate(length);
    return text;
}

QString SystemErrorMessage(int errorCode)
{
    // The code goes in first: its digits bring no new place marker.
    return QStringLiteral("System Error.  Code: %1.\n%2").arg(errorCode).arg(SystemErrorText(errorCode));
}

} // namespace toolkit
