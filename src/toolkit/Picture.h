#pragma once
// TPicture: the picture a picture control shows, loaded from a bitmap file by
// name. A failed load leaves the previous picture in place and raises one of
// the toolkit's exceptions with the message the player reads.

#include "AnsiString.h"

#include <QImage>
#include <functional>

namespace toolkit {

class TPicture {
public:
    /// Reads the file (relative to the working directory; a regular file of
    /// bounded size, read as far as its checked headers reach) and only then
    /// replaces the picture and calls OnChange. Throws EFOpenError,
    /// EInvalidGraphic, EReadError or EOSError; nothing is cached.
    void LoadFromFile(const AnsiString& fileName);

    /// Sets a built-in picture (a bitmap held in Qt's resources). Its
    /// prepared picture, where there is one, is taken at once; otherwise the
    /// bitmap is decoded when first asked for, so a picture that starts
    /// covered costs nothing until it shows. A missing one stops the program.
    void LoadFromResource(const QString& resourcePath);

    /// The picture; a built-in one is decoded on the first call.
    const QImage& Image() const;
    void SetImage(QImage image);

    /// Called after the picture has been replaced; the owner asks to repaint.
    std::function<void()> OnChange;

private:
    void decodeResource() const;

    mutable QImage image_;
    // A built-in picture set but not yet decoded, and the device pixel ratio it is drawn for.
    mutable QString pendingResource_;
    qreal pendingRatio_ = 1;
};

/// The decoded picture stored beside a built-in file (`resourcePath` +
/// ".pixels", uncompressed): drawn straight from the program's image, with
/// no decoding. A null picture when there is none.
QImage PreparedPicture(const QString& resourcePath);

/// Called with the file name at the start of every LoadFromFile, so a test can
/// log the loads in order with the other effects.
using PictureLoadObserver = std::function<void(const AnsiString& fileName)>;
/// Installs an observer (an empty one: none) and returns the previous one.
PictureLoadObserver SetPictureLoadObserver(PictureLoadObserver observer);

} // namespace toolkit
