// Contrast between colours, and text kept readable on its parent's colour.

#include "Colours.h"

#include <QEvent>
#include <QPalette>
#include <QPointer>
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

// Keeps a control's text colours readable on its parent's colour. It
// watches the parent: a change there does not reach the control as an event
// when the control holds every changed colour as its own.
class ReadableText : public QObject {
public:
    explicit ReadableText(QWidget* control) : QObject(control), control_(control)
    {
        control->installEventFilter(this);
        watchParent();
        apply();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == control_ && event->type() == QEvent::ParentChange) {
            watchParent();
            apply();
        } else if (watched == parent_ && event->type() == QEvent::PaletteChange) {
            apply();
        }
        return false;
    }

private:
    void apply()
    {
        const QWidget* parent = control_->parentWidget();
        if (!parent)
            return;
        // What the control would take from its parent, and what it is drawn on.
        const QPalette inherited = parent->palette();
        const QColor background = inherited.color(QPalette::Window);
        QPalette palette = control_->palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                palette.setColor(group, role, ReadableOn(background, inherited.color(group, role)));
            const bool boxReadable = palette.color(group, QPalette::Text) == inherited.color(group, QPalette::Text);
            palette.setColor(group, QPalette::Base, boxReadable ? inherited.color(group, QPalette::Base) : background);
        }
        // Set also when equal: the colours must be the control's own, or the
        // parent's next ones would reach it past this rule. Qt ignores a
        // palette equal to the control's in colours and in what is its own.
        control_->setPalette(palette);
    }

    void watchParent()
    {
        if (parent_)
            parent_->removeEventFilter(this);
        parent_ = control_->parentWidget();
        if (parent_)
            parent_->installEventFilter(this);
    }

    QWidget* control_;
    QPointer<QWidget> parent_;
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

void KeepTextReadable(QWidget* control)
{
    new ReadableText(control);
}

} // namespace toolkit
