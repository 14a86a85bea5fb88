#pragma once
// The single-line edit field, on Qt's line edit, stacked and reached as every
// windowed control is (Controls).

#include "Controls.h"

#include <QLineEdit>
#include <QPointer>

namespace toolkit {

/// A single-line edit field. It selects all its text when it gets the focus
/// other than by a left mouse press in it. Setting an equal text raises no
/// change. Its text stays on one line (KeepOnOneLine), however it arrives.
/// It keeps the desktop's colours, its selected text readable on the
/// desktop's highlight (KeepSelectionReadable).
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    /// A field made `covered` (under another control) lays its text out in
    /// its font only once uncovered or drawn: laying out text loads the font.
    /// Its font and text are its own at once all the same.
    TEdit(QWidget* parent, int left, int top, int width, int height, const TFont& font, bool covered = false);

    AnsiString Text() const;
    void SetText(const AnsiString& text);
    /// 0 means no limit.
    void SetMaxLength(int length);
    /// Takes the keyboard focus and selects all the text, also while the
    /// window is not yet active (the focus arrives with its activation).
    void SetFocus();
    /// The button that Enter in this field stands for: a window that scrolls
    /// shows it with the field that has the focus.
    void SetEnterButton(QWidget* button) { enterButton_ = button; }
    QWidget* EnterButton() const { return enterButton_; }
    void SetCovered(bool covered);

    TNotifyEvent OnChange;
    /// Runs for every typed character before the field handles it.
    TKeyPressEvent OnKeyPress;

protected:
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layOutInFont();

    QPointer<QWidget> enterButton_;
    bool covered_ = false;
    bool fontHeld_ = false;
};

} // namespace toolkit
