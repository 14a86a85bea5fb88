#pragma once
// The built-in pictures of the window: the try sign board, the four plank
// buttons (released and pressed), the brown headings and the title.

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <cstdint>

namespace artgen {

/// Cream paint of the button letters.
inline constexpr QRgb kCream = 0xffdbdac5;
/// Brown of the headings.
inline constexpr QRgb kHeadingBrown = 0xff5f3708;
/// Brown of the title, a shade warmer than the headings.
inline constexpr QRgb kTitleBrown = 0xff643a08;

/// A released button lifts off the window with a soft shadow; a pressed one
/// sits 2 units lower and to the right, flat on it and slightly darker.
enum class Press { Released, Pressed };

/// The 200 x 130 weathered sign board with four nails and `text` on it.
QImage SignBoard(const QString& text, int scale, Press press, std::uint32_t seed);

/// A plank button: the short one is 170 x 50, the long one 255 x 50.
enum class Plank { Short, Long };
QImage PlankButton(Plank plank, const QString& text, int scale, Press press, std::uint32_t seed);

/// Brown rough capitals, no board, filling `box` of a white `size` picture.
QImage Heading(QSize size, const QString& text, const QRectF& box, int scale, std::uint32_t seed);

/// The 400 x 200 title: very tall, narrow brown capitals with a soft grey drop shadow.
QImage Title(const QString& text, int scale, std::uint32_t seed);

} // namespace artgen
