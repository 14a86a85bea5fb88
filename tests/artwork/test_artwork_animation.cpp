// The start animation is a looping GIF89a of 122 frames of 100 ms with one
// global palette: a white square, then the gallows and the hanged man built up
// part by part, each part fading in, then the whole fading back to white.
// Checked on the raw bytes (block order, flags) and on the decoded frames.

#include "BmpFile.h"
#include "TestFiles.h"

#include <QFile>
#include <QtTest>

#include <gif_lib.h>

#include <vector>

namespace {

const QString kAnimation = PathFromEnvironment("VORREL_ARTWORK_DIR") + "/vorrel.gif";
const QString kPictures = PathFromEnvironment("VORREL_DATA_DIR");
constexpr int kSize = 400;
constexpr int kFrames = 122;
constexpr int kWhiteIndex = 88;
constexpr int kTransparentIndex = 255;

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One block of the file's stream, in file order.
struct Block {
    enum Kind { Extension, Image, Trailer } kind;
    int at;
    int label = 0; // extensions
    std::vector<QByteArray> data; // extensions: their sub-blocks
    int packed = 0, lzwCodeSize = 0; // images
};

// Walks the blocks after the header and the global colour table.
std::vector<Block> Blocks(const QByteArray& bytes)
{
    std::vector<Block> blocks;
    auto byte = [&](int at) { return at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : -1; };
    auto subBlocks = [&](int& at, std::vector<QByteArray>* into) {
        while (byte(at) > 0) {
            const int length = byte(at);
            if (into)
                into->push_back(bytes.mid(at + 1, length));
            at += 1 + length;
        }
        ++at; // the terminating empty block
    };
    int at = 13 + 3 * 256;
    while (at < bytes.size()) {
        Block block{};
        block.kind = Block::Trailer;
        block.at = at;
        if (byte(at) == 0x21) {
            block.kind = Block::Extension;
            block.label = byte(at + 1);
            at += 2;
            subBlocks(at, &block.data);
        } else if (byte(at) == 0x2C) {
            block.kind = Block::Image;
            block.packed = byte(at + 9);
            block.lzwCodeSize = byte(at + 10);
            at += 11;
            subBlocks(at, nullptr);
        } else {
            blocks.push_back(block);
            break;
        }
        blocks.push_back(block);
    }
    return blocks;
}

class Decoded {
public:
    explicit Decoded(const QString& path)
    {
        int error = 0;
        gif_ = DGifOpenFileName(path.toLocal8Bit().constData(), &error);
        ok_ = gif_ && DGifSlurp(gif_) == GIF_OK;
    }
    ~Decoded()
    {
        int error = 0;
        if (gif_)
            DGifCloseFile(gif_, &error);
    }
    bool ok() const { return ok_; }
    GifFileType* operator->() const { return gif_; }

    // The screen after each frame, by the "leave in place" rule: every
    // non-transparent pixel of a frame overwrites what was there.
    std::vector<std::vector<QRgb>> Compose() const
    {
        std::vector<std::vector<QRgb>> screens;
        std::vector<QRgb> screen(static_cast<std::size_t>(kSize) * kSize, qRgb(255, 255, 255));
        const ColorMapObject* map = gif_->SColorMap;
        for (int f = 0; f < gif_->ImageCount; ++f) {
            const SavedImage& image = gif_->SavedImages[f];
            const GifImageDesc& d = image.ImageDesc;
            for (int y = 0; y < d.Height; ++y) {
                for (int x = 0; x < d.Width; ++x) {
                    const int index = image.RasterBits[y * d.Width + x];
                    if (index == kTransparentIndex)
                        continue;
                    const GifColorType c = map->Colors[index];
                    screen[static_cast<std::size_t>(d.Top + y) * kSize + d.Left + x] = qRgb(c.Red, c.Green, c.Blue);
                }
            }
            screens.push_back(screen);
        }
        return screens;
    }

private:
    GifFileType* gif_ = nullptr;
    bool ok_ = false;
};

long Darkness(const std::vector<QRgb>& screen)
{
    long sum = 0;
    for (QRgb c : screen)
        sum += 765 - qRed(c) - qGreen(c) - qBlue(c);
    return sum;
}

} // namespace

