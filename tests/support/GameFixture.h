#pragma once
// A game on the real main window, offscreen, in a temporary working folder
// that holds small word lists and valid picture files of every name the game
// reads. Dialogs, error reports, sounds and picture loads go to a Recorder.

#include "Recorder.h"
#include "U_Vorrel.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <memory>

class GameFixture {
public:
    /// Word lists are written as given, byte for byte. The game runs in the
    /// temporary folder, or in a folder named `folder` inside it: any bytes,
    /// so also a name that is no valid UTF-8.
    GameFixture(const QByteArray& easyList, const QByteArray& hardList, const QByteArray& folder = {});
    ~GameFixture();

    TForm1* form() const { return form_.get(); }
    Recorder& recorder() { return recorder_; }
    QString path(const QString& name) const { return dir_.filePath(name); }

    static void writeFile(const QString& name, const QByteArray& bytes);
    static void removeFile(const QString& name);
    /// A valid one-pixel picture file in the working folder, its colour
    /// telling which file it is.
    static void writePicture(const QString& name);
    /// The file name of the picture a control shows ("built-in" before any load).
    static QString pictureShown(const toolkit::TImage* image);
    /// The names of every picture file the game reads.
    static QStringList pictureNames();

    /// Fills in the start panel and starts a series with the start button's click.
    void start(const QString& name, int level = 1, bool sound = false);
    /// Types one character into the letter field and makes a try with Enter.
    void tryCharacter(const QString& ch);
    /// Makes one try with each character in turn.
    void tryEach(const QString& characters);
    /// The letter slots 1 to WordLength as one string, "_" for a hidden character.
    QString letterSlots() const;
    /// The visible wrong-letter slots' captions, joined.
    QString wrongLetters() const;
    QString panel(int index) const;
    /// The window's control of that designer name ("Image2", "Label17",
    /// "Edit1", "Panel1", ...), or null when there is none.
    QWidget* control(const QString& name) const;
    /// The picture control of that name, or null.
    toolkit::TImage* image(const QString& name) const;
    /// Simulated click on a picture button.
    void click(toolkit::TImage* image);

private:
    QTemporaryDir dir_;
    QByteArray folder_; // the working folder's path when it is not dir_
    QString previousDir_;
    Recorder recorder_;
    std::unique_ptr<TForm1> form_;
};
