// The announcer of a window: one per window, found again; a text reaches
// assistive technology only while it listens, each time as its new name, a
// hide and a show, so a repeated text is spoken again; a withdrawn text
// leaves nothing showing.

#include "toolkit/Accessible.h"
#include "toolkit/Announcer.h"

#include <QAccessible>
#include <QTest>
#include <QWidget>

using namespace toolkit;

namespace {

// Stands in for Qt's bridge: listening or not, and what was sent to it.
class RecordingBus : public AccessibilityBus {
public:
    RecordingBus(bool active, QStringList& sent) : active_(active), sent_(sent) {}
    bool Active() const override { return active_; }
    void Send(QAccessibleEvent& event) override
    {
        const bool fromAnnouncer = qobject_cast<TAnnouncer*>(event.object()) != nullptr;
        const QString type = event.type() == QAccessible::ObjectShow ? QStringLiteral("show")
            : event.type() == QAccessible::ObjectHide                ? QStringLiteral("hide")
            : event.type() == QAccessible::NameChanged               ? QStringLiteral("name")
                                                                     : QString::number(event.type());
        sent_ << (fromAnnouncer ? type : QStringLiteral("other: ") + type);
    }

private:
    bool active_;
    QStringList& sent_;
};

} // namespace

class TestAnnouncer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { toolkit::InstallAccessibility(); }

    void oneAnnouncerPerWindow()
    {
        QWidget window;
        QWidget other;
        QCOMPARE(TAnnouncer::Find(&window), nullptr);
        TAnnouncer* announcer = TAnnouncer::Of(&window);
        QCOMPARE(TAnnouncer::Of(&window), announcer);
        QCOMPARE(TAnnouncer::Find(&window), announcer);
        QCOMPARE(window.findChildren<TAnnouncer*>().size(), 1);
        QVERIFY(TAnnouncer::Of(&other) != announcer);
        // No control: the window's layout and tab order stay as they are.
        QCOMPARE(window.findChildren<QWidget*>().size(), 0);
    }

    // Each step is "say TEXT" or "clear".
    // clang-format off
    void toldAndWithdrawn_data()
    {
        QTest::addColumn<bool>("listening");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("offered");   // the name assistive technology reads; empty: not showing
        QTest::newRow("a text") << true << QStringList{"say A"} << QStringList{"name", "hide", "show"} << "A";
        QTest::newRow("the same text again") << true << QStringList{"say A", "say A"}
                                             << QStringList{"name", "hide", "show", "name", "hide", "show"} << "A";
        QTest::newRow("a text withdrawn") << true << QStringList{"say A", "clear", "clear"}
                                          << QStringList{"name", "hide", "show", "hide"} << "";
        QTest::newRow("withdrawn, then a text") << true << QStringList{"say A", "clear", "say B"}
                                                << QStringList{"name", "hide", "show", "hide", "name", "hide", "show"} << "B";
        QTest::newRow("nothing to withdraw") << true << QStringList{"clear"} << QStringList{} << "";
        QTest::newRow("nobody listening") << false << QStringList{"say A", "clear", "say B"} << QStringList{} << "B";
    }
    // clang-format on
    void toldAndWithdrawn()
    {
        QFETCH(bool, listening);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, sent);
        QFETCH(QString, offered);
        QStringList log;
        auto previous = SetAccessibilityBus(std::make_unique<RecordingBus>(listening, log));
        QWidget window;
        TAnnouncer* announcer = TAnnouncer::Of(&window);
        for (const QString& step : steps) {
            if (step == "clear") {
                announcer->Clear();
            } else {
                announcer->Say(UnicodeToAnsi(step.mid(4)));
            }
        }
        SetAccessibilityBus(std::move(previous));

        QCOMPARE(log, sent);
        QCOMPARE(announcer->Text(), offered);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(announcer);
        QCOMPARE(face->role(), QAccessible::Notification);
        QCOMPARE(face->text(QAccessible::Name), offered);
        QCOMPARE(face->state().invisible, offered.isEmpty());
    }
};

QTEST_MAIN(TestAnnouncer)
#include "test_announcer.moc"
