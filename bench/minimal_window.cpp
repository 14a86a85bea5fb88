// One label in a 1063 x 608 window: what any Qt Widgets program costs to start.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Vorrel"));
    label.resize(1063, 608);
    label.show();
    return QApplication::exec();
}
