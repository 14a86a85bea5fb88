// Contrast between colours, and text kept readable on its parent's colour.

#include "Colours.h"

#include <QCheckBox>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace toolkit {
namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

// The same for a pixel, by table: a box holds a few hundred of them.
double pixelLuminance(QRgb pixel)
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> values{};
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = linear(static_cast<double>(i) / 255.0);
        return values;
    }();
    const auto channel = [](int value) { return table[static_cast<std::size_t>(value)]; };
    return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) + 0.0722 * channel(qBlue(pixel));
}

double contrastOfLuminances(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The strongest contrast with `background` that the style draws in the
// unticked box of `button` (a radio button's ring, a check box's square)
// under `palette`: that of the box's boundary, as its field is the
// background's colour or the desktop's base (where that is readable, light).
double boxContrast(const QAbstractButton* button, const QPalette& palette, const QColor& background)
{
    const bool radio = qobject_cast<const QRadioButton*>(button);
    QStyleOptionButton option;
    option.initFrom(button);
    option.palette = palette;
    option.palette.setCurrentColorGroup(QPalette::Active);
    option.state &= ~(QStyle::State_On | QStyle::State_NoChange | QStyle::State_Sunken | QStyle::State_HasFocus
                      | QStyle::State_MouseOver);
    option.state |= QStyle::State_Off;
    const QStyle* style = button->style();
    option.rect =
        style->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button);
    option.rect.moveTopLeft(QPoint(0, 0));
    QImage box(option.rect.size(), QImage::Format_RGB32);
    box.fill(background);
    {
        QPainter painter(&box);
        style->drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, &option, &painter,
                             button);
    }
    const double around = relativeLuminance(background);
    double darkest = around;
    double lightest = around;
    for (int y = 0; y < box.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(box.constScanLine(y));
        for (int x = 0; x < box.width(); ++x) {
            const double luminance = pixelLuminance(line[x]);
            darkest = std::min(darkest, luminance);
            lightest = std::max(lightest, luminance);
        }
    }
    return std::max(contrastOfLuminances(darkest, around), contrastOfLuminances(lightest, around));
}

void setWindowColour(QPalette& palette, const QColor& colour)
{
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Window, colour);
}

// A radio button's or check box's box drawn with a boundary that stands out
// from `background`: styles shade the control's window colour for it (Fusion
// draws white's ring in a grey of 2.3:1), so that colour is shaded further,
// away from the background, until the style's box reaches the contrast. A
// style that draws the boundary from other colours keeps its own.
// The shade found is kept for the style, the kind of box and the colours it
// is drawn with, so that every palette change does not draw the box again.
void keepBoundaryVisible(const QAbstractButton* button, QPalette& palette, const QColor& background)
{
    struct Found {
        const QStyle* style;
        QString styleName;
        bool radio;
        QRgb background, base;
        QColor shade;
    };
    static std::vector<Found> found;
    const Found key{button->style(),
                    button->style()->name(),
                    qobject_cast<const QRadioButton*>(button) != nullptr,
                    background.rgba(),
                    palette.color(QPalette::Active, QPalette::Base).rgba(),
                    {}};
    const auto same = [&key](const Found& other) {
        return other.style == key.style && other.styleName == key.styleName && other.radio == key.radio
            && other.background == key.background && other.base == key.base;
    };
    if (const auto it = std::find_if(found.begin(), found.end(), same); it != found.end()) {
        setWindowColour(palette, it->shade);
        return;
    }
    const bool darken = ContrastRatio(background, Qt::black) >= ContrastRatio(background, Qt::white);
    QColor shade = background;
    QColor result = background;
    for (int step = 0; step < 8; ++step) {
        setWindowColour(palette, shade);
        if (boxContrast(button, palette, background) >= kBoundaryContrast) {
            result = shade;
            break;
        }
        shade = darken ? shade.darker(115) : shade.lighter(115);
    }
    setWindowColour(palette, result);
    // A few desktops' worth; the oldest goes first.
    if (found.size() >= 16)
        found.erase(found.begin());
    Found entry = key;
    entry.shade = result;
    found.push_back(entry);
}

// Keeps colours of a control that depend on its parent's right. It watches
// the parent: a change there does not reach the control as an event when
// the control holds every changed colour as its own.
class FollowParent : public QObject {
public:
    using Rule = void (*)(QWidget* control, const QPalette& inherited);

    FollowParent(QWidget* control, Rule rule) : QObject(control), control_(control), rule_(rule)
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
        if (const QWidget* parent = control_->parentWidget())
            rule_(control_, parent->palette());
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
    Rule rule_;
    QPointer<QWidget> parent_;
};

// What the control would take from its parent (`inherited`), kept readable
// on the parent's colour, which it is drawn on.
void readableText(QWidget* control, const QPalette& inherited)
{
    const QColor background = inherited.color(QPalette::Window);
    QPalette palette = control->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, ReadableOn(background, inherited.color(group, role)));
        const bool boxReadable = palette.color(group, QPalette::Text) == inherited.color(group, QPalette::Text);
        palette.setColor(group, QPalette::Base, boxReadable ? inherited.color(group, QPalette::Base) : background);
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control);
        button && (qobject_cast<QRadioButton*>(button) || qobject_cast<QCheckBox*>(button)))
        keepBoundaryVisible(button, palette, background);
    // Set also when equal: the colours must be the control's own, or the
    // parent's next ones would reach it past this rule. Qt ignores a
    // palette equal to the control's in colours and in what is its own.
    control->setPalette(palette);
}

// The field's highlight as the desktop gives it, its selected text readable on it.
void readableSelection(QWidget* field, const QPalette& inherited)
{
    QPalette palette = field->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        const QColor highlight = inherited.color(group, QPalette::Highlight);
        palette.setColor(group, QPalette::Highlight, highlight);
        palette.setColor(group, QPalette::HighlightedText,
                         ReadableOn(highlight, inherited.color(group, QPalette::HighlightedText), kSelectionContrast));
    }
    field->setPalette(palette);
}

} // namespace

double ContrastRatio(const QColor& first, const QColor& second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor ReadableOn(const QColor& background, const QColor& text, double least)
{
    if (ContrastRatio(background, text) >= least)
        return text;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return ContrastRatio(background, black) >= ContrastRatio(background, white) ? black : white;
}

void KeepTextReadable(QWidget* control)
{
    new FollowParent(control, readableText);
}

void KeepSelectionReadable(QWidget* field)
{
    new FollowParent(field, readableSelection);
}

} // namespace toolkit
