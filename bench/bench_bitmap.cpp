// How long a picture button or stage change spends loading its file: a
// generated 400 x 400 24-bit bitmap loaded into a picture N times, beside
// QImage's own load of the same file in the same run, alternating so both
// see the same machine load. Goal: the picture within 1.5 times QImage.
//
// Usage: bench_bitmap [loads, default 200]

#include "BmpWriter.h"
#include "toolkit/Picture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Summary {
    double median;
    double q1;
    double q3;
    double min;
    double max;
};

Summary summarise(std::vector<double> micros)
{
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double fraction) { return micros[size_t(fraction * double(micros.size() - 1) + 0.5)]; };
    return {at(0.5), at(0.25), at(0.75), micros.front(), micros.back()};
}

void print(const char* what, const Summary& s)
{
    std::printf("%-22s median %8.1f us   IQR %8.1f .. %8.1f   min %8.1f   max %8.1f\n", what, s.median, s.q1, s.q3,
                s.min, s.max);
}

QByteArray stagePicture()
{
    bmpwriter::Bitmap bitmap;
    bitmap.width = 400;
    bitmap.height = 400;
    QList<QList<quint32>> rows;
    for (int y = 0; y < 400; ++y) {
        QList<quint32> row;
        for (int x = 0; x < 400; ++x)
            row.append(bmpwriter::bgr(qRgb(x * 255 / 399, y * 255 / 399, (x + y) % 256)));
        rows.append(row);
    }
    bitmap.pixels = bmpwriter::packRows(24, rows);
    return bmpwriter::encode(bitmap);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int loads = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;

    QTemporaryDir dir;
    if (!dir.isValid() || !QDir::setCurrent(dir.path())
        || !bmpwriter::writeFile(QStringLiteral("stage.bmp"), stagePicture())) {
        std::fprintf(stderr, "cannot write the picture file\n");
        return 1;
    }

    toolkit::TPicture picture;
    QImage image;
    // Warm up: file cache, Qt's image format registry.
    for (int i = 0; i < 5; ++i) {
        picture.LoadFromFile("stage.bmp");
        image.load(QStringLiteral("stage.bmp"));
    }
    if (picture.Image().convertToFormat(QImage::Format_RGB32) != image.convertToFormat(QImage::Format_RGB32)) {
        std::fprintf(stderr, "the picture differs from QImage's\n");
        return 1;
    }

    std::vector<double> ours;
    std::vector<double> qt;
    QElapsedTimer timer;
    for (int i = 0; i < loads; ++i) {
        timer.start();
        picture.LoadFromFile("stage.bmp");
        ours.push_back(double(timer.nsecsElapsed()) / 1000.0);

        timer.start();
        image.load(QStringLiteral("stage.bmp"));
        qt.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }

    const Summary oursSummary = summarise(ours);
    const Summary qtSummary = summarise(qt);
    std::printf("400 x 400 24-bit bitmap, %d loads each\n", loads);
#ifndef NDEBUG
    std::printf("note: a build without NDEBUG; measure a Release build\n");
#endif
    print("TPicture::LoadFromFile", oursSummary);
    print("QImage::load", qtSummary);
    const double ratio = oursSummary.median / qtSummary.median;
    std::printf("ratio of medians %.2f (goal: at most 1.50) %s\n", ratio, ratio <= 1.5 ? "met" : "MISSED");
    return 0;
}
