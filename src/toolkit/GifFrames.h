#pragma once
// GifFrames: the frames of a GIF read one after the other with giflib and
// composed by the GIF89a rules (disposal, transparency, interlacing) on a
// canvas of the logical screen's size, which starts transparent. Each step
// touches only the frame's own rectangle, so a caller repaints just that.

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>

#include <array>
#include <optional>
#include <vector>

struct GifFileType;

namespace toolkit {

class GifFrames {
public:
    explicit GifFrames(QByteArray bytes);
    ~GifFrames();
    GifFrames(const GifFrames&) = delete;
    GifFrames& operator=(const GifFrames&) = delete;

    /// Goes back before frame 0 with a transparent canvas; false when the
    /// bytes are not a GIF.
    bool restart();

    /// Composes the next frame and returns the rectangle of the canvas that
    /// changed; nothing after the last frame or at a damaged one.
    std::optional<QRect> next();

    /// The size of the logical screen, read from the header: known before
    /// any frame is composed; empty when the bytes are not a GIF.
    QSize screen() const;
    /// The composed picture. It holds colour indices (a quarter of the
    /// memory) while every frame draws from the global colour table with one
    /// and the same transparent index, which then stands for "nothing drawn";
    /// it holds premultiplied colours from the first frame that does not.
    const QImage& canvas() const { return canvas_; }
    /// The delay of the frame last composed, in milliseconds (0: none given).
    int delay() const { return delay_; }

private:
    using Line = std::vector<unsigned char>;

    static int read(GifFileType* gif, unsigned char* buffer, int length);
    void close();
    void prepareCanvas(int transparent);
    void putIndices(int left, int y, const Line& line, int colourCount);
    void putLine(int left, int y, const Line& line, const std::array<QRgb, 256>& colours);
    void fill(const QRect& rect);
    void draw(const QRect& rect, const QImage& part);

    QByteArray bytes_;
    qsizetype offset_ = 0;
    GifFileType* gif_ = nullptr;
    QImage canvas_;
    QImage saved_; // what a frame that restores the previous picture covered
    QRect lastRect_;
    int disposal_ = 0; // what the last frame asked for its rectangle (giflib's disposal modes)
    int delay_ = 0;
    bool fresh_ = true; // the next frame is the first of a cycle
    int blank_ = -1; // on an index canvas: the index of "nothing drawn"; -1 on a colour canvas
};

} // namespace toolkit
