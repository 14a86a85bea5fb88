#include "Picture.h"

#include "BitmapReader.h"
#include "Exceptions.h"
#include "FileAccess.h"

#include <QFile>
#include <QGuiApplication>
#include <QtGlobal>

#include <utility>

namespace toolkit {
namespace {

PictureLoadObserver& loadObserver()
{
    static PictureLoadObserver observer;
    return observer;
}

// The part after the last full stop of the name, with the full stop.
QString extensionOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || name.indexOf(QLatin1Char('/'), dot) >= 0)
        return QString();
    return name.mid(dot);
}

} // namespace

void TPicture::LoadFromFile(const AnsiString& fileName)
{
    if (loadObserver())
        loadObserver()(fileName);

    const QString name = AnsiToUnicode(fileName);
    const QString extension = extensionOf(name);
    if (extension.compare(QLatin1String(".bmp"), Qt::CaseInsensitive) != 0)
        throw EInvalidGraphic(QStringLiteral("Unknown picture file extension (%1)").arg(extension));

    // The file is opened by its name's bytes relative to the working folder,
    // whose own name need not be valid UTF-8. The report joins the name to
    // the working folder as the player knows it, symbolic links and all, also
    // once that folder has been removed or renamed (bytes that are no UTF-8
    // show as a replacement character).
    const QByteArray path = QFile::encodeName(name);
    const QString shownPath = QFile::decodeName(QByteArray::fromStdString(fileaccess::AsShown(path.toStdString())));
    QImage image = ReadBitmapFile(path.constData(), shownPath);

    SetImage(std::move(image));
}

void TPicture::LoadFromResource(const QString& resourcePath)
{
    // On a high-density screen a built-in picture drawn at twice the size
    // (name@2x) keeps it sharp at the same layout size.
    QString path = resourcePath;
    qreal ratio = 1;
    if (qGuiApp && qGuiApp->devicePixelRatio() > 1) {
        QString twice = resourcePath;
        twice.insert(twice.lastIndexOf(QLatin1Char('.')), QLatin1String("@2x"));
        if (QFile::exists(twice)) {
            path = twice;
            ratio = 2;
        }
    }
    if (!QFile::exists(path))
        qFatal("Built-in picture %s is missing", qPrintable(path));
    image_ = QImage();
    pendingResource_ = path;
    pendingRatio_ = ratio;
    if (OnChange)
        OnChange();
}

const QImage& TPicture::Image() const
{
    if (!pendingResource_.isNull())
        decodeResource();
    return image_;
}

void TPicture::decodeResource() const
{
    const QString path = std::exchange(pendingResource_, QString());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Built-in picture %s is missing", qPrintable(path));
    try {
        image_ = ReadBitmap(file.readAll());
    } catch (const Exception& error) {
        qFatal("Built-in picture %s is broken: %s", qPrintable(path), error.what());
    }
    image_.setDevicePixelRatio(pendingRatio_);
}

void TPicture::SetImage(QImage image)
{
    pendingResource_.clear();
    image_ = std::move(image);
    if (OnChange)
        OnChange();
}

PictureLoadObserver SetPictureLoadObserver(PictureLoadObserver observer)
{
    return std::exchange(loadObserver(), std::move(observer));
}

} // namespace toolkit
