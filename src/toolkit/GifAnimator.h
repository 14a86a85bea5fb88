#pragma once
// TJvGIFAnimator: a drawn control that plays an animated GIF file (a resource
// or any other path), looping for ever, one frame step per frame delay on the
// GUI thread.
// It steps only while it can be seen: hidden (or a parent hidden), covered by
// the controls above it, or in a window that is unmapped or minimised, it
// stands still and takes no processor time; seen again, it goes on from the
// frame it showed.

#include "Controls.h"

#include <QWidget>

#include <memory>

class QWindow;

namespace toolkit {

class TJvGIFAnimator : public QWidget, public DrawnControl {
    Q_OBJECT
public:
    /// Shows frame 0 at once (decoded when first painted or asked for); the
    /// first step comes as soon as the event loop runs after the first paint,
    /// then one step per frame delay, for ever.
    TJvGIFAnimator(QWidget* parent, const QString& path, int left, int top);
    ~TJvGIFAnimator() override;

    int CurrentFrame() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void step();
    void watchWindow(QWindow* handle);
    bool seen() const;
    void updateRunning();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace toolkit
