#pragma once
// The announcer: tells assistive technology a short text at once, without
// anything changing on screen. It is no control of its window: assistive
// technology finds it as the window's last child, a notification that becomes
// showing with each new text (screen readers speak such a notification) and
// stops showing when its text is withdrawn.

#include "AnsiString.h"

#include <QObject>
#include <QString>

#include <memory>

class QAccessibleEvent;
class QWidget;

namespace toolkit {

/// Where the announcer's events go: Qt's bridge to assistive technology. Tests
/// put a recorder in its place, since offscreen no assistive technology can
/// be active.
class AccessibilityBus {
public:
    virtual ~AccessibilityBus() = default;
    /// Whether assistive technology listens now.
    virtual bool Active() const = 0;
    virtual void Send(QAccessibleEvent& event) = 0;
};

/// Installs a replacement and gives the previous one back.
std::unique_ptr<AccessibilityBus> SetAccessibilityBus(std::unique_ptr<AccessibilityBus> bus);

/// Sends an event through the installed bus, if assistive technology listens now.
void TellAssistiveTechnology(QAccessibleEvent& event);

class TAnnouncer : public QObject {
    Q_OBJECT
public:
    /// The window's announcer, made on its first use.
    static TAnnouncer* Of(QWidget* window);
    /// The window's announcer, or null when nothing was ever announced there.
    static TAnnouncer* Find(const QWidget* window);

    /// Replaces the text and tells it; an equal text is told again.
    void Say(const AnsiString& text);
    /// Withdraws the text: nothing is offered (and nothing shows) until the next Say.
    void Clear();
    /// The last text told; empty before the first and after Clear.
    QString Text() const { return text_; }

private:
    explicit TAnnouncer(QWidget* window);
    QString text_;
};

} // namespace toolkit