class TestArtworkAnimation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void headerAndBlockOrder()
    {
        const QByteArray bytes = ReadAll(kAnimation);
        QVERIFY(bytes.size() > 13 + 768);
        QCOMPARE(bytes.left(6), QByteArray("GIF89a"));
        const auto u8 = [&](int at) { return static_cast<unsigned char>(bytes[at]); };
        QCOMPARE(u8(6) | u8(7) << 8, kSize);
        QCOMPARE(u8(8) | u8(9) << 8, kSize);
        // Global table present, colour resolution 8 bits, not sorted, 256 entries.
        QCOMPARE(u8(10), 0xF7);
        QCOMPARE(u8(11), kWhiteIndex);
        QCOMPARE(u8(12), 0); // pixel aspect ratio not given

        const std::vector<Block> blocks = Blocks(bytes);
        QVERIFY(blocks.size() > 2);
        // The loop block comes first, before any frame.
        const Block& loop = blocks.front();
        QCOMPARE(loop.kind, Block::Extension);
        QCOMPARE(loop.label, 0xFF);
        QCOMPARE(loop.data.size(), std::size_t{2});
        QCOMPARE(loop.data[0], QByteArray("NETSCAPE2.0"));
        QCOMPARE(loop.data[1], QByteArray("\x01\x00\x00", 3)); // sub-block 1, loop count 0: for ever

        int images = 0;
        for (std::size_t i = 1; i < blocks.size(); ++i) {
            const Block& block = blocks[i];
            if (block.kind == Block::Trailer) {
                QCOMPARE(i, blocks.size() - 1);
                QCOMPARE(block.at, bytes.size() - 1);
                QCOMPARE(u8(block.at), 0x3B);
                continue;
            }
            if (block.kind == Block::Extension) {
                // Only graphic control extensions, each directly before its frame.
                QCOMPARE(block.label, 0xF9);
                QVERIFY(i + 1 < blocks.size());
                QCOMPARE(blocks[i + 1].kind, Block::Image);
                QCOMPARE(block.data.size(), std::size_t{1});
                const QByteArray& gce = block.data[0];
                QCOMPARE(gce.size(), 4);
                QCOMPARE(static_cast<unsigned char>(gce[0]), 0x05); // leave in place, no user input, transparent
                QCOMPARE(static_cast<unsigned char>(gce[1]) | static_cast<unsigned char>(gce[2]) << 8, 10);
                QCOMPARE(static_cast<unsigned char>(gce[3]), kTransparentIndex);
                continue;
            }
            ++images;
            QCOMPARE(blocks[i - 1].kind, Block::Extension);
            QCOMPARE(block.packed & 0x80, 0); // no local colour table
            QCOMPARE(block.packed & 0x40, 0x40); // interlaced
            QCOMPARE(block.lzwCodeSize, 8);
        }
        QCOMPARE(images, kFrames);
        QCOMPARE(blocks.back().kind, Block::Trailer);
    }

    void paletteAndFrameSettings()
    {
        Decoded gif(kAnimation);
        QVERIFY(gif.ok());
        QCOMPARE(gif->SWidth, kSize);
        QCOMPARE(gif->SHeight, kSize);
        QCOMPARE(gif->SColorResolution, 8);
        QCOMPARE(gif->SBackGroundColor, kWhiteIndex);
        QCOMPARE(gif->AspectByte, GifByteType{0});
        QVERIFY(gif->SColorMap);
        QCOMPARE(gif->SColorMap->ColorCount, 256);
        QVERIFY(!gif->SColorMap->SortFlag);
        for (int index : {kWhiteIndex, kTransparentIndex}) {
            const GifColorType c = gif->SColorMap->Colors[index];
            QVERIFY(c.Red == 255 && c.Green == 255 && c.Blue == 255);
        }
        QCOMPARE(gif->ImageCount, kFrames);
        for (int f = 0; f < gif->ImageCount; ++f) {
            GraphicsControlBlock control{};
            QCOMPARE(DGifSavedExtensionToGCB(gif.operator->(), f, &control), GIF_OK);
            QCOMPARE(control.DisposalMode, DISPOSE_DO_NOT);
            QVERIFY(!control.UserInputFlag);
            QCOMPARE(control.DelayTime, 10);
            QCOMPARE(control.TransparentColor, kTransparentIndex);
            QVERIFY(gif->SavedImages[f].ImageDesc.Interlace);
            QVERIFY(!gif->SavedImages[f].ImageDesc.ColorMap);
        }
    }

    void frameRectangles()
    {
        Decoded gif(kAnimation);
        QVERIFY(gif.ok());
        // Frame 0: the whole screen, white only.
        const SavedImage& first = gif->SavedImages[0];
        QCOMPARE(QRect(first.ImageDesc.Left, first.ImageDesc.Top, first.ImageDesc.Width, first.ImageDesc.Height),
                 QRect(0, 0, kSize, kSize));
        for (int i = 0; i < kSize * kSize; ++i)
            QCOMPARE(static_cast<int>(first.RasterBits[i]), kWhiteIndex);
        // The others: smaller, and within the gallows' area.
        const QRect area(QPoint(52, 49), QPoint(343, 388));
        for (int f = 1; f < gif->ImageCount; ++f) {
            const GifImageDesc& d = gif->SavedImages[f].ImageDesc;
            const QRect rect(d.Left, d.Top, d.Width, d.Height);
            QVERIFY2(area.contains(rect), qPrintable(QString("frame %1").arg(f)));
            if (f <= 11) {
                // The base: a wide, low strip at the bottom.
                QVERIFY2(std::abs(rect.left() - 52) <= 2 && std::abs(rect.width() - 291) <= 2
                             && std::abs(rect.top() - 320) <= 4 && std::abs(rect.height() - 68) <= 4,
                         qPrintable(QString("frame %1").arg(f)));
            }
            if (f >= 111) {
                // The fade to white covers the whole picture.
                QVERIFY2(rect.width() >= 289 && rect.top() < 100 && rect.bottom() > 380,
                         qPrintable(QString("frame %1").arg(f)));
            }
        }
    }

    void picturesFadeInAndOut()
    {
        Decoded gif(kAnimation);
        QVERIFY(gif.ok());
        const std::vector<std::vector<QRgb>> screens = gif.Compose();
        QCOMPARE(screens.size(), std::size_t{kFrames});
        QCOMPARE(Darkness(screens[0]), 0L);
        // Every frame of the build-up adds colour; every frame of the fade takes it away.
        for (int f = 1; f <= 110; ++f)
            QVERIFY2(Darkness(screens[f]) > Darkness(screens[f - 1]), qPrintable(QString("frame %1").arg(f)));
        for (int f = 111; f <= 121; ++f)
            QVERIFY2(Darkness(screens[f]) < Darkness(screens[f - 1]), qPrintable(QString("frame %1").arg(f)));
        QCOMPARE(Darkness(screens[121]), 0L);
        // The title picture lies over the top rows of the animation: nothing is drawn there.
        for (const std::vector<QRgb>& screen : screens) {
            for (int i = 0; i < 66 * kSize; ++i)
                QCOMPARE(screen[static_cast<std::size_t>(i)], qRgb(255, 255, 255));
        }
    }

    void stagePicturesShowTheSameStory()
    {
        // The stage picture after n wrong letters matches the animation at the
        // end of step n (frame 11 n) better than at the end of any other step.
        Decoded gif(kAnimation);
        QVERIFY(gif.ok());
        const std::vector<std::vector<QRgb>> screens = gif.Compose();
        std::vector<BmpFile> stages;
        for (int k = 0; k < 10; ++k) {
            stages.emplace_back(kPictures + QString("/try%1.bmp").arg(k));
            QVERIFY(stages.back().ok);
        }
        auto difference = [&](const BmpFile& stage, const std::vector<QRgb>& screen, int shift) {
            double sum = 0.0;
            for (int y = 0; y < std::min(385, stage.Height()); ++y) {
                const int sy = y + shift;
                if (sy < 0 || sy >= kSize)
                    continue;
                for (int x = 0; x < kSize; ++x) {
                    const QRgb a = stage.Pixel(x, y);
                    const QRgb b = screen[static_cast<std::size_t>(sy) * kSize + x];
                    sum +=
                        std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
                }
            }
            return sum;
        };
        // The stage may sit the scene a little higher or lower: find how much.
        int shift = 0;
        double best = -1.0;
        for (int s = -24; s <= 24; ++s) {
            const double d = difference(stages[9], screens[110], s);
            if (best < 0.0 || d < best) {
                best = d;
                shift = s;
            }
        }
        for (int k = 0; k < 10; ++k) {
            const double own = difference(stages[k], screens[11 * (k + 1)], shift);
            for (int j = 0; j < 10; ++j) {
                if (j != k)
                    QVERIFY2(own < difference(stages[k], screens[11 * (j + 1)], shift),
                             qPrintable(QString("try%1 looks more like step %2").arg(k).arg(j)));
            }
        }
    }
};

QTEST_MAIN(TestArtworkAnimation)
#include "test_artwork_animation.moc"
