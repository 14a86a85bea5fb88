// The keys shown on screen: hovering a sign that has a key shows its name and
// the key, in Dutch and plain text; a sign without a key, or one the start
// panel covers, shows nothing.

#include "GameFixture.h"
#include "Signs.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QProxyStyle>
#include <QTest>
#include <QToolTip>

using toolkit::TImage;

namespace {

// The desktop's style with tool tips that wake after 50 ms of rest instead
// of 700, so that a test waits less.
class QuickTips : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        return hint == SH_ToolTip_WakeUpDelay ? 50 : QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// Hovers the middle of a control as the player's mouse would and returns the
// tool tip that shows, or an empty string when none does.
QString hover(TForm1* form, QWidget* control)
{
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        return QStringLiteral("(the last tip does not go)");
    // Away first, so that the next rest is a new one.
    QTest::mouseMove(form->windowHandle(), QPoint(1, 1));
    QTest::mouseMove(form->windowHandle(), control->mapTo(form, control->rect().center()));
    QTest::qWait(300);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace

class TestToolTips : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QApplication::setStyle(new QuickTips); }

    // clang-format off
    void keysShown_data()
    {
        QTest::addColumn<QString>("sign");
        QTest::addColumn<QString>("tip");
        for (const Sign& sign : kSigns)
            if (!sign.onStartPanel)
                QTest::newRow(sign.label) << sign.Control() << QString::fromUtf8(sign.tip);
        QTest::newRow("a heading") << "Image3" << "";
        QTest::newRow("the stage picture") << "Image7" << "";
    }
    // clang-format on
    void keysShown()
    {
        QFETCH(QString, sign);
        QFETCH(QString, tip);
        GameFixture game("AAP\n", "OLIFANT\n");
        TForm1* form = game.form();
        QVERIFY(QTest::qWaitForWindowActive(form));
        TImage* image = game.image(sign);
        // Under the start panel: the panel is hovered, and the sign itself
        // shows nothing even when asked directly.
        QCOMPARE(hover(form, image), QString());
        QHelpEvent asked(QEvent::ToolTip, image->rect().center(), image->mapToGlobal(image->rect().center()));
        QCoreApplication::sendEvent(image, &asked);
        QVERIFY(!QToolTip::isVisible());

        game.start("Ans");
        QCOMPARE(hover(form, image), tip);
        // Screen readers learn the key from the key binding, not a second time.
        QCOMPARE(QAccessible::queryAccessibleInterface(image)->text(QAccessible::Description), QString());
    }

    // The start panel's own sign shows its tip while the panel shows; the
    // title beside it shows none.
    void startPanelSign()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        TForm1* form = game.form();
        QVERIFY(QTest::qWaitForWindowActive(form));
        for (const Sign& sign : kSigns)
            if (sign.onStartPanel)
                QCOMPARE(hover(form, game.image(sign.Control())), QString::fromUtf8(sign.tip));
        QCOMPARE(hover(form, form->Image10), QString());
    }
};

QTEST_MAIN(TestToolTips)
#include "test_tool_tips.moc"
