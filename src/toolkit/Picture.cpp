#include "Picture.h"

#include "BitmapReader.h"
#include "Exceptions.h"
#include "FileAccess.h"

#include <QFile>
#include <QGuiApplication>
#include <QResource>
#include <QtEndian>
#include <QtGlobal>

#include <cstring>
#include <utility>

namespace toolkit {
namespace {

PictureLoadObserver& loadObserver()
{
    static PictureLoadObserver observer;
    return observer;
}

// Whether a built-in file is there, from its folder's listing: looking the
// file itself up reads the start of its contents, which maps the memory
// pages around them into the program long before the picture is drawn.
bool resourceExists(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (!path.startsWith(QLatin1Char(':')) || slash < 0)
        return QFile::exists(path);
    // A folder's listing is protected in QResource, open to a subclass.
    struct Folder : QResource {
        using QResource::children;
        using QResource::isDir;
        using QResource::QResource;
    };
    const Folder folder(path.left(slash));
    return folder.isDir() && folder.children().contains(path.mid(slash + 1));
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
        if (resourceExists(twice)) {
            path = twice;
            ratio = 2;
        }
    }
    if (ratio == 1) {
        if (QImage prepared = PreparedPicture(path); !prepared.isNull()) {
            SetImage(std::move(prepared));
            return;
        }
    }
    if (!resourceExists(path))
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
    // Unpacked straight into one array (a file's readAll would copy it again).
    const QResource resource(path);
    if (!resource.isValid())
        qFatal("Built-in picture %s is missing", qPrintable(path));
    const QByteArray bytes = resource.compressionAlgorithm() == QResource::NoCompression
                                 ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                                           qsizetype(resource.size()))
                                 : resource.uncompressedData();
    try {
        image_ = ReadBitmap(bytes);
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

QImage PreparedPicture(const QString& resourcePath)
{
    const QResource resource(resourcePath + QLatin1String(".pixels"));
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return QImage();
    const uchar* data = resource.data();
    const qint64 size = resource.size();
    constexpr qint64 kHeader = 16;
    if (size < kHeader || std::memcmp(data, "PIX1", 4) != 0)
        return QImage();
    const auto word = [data](int at) { return qFromLittleEndian<quint32>(data + at); };
    const quint32 width = word(4), height = word(8), format = word(12);
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) || width == 0
        || height == 0 || width > 0x4000 || height > 0x4000 || size != kHeader + qint64(width) * height * 4)
        return QImage();
    const QImage inPlace(data + kHeader, int(width), int(height), int(width) * 4, QImage::Format(format));
    // In place where the pixels fall on a word, as a picture's rows must.
    return reinterpret_cast<quintptr>(data + kHeader) % alignof(quint32) == 0 ? inPlace : inPlace.copy();
}

PictureLoadObserver SetPictureLoadObserver(PictureLoadObserver observer)
{
    return std::exchange(loadObserver(), std::move(observer));
}

} // namespace toolkit
