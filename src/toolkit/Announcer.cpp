// The announcer of a window: a plain object, no widget, so the window's
// controls, layout and tab order stay as they are.

#include "Announcer.h"

#include "Accessible.h"

#include <QAccessible>
#include <QWidget>

namespace toolkit {
namespace {

std::function<void(const QString&)>& observer()
{
    static std::function<void(const QString&)> function;
    return function;
}

} // namespace

TAnnouncer::TAnnouncer(QWidget* window) : QObject(window)
{
    InstallAccessibility();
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
    if (observer())
        observer()(text_);
    if (!QAccessible::isActive())
        return;
    // Hidden and shown again, so every text is a notification that becomes
    // showing; a changed name alone is not spoken.
    QAccessibleEvent hide(this, QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&hide);
    QAccessibleEvent show(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&show);
}

void TAnnouncer::Clear()
{
    if (text_.isEmpty())
        return;
    text_.clear();
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent hide(this, QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&hide);
}

void TAnnouncer::SetObserver(std::function<void(const QString& text)> function)
{
    observer() = std::move(function);
}

} // namespace toolkit
