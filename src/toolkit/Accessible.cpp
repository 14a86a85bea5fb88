// Accessible descriptions of the toolkit's controls, windows and announcers.
// Qt's own descriptions would offer a control under a covering panel as
// showing, a hidden radio button or check box as focusable and toggleable,
// run a press inside the caller's request and call our window a filler;
// these follow the player's view instead.

#include "Accessible.h"

#include "Announcer.h"
#include "Controls.h"
#include "Edit.h"
#include "Form.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>

namespace toolkit {
namespace {

// What the window does not take from the mouse and keys (TakesInput),
// assistive technology may not do either.
QAccessible::State unreachable(QAccessible::State state)
{
    state.invisible = true;
    state.offscreen = true;
    state.focusable = false;
    state.focused = false;
    return state;
}

// A picture control that acts on a click is a button: its press action is
// one click, without the pressed picture of a mouse press.
class ImageAccessible : public QAccessibleWidget {
public:
    explicit ImageAccessible(TImage* image) : QAccessibleWidget(image) {}

    // Asked each time: handlers are bound after the control is made.
    QAccessible::Role role() const override { return image()->OnClick ? QAccessible::Button : QAccessible::Graphic; }

    QAccessible::State state() const override
    {
        const QAccessible::State state = QAccessibleWidget::state();
        return IsReachable(image()) ? state : unreachable(state);
    }

    QStringList actionNames() const override
    {
        return image()->OnClick && IsReachable(image()) ? QStringList{pressAction()} : QStringList{};
    }

    // Returns at once: the click runs from the event loop, and only if the
    // control can still take it then.
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            image()->Press();
    }

    // The key that presses it, for a screen reader to tell.
    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action != pressAction() || !image()->OnClick || image()->Shortcut().isEmpty())
            return {};
        return {image()->Shortcut().toString(QKeySequence::NativeText)};
    }

private:
    TImage* image() const { return static_cast<TImage*>(widget()); }
};

// A label is static text named by its caption, offered only while the player
// can see it (a wrong-letter slot keeps its place under the start panel).
class LabelAccessible : public QAccessibleWidget {
public:
    explicit LabelAccessible(TLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? static_cast<TLabel*>(widget())->text() : QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        const QAccessible::State state = QAccessibleWidget::state();
        return IsReachable(widget()) ? state : unreachable(state);
    }
};

// An edit field with its text readable and, while the player could type in
// it, writable.
class EditAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit EditAccessible(TEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !edit()->isReadOnly();
        state.selectableText = true;
        return IsReachable(edit()) ? state : unreachable(state);
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Value ? edit()->text() : QAccessibleWidget::text(kind);
    }

    void setText(QAccessible::Text kind, const QString& text) override
    {
        if (kind == QAccessible::Value && writable())
            edit()->setText(text);
    }

    QStringList actionNames() const override
    {
        return IsReachable(edit()) ? QAccessibleWidget::actionNames() : QStringList{};
    }

    void doAction(const QString& action) override
    {
        if (TakesInput(edit()))
            QAccessibleWidget::doAction(action);
    }

    // --- reading ---
    QString text(int startOffset, int endOffset) const override
    {
        return edit()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(edit()->text().size()); }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (index == 0 && edit()->hasSelectedText()) {
            *startOffset = edit()->selectionStart();
            *endOffset = edit()->selectionEnd();
        }
    }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int) override { edit()->deselect(); }
    void setSelection(int, int startOffset, int endOffset) override
    {
        edit()->setSelection(startOffset, endOffset - startOffset);
    }
    QRect characterRect(int offset) const override
    {
        // Where the character stands when the text starts at the field's left edge.
        const QString text = edit()->text();
        if (offset < 0 || offset >= text.size())
            return QRect();
        const QFontMetrics metrics = edit()->fontMetrics();
        const QRect inner = edit()->contentsRect();
        const int x = inner.x() + 2 + metrics.horizontalAdvance(text.left(offset));
        const QRect local(x, inner.y(), metrics.horizontalAdvance(text.at(offset)), inner.height());
        return QRect(edit()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int) override { edit()->setCursorPosition(startIndex); }
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

    // --- writing, only while the player could type here ---
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        if (!writable())
            return;
        QString value = edit()->text();
        startOffset = std::clamp(startOffset, 0, static_cast<int>(value.size()));
        endOffset = std::clamp(endOffset, startOffset, static_cast<int>(value.size()));
        edit()->setText(value.replace(startOffset, endOffset - startOffset, text));
    }

private:
    TEdit* edit() const { return static_cast<TEdit*>(widget()); }
    bool writable() const { return !edit()->isReadOnly() && TakesInput(edit()); }
};

