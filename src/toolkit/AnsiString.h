#pragma once
// Text inside the game is single bytes of the Windows-1252 code page, compared
// by byte value. AnsiToUnicode and UnicodeToAnsi are the only place where such
// bytes meet Qt's Unicode strings.

#include <QString>
#include <string>

namespace toolkit {

using AnsiString = std::string;

/// Windows-1252 bytes to Unicode. The five bytes the code page leaves
/// undefined map to the C1 control characters of the same value.
QString AnsiToUnicode(const AnsiString& bytes);

/// Unicode to Windows-1252 bytes; a character the code page lacks becomes '?'.
AnsiString UnicodeToAnsi(const QString& text);

} // namespace toolkit

namespace toolkit {
/// Upper-cases the bytes a to z only; every other byte, letters with
/// diacritics included, stays as it is.
AnsiString UpperCase(AnsiString text);
} // namespace toolkit
