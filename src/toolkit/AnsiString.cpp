/*
 * Converts text between Windows-1252 and Unicode one character at a time, with one table serving
 * both directions: indexed by byte on the way out, searched by code point on the way back. Every
 * byte survives the round trip, but a character outside the code page does not.
 */
#include "AnsiString.h"

#include <QList>

#include <array>

namespace toolkit {
namespace {

// Unicode of the bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t toUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return byte;
}

char toAnsi(uint code)
{
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return static_cast<char>(code);
    // The euro sign 0x20AC sits at index 0 and gives byte 0x80; 0x0081 stands for itself and is
    // found here too.
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == code)
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

QString AnsiToUnicode(const AnsiString& bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (char byte : bytes)
        text.append(QChar(toUnicode(static_cast<unsigned char>(byte))));
    return text;
}

AnsiString UnicodeToAnsi(const QString& text)
{
    AnsiString bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    // Whole code points are taken, so a surrogate pair becomes one '?' instead of two.
    for (const uint code : text.toUcs4())
        bytes.push_back(toAnsi(code));
    return bytes;
}

} // namespace toolkit

namespace toolkit {
AnsiString UpperCase(AnsiString text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}
} // namespace toolkit
