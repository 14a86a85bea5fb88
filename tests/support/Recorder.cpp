/*
 * Puts recording doubles into the toolkit's seams when a Recorder is made and gives the former
 * ones back when it goes. The doubles refer to the recorder, so a call from the program adds a
 * prefixed line to its log and then runs the matching callback, if one is set. The filters read
 * the log back by those prefixes. Recorders whose lives overlap must go in the reverse order of
 * their making, since each restores what it found.
 */
#include "Recorder.h"

#include "toolkit/Announcer.h"

#include <QAccessibleEvent>

namespace {

class RecordingDialog : public toolkit::MessageDialog {
public:
    explicit RecordingDialog(Recorder& recorder) : recorder_(recorder) {}
    void Show(const QString&, const QString& text) override
    {
        // Logged before the callback runs, so whatever the callback sets off comes after this
        // entry in the log.
        recorder_.log << QStringLiteral("message: ") + text;
        if (recorder_.onMessage)
            recorder_.onMessage(text);
    }

private:
    Recorder& recorder_;
};

class RecordingReport : public toolkit::ErrorReport {
public:
    explicit RecordingReport(Recorder& recorder) : recorder_(recorder) {}
    void Show(const QString& caption, const QString& text) override
    {
        recorder_.log << QStringLiteral("error: ") + text;
        lastCaption = caption;
        if (recorder_.onError)
            recorder_.onError(text);
    }
    QString lastCaption;

private:
    Recorder& recorder_;
};

class RecordingPlayer : public toolkit::SoundPlayer {
public:
    explicit RecordingPlayer(Recorder& recorder) : recorder_(recorder) {}
    void Play(const toolkit::AnsiString& name) override
    {
        const QString text = toolkit::AnsiToUnicode(name);
        recorder_.log << QStringLiteral("sound: ") + text;
        if (recorder_.onSound)
            recorder_.onSound(text);
    }

private:
    Recorder& recorder_;
};

// Listens as a screen reader does while the recorder asks for announcements:
// a text is heard when its notification shows.
class RecordingBus : public toolkit::AccessibilityBus {
public:
    explicit RecordingBus(Recorder& recorder) : recorder_(recorder) {}
    bool Active() const override { return recorder_.recordAnnouncements; }
    void Send(QAccessibleEvent& event) override
    {
        // An announcement arrives as a hide and then a show; taking the show alone logs each text
        // once.
        if (event.type() != QAccessible::ObjectShow)
            return;
        if (const auto* announcer = qobject_cast<const toolkit::TAnnouncer*>(event.object()))
            recorder_.log << QStringLiteral("announce: ") + announcer->Text();
    }

private:
    Recorder& recorder_;
};

} // namespace

Recorder::Recorder()
{
    savedDialog_ = toolkit::SetMessageDialog(std::make_unique<RecordingDialog>(*this));
    savedReport_ = toolkit::SetErrorReport(std::make_unique<RecordingReport>(*this));
    savedPlayer_ = toolkit::SetSoundPlayer(std::make_unique<RecordingPlayer>(*this));
    savedBus_ = toolkit::SetAccessibilityBus(std::make_unique<RecordingBus>(*this));
    savedObserver_ = toolkit::SetPictureLoadObserver(
        [this](const toolkit::AnsiString& name) { log << QStringLiteral("picture: ") + toolkit::AnsiToUnicode(name); });
}

Recorder::~Recorder()
{
    toolkit::SetPictureLoadObserver(std::move(savedObserver_));
    // The setter returns the double it replaces; dropped here, that double dies while the recorder
    // it refers to still exists.
    toolkit::SetAccessibilityBus(std::move(savedBus_));
    toolkit::SetMessageDialog(std::move(savedDialog_));
    toolkit::SetErrorReport(std::move(savedReport_));
    toolkit::SetSoundPlayer(std::move(savedPlayer_));
}

// Entries keep their order and lose the prefix: "sound: bye.wav" filtered by "sound: " gives
// "bye.wav".
QStringList Recorder::filtered(const QString& prefix) const
{
    QStringList result;
    for (const QString& entry : log)
        if (entry.startsWith(prefix))
            result << entry.mid(prefix.size());
    return result;
}
