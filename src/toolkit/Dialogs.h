#pragma once
// The message dialog and the default error report. Each is a small service
// that tests replace with a recorder, so no test opens a modal dialog.

#include "AnsiString.h"

#include <QString>
#include <memory>

class QMessageBox;

namespace toolkit {

/// The title made from a program file's name: the directory removed, cut at
/// the first full stop, every character after the first in lower case.
QString TitleFromFileName(const QString& path);

/// The application title, the caption of the message dialog and the error
/// report: the running program's file name made a title, unless set.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

class MessageDialog {
public:
    virtual ~MessageDialog() = default;
    /// Modal: returns when the player has closed the dialog.
    virtual void Show(const QString& caption, const QString& text) = 0;
};

class ErrorReport {
public:
    virtual ~ErrorReport() = default;
    /// Modal: returns when the player has closed the report.
    virtual void Show(const QString& caption, const QString& text) = 0;
};

/// The real ones: Qt message boxes showing plain text.
std::unique_ptr<MessageDialog> CreateSystemMessageDialog();
std::unique_ptr<ErrorReport> CreateSystemErrorReport();

/// The real message dialog's box, built but not open: no icon, the text as
/// plain text (markup and "&" show as typed), one OK button for Enter and
/// Escape. Shown, it fits inside the screen it opens on, frame included: the
/// text wraps at word ends, inside a word only where one is wider than a line
/// (a path), at most half the screen (and 500 pixels) wide; where the screen
/// is too low for it, the box takes the screen's width where that takes lines
/// off, and the text scrolls where even that is not enough.
std::unique_ptr<QMessageBox> BuildMessageDialogBox(const QString& caption, const QString& text);
/// The real error report's box: the same with the critical icon.
std::unique_ptr<QMessageBox> BuildErrorReportBox(const QString& caption, const QString& text);
/// Opens a built box modally; returns when the player has closed it.
void OpenMessageBox(QMessageBox& box);

/// Install a replacement and get the previous one back.
std::unique_ptr<MessageDialog> SetMessageDialog(std::unique_ptr<MessageDialog> dialog);
std::unique_ptr<ErrorReport> SetErrorReport(std::unique_ptr<ErrorReport> report);

/// Shows a game text (Windows-1252 bytes) in the modal message dialog,
/// captioned with the application title.
void ShowMessage(const AnsiString& text);

/// Shows a report text in the modal error report, captioned with the application title.
void ShowErrorReport(const QString& text);

/// True while a message dialog or the error report is open.
bool IsDialogOpen();

} // namespace toolkit
