#pragma once
// Writes GIF89a animations through giflib: frames of palette indices, each
// with its own rectangle, delay, disposal and transparent index, and if asked
// interlaced or with a colour table of its own. The artwork generator's start
// animation and the tests' small animations are written here; for the tests
// a global colour table can also be cut shorter than the pixels' codes.

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>

#include <gif_lib.h>

#include <optional>
#include <vector>

namespace formats::gif {

/// One frame: a rectangle of palette indices.
struct Frame {
    QRect rect;
    std::vector<GifPixelType> pixels; // row by row, top row first
    int delay; // hundredths of a second
    int disposal = DISPOSE_DO_NOT; // what happens to the frame's rectangle before the next frame
    int transparent = 255; // the index that draws nothing
    bool interlaced = false; // rows stored in the four passes of an interlaced image
    std::vector<GifColorType> colours = {}; // a local colour table (2, 4, ... entries); empty: none
};

/// What the file starts with.
struct Screen {
    QSize size;
    std::vector<GifColorType> colours; // the global colour table: 2, 4, ... 256 entries
    int background = 0; // index of the background colour
    bool loopForever = false; // a NETSCAPE2.0 extension that repeats the animation endlessly
};

/// Writes one animation frame by frame into memory.
class Writer {
public:
    explicit Writer(const Screen& screen);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    /// Adds the next frame; false when giflib refused it (see error()).
    bool addFrame(const Frame& frame);

    /// Ends the file and returns all its bytes; nothing when a step failed.
    std::optional<QByteArray> finish();

    /// What went wrong first, empty while nothing has.
    const QString& error() const { return error_; }

private:
    bool check(int result, const char* what);

    QByteArray bytes_;
    GifFileType* gif_ = nullptr;
    QString error_;
};

/// A whole animation at once; nothing when giflib refused a step, `error`
/// (when given) then says which.
std::optional<QByteArray> encode(const Screen& screen, const std::vector<Frame>& frames, QString* error = nullptr);

/// Cuts the global colour table of a file written with 256 colours down to
/// its first `colourCount` entries (a power of two), leaving the frames'
/// 8-bit codes as they are: indices past the table, which a decoder must draw
/// as nothing. (giflib would also cut the codes.) False when `bytes` has no
/// such table or `colourCount` is no power of two.
bool shrinkColourTable(QByteArray& bytes, int colourCount);

} // namespace formats::gif
