/*
 * Sets up a playable game on disk and on screen, then drives it with simulated input and reads
 * back what the player would see. The constructor changes to the temporary folder and fills it
 * before the form is made, and the destructor undoes this in reverse. Pictures are recognised by
 * colour: writing and reading both derive it from a name's place in pictureNames(). The slots,
 * WordLength and Form1 are globals and the working folder belongs to the process, so only one
 * fixture should live at a time.
 */
#include "GameFixture.h"

#include "BmpWriter.h"
#include "TestFiles.h"
#include "toolkit/Accessible.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <utility>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

using toolkit::TImage;
using toolkit::TLabel;

namespace {

// The position in the list becomes the red value: the third name gives red 2. This tells at most
// 256 names apart, and a name outside the list gets index -1, which qRgb masks to red 255.
QRgb colourOf(const QString& name)
{
    const int index = GameFixture::pictureNames().indexOf(name);
    return qRgb(index, 0x40, 0x80);
}

QByteArray onePixelBitmap(QRgb colour)
{
    bmpwriter::Bitmap bitmap;
    bitmap.pixels = bmpwriter::packRows(24, {{bmpwriter::bgr(colour)}});
    return bmpwriter::encode(bitmap);
}

} // namespace

GameFixture::GameFixture(const QByteArray& easyList, const QByteArray& hardList, const QByteArray& folder)
{
    // Taken before the first change of folder, for the destructor to return to.
    previousDir_ = QDir::currentPath();
    QDir::setCurrent(dir_.path());
    if (!folder.isEmpty()) {
        // By its bytes: Qt's paths cannot name every folder.
        folder_ = QFile::encodeName(dir_.path()) + '/' + folder;
        QVERIFY(::mkdir(folder_.constData(), 0700) == 0);
        QVERIFY(::chdir(folder_.constData()) == 0);
    }
    // These names are relative, so the files land in whichever folder was made current above.
    writeFile(QStringLiteral("makkelijkewoordjes.txt"), easyList);
    writeFile(QStringLiteral("moeilijkewoordjes.txt"), hardList);
    for (const QString& name : pictureNames())
        writePicture(name);
    // What the application object does before the program's window is made.
    toolkit::InstallAccessibility();
    form_.reset(new TForm1);
    form_->DoCreate();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // Drops what creating and showing the window recorded, so a test's log starts empty.
    recorder_.clear();
}

GameFixture::~GameFixture()
{
    // The window goes while its folder and the recorder still exist; Form1 is then cleared so that
    // it does not point to a deleted form.
    form_.reset();
    Form1 = nullptr;
    // Leaves the folder before dir_, a member destroyed after this body, removes it.
    QDir::setCurrent(previousDir_);
    if (!folder_.isEmpty()) {
        // QTemporaryDir cannot remove what Qt cannot name.
        if (DIR* listing = ::opendir(folder_.constData())) {
            // unlink refuses the entries "." and "..", which does no harm. Only files are removed,
            // so a subfolder made by a test would keep rmdir from succeeding.
            while (const dirent* entry = ::readdir(listing))
                ::unlink(folder_ + '/' + entry->d_name);
            ::closedir(listing);
        }
        ::rmdir(folder_.constData());
    }
}

void GameFixture::writeFile(const QString& name, const QByteArray& bytes)
{
    WriteTestFile(name, bytes);
}

void GameFixture::removeFile(const QString& name)
{
    QFile::remove(name);
}

void GameFixture::writePicture(const QString& name)
{
    writeFile(name, onePixelBitmap(colourOf(name)));
}

QString GameFixture::pictureShown(const TImage* image)
{
    const QImage& picture = image->Picture.Image();
    // Pictures written by writePicture are one pixel in size, so any other size is taken as the
    // one built into the form.
    if (picture.size() != QSize(1, 1))
        return QStringLiteral("built-in");
    for (const QString& name : pictureNames())
        if (picture.pixel(0, 0) == colourOf(name))
            return name;
    // One pixel, but of no known colour: the null string sets this apart from "built-in".
    return QString();
}

QStringList GameFixture::pictureNames()
{
    // The build's list of picture files, joined by commas.
    return QString::fromLatin1(VORREL_PICTURE_FILES).split(QLatin1Char(','));
}

void GameFixture::start(const QString& name, int level, bool sound)
{
    // Any level other than 2 selects the first radio button.
    form_->Edit2->setText(name);
    (level == 2 ? form_->RadioButton2 : form_->RadioButton1)->setChecked(true);
    form_->CheckBox1->setChecked(sound);
    click(form_->Image6);
}

void GameFixture::tryCharacter(const QString& ch)
{
    // The text is set directly, replacing what the field held; only Enter arrives as a key event.
    form_->Edit1->setFocus();
    form_->Edit1->setText(ch);
    QTest::keyClick(form_->Edit1, Qt::Key_Return);
}

void GameFixture::tryEach(const QString& characters)
{
    for (const QChar ch : characters)
        tryCharacter(ch);
}

QString GameFixture::letterSlots() const
{
    QString result;
    for (int i = 1; i <= WordLength; ++i)
        result += toolkit::AnsiToUnicode(WordSlots[i - 1]->Caption());
    return result;
}

QString GameFixture::wrongLetters() const
{
    QString result;
    // A slot that is visible but blank adds nothing, so the result can be shorter than the number
    // of visible slots.
    for (TLabel* slot : WrongSlots)
        if (toolkit::IsControlVisible(slot))
            result += toolkit::AnsiToUnicode(slot->Caption());
    return result;
}

QString GameFixture::panel(int index) const
{
    return toolkit::AnsiToUnicode(form_->StatusBar1->PanelText(index));
}

void GameFixture::click(TImage* image)
{
    QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(5, 5));
}

QWidget* GameFixture::control(const QString& name) const
{
    const TForm1* f = form();
    const std::pair<const char*, QWidget*> named[] = {
        {"Edit1", f->Edit1},
        {"Edit2", f->Edit2},
        {"Image1", f->Image1},
        {"Image2", f->Image2},
        {"Image3", f->Image3},
        {"Image4", f->Image4},
        {"Image5", f->Image5},
        {"Image6", f->Image6},
        {"Image7", f->Image7},
        {"Image8", f->Image8},
        {"Image9", f->Image9},
        {"Image10", f->Image10},
        {"Image11", f->Image11},
        {"Panel1", f->Panel1},
        {"RadioButton1", f->RadioButton1},
        {"RadioButton2", f->RadioButton2},
        {"CheckBox1", f->CheckBox1},
        {"StatusBar1", f->StatusBar1},
        {"JvGIFAnimator2", f->JvGIFAnimator2},
    };
    for (const auto& [controlName, widget] : named)
        if (name == QLatin1String(controlName))
            return widget;
    // The letter slots and the wrong-letter slots, as the window's creation lists them.
    bool numbered = false;
    // Text after "Label" that is not a number leaves numbered false and ends in null, as does a
    // number out of range.
    const int n = name.startsWith(QLatin1String("Label")) ? name.mid(5).toInt(&numbered) : 0;
    if (!numbered || n < 1 || n > MaxWordLength + MaxWrongLetters)
        return nullptr;
    // Labels count from 1 through both arrays: MaxWordLength is the last letter slot, and
    // MaxWordLength + 1 gives WrongSlots[0].
    return n <= MaxWordLength ? WordSlots[n - 1] : WrongSlots[n - MaxWordLength - 1];
}

TImage* GameFixture::image(const QString& name) const
{
    // qobject_cast passes null through and also gives null for a control of another type, such as
    // "Edit1".
    return qobject_cast<TImage*>(control(name));
}
