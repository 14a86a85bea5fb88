#include "Controls.h"

#include "Colours.h"
#include "Guard.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QSizeGrip>
#include <QTextDocument>
#include <QToolTip>

namespace toolkit {
namespace {

bool isDrawn(const QWidget* widget)
{
    return dynamic_cast<const DrawnControl*>(widget) != nullptr;
}

// The picture control that holds the left mouse button is kept by its
// window, so a press in one window leaves another window's press alone.
const char* const kPressedProperty = "toolkitPressedImage";

TImage* pressedIn(const QWidget* control)
{
    return control->window()->property(kPressedProperty).value<QPointer<TImage>>();
}

void setPressedIn(QWidget* control, TImage* image)
{
    control->window()->setProperty(kPressedProperty, QVariant::fromValue(QPointer<TImage>(image)));
}

// Labels and panels paint the colour of their parent's background.
void useParentColour(QWidget* control)
{
    // Without the fill, Qt would not paint the Window colour set below. The control must already
    // have a parent here.
    control->setAutoFillBackground(true);
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, control->parentWidget()->palette().color(QPalette::Window));
    control->setPalette(palette);
}

} // namespace

void FireEvent(const TNotifyEvent& handler, TObject* sender)
{
    if (handler)
        RunGuarded([&] { handler(sender); });
}

QFont MakeFont(const TFont& font)
{
    QFont result(font.Family);
    // Qt ignores a pixel size of zero or less, so TFont's default of 0 has to be replaced by a
    // real height.
    result.setPixelSize(font.PixelHeight);
    result.setBold(font.Bold);
    return result;
}

void PrepareFonts(std::initializer_list<TFont> fonts)
{
    for (const TFont& font : fonts)
        QFontMetrics(MakeFont(font)).height();
}

void PlaceDrawnControl(QWidget* control)
{
    // Just below the lowest windowed sibling, which keeps the drawn ones in
    // creation order among themselves. The windowed ones lie above every
    // drawn one, so the search runs from the top down, through them alone.
    QWidget* lowestWindowed = nullptr;
    const QObjectList& siblings = control->parentWidget()->children();
    for (qsizetype i = siblings.size() - 1; i >= 0; --i) {
        auto* widget = qobject_cast<QWidget*>(siblings.at(i));
        if (!widget || widget == control)
            continue;
        if (isDrawn(widget))
            break;
        lowestWindowed = widget;
    }
    if (lowestWindowed)
        control->stackUnder(lowestWindowed);
    else
        control->raise();
}

void PlaceWindowedControl(QWidget* control)
{
    control->raise();
}

bool IsControlVisible(const QWidget* control)
{
    // A child that was never shown or hidden explicitly reports isHidden until its parent is
    // shown. It will appear together with the parent, so it counts as visible here; only an
    // explicit hide makes the answer false.
    return !control->isHidden() || !control->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

bool TakesInput(const QWidget* control)
{
    return IsReachable(control) && !IsInputBlocked();
}

bool IsReachable(const QWidget* control)
{
    if (!control || !control->isVisible())
        return false;
    // What is left of the control, in its parent's coordinates, level by level
    // up to the window: siblings later in the child list lie above it.
    QRegion open(control->geometry());
    // Each round cuts the region to the parent and takes away the visible siblings above. A 20 by
    // 20 control whose left half lies under a panel keeps a 10 by 20 region and is reachable; a
    // panel over all of it leaves nothing. A sibling covers its whole rectangle, whatever it
    // paints.
    for (const QWidget* level = control; !level->isWindow(); level = level->parentWidget()) {
        const QWidget* parent = level->parentWidget();
        open &= parent->rect();
        const QObjectList& siblings = parent->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(level)) + 1; i < siblings.size(); ++i) {
            const auto* above = qobject_cast<const QWidget*>(siblings.at(i));
            if (above && !above->isWindow() && above->isVisible())
                open -= above->geometry();
        }
        if (open.isEmpty())
            return false;
        // Moves the region into the coordinates of the next parent up, which the next round
        // compares with.
        open.translate(parent->pos());
    }
    return true;
}

