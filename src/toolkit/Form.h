#pragma once
// TForm: a top-level window with a fixed-size client surface that scrolls
// when the window is smaller than its content, and keeps the control with
// the focus in view (a field with its Enter button), and an optional status bar
// that stays on the bottom edge at the window's full width. It opens at its
// designed place and size where the screen holds it, and inside the screen's
// free area where not.

#include <QMargins>
#include <QRect>
#include <QWidget>

#include <functional>

class QScrollArea;

namespace toolkit {

class TStatusBar;

/// The frame rectangle of a window designed with the frame rectangle
/// `designed`, inside the screen's free area `available`: `designed` where
/// it fits; otherwise as large as fits but no larger than designed, and as
/// close to the designed place as fits.
QRect FitInside(const QRect& designed, const QRect& available);

class TForm : public QWidget {
    Q_OBJECT
public:
    TForm();
    ~TForm() override;

    /// The parent of every control that does not follow a resize.
    QWidget* ClientSurface() const { return surface_; }

    /// Sets the designed client size and outer top-left corner on the screen.
    void SetBounds(int left, int top, int clientWidth, int clientHeight);
    /// Docks the status bar at the bottom edge.
    void SetStatusBar(TStatusBar* statusBar);
    /// Makes the scroll range the extent of the surface's visible controls;
    /// call once all controls exist.
    void UpdateScrollRange();

    /// Places the window, frame included, inside `available` (screen
    /// coordinates) by FitInside. The window does so itself when it first
    /// shows, with the free area of the screen its designed place lies on,
    /// and again once the window manager's frame is known (under X11 only
    /// after it has framed the window); until then it assumes a frame of 8
    /// pixels at the sides and the bottom and 28 at the top. A maximised,
    /// minimised or full-screen window stays as it is, and so does a window
    /// without designed bounds.
    void PlaceInside(const QRect& available);

    void setVisible(bool visible) override;

    /// Runs the creation handler under the guard (after every control exists).
    void DoCreate();

    std::function<void()> OnCreate;
    /// Runs when the window is closed by its frame.
    std::function<void()> OnClose;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showInView(QWidget* control);
    QMargins frame() const;
    QRect openingArea() const;
    void placeOnceFramed(bool exposed);

    QScrollArea* scroll_;
    QMetaObject::Connection followFocus_;
    QWidget* surface_;
    TStatusBar* statusBar_ = nullptr;
    QPoint designedPlace_;
    QSize designedClient_;
    // Placing lasts from the first show until the window manager's frame is
    // known; the frame is taken as it is once the window is on screen.
    bool placing_ = true;
    bool onScreen_ = false;
    QMargins frameUsed_;
};

} // namespace toolkit
