/*
 * A one-line text field that exchanges its text as AnsiString and passes changes and typed
 * characters to handlers. While it is covered, a font change only sets a flag; the layout is
 * caught up once, when the field is uncovered, painted or focused.
 */
#include "Edit.h"

#include "Colours.h"
#include "Guard.h"
#include "OneLine.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>

namespace toolkit {

TEdit::TEdit(QWidget* parent, int left, int top, int width, int height, const TFont& font, bool covered)
    : QLineEdit(parent), covered_(covered)
{
    setGeometry(left, top, width, height);
    setFont(MakeFont(font));
    KeepSelectionReadable(this);
    KeepOnOneLine(this);
    // Runs for SetText as well as typing; OnChange is read at each change, so it may be assigned
    // later.
    connect(this, &QLineEdit::textChanged, this, [this] { FireEvent(OnChange, this); });
    PlaceWindowedControl(this);
}

AnsiString TEdit::Text() const
{
    return UnicodeToAnsi(text());
}

void TEdit::SetText(const AnsiString& value)
{
    const QString unicode = AnsiToUnicode(value);
    // Setting equal text again would still move the cursor and drop the undo history.
    if (unicode != text())
        setText(unicode);
}

void TEdit::SetMaxLength(int length)
{
    setMaxLength(length > 0 ? length : 32767);
}

void TEdit::SetFocus()
{
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

void TEdit::SetCovered(bool covered)
{
    covered_ = covered;
    if (!covered_)
        layOutInFont();
}

void TEdit::layOutInFont()
{
    if (!fontHeld_)
        return;
    fontHeld_ = false;
    QEvent fontChange(QEvent::FontChange);
    // Names the base class because TEdit::changeEvent would hold the change again when a still
    // covered field is painted.
    QLineEdit::changeEvent(&fontChange);
}

void TEdit::changeEvent(QEvent* event)
{
    // The widget takes the font at once (font() and the metrics have it); only
    // the text's layout waits for the field to be uncovered.
    if (event->type() == QEvent::FontChange && covered_) {
        fontHeld_ = true;
        QWidget::changeEvent(event);
        return;
    }
    QLineEdit::changeEvent(event);
}

void TEdit::paintEvent(QPaintEvent* event)
{
    layOutInFont();
    QLineEdit::paintEvent(event);
}

void TEdit::focusInEvent(QFocusEvent* event)
{
    layOutInFont();
    QLineEdit::focusInEvent(event);
    const bool leftPress =
        event->reason() == Qt::MouseFocusReason && (QGuiApplication::mouseButtons() & Qt::LeftButton);
    // Tab selects the whole text; a left click is left to place the cursor.
    if (!leftPress)
        selectAll();
}

void TEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    if (!typed.isEmpty() && OnKeyPress) {
        // The handler runs before the field changes, so Text() still gives the old text there.
        const char key = UnicodeToAnsi(typed.left(1)).front();
        // A failing handler ends the handling of this key.
        if (!RunGuarded([&] { OnKeyPress(this, key); }))
            return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace toolkit
