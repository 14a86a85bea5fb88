// artgen: draws all of the game's artwork from code.
//
//   artgen ARTWORK_DIR DATA_DIR PICTURE_FILE...
//
// ARTWORK_DIR receives what is built into the program: Image1.bmp ..
// Image11.bmp (and their @2x versions), MAINICON.ico, vorrel.gif, and the
// desktop icons under icons/hicolor/. DATA_DIR receives the picture files the
// game loads at run time, each one named on the command line; a name it has
// no drawing for is an error. The output is the same, byte for byte, on every
// run.

#include "DeltaFrames.h"
#include "Gallows.h"
#include "Icon.h"
#include "Raster.h"
#include "Signs.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>
#include <map>
#include <utility>

using namespace artgen;

namespace {

// The box a picture's drawing should fill, given by its first and last pixel
// columns and rows; kept a little inside them, as antialiasing spills over.
QRectF PixelBox(int left, int right, int top, int bottom)
{
    return QRectF(left + 0.3, top + 0.3, right - left + 0.4, bottom - top + 0.4);
}

constexpr int kAnimationFrames = 122;
constexpr std::uint32_t kSignSeed = 2001;
constexpr std::uint32_t kShortPlankSeed = 4001;
constexpr std::uint32_t kLongPlankSeed = 1001;

constexpr int kBuiltInPictures = 11;

// The five picture buttons (controls Image1, 2, 4, 5 and 6), released or pressed.
QImage ButtonPicture(int control, int scale, Press press)
{
    switch (control) {
    case 1:
        return PlankButton(Plank::Long, "NIEUW WOORD", scale, press, kLongPlankSeed);
    case 2:
        return SignBoard("TRY!", scale, press, kSignSeed);
    case 4:
        return PlankButton(Plank::Short, "QUIT", scale, press, kShortPlankSeed);
    case 5:
        return PlankButton(Plank::Long, "SPEEL OPNIEUW", scale, press, kLongPlankSeed);
    default:
        return PlankButton(Plank::Short, "START", scale, press, kShortPlankSeed);
    }
}

// The built-in picture of control Image<control>, drawn at `scale`.
QImage BuiltIn(int control, int scale)
{
    switch (control) {
    case 3:
        return Heading({200, 50}, "FOUTE LETTERS", PixelBox(12, 188, 10, 39), scale, 3001);
    case 7:
        return WhiteCanvas({400, 400}, scale); // the empty stage
    case 8:
        return Heading({200, 50}, "KIES EEN NIVEAU", PixelBox(6, 194, 9, 40), scale, 8001);
    case 9:
        return Heading({200, 50}, "VUL JE NAAM IN", PixelBox(10, 189, 9, 40), scale, 9001);
    case 10:
        return Title("VORREL!", scale, 10001);
    case 11:
        return Heading({200, 30}, "VUL HIER JE LETTER IN", PixelBox(5, 194, 3, 25), scale, 11001);
    default:
        return ButtonPicture(control, scale, Press::Released);
    }
}

// The start panel's pictures, which the window's first frame shows: they are
// also stored decoded, as the program draws them.
bool FirstFrameShows(int control)
{
    return control == 6 || control == 8 || control == 9 || control == 10;
}

void WriteBuiltIns(const QString& artworkDir, std::map<QString, QByteArray>& released)
{
    for (int control = 1; control <= kBuiltInPictures; ++control) {
        const QString name = QString("Image%1").arg(control);
        const QImage picture = BuiltIn(control, 1);
        const QByteArray bmp = EncodeBmp(picture);
        released[name] = bmp;
        WriteOrDie(artworkDir + "/" + name + ".bmp", bmp);
        if (FirstFrameShows(control))
            WriteOrDie(artworkDir + "/" + name + ".bmp.pixels", EncodePixels(picture));
        WriteOrDie(artworkDir + "/" + name + "@2x.bmp", EncodeBmp(BuiltIn(control, 2)));
    }
}

// The stage pictures sit the scene 10 rows higher than the animation does, so
// the whole base shows above the stage control's bottom edge.
QImage StagePicture(const GallowsScene& scene, int parts)
{
    QImage stage = WhiteCanvas({400, 400}, 1);
    QPainter p(&stage);
    p.drawImage(0, -10, scene.Compose(parts, 0.0, 0.0));
    return stage;
}

// The picture file `name` that the game loads at run time, or an empty array
// for a name the generator has no drawing for.
QByteArray DataFile(const QString& name, const std::map<QString, QByteArray>& released, const GallowsScene& scene)
{
    // Released pictures are the built-in ones, byte for byte.
    const std::pair<const char*, int> buttons[] = {
        {"trybutton", 2}, {"nieuwwoord", 1}, {"play", 5}, {"buttonquit", 4}, {"buttonstart", 6}};
    for (const auto& [file, control] : buttons) {
        const QString stem = QString::fromLatin1(file);
        if (name == stem + "1.bmp")
            return released.at(QString("Image%1").arg(control));
        if (name == stem + "2.bmp")
            return EncodeBmp(ButtonPicture(control, 1, Press::Pressed));
    }
    for (int wrong = 0; wrong < GallowsScene::kParts; ++wrong)
        if (name == QString("try%1.bmp").arg(wrong))
            return EncodeBmp(StagePicture(scene, wrong + 1));
    if (name == "leeg.bmp")
        return EncodeBmp(WhiteCanvas({400, 400}, 1));
    if (name == "vorrel5.bmp")
        return EncodeBmp(SignBoard("1 KEER!", 1, Press::Released, kSignSeed));
    return {};
}

// The start animation: 122 frames of 100 ms. A white start, each part fading
// in over eleven frames, the finished picture fading to white over ten, and
// white again.
QImage AnimationFrame(const GallowsScene& scene, int frame)
{
    constexpr int kFadeFrames = 11;
    constexpr int kBuilt = 1 + GallowsScene::kParts * kFadeFrames;
    if (frame == 0 || frame == kAnimationFrames - 1)
        return WhiteCanvas({GallowsScene::kSize, GallowsScene::kSize}, 1);
    if (frame < kBuilt) {
        const int part = (frame - 1) / kFadeFrames;
        const int step = (frame - 1) % kFadeFrames + 1;
        return scene.Compose(part, static_cast<double>(step) / kFadeFrames, 0.0);
    }
    return scene.Compose(GallowsScene::kParts, 0.0, static_cast<double>(frame - kBuilt + 1) / kFadeFrames);
}

QByteArray Animation(const GallowsScene& scene)
{
    constexpr int kDelay = 10; // hundredths of a second
    // Two passes: one to choose the palette from every frame, one to write them.
    AnimationPalette palette;
    for (int frame = 0; frame < kAnimationFrames; ++frame)
        palette.Count(AnimationFrame(scene, frame));
    palette.Build();
    DeltaFrames gif({GallowsScene::kSize, GallowsScene::kSize}, palette);
    for (int frame = 0; frame < kAnimationFrames; ++frame)
        gif.AddFrame(AnimationFrame(scene, frame), kDelay);
    return gif.Finish();
}

void WriteIcons(const QString& artworkDir)
{
    WriteOrDie(artworkDir + "/MAINICON.ico", IconFile());
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString dir = QString("%1/icons/hicolor/%2x%2/apps").arg(artworkDir).arg(size);
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            IconPicture(size).convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
        }
        WriteOrDie(dir + "/" VORREL_APP_ID ".png", png);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: artgen ARTWORK_DIR DATA_DIR PICTURE_FILE...\n");
        return 2;
    }
    const QString artworkDir = QString::fromLocal8Bit(argv[1]);
    const QString dataDir = QString::fromLocal8Bit(argv[2]);

    std::map<QString, QByteArray> released;
    WriteBuiltIns(artworkDir, released);
    WriteIcons(artworkDir);
    const GallowsScene scene;
    for (int arg = 3; arg < argc; ++arg) {
        const QString name = QString::fromLocal8Bit(argv[arg]);
        const QByteArray picture = DataFile(name, released, scene);
        if (picture.isEmpty()) {
            std::fprintf(stderr, "artgen: no drawing for %s\n", argv[arg]);
            return 2;
        }
        WriteOrDie(dataDir + "/" + name, picture);
    }
    WriteOrDie(artworkDir + "/vorrel.gif", Animation(scene));
    // Frame 0 is the whole first picture, nothing under it: decoded, it is
    // the picture the animation shows first.
    WriteOrDie(artworkDir + "/vorrel.gif.pixels", EncodePixels(AnimationFrame(scene, 0)));
    return 0;
}
