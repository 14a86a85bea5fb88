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
    /// Reads the whole file (relative to the working directory) and only then
    /// replaces the picture and calls OnChange. Throws EFOpenError,
    /// EInvalidGraphic, EReadError or EOSError; nothing is cached.
    void LoadFromFile(const AnsiString& fileName);

    /// Sets a built-in picture (a bitmap held in Qt's resources).
    void LoadFromResource(const QString& resourcePath);

    const QImage& Image() const { return image_; }
    void SetImage(QImage image);

    /// Called after the picture has been replaced; the owner asks to repaint.
    std::function<void()> OnChange;

    /// Test hook: called with the file name at the start of every LoadFromFile.
    static void SetLoadObserver(std::function<void(const AnsiString&)> observer);

private:
    QImage image_;
};

} // namespace toolkit
