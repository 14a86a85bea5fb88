#pragma once
// TApplication: the one application object, the top of the toolkit. It owns
// the Qt application and the main window, makes the toolkit's controls known
// to assistive technology, sets the title the dialogs show, and runs the
// event loop.

#include <QString>

#include <functional>
#include <memory>
#include <thread>

class QApplication;
class QWidget;
class QTranslator;

namespace toolkit {

/// Runs `work` once the first frame of the top-level `window` is on the
/// display (at once if the window shows already): for what that frame does
/// not need.
void AfterFirstFrame(QWidget* window, std::function<void()> work);

class TForm;

class TApplication {
public:
    /// Qt is given only the program's own name, so no command-line option can
    /// change the program. Qt's own texts (the fields' and scroll bars'
    /// menus, standard buttons) are Dutch from here on, whatever the
    /// desktop's language.
    explicit TApplication(const char* programName);
    ~TApplication();

    void Initialize();
    /// The application icon, read from this file once the main window shows.
    void SetIcon(const QString& fileName);

    /// Creates the main window, stores it in `ref` and then runs its creation
    /// handler under the guard.
    template <class F>
    void CreateForm(F*& ref)
    {
        ref = new F();
        AdoptMainForm(ref);
    }

    /// Shows the main window and handles events until Terminate.
    int Run();
    /// Queues the end of the event loop; the running handler returns first.
    static void Terminate();

private:
    void AdoptMainForm(TForm* form);

    int argc_ = 1;
    char* argv_[2];
    QString iconFile_;
    std::thread busConnecting_;
    std::unique_ptr<QApplication> app_;
    std::unique_ptr<QTranslator> qtTexts_;
    std::unique_ptr<TForm> mainForm_;
};

} // namespace toolkit
