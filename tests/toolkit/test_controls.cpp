// The component layer's controls: stacking, picture drawing, labels, edit
// fields, the status bar, and the order of mouse events on a picture control.

#include "Recorder.h"
#include "toolkit/Controls.h"

#include <QTest>
#include <QWindow>

using namespace toolkit;

namespace {
const TFont kFont{QStringLiteral("Liberation Sans"), 13, false};

QColor pixelAt(QWidget& widget, QPoint point)
{
    return widget.grab().toImage().pixelColor(point);
}
} // namespace

class TestControls : public QObject {
    Q_OBJECT
private slots:
    // Drawn controls lie below windowed ones whatever their creation order;
    // within a kind, the later-created lies on top.
    void stackingRule()
    {
        QWidget parent;
        auto* firstPicture = new TImage(&parent, 0, 0, 10, 10);
        auto* edit = new TEdit(&parent, 0, 0, 10, 10, kFont);
        auto* panel = new TPanel(&parent, 0, 0, 10, 10);
        auto* secondPicture = new TImage(&parent, 0, 0, 10, 10);
        auto* label = new TLabel(&parent, 0, 0, "_", kFont);
        QList<QWidget*> bottomToTop;
        for (QObject* child : parent.children())
            bottomToTop << qobject_cast<QWidget*>(child);
        QCOMPARE(bottomToTop, (QList<QWidget*>{firstPicture, secondPicture, label, edit, panel}));
        QCOMPARE(parent.childAt(5, 5), panel);
    }

    // A picture is drawn at its own size from the top-left corner, cut at the
    // control's edges, and whatever lies beneath shows where it does not reach.
    void pictureIsNeitherScaledNorCentred()
    {
        QWidget parent;
        parent.setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, Qt::white);
        parent.setPalette(palette);
        parent.resize(200, 200);
        auto* image = new TImage(&parent, 10, 10, 40, 30);
        QImage picture(60, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        image->Picture.SetImage(picture);
        QCOMPARE(pixelAt(parent, {10, 10}), QColor(Qt::red));
        QCOMPARE(pixelAt(parent, {20, 30}), QColor(Qt::white)); // below the picture
        QCOMPARE(pixelAt(parent, {49, 10}), QColor(Qt::red)); // cut at the right edge
        QCOMPARE(pixelAt(parent, {50, 10}), QColor(Qt::white)); // outside the control
    }

    void labelSizesToPlainText()
    {
        QWidget parent;
        auto* label = new TLabel(&parent, 30, 40, "_", kFont);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        const QSize small = label->size();
        QVERIFY(small.width() > 0);
        label->SetCaption("<b>WWWW</b> &A");
        QCOMPARE(label->text(), QStringLiteral("<b>WWWW</b> &A"));
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->pos(), QPoint(30, 40));
        QVERIFY(label->width() > small.width());

        // A hidden label takes the size of its text when it is shown.
        label->hide();
        label->SetCaption("_");
        label->show();
        QCOMPARE(label->size(), small);
    }

    void editChangeOnlyOnRealChange()
    {
        QWidget parent;
        auto* edit = new TEdit(&parent, 0, 0, 50, 20, kFont);
        int changes = 0;
        edit->OnChange = [&](TObject*) { ++changes; };
        edit->SetText("A");
        edit->SetText("A");
        QCOMPARE(changes, 1);
        edit->SetText("");
        QCOMPARE(changes, 2);
    }

    void editSelectsAllOnFocusUnlessClicked()
    {
        QWidget window;
        auto* other = new TEdit(&window, 0, 0, 80, 20, kFont);
        auto* edit = new TEdit(&window, 0, 30, 80, 20, kFont);
        edit->SetText("KAT");
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        QTest::keyClick(other, Qt::Key_Tab);
        QVERIFY(edit->hasFocus());
        QCOMPARE(edit->selectedText(), QStringLiteral("KAT"));
        other->setFocus();
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(70, 10));
        QVERIFY(edit->hasFocus());
        QCOMPARE(edit->selectedText(), QString());
    }

    void keyPressSeesEveryTypedCharacter()
    {
        QWidget window;
        auto* edit = new TEdit(&window, 0, 0, 80, 20, kFont);
        QByteArray keys;
        edit->OnKeyPress = [&](TObject*, char key) { keys += key; };
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QTest::keyClicks(edit, "a1");
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(keys, QByteArray("a1\r"));
        QCOMPARE(edit->text(), QStringLiteral("a1"));
    }

    void statusBarPanelsAndResize()
    {
        QWidget window;
        auto* bar = new TStatusBar(&window, 20, {250, 250, 250, 0});
        bar->setGeometry(0, 0, 1063, 20);
        QCOMPARE(bar->PanelRect(0), QRect(0, 0, 250, 20));
        QCOMPARE(bar->PanelRect(2), QRect(500, 0, 250, 20));
        QCOMPARE(bar->PanelRect(3), QRect(750, 0, 313, 20));
        bar->resize(1400, 20);
        QCOMPARE(bar->PanelRect(3), QRect(750, 0, 650, 20));
        bar->SetPanelText(0, "Speler: <i>X</i>");
        QCOMPARE(bar->PanelText(0), std::string("Speler: <i>X</i>"));
    }

    // Press, release, double click: which handlers run, in which order.
    // clang-format off
    void mouseEventOrder_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QStringList>("handlers");
        QTest::newRow("left click") << "click" << QStringList{"down", "click"};
        QTest::newRow("release outside") << "outside" << QStringList{"down"};
        QTest::newRow("right click") << "right" << QStringList{"down"};
        QTest::newRow("middle click") << "middle" << QStringList{"down"};
        QTest::newRow("double click") << "double" << QStringList{"down", "click", "dbl", "down"};
        QTest::newRow("right double click") << "rightdouble" << QStringList{"down", "down"};
    }
    // clang-format on
    void mouseEventOrder()
    {
        QFETCH(QString, gesture);
        QFETCH(QStringList, handlers);
        QWidget window;
        window.resize(200, 200);
        auto* image = new TImage(&window, 10, 10, 50, 50);
        QStringList ran;
        image->OnMouseDown = [&](TObject*) { ran << "down"; };
        image->OnClick = [&](TObject*) { ran << "click"; };
        image->OnDblClick = [&](TObject*) { ran << "dbl"; };
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWindow* handle = window.windowHandle();
        const QPoint inside(20, 20);
        if (gesture == "click") {
            QTest::mouseClick(handle, Qt::LeftButton, {}, inside);
        } else if (gesture == "outside") {
            QTest::mousePress(handle, Qt::LeftButton, {}, inside);
            QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(150, 150));
        } else if (gesture == "right") {
            QTest::mouseClick(handle, Qt::RightButton, {}, inside);
        } else if (gesture == "middle") {
            QTest::mouseClick(handle, Qt::MiddleButton, {}, inside);
        } else if (gesture == "double") {
            QTest::mouseDClick(handle, Qt::LeftButton, {}, inside);
        } else if (gesture == "rightdouble") {
            QTest::mouseDClick(handle, Qt::RightButton, {}, inside);
        }
        QCOMPARE(ran, handlers);
    }
};

QTEST_MAIN(TestControls)
#include "test_controls.moc"
