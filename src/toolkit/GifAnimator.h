#pragma once
// TJvGIFAnimator: a drawn control that plays an animated GIF file (a resource
// or any other path), looping for ever, one frame step per frame delay on the
// GUI thread.
// While its window is unmapped or minimised it stands still and takes no
// processor time; shown again, it goes on from the frame it showed.

#include <QWidget>

#include <memory>

class QWindow;

namespace toolkit {

class TJvGIFAnimator : public QWidget {
    Q_OBJECT
public:
    /// Shows frame 0 at once (decoded when first painted or asked for); the
    /// first step comes as soon as the event loop runs, then one step per
    /// frame delay, for ever.
    TJvGIFAnimator(QWidget* parent, const QString& path, int left, int top);
    ~TJvGIFAnimator() override;

    int CurrentFrame() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step();
    void watchWindow(QWindow* handle);
    void updatePause();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace toolkit
