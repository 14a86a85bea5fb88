#include "Form.h"

#include "Controls.h"
#include "Guard.h"

#include <QCloseEvent>
#include <QScrollArea>

namespace toolkit {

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
}

TForm::~TForm() = default;

void TForm::SetBounds(int left, int top, int clientWidth, int clientHeight)
{
    resize(clientWidth, clientHeight);
    move(left, top);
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

void TForm::DoCreate()
{
    if (OnCreate)
        RunGuarded(OnCreate);
}

void TForm::resizeEvent(QResizeEvent*)
{
    const int barHeight = statusBar_ ? statusBar_->height() : 0;
    scroll_->setGeometry(0, 0, width(), height() - barHeight);
    if (statusBar_)
        statusBar_->setGeometry(0, height() - barHeight, width(), barHeight);
}

void TForm::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (OnClose)
        OnClose();
}

} // namespace toolkit
