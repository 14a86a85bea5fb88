// Qt's own texts in Dutch, whatever the desktop's language (the test runs
// under the C locale with French and German asked for): a text field's
// context menu, built as a right click builds it but never opened, and the
// scroll bars' menu.

#include "toolkit/Application.h"
#include "toolkit/Controls.h"
#include "toolkit/Edit.h"

#include <QAction>
#include <QMenu>
#include <QScrollBar>

#include <cstdio>
#include <memory>

int main()
{
    toolkit::TApplication application("test_qt_texts");
    QWidget window;
    auto* field = new toolkit::TEdit(&window, 0, 0, 100, 30, {QStringLiteral("Liberation Sans"), 11, false});
    const std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    const QStringList expected{"Ongedaan maken", "Opnieuw",     "Knippen",         "Kopiëren",
                               "Plakken",        "Verwijderen", "Alles selecteren"};
    if (texts != expected) {
        std::fprintf(stderr, "the field's menu reads %s\n", qPrintable(texts.join(", ")));
        return 1;
    }
    // The scroll bars' menu is built from Qt's own texts in the same way.
    const QString scrollHere = QScrollBar::tr("Scroll here");
    if (scrollHere != QStringLiteral("Hier schuiven")) {
        std::fprintf(stderr, "the scroll bars' menu reads %s\n", qPrintable(scrollHere));
        return 2;
    }
    return 0;
}