// --- TImage ------------------------------------------------------------------

TImage::TImage(QWidget* parent, int left, int top, int width, int height) : QWidget(parent)
{
    setGeometry(left, top, width, height);
    Picture.OnChange = [this] { update(); };
    PlaceDrawnControl(this);
}

bool TImage::Press()
{
    if (!OnClick || !TakesInput(this))
        return false;
    // A dialog the click opens must not hold the caller (a key's event, a
    // screen reader's request); by the time the click runs, a dialog or
    // another handler may hold the window.
    QMetaObject::invokeMethod(
        this,
        [target = QPointer<TImage>(this)] {
            if (target && target->OnClick && TakesInput(target))
                RunGuarded([&] { target->OnClick(target); });
        },
        Qt::QueuedConnection);
    return true;
}

void TImage::SetShortcut(const char* keys)
{
    shortcut_ = QKeySequence(QString::fromLatin1(keys), QKeySequence::PortableText);
    auto* shortcut = new QShortcut(shortcut_, this);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(false);
    // Going through Press means the shortcut does nothing while the image is covered or input is
    // blocked, and the click runs from the event loop.
    connect(shortcut, &QShortcut::activated, this, &TImage::Press);
    ShowKey(shortcut_.toString(QKeySequence::NativeText));
}

void TImage::ShowKey(const QString& key)
{
    keyShown_ = key;
}

bool TImage::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    // Not QWidget::toolTip: Qt shows that as rich text where it looks like
    // markup, and assistive technology would tell the key a second time.
    if (keyShown_.isEmpty() || !TakesInput(this)) {
        // Also takes away a tip still on screen from before the control stopped taking input.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    const QString text = accessibleName() + QStringLiteral(" (") + keyShown_ + QLatin1Char(')');
    // A name such as "<b>Go</b>" would otherwise be shown as bold text; the conversion escapes it,
    // and the no-wrap mode keeps the tip on one line.
    const QString shown = Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap) : text;
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), shown, this, rect());
    return true;
}

void TImage::paintEvent(QPaintEvent*)
{
    const QImage& picture = Picture.Image();
    if (picture.isNull())
        return;
    QPainter painter(this);
    // Pixel for pixel where the densities agree; otherwise scaled smoothly,
    // never to a grid of enlarged pixels.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, picture.devicePixelRatio() != devicePixelRatioF());
    // Qt divides the image's pixels by its device pixel ratio: 200 pixels at ratio 2 cover 100
    // units of the widget. What goes past the widget's edge is clipped.
    painter.drawImage(QPoint(0, 0), picture);
}

void TImage::mousePressEvent(QMouseEvent* event)
{
    // Qt grabs the mouse for the pressed widget, so the release comes here
    // wherever it happens; only a left press can end in a click.
    setPressedIn(this, event->button() == Qt::LeftButton ? this : nullptr);
    failuresAtPress_ = FailedHandlerCount();
    FireEvent(OnMouseDown, this);
}

void TImage::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || pressedIn(this) != this)
        return;
    setPressedIn(this, nullptr);
    if (FailedHandlerCount() == failuresAtPress_ && rect().contains(event->position().toPoint()))
        FireEvent(OnClick, this);
}

void TImage::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click: its release runs no click.
    setPressedIn(this, nullptr);
    RunGuarded([&] {
        if (event->button() == Qt::LeftButton && OnDblClick)
            OnDblClick(this);
        if (OnMouseDown)
            OnMouseDown(this);
    });
}

// --- TLabel ------------------------------------------------------------------

TLabel::TLabel(QWidget* parent, int left, int top, const AnsiString& caption, const TFont& font) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFont(MakeFont(font));
    useParentColour(this);
    KeepTextReadable(this);
    move(left, top);
    SetCaption(caption);
    PlaceDrawnControl(this);
}

AnsiString TLabel::Caption() const
{
    return UnicodeToAnsi(text());
}

void TLabel::SetCaption(const AnsiString& caption)
{
    setText(AnsiToUnicode(caption));
    // isVisible is also false while a parent is hidden. The label then keeps its old size until
    // showEvent measures the text, so its geometry must not be relied on before that.
    sizeStale_ = !isVisible();
    if (!sizeStale_)
        adjustSize();
}

