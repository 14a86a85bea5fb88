// A window designed at (24, 29) with a 1063 x 608 client area, shown through
// its own first show on a screen too small for it (Qt's offscreen screen of
// 800 x 600, beside a large primary screen) whose windows get no frame, as
// under a window manager that has not framed the window yet: it maps inside
// that screen as placed with a desktop's frame (8 pixels at the sides and
// the bottom, 28 at the top), and once on screen without a frame it is
// placed again, at once, filling the screen; it never reaches past the
// screen in between.

#include "toolkit/Form.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

using toolkit::TForm;

namespace {

// The form's client rectangle on the screen at its show event, which comes
// right before the platform window maps, and at every resize or move after.
class Watch : public QObject {
public:
    explicit Watch(TForm* form) : form_(form) { form->installEventFilter(this); }
    QList<QRect> seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        if (watched == form_
            && (type == QEvent::Show || (!seen.isEmpty() && (type == QEvent::Resize || type == QEvent::Move))))
            seen << QRect(form_->mapToGlobal(QPoint(0, 0)), form_->size());
        return false;
    }

private:
    TForm* form_;
};

} // namespace

class TestFormFirstShow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mapsInsideTheScreenThenTakesItsFrame()
    {
        // The designed place lies on the small screen, the primary one is large.
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(800, 0, 2560, 1440));
        const QRect available = QGuiApplication::screenAt(QPoint(24, 29))->availableGeometry();
        QCOMPARE(available, QRect(0, 0, 800, 600));
        TForm form;
        form.SetBounds(24, 29, 1063, 608);
        Watch watch(&form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowHandle()->frameMargins(), QMargins());
        QTRY_COMPARE(form.frameGeometry(), QRect(0, 0, 800, 600));
        QCOMPARE(form.size(), QSize(800, 600));

        QVERIFY(!watch.seen.isEmpty());
        // Mapped as large as fits with the assumed frame, that frame's corner
        // (the window's place, which has no frame yet) at the screen's.
        QCOMPARE(watch.seen.first(), QRect(0, 0, 784, 564));
        // Nothing in between reaches past the screen.
        for (const QRect& client : watch.seen)
            QVERIFY2(available.contains(client),
                     qPrintable(QStringLiteral("%1,%2 %3x%4")
                                    .arg(client.x())
                                    .arg(client.y())
                                    .arg(client.width())
                                    .arg(client.height())));
        QCOMPARE(watch.seen.last(), QRect(0, 0, 800, 600));
    }

    // Shown again after the player hid it, it stays where it was put.
    void placedOnceOnly()
    {
        TForm form;
        form.SetBounds(24, 29, 1063, 608);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_COMPARE(form.frameGeometry(), QRect(0, 0, 800, 600));
        form.windowHandle()->setFramePosition(QPoint(40, 50));
        form.resize(500, 400);
        QTRY_COMPARE(form.frameGeometry(), QRect(40, 50, 500, 400));
        form.hide();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::qWait(50);
        QCOMPARE(form.frameGeometry(), QRect(40, 50, 500, 400));
    }
};

QTEST_MAIN(TestFormFirstShow)
#include "test_form_first_show.moc"
