// The main window: scrolling client surface, status bar, place on the screen.

#include "Form.h"

#include "Controls.h"
#include "Edit.h"
#include "Guard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QWindow>

#include <algorithm>

namespace toolkit {
namespace {

// A desktop's frame, until the window manager's own is known.
const QMargins kAssumedFrame(8, 28, 8, 8);

} // namespace

QRect FitInside(const QRect& designed, const QRect& available)
{
    const QSize size = designed.size().boundedTo(available.size());
    const int x = std::clamp(designed.x(), available.x(), available.x() + available.width() - size.width());
    const int y = std::clamp(designed.y(), available.y(), available.y() + available.height() - size.height());
    return QRect(QPoint(x, y), size);
}

TForm::TForm() : scroll_(new QScrollArea(this)), surface_(new QWidget)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(false);
    scroll_->setWidget(surface_);
    scroll_->setFocusPolicy(Qt::NoFocus);
    // The surface and whatever the viewport shows beyond it take the form's colour.
    scroll_->viewport()->setBackgroundRole(QPalette::Window);
    surface_->setAutoFillBackground(true);
    // Tab scrolls to the control it moves to; the focus that a handler gives
    // (a field after START) or that comes back (when a dialog closes, when
    // the window is activated) is brought into view too.
    followFocus_ =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { showInView(now); });
}

// The focus moves while the window's widgets go, when this is a TForm no longer.
TForm::~TForm()
{
    disconnect(followFocus_);
}

void TForm::SetBounds(int left, int top, int clientWidth, int clientHeight)
{
    designedPlace_ = QPoint(left, top);
    designedClient_ = QSize(clientWidth, clientHeight);
    resize(designedClient_);
    move(designedPlace_);
}

void TForm::SetStatusBar(TStatusBar* statusBar)
{
    statusBar_ = statusBar;
    statusBar_->setParent(this);
    resizeEvent(nullptr);
}

void TForm::UpdateScrollRange()
{
    QRect extent;
    for (const QWidget* child : surface_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (IsControlVisible(child))
            extent = extent.united(child->geometry());
    surface_->resize(extent.right() + 1, extent.bottom() + 1);
}

void TForm::showInView(QWidget* control)
{
    if (!control || !surface_->isAncestorOf(control))
        return;
    const auto onSurface = [this](const QWidget* widget) {
        return QRect(widget->mapTo(surface_, QPoint(0, 0)), widget->size());
    };
    QRect wanted = onSurface(control);
    if (const auto* field = qobject_cast<TEdit*>(control); field && field->EnterButton())
        wanted |= onSurface(field->EnterButton());
    const QPoint centre = wanted.center();
    scroll_->ensureVisible(centre.x(), centre.y(), wanted.width() / 2 + 1, wanted.height() / 2 + 1);
    // Where the two do not fit together, the focus comes first.
    scroll_->ensureWidgetVisible(control, 0, 0);
}

QMargins TForm::frame() const
{
    const QWindow* window = windowHandle();
    const QMargins known = window ? window->frameMargins() : QMargins();
    return known.isNull() && !onScreen_ ? kAssumedFrame : known;
}

QRect TForm::openingArea() const
{
    const QScreen* screen = QGuiApplication::screenAt(designedPlace_);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void TForm::PlaceInside(const QRect& available)
{
    const auto fixedState = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
    if (!designedClient_.isValid() || (windowState() & fixedState) || available.isEmpty())
        return;
    frameUsed_ = frame();
    const QRect placed = FitInside(QRect(designedPlace_, designedClient_.grownBy(frameUsed_)), available);
    const QSize client = placed.size().shrunkBy(frameUsed_).expandedTo(QSize(1, 1));
    if (client != size())
        resize(client);
    // Once the platform's window exists, its frame position is the one the
    // window manager's frame gives; the widget's may lag behind.
    if (QWindow* window = windowHandle()) {
        if (placed.topLeft() != window->framePosition())
            window->setFramePosition(placed.topLeft());
    } else if (placed.topLeft() != pos()) {
        move(placed.topLeft());
    }
}

void TForm::placeOnceFramed(bool exposed)
{
    onScreen_ = onScreen_ || exposed;
    if (!placing_ || (!onScreen_ && frame() == kAssumedFrame))
        return;
    const QMargins now = frame();
    // A window manager frames a window before it maps it, or (some) soon
    // after: a frameless window on screen may still get one.
    placing_ = now.isNull();
    if (now != frameUsed_)
        PlaceInside(openingArea());
}

void TForm::DoCreate()
{
    if (OnCreate)
        RunGuarded(OnCreate);
}

bool TForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        placeOnceFramed(true);
    }
    return QWidget::eventFilter(watched, event);
}

void TForm::setVisible(bool visible)
{
    // Placed before the window maps, so that it opens there.
    if (visible && placing_ && !onScreen_ && !isVisible())
        PlaceInside(openingArea());
    QWidget::setVisible(visible);
    if (visible && placing_ && !onScreen_)
        windowHandle()->installEventFilter(this);
}

void TForm::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    placeOnceFramed(false);
}

void TForm::resizeEvent(QResizeEvent*)
{
    const int barHeight = statusBar_ ? statusBar_->height() : 0;
    scroll_->setGeometry(0, 0, width(), height() - barHeight);
    if (statusBar_)
        statusBar_->setGeometry(0, height() - barHeight, width(), barHeight);
    placeOnceFramed(false);
}

void TForm::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (OnClose)
        OnClose();
}

} // namespace toolkit