void TLabel::showEvent(QShowEvent* event)
{
    if (sizeStale_) {
        sizeStale_ = false;
        adjustSize();
    }
    QLabel::showEvent(event);
}

// --- TPanel ------------------------------------------------------------------

TPanel::TPanel(QWidget* parent, int left, int top, int width, int height) : QWidget(parent)
{
    setGeometry(left, top, width, height);
    useParentColour(this);
    PlaceWindowedControl(this);
}

void TPanel::setVisible(bool visible)
{
    // Qt's show and hide call this virtual method, so they reach the callback too. It runs after
    // the change, and also when the visibility was already the one asked for.
    QWidget::setVisible(visible);
    if (OnVisibleChange)
        OnVisibleChange();
}

void TPanel::paintEvent(QPaintEvent*)
{
    // A one-pixel raised bevel: light on the top and left, shadow on the bottom and right.
    QPainter painter(this);
    // QRect's corners are inclusive: at a width of 10, right() is 9, so all four lines fall inside
    // the panel. The dark lines come last and take the two corners they share with the light ones.
    const QRect r = rect();
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

// --- TRadioButton, TCheckBox -------------------------------------------------

TRadioButton::TRadioButton(QWidget* parent, int left, int top, int width, int height, const AnsiString& caption,
                           const TFont& font)
    : QRadioButton(AnsiToUnicode(caption), parent)
{
    setGeometry(left, top, width, height);
    setFont(MakeFont(font));
    KeepTextReadable(this);
    PlaceWindowedControl(this);
}

TCheckBox::TCheckBox(QWidget* parent, int left, int top, int width, int height, const AnsiString& caption,
                     const TFont& font)
    : QCheckBox(AnsiToUnicode(caption), parent)
{
    setGeometry(left, top, width, height);
    setFont(MakeFont(font));
    KeepTextReadable(this);
    PlaceWindowedControl(this);
}

// --- TStatusBar --------------------------------------------------------------

TStatusBar::TStatusBar(QWidget* parent, int height, std::vector<int> panelWidths)
    : QWidget(parent), widths_(std::move(panelWidths)), grip_(new QSizeGrip(this))
{
    setFixedHeight(height);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    for (std::size_t i = 0; i < widths_.size(); ++i) {
        auto* panel = new QLabel(this);
        panel->setTextFormat(Qt::PlainText);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        panel->setForegroundRole(QPalette::ButtonText);
        panels_.push_back(panel);
    }
    // The grip was made in the initializer list, before the labels, and would otherwise lie under
    // the last panel.
    grip_->raise();
    PlaceWindowedControl(this);
}

AnsiString TStatusBar::PanelText(int index) const
{
    // at() throws for an index out of range; a negative one becomes a huge unsigned value and
    // throws too.
    return UnicodeToAnsi(panels_.at(static_cast<std::size_t>(index))->text());
}

void TStatusBar::SetPanelText(int index, const AnsiString& text)
{
    panels_.at(static_cast<std::size_t>(index))->setText(AnsiToUnicode(text));
}

QRect TStatusBar::PanelRect(int index) const
{
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += widths_.at(static_cast<std::size_t>(i));
    const bool last = index + 1 == PanelCount();
    // With widths 100, 50 and 0 in a bar 300 wide, the last panel starts at 150 and gets the
    // remaining 150. In a bar narrower than the panels before it, its width is 0 rather than
    // negative.
    const int panelWidth = last ? std::max(0, width() - left) : widths_.at(static_cast<std::size_t>(index));
    return QRect(left, 0, panelWidth, height());
}

void TStatusBar::resizeEvent(QResizeEvent*)
{
    for (int i = 0; i < PanelCount(); ++i)
        panels_[static_cast<std::size_t>(i)]->setGeometry(PanelRect(i));
    const QSize grip = grip_->sizeHint();
    grip_->setGeometry(width() - grip.width(), height() - grip.height(), grip.width(), grip.height());
}

} // namespace toolkit
