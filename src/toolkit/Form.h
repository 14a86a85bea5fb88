#pragma once
// TForm: a top-level window with a fixed-size client surface that scrolls
// when the window is smaller than its content, and an optional status bar
// that stays on the bottom edge at the window's full width.

#include <QWidget>

#include <functional>

class QScrollArea;

namespace toolkit {

class TStatusBar;

class TForm : public QWidget {
    Q_OBJECT
public:
    TForm();
    ~TForm() override;

    /// The parent of every control that does not follow a resize.
    QWidget* ClientSurface() const { return surface_; }

    /// Sets the client size and the outer top-left corner on the screen.
    void SetBounds(int left, int top, int clientWidth, int clientHeight);
    /// Docks the status bar at the bottom edge.
    void SetStatusBar(TStatusBar* statusBar);
    /// Makes the scroll range the extent of the surface's visible controls;
    /// call once all controls exist.
    void UpdateScrollRange();

    /// Runs the creation handler under the guard (after every control exists).
    void DoCreate();

    std::function<void()> OnCreate;
    /// Runs when the window is closed by its frame.
    std::function<void()> OnClose;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QScrollArea* scroll_;
    QWidget* surface_;
    TStatusBar* statusBar_ = nullptr;
};

} // namespace toolkit
