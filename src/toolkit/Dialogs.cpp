/*
 * Shows modal message and error boxes through two replaceable services, each kept in a
 * function-local static. ShowMessage and ShowErrorReport raise a shared counter, get the caption
 * from ApplicationTitle and pass it with the text to the installed service. The system services
 * build a QMessageBox and run it, while a replacement gets the same two strings and decides for
 * itself what to do.
 */
#include "Dialogs.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace toolkit {
namespace {

QString& titleStorage()
{
    static QString title;
    return title;
}

// One OK button that is both the default (Enter) and the escape (Escape)
// button; the text is never interpreted as markup.
std::unique_ptr<QMessageBox> buildBox(QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    auto box = std::make_unique<QMessageBox>();
    box->setIcon(icon);
    box->setWindowTitle(caption);
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    QPushButton* ok = box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box->setDefaultButton(ok);
    box->setEscapeButton(ok);
    return box;
}

class SystemMessageDialog : public MessageDialog {
public:
    void Show(const QString& caption, const QString& text) override
    {
        // The temporary box lives to the end of this statement, so it outlasts the modal loop and
        // is destroyed once closed.
        OpenMessageBox(*BuildMessageDialogBox(caption, text));
    }
};

class SystemErrorReport : public ErrorReport {
public:
    void Show(const QString& caption, const QString& text) override
    {
        OpenMessageBox(*BuildErrorReportBox(caption, text));
    }
};

std::unique_ptr<MessageDialog>& messageDialog()
{
    static std::unique_ptr<MessageDialog> dialog;
    // Tested on each call, so installing a null pointer brings the system dialog back at the next
    // use.
    if (!dialog)
        dialog = CreateSystemMessageDialog();
    return dialog;
}

std::unique_ptr<ErrorReport>& errorReport()
{
    static std::unique_ptr<ErrorReport> report;
    if (!report)
        report = CreateSystemErrorReport();
    return report;
}

// A count, not a flag: a modal box runs an event loop, so a second may open above the first, and
// closing it must leave 1.
int dialogsOpen = 0;

struct DialogOpen {
    DialogOpen() { ++dialogsOpen; }
    ~DialogOpen() { --dialogsOpen; }
};

} // namespace

QString TitleFromFileName(const QString& path)
{
    QString name = QFileInfo(path).fileName();
    // "/opt/GAME.v2.bin" gives "GAME.v2.bin", is cut to "GAME" and ends as "Game"; ".bin" leaves
    // an empty title.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

QString ApplicationTitle()
{
    QString& title = titleStorage();
    // Null means not set, while an empty non-null title is kept. Without an application object
    // nothing is stored, so a later call tries again.
    if (title.isNull() && QCoreApplication::instance())
        title = TitleFromFileName(QCoreApplication::applicationFilePath());
    return title;
}

void SetApplicationTitle(const QString& title)
{
    titleStorage() = title;
}

std::unique_ptr<MessageDialog> CreateSystemMessageDialog()
{
    return std::make_unique<SystemMessageDialog>();
}

std::unique_ptr<ErrorReport> CreateSystemErrorReport()
{
    return std::make_unique<SystemErrorReport>();
}

std::unique_ptr<QMessageBox> BuildMessageDialogBox(const QString& caption, const QString& text)
{
    return buildBox(QMessageBox::NoIcon, caption, text);
}

std::unique_ptr<QMessageBox> BuildErrorReportBox(const QString& caption, const QString& text)
{
    return buildBox(QMessageBox::Critical, caption, text);
}

void OpenMessageBox(QMessageBox& box)
{
    box.exec();
}

std::unique_ptr<MessageDialog> SetMessageDialog(std::unique_ptr<MessageDialog> dialog)
{
    // Afterwards the parameter holds the previous service, which passes to the caller; on a first
    // call that is a newly created system dialog.
    std::swap(messageDialog(), dialog);
    return dialog;
}

std::unique_ptr<ErrorReport> SetErrorReport(std::unique_ptr<ErrorReport> report)
{
    std::swap(errorReport(), report);
    return report;
}

void ShowMessage(const AnsiString& text)
{
    // The destructor lowers the count even if Show throws.
    const DialogOpen open;
    messageDialog()->Show(ApplicationTitle(), AnsiToUnicode(text));
}

void ShowErrorReport(const QString& text)
{
    const DialogOpen open;
    errorReport()->Show(ApplicationTitle(), text);
}

bool IsDialogOpen()
{
    return dialogsOpen > 0;
}

} // namespace toolkit
