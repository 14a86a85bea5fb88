#pragma once
// TJvGIFAnimator: a drawn control that plays an animated GIF file (a resource
// or any other path), looping for ever, one frame step per frame delay on the
// GUI thread.

#include <QWidget>

namespace toolkit {

class TJvGIFAnimator : public QWidget {
    Q_OBJECT
public:
    /// Shows frame 0 at once; the first step comes as soon as the event loop
    /// runs, then one step per frame delay, for ever.
    TJvGIFAnimator(QWidget* parent, const QString& path, int left, int top);
    ~TJvGIFAnimator() override;

    int CurrentFrame() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace toolkit