// A radio button or check box, named by its caption: checkable, and toggled
// or focused by assistive technology only while the player could click it.
class ChoiceAccessible : public QAccessibleWidget {
public:
    ChoiceAccessible(QAbstractButton* button, QAccessible::Role role) : QAccessibleWidget(button, role) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name || !button()->accessibleName().isEmpty())
            return QAccessibleWidget::text(kind);
        // The caption as drawn: a single '&' marks a mnemonic and is not shown.
        static const QRegularExpression mnemonic(QStringLiteral("&(.)"));
        return QString(button()->text()).replace(mnemonic, QStringLiteral("\\1"));
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = button()->isChecked();
        state.pressed = button()->isDown();
        return IsReachable(button()) ? state : unreachable(state);
    }

    QStringList actionNames() const override
    {
        if (!IsReachable(button()))
            return {};
        return QStringList{toggleAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (!TakesInput(button()) || !button()->isEnabled())
            return;
        if (action == toggleAction())
            button()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

// A top-level window is a frame named by its title; its announcer, once made,
// is its last child.
class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(TForm* form) : QAccessibleWidget(form, QAccessible::Window) {}

    int childCount() const override { return QAccessibleWidget::childCount() + (announcer() ? 1 : 0); }

    QAccessibleInterface* child(int index) const override
    {
        if (announcer() && index == QAccessibleWidget::childCount())
            return QAccessible::queryAccessibleInterface(announcer());
        return QAccessibleWidget::child(index);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child && announcer() && child->object() == announcer())
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    TAnnouncer* announcer() const { return TAnnouncer::Find(widget()); }
};

// The announcer: a notification holding the last text told, showing once
// something was told. It has no place on screen.
class AnnouncerAccessible : public QAccessibleObject {
public:
    explicit AnnouncerAccessible(TAnnouncer* announcer) : QAccessibleObject(announcer) {}

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(object()->parent()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Notification; }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? announcer()->Text() : QString();
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = announcer()->Text().isEmpty();
        return state;
    }

private:
    TAnnouncer* announcer() const { return static_cast<TAnnouncer*>(object()); }
};

template <class T>
bool is(const QString& className)
{
    return className == QLatin1String(T::staticMetaObject.className());
}

QAccessibleInterface* toolkitAccessibleFactory(const QString& className, QObject* object)
{
    if (!object)
        return nullptr;
    if (is<TImage>(className))
        return new ImageAccessible(static_cast<TImage*>(object));
    if (is<TLabel>(className))
        return new LabelAccessible(static_cast<TLabel*>(object));
    if (is<TEdit>(className))
        return new EditAccessible(static_cast<TEdit*>(object));
    if (is<TRadioButton>(className))
        return new ChoiceAccessible(static_cast<TRadioButton*>(object), QAccessible::RadioButton);
    if (is<TCheckBox>(className))
        return new ChoiceAccessible(static_cast<TCheckBox*>(object), QAccessible::CheckBox);
    if (is<TForm>(className))
        return new FormAccessible(static_cast<TForm*>(object));
    if (is<TAnnouncer>(className))
        return new AnnouncerAccessible(static_cast<TAnnouncer*>(object));
    return nullptr;
}

// Qt joins the accessibility registry once, when its bridge becomes active,
// so a registry started anew (the old one ended) would not list the game, and
// a screen reader started from then on could not find it. Whenever a new
// registry comes, the game asks it to list it, as Qt asked the first one:
// the application's root, on the connection Qt serves it on. Qt names that
// connection "a11y"; where it has none by that name, nothing is watched.
void followRegistry()
{
    static const QString registry = QStringLiteral("org.a11y.atspi.Registry");
    static const QString root = QStringLiteral("/org/a11y/atspi/accessible/root");
    QDBusConnection bus(QStringLiteral("a11y"));
    if (!bus.isConnected())
        return;
    auto* watcher = new QDBusServiceWatcher(registry, bus, QDBusServiceWatcher::WatchForRegistration, qApp);
    QObject::connect(watcher, &QDBusServiceWatcher::serviceRegistered, watcher, [] {
        QDBusConnection served(QStringLiteral("a11y"));
        QDBusMessage embed = QDBusMessage::createMethodCall(registry, root, QStringLiteral("org.a11y.atspi.Socket"),
                                                            QStringLiteral("Embed"));
        QDBusArgument plug;
        plug.beginStructure();
        plug << served.baseService() << QDBusObjectPath(root);
        plug.endStructure();
        embed << QVariant::fromValue(plug);
        served.call(embed, QDBus::NoBlock);
    });
}

// Qt's bridge drops what happens before it is active: when the bus address
// comes in only after the window was activated and focused (a busy machine,
// a slow bus launcher), a screen reader would never hear the window. Once the
// bridge is active, the active window and its focused control are told
// again. Qt tells its observers before it joins the registry and learns who
// listens, so the telling waits for the event loop.
class RetellOnceActive : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        if (!active)
            return;
        QTimer::singleShot(0, qApp, [] {
            static const bool following = (followRegistry(), true);
            Q_UNUSED(following);
            retell();
        });
    }

private:
    static void retell()
    {
        QWidget* window = QApplication::activeWindow();
        if (!window)
            return; // its activation is still to come, and Qt tells that itself
        QAccessible::State activated;
        activated.active = true;
        QAccessibleStateChangeEvent activation(window, activated);
        TellAssistiveTechnology(activation);
        if (QWidget* focus = QApplication::focusWidget(); focus && focus->window() == window) {
            QAccessibleEvent focused(focus, QAccessible::Focus);
            TellAssistiveTechnology(focused);
        }
    }
};

} // namespace

void InstallAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(toolkitAccessibleFactory);
        static RetellOnceActive retelling;
        QAccessible::installActivationObserver(&retelling);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace toolkit
