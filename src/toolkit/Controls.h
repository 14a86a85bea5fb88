#pragma once
// The picture, label, panel, radio button, check box and status bar
// controls (the edit field is Edit's), on Qt widgets, with the stacking and reachability rules every
// control follows. Two kinds stack differently within one parent: drawn
// controls (pictures, labels, and the animation, which uses the same rule)
// always lie below windowed ones; within each kind a later-created control
// lies above an earlier one. The player's handlers (clicks, presses, keys,
// text changes) run under the guard; a panel's visibility callback is the
// window's own wiring and runs directly.

#include "AnsiString.h"
#include "Picture.h"

#include <QCheckBox>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <vector>

class QSizeGrip;

namespace toolkit {

using TObject = QObject;
using TNotifyEvent = std::function<void(TObject* sender)>;
using TKeyPressEvent = std::function<void(TObject* sender, char key)>;

/// A font by its design: family, character height in pixels, bold or not.
struct TFont {
    QString Family;
    int PixelHeight = 0;
    bool Bold = false;
};
QFont MakeFont(const TFont& font);
/// Loads what laying out text in these fonts needs (the font list, the font
/// files, their glyph engines) now, so that controls made later find it ready.
/// Done before the first control of a window is made, it runs while Qt's
/// accessibility bridge, which that control starts, waits for the session bus.
void PrepareFonts(std::initializer_list<TFont> fonts);

/// What makes a control a drawn one for the stacking rule: every drawn
/// control class derives from it (a type, not a property looked up by name,
/// since every new control asks it of all its siblings).
class DrawnControl {
protected:
    DrawnControl() = default;
    ~DrawnControl() = default;
};

/// Runs a control's handler, if it has one, under the guard.
void FireEvent(const TNotifyEvent& handler, TObject* sender);

/// Stacks a new drawn control (a DrawnControl) below every windowed sibling.
void PlaceDrawnControl(QWidget* control);
/// Stacks a new windowed control above every sibling created before it.
void PlaceWindowedControl(QWidget* control);

/// A control's own visibility setting, whatever its parents show.
bool IsControlVisible(const QWidget* control);

/// Whether the window would take input at the control now: it is reachable,
/// and no dialog is open and no handler runs.
bool TakesInput(const QWidget* control);

/// Whether the player can see the control or reach it with the mouse: it is
/// on screen and some of it is not covered by the controls stacked above it
/// or cut off by its parents. A control under a visible panel that covers it
/// is unreachable; a control only partly covered is reachable.
bool IsReachable(const QWidget* control);

/// A picture control: draws its picture at the picture's own size from its
/// top-left corner, cut at its edges, never scaled or centred (on a screen of
/// another pixel density it is drawn smoothly at that size). It takes the
/// mouse over its whole rectangle and acts as a picture button.
class TImage : public QWidget, public DrawnControl {
    Q_OBJECT
public:
    TImage(QWidget* parent, int left, int top, int width, int height);

    TPicture Picture;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnMouseDown;

    /// One click as a key or assistive technology gives it, without the
    /// pressed picture of a mouse press. Returns at once; the click runs from
    /// the event loop, and only if the control takes input both now and then
    /// (reachable, no dialog open, no handler running). False when refused now.
    bool Press();

    /// A key combination of the window that presses this control, in Qt's
    /// portable form ("Ctrl+Q"). Held down it is one press. The tool tip
    /// names it.
    void SetShortcut(const char* keys);
    QKeySequence Shortcut() const { return shortcut_; }

    /// Names a key that stands for a click on this control in its tool tip,
    /// "<accessible name> (<key>)", shown as plain text when the control is
    /// hovered, and only while it takes input (never over a covered or hidden
    /// control). Assistive technology is not told it again: it reads the key
    /// binding.
    void ShowKey(const QString& key);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // A handler that fails while the button is held cancels the click.
    unsigned failuresAtPress_ = 0;
    QKeySequence shortcut_;
    QString keyShown_;
};

/// A label that sizes itself to its one line of plain text, its top-left
/// corner fixed, drawn opaque on its parent's colour in a text colour
/// readable on it (KeepTextReadable). A label not on screen takes its size
/// when it is shown, so a window of hidden labels starts without measuring
/// their text.
class TLabel : public QLabel, public DrawnControl {
    Q_OBJECT
public:
    TLabel(QWidget* parent, int left, int top, const AnsiString& caption, const TFont& font);

    AnsiString Caption() const;
    void SetCaption(const AnsiString& caption);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool sizeStale_ = false;
};

/// A windowed container with a one-pixel raised bevel.
class TPanel : public QWidget {
    Q_OBJECT
public:
    TPanel(QWidget* parent, int left, int top, int width, int height);

    void setVisible(bool visible) override;
    /// Runs after the panel was shown or hidden.
    std::function<void()> OnVisibleChange;

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// Radio buttons with the same parent form one group. A radio button's or
/// check box's caption is drawn on its parent's colour, readable on it
/// (KeepTextReadable).
class TRadioButton : public QRadioButton {
    Q_OBJECT
public:
    TRadioButton(QWidget* parent, int left, int top, int width, int height, const AnsiString& caption,
                 const TFont& font);
    bool Checked() const { return isChecked(); }
};

class TCheckBox : public QCheckBox {
    Q_OBJECT
public:
    TCheckBox(QWidget* parent, int left, int top, int width, int height, const AnsiString& caption, const TFont& font);
    bool Checked() const { return isChecked(); }
};

/// A status bar on the bottom edge of its window, with fixed-width panels, a
/// last panel that takes the rest of the width, and a size grip.
class TStatusBar : public QWidget {
    Q_OBJECT
public:
    /// One width per panel; the last panel's width is ignored (it stretches).
    TStatusBar(QWidget* parent, int height, std::vector<int> panelWidths);

    AnsiString PanelText(int index) const;
    void SetPanelText(int index, const AnsiString& text);
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    QRect PanelRect(int index) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<int> widths_;
    std::vector<QLabel*> panels_;
    QSizeGrip* grip_;
};

} // namespace toolkit
