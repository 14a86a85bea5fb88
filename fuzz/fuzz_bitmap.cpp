// Feeds arbitrary bytes to the bitmap reader. Every input must end as a
// Format_RGB32 picture or as one of the reader's three exceptions, and
// decoding in small pieces must give what decoding in one piece gives. Any
// other exception, a differing outcome, a crash or a sanitizer report is a
// finding. The picture limit is lowered to 1 MiB so that headers asking for
// huge pictures cost little and the fuzzer keeps its pace.

#include "toolkit/BitmapReader.h"
#include "toolkit/Exceptions.h"

#include <cstdint>
#include <cstdlib>
#include <typeinfo>

namespace {

struct Outcome {
    QImage picture;
    const std::type_info* exception = nullptr;
};

Outcome decode(const QByteArray& file, qint64 tilePixels)
{
    toolkit::BitmapLimits limits;
    limits.maxPictureBytes = qint64(1) << 20;
    limits.tilePixels = tilePixels;
    Outcome outcome;
    try {
        outcome.picture = toolkit::ReadBitmap(file, limits);
        if (outcome.picture.isNull() || outcome.picture.format() != QImage::Format_RGB32
            || qint64(outcome.picture.width()) * outcome.picture.height() * 4 > limits.maxPictureBytes)
            std::abort();
    } catch (const toolkit::EInvalidGraphic& e) {
        outcome.exception = &typeid(e);
    } catch (const toolkit::EReadError& e) {
        outcome.exception = &typeid(e);
    } catch (const toolkit::EOSError& e) {
        outcome.exception = &typeid(e);
    }
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const Outcome whole = decode(file, qint64(1) << 20);
    const Outcome pieces = decode(file, 24);
    if (whole.exception != pieces.exception || whole.picture != pieces.picture)
        std::abort();
    return 0;
}
