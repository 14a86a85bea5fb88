#include "Dialogs.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextDocument>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace toolkit {
namespace {

QString& titleStorage()
{
    static QString title;
    return title;
}

// A frame as a common desktop draws it, until the window manager's own is known.
const QMargins kAssumedFrame(8, 28, 8, 8);

// A box's text is at most this wide where the screen is wide enough.
constexpr int kWidestText = 500;

// Plain text wrapped at word ends, and inside a word where one is wider than
// the line (a path, a long name): a label wraps at word ends only, so such a
// word would run past the dialog's edge. To assistive technology it is the
// label it derives from, with the whole text.
class WrappedText : public QLabel {
public:
    WrappedText(const QString& text, QWidget* parent) : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        setText(text);
        setWordWrap(true);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }

    int heightForWidth(int width) const override
    {
        const QMargins margins = contentsMargins();
        const int textWidth = std::max(1, width - margins.left() - margins.right());
        // Sizing asks for a few widths again and again; a long text takes
        // a while to lay out.
        auto known = heights_.constFind(textWidth);
        if (known == heights_.cend())
            known = heights_.insert(textWidth, static_cast<int>(std::ceil(document(textWidth).size().height())));
        return *known + margins.top() + margins.bottom();
    }

    // Unwrapped but for its own line ends.
    QSize sizeHint() const override
    {
        const QMargins margins = contentsMargins();
        // Measured line by line: laying a long text out unwrapped costs as
        // much as wrapping it.
        if (!unwrapped_.isValid()) {
            const QFontMetrics metrics(font());
            const QStringList lines = text().split(QLatin1Char('\n'));
            int widest = 0;
            for (const QString& line : lines)
                widest = std::max(widest, metrics.horizontalAdvance(line));
            unwrapped_ = QSize(widest + 1, int(lines.size()) * metrics.lineSpacing());
        }
        return unwrapped_ + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    }

    // Any width fits some characters to a line; the height follows the
    // width (heightForWidth).
    QSize minimumSizeHint() const override
    {
        const QMargins margins = contentsMargins();
        return QSize(fontMetrics().averageCharWidth() * 10 + margins.left() + margins.right(),
                     fontMetrics().lineSpacing() + margins.top() + margins.bottom());
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const QRect area = contentsRect();
        QTextDocument& text = document(area.width());
        QPainter painter(this);
        painter.translate(area.topLeft());
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = palette();
        context.palette.setColor(QPalette::Text, palette().color(foregroundRole()));
        // Only the lines to be painted (those in view) are drawn.
        context.clip = QRectF(event->rect().translated(-area.topLeft()));
        text.documentLayout()->draw(&painter, context);
    }

    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange) {
            laidOut_.reset();
            heights_.clear();
            unwrapped_ = QSize();
        }
        QLabel::changeEvent(event);
    }

private:
    // The text laid out `width` wide (-1: unwrapped), tabs expanded; laid
    // out anew only for another width.
    QTextDocument& document(int width) const
    {
        if (!laidOut_) {
            laidOut_ = std::make_unique<QTextDocument>();
            laidOut_->setDocumentMargin(0);
            laidOut_->setDefaultFont(font());
            QTextOption option = laidOut_->defaultTextOption();
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            laidOut_->setDefaultTextOption(option);
            laidOut_->setPlainText(text());
            laidOut_->setTextWidth(width);
        } else if (laidOut_->textWidth() != width) {
            laidOut_->setTextWidth(width);
        }
        return *laidOut_;
    }

    mutable std::unique_ptr<QTextDocument> laidOut_;
    mutable QHash<int, int> heights_; // by the text's width
    mutable QSize unwrapped_;
};

