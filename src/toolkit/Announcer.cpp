// The announcer of a window: a plain object, no widget, so the window's
// controls, layout and tab order stay as they are.

#include "Announcer.h"

#include <QAccessible>
#include <QWidget>

namespace toolkit {
namespace {

class QtBus : public AccessibilityBus {
public:
    bool Active() const override { return QAccessible::isActive(); }
    void Send(QAccessibleEvent& event) override { QAccessible::updateAccessibility(&event); }
};

std::unique_ptr<AccessibilityBus>& bus()
{
    static std::unique_ptr<AccessibilityBus> current = std::make_unique<QtBus>();
    return current;
}

void send(TAnnouncer* announcer, QAccessible::Event type)
{
    QAccessibleEvent event(announcer, type);
    bus()->Send(event);
}

} // namespace

std::unique_ptr<AccessibilityBus> SetAccessibilityBus(std::unique_ptr<AccessibilityBus> replacement)
{
    std::swap(bus(), replacement);
    return replacement;
}

void TellAssistiveTechnology(QAccessibleEvent& event)
{
    if (bus()->Active())
        bus()->Send(event);
}

TAnnouncer::TAnnouncer(QWidget* window) : QObject(window)
{
}

TAnnouncer* TAnnouncer::Of(QWidget* window)
{
    TAnnouncer* announcer = Find(window);
    return announcer ? announcer : new TAnnouncer(window);
}

TAnnouncer* TAnnouncer::Find(const QWidget* window)
{
    return window->findChild<TAnnouncer*>(QString(), Qt::FindDirectChildrenOnly);
}

void TAnnouncer::Say(const AnsiString& text)
{
    text_ = AnsiToUnicode(text);
    if (!bus()->Active())
        return;
    // Hidden and shown again, so every text is a notification that becomes
    // showing; a changed name alone is not spoken. The new name is told
    // first: a screen reader that keeps the names it has read (Orca 48)
    // would otherwise speak the previous text.
    send(this, QAccessible::NameChanged);
    send(this, QAccessible::ObjectHide);
    send(this, QAccessible::ObjectShow);
}

void TAnnouncer::Clear()
{
    if (text_.isEmpty())
        return;
    text_.clear();
    if (bus()->Active())
        send(this, QAccessible::ObjectHide);
}

} // namespace toolkit
