// Fixed surface colours and the readable text colour on them.

#include "Colours.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QWidget>

#include <cmath>

namespace toolkit {
namespace {

double relativeLuminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

// Keeps a surface's colours when the desktop's palette changes: the
// application's palette reaches a widget as ApplicationPaletteChange, a
// parent's as PaletteChange.
class SurfaceColour : public QObject {
public:
    SurfaceColour(QWidget* surface, const QColor& colour) : QObject(surface), surface_(surface), colour_(colour)
    {
        surface->installEventFilter(this);
        apply();
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
            apply();
        return false;
    }

private:
    // The colours the surface would have without its own.
    QPalette desktopPalette() const
    {
        return surface_->isWindow() ? QApplication::palette(surface_) : surface_->parentWidget()->palette();
    }

    void apply()
    {
        const QPalette desktop = desktopPalette();
        QPalette palette = surface_->palette();
        palette.setColor(QPalette::Window, colour_);
        for (const auto group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, QPalette::WindowText,
                             ReadableOn(colour_, desktop.color(group, QPalette::WindowText)));
        // Setting the palette sends PaletteChange again, which then finds
        // nothing to change.
        if (palette != surface_->palette())
            surface_->setPalette(palette);
    }

    QWidget* surface_;
    QColor colour_;
};

} // namespace

double ContrastRatio(const QColor& first, const QColor& second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor ReadableOn(const QColor& background, const QColor& text)
{
    if (ContrastRatio(background, text) >= kReadableContrast)
        return text;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return ContrastRatio(background, black) >= ContrastRatio(background, white) ? black : white;
}

void FixSurfaceColour(QWidget* surface, const QColor& colour)
{
    new SurfaceColour(surface, colour);
}

} // namespace toolkit