// A message box that fits inside the screen it opens on: its text wraps at
// most half the screen wide (and no wider than kWidestText); where the lines
// are then too many for the screen's height, it takes the screen's width
// (where that takes lines off), and where even that is not enough, the text
// scrolls. The whole box, frame included, lies inside the screen's free
// area. (Qt's own box lets a long word make it as wide as a small screen,
// frame not counted, grows as high as its text, and looks at the screen
// under the pointer.)
class FittingBox : public QMessageBox {
public:
    /// Replaces Qt's label with text that wraps also inside a word.
    void SetWrappedText(const QString& text)
    {
        setText(text);
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!label || !layout())
            return;
        wrapped_ = new WrappedText(text, this);
        wrapped_->setAlignment(label->alignment());
        wrapped_->setContentsMargins(label->contentsMargins());
        area_ = new QScrollArea(this);
        area_->setFrameShape(QFrame::NoFrame);
        area_->setWidgetResizable(true);
        area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The area lays its text out at once for its width: at a width the
        // text will likely take, not a narrow default (a long text takes as
        // long to lay out as it has lines).
        area_->resize(kWidestText, area_->height());
        area_->setWidget(wrapped_);
        delete layout()->replaceWidget(label, area_);
        label->hide();
    }

    /// Sizes the box for the screen whose free area is `available`.
    void FitInside(const QRect& available)
    {
        QLayout* boxLayout = layout();
        if (!boxLayout || !area_ || available.isEmpty())
            return;
        const QMargins frame = frameMargins();
        const int widest = std::max(1, available.width() - frame.left() - frame.right());
        const int tallest = std::max(1, available.height() - frame.top() - frame.bottom());
        // What the box needs beside and around its text (icon, margins,
        // spacing, the button), measured with a text area of a known size.
        constexpr int probe = 1000;
        area_->setFixedSize(probe, 1);
        boxLayout->activate();
        const int beside = boxLayout->sizeHint().width() - probe;
        const int around = boxLayout->sizeHint().height() - 1;
        const int room = std::max(metricsHeight(), tallest - around);

        const int least = wrapped_->minimumSizeHint().width();
        const int most = std::max(least, widest - beside);
        int width = std::clamp(std::min(wrapped_->sizeHint().width(), std::min(available.width() / 2, kWidestText)),
                               least, most);
        // Wider where that takes lines off (not where they end by themselves).
        if (const int height = wrapped_->heightForWidth(width);
            height > room && wrapped_->heightForWidth(most) < height)
            width = most;
        const bool scrolls = wrapped_->heightForWidth(width) > room;
        area_->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        // Scrolled by the keys too, where it scrolls.
        area_->setFocusPolicy(scrolls ? Qt::StrongFocus : Qt::NoFocus);
        if (scrolls)
            width = std::max(least, most - area_->verticalScrollBar()->sizeHint().width());
        const int barWidth = scrolls ? area_->verticalScrollBar()->sizeHint().width() : 0;
        area_->setFixedSize(width + barWidth, std::min(wrapped_->heightForWidth(width), room));
        boxLayout->activate();
        setFixedSize(boxLayout->sizeHint().boundedTo(QSize(widest, tallest)));
    }

protected:
    // Qt's box sizes itself anew at every request of its layout, by its own
    // limits (the text unwrapped at first, then at most the screen's width
    // less 480 and 1000 pixels, the frame not counted); this box keeps the
    // size it gives itself.
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::LayoutRequest || !area_)
            return QMessageBox::event(event);
        const bool handled = QDialog::event(event);
        if (isVisible())
            FitInside(openingArea());
        QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
        return handled;
    }

    // Sized before Qt's box sizes itself on the way to the screen: its own
    // sizing asks a long text for its height at many narrow widths, each a
    // layout of the whole text.
    void setVisible(bool visible) override
    {
        if (visible && !isVisible())
            FitInside(openingArea());
        QMessageBox::setVisible(visible);
    }

    void showEvent(QShowEvent* event) override
    {
        // Qt sizes and centres the box first; it is sized again here and
        // centred once more, before it maps.
        QMessageBox::showEvent(event);
        if (event->spontaneous())
            return;
        const QRect available = openingArea();
        FitInside(available);
        PlaceInside(available);
        setAttribute(Qt::WA_Moved, false);
    }

private:
    // Centred on the active window, frame and all, and moved inside the free
    // area where that would cross its edge. (Qt centres the box on the
    // screen of the window that has the focus, which by now is the box
    // itself, and counts only a frame it knows.)
    void PlaceInside(const QRect& available)
    {
        if (available.isEmpty())
            return;
        const QMargins frame = frameMargins();
        QRect outer = QRect(QPoint(), size()).marginsAdded(frame);
        const QWidget* active = QApplication::activeWindow();
        outer.moveCenter(active && active != this && available.contains(active->frameGeometry().center())
                             ? active->frameGeometry().center()
                             : available.center());
        outer.moveLeft(std::max(available.left(), std::min(outer.left(), available.right() + 1 - outer.width())));
        outer.moveTop(std::max(available.top(), std::min(outer.top(), available.bottom() + 1 - outer.height())));
        setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), size()));
    }

    int metricsHeight() const { return wrapped_->fontMetrics().lineSpacing() * 3; }

    QMargins frameMargins() const
    {
        const QWindow* window = windowHandle();
        const QMargins known = window ? window->frameMargins() : QMargins();
        return known.isNull() ? kAssumedFrame : known;
    }

    // The free area of the screen the box is centred on: that of the active
    // window, as Qt centres it there.
    QRect openingArea() const
    {
        const QWidget* active = QApplication::activeWindow();
        const QScreen* on = active && active != this ? active->screen() : screen();
        return on ? on->availableGeometry() : QRect();
    }

    WrappedText* wrapped_ = nullptr;
    QScrollArea* area_ = nullptr;
};

