#pragma once
// Takes every seam the program offers a test (the message dialog, the error
// report, the sound player, the accessibility bus and the picture-load
// observer) and writes what reaches them into one ordered log, so tests can
// assert the order of effects and never open a dialog or play sound. Each
// seam is given back as it was when the recorder goes.

#include "toolkit/Announcer.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Picture.h"
#include "toolkit/SoundPlayer.h"

#include <QStringList>
#include <functional>
#include <memory>

class Recorder {
public:
    Recorder();
    ~Recorder();

    /// Entries like "message: ...", "error: ...", "sound: ...", "picture: ...", and
    /// "announce: ..." when recordAnnouncements is set.
    QStringList log;

    /// Off by default, so the logs of tests about other effects stay as they
    /// are; on, the recorder listens as assistive technology does.
    bool recordAnnouncements = false;

    /// Runs whenever a message dialog is shown (after it is logged), as if
    /// the player did something while it was open.
    std::function<void(const QString& text)> onMessage;
    /// Runs whenever the error report is shown (after it is logged), while it is open.
    std::function<void(const QString& text)> onError;
    /// Runs whenever a sound is played (after it is logged), while the game
    /// waits for it to end.
    std::function<void(const QString& name)> onSound;

    QStringList messages() const { return filtered(QStringLiteral("message: ")); }
    QStringList errors() const { return filtered(QStringLiteral("error: ")); }
    QStringList sounds() const { return filtered(QStringLiteral("sound: ")); }
    QStringList pictures() const { return filtered(QStringLiteral("picture: ")); }
    QStringList announcements() const { return filtered(QStringLiteral("announce: ")); }
    void clear() { log.clear(); }

private:
    QStringList filtered(const QString& prefix) const;

    std::unique_ptr<toolkit::MessageDialog> savedDialog_;
    std::unique_ptr<toolkit::ErrorReport> savedReport_;
    std::unique_ptr<toolkit::SoundPlayer> savedPlayer_;
    std::unique_ptr<toolkit::AccessibilityBus> savedBus_;
    toolkit::PictureLoadObserver savedObserver_;
};