// One OK button that is both the default (Enter) and the escape (Escape)
// button; the text is never interpreted as markup.
std::unique_ptr<QMessageBox> buildBox(QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    auto box = std::make_unique<FittingBox>();
    box->setIcon(icon);
    box->setWindowTitle(caption);
    box->setTextFormat(Qt::PlainText);
    box->SetWrappedText(text);
    QPushButton* ok = box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box->setDefaultButton(ok);
    box->setEscapeButton(ok);
    return box;
}

class SystemMessageDialog : public MessageDialog {
public:
    void Show(const QString& caption, const QString& text) override
    {
        // The temporary box lives to the end of this statement, so it outlasts the modal loop and
        // is destroyed once closed.
        OpenMessageBox(*BuildMessageDialogBox(caption, text));
    }
};

class SystemErrorReport : public ErrorReport {
public:
    void Show(const QString& caption, const QString& text) override
    {
        OpenMessageBox(*BuildErrorReportBox(caption, text));
    }
};

std::unique_ptr<MessageDialog>& messageDialog()
{
    static std::unique_ptr<MessageDialog> dialog;
    // Tested on each call, so installing a null pointer brings the system dialog back at the next
    // use.
    if (!dialog)
        dialog = CreateSystemMessageDialog();
    return dialog;
}

std::unique_ptr<ErrorReport>& errorReport()
{
    static std::unique_ptr<ErrorReport> report;
    if (!report)
        report = CreateSystemErrorReport();
    return report;
}

// A count, not a flag: a modal box runs an event loop, so a second may open above the first, and
// closing it must leave 1.
int dialogsOpen = 0;

struct DialogOpen {
    DialogOpen() { ++dialogsOpen; }
    ~DialogOpen() { --dialogsOpen; }
};

} // namespace

QString TitleFromFileName(const QString& path)
{
    QString name = QFileInfo(path).fileName();
    // "/opt/GAME.v2.bin" gives "GAME.v2.bin", is cut to "GAME" and ends as "Game"; ".bin" leaves
    // an empty title.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

QString ApplicationTitle()
{
    QString& title = titleStorage();
    // Null means not set, while an empty non-null title is kept. Without an application object
    // nothing is stored, so a later call tries again.
    if (title.isNull() && QCoreApplication::instance())
        title = TitleFromFileName(QCoreApplication::applicationFilePath());
    return title;
}

void SetApplicationTitle(const QString& title)
{
    titleStorage() = title;
}

std::unique_ptr<MessageDialog> CreateSystemMessageDialog()
{
    return std::make_unique<SystemMessageDialog>();
}

std::unique_ptr<ErrorReport> CreateSystemErrorReport()
{
    return std::make_unique<SystemErrorReport>();
}

std::unique_ptr<QMessageBox> BuildMessageDialogBox(const QString& caption, const QString& text)
{
    return buildBox(QMessageBox::NoIcon, caption, text);
}

std::unique_ptr<QMessageBox> BuildErrorReportBox(const QString& caption, const QString& text)
{
    return buildBox(QMessageBox::Critical, caption, text);
}

void OpenMessageBox(QMessageBox& box)
{
    box.exec();
}

std::unique_ptr<MessageDialog> SetMessageDialog(std::unique_ptr<MessageDialog> dialog)
{
    // Afterwards the parameter holds the previous service, which passes to the caller; on a first
    // call that is a newly created system dialog.
    std::swap(messageDialog(), dialog);
    return dialog;
}

std::unique_ptr<ErrorReport> SetErrorReport(std::unique_ptr<ErrorReport> report)
{
    std::swap(errorReport(), report);
    return report;
}

void ShowMessage(const AnsiString& text)
{
    // The destructor lowers the count even if Show throws.
    const DialogOpen open;
    messageDialog()->Show(ApplicationTitle(), AnsiToUnicode(text));
}

void ShowErrorReport(const QString& text)
{
    const DialogOpen open;
    errorReport()->Show(ApplicationTitle(), text);
}

bool IsDialogOpen()
{
    return dialogsOpen > 0;
}

} // namespace toolkit
