/*
 * Turns a cue's name into a sound and plays it through a single QSoundEffect. play() settles the
 * choice on the calling thread, keeps it under decisionMutex_ for lastDecision(), then hands
 * start() to the audio thread. effect_ and started_ are touched only by tasks run there, so they
 * need no lock. A cue that waits holds its caller for the sound's length, up to a limit.
 */
#include "audio/QtCuePlayer.h"

#include <QDir>
#include <QFileInfo>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>
#include <algorithm>

#include "audio/Wav.h"

namespace pekorina {

std::string resolveCueFile(const std::string& dir, const std::string& name) {
    const QString d = QString::fromStdString(dir);
    const QString n = QString::fromStdString(name);
    // The two parts are joined without a separator, so dir must end in a slash, or be empty for
    // the current folder.
    const QFileInfo exact(d + n);
    if (exact.isFile()) return exact.filePath().toStdString();
    // The file may keep another case than the name the game asks for ("Stop.wav", "stop.wav").
    const QDir folder(d.isEmpty() ? QStringLiteral(".") : d);
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden);
    for (const QString& candidate : names) {
        if (candidate.compare(n, Qt::CaseInsensitive) == 0)
            return folder.filePath(candidate).toStdString();
    }
    return {};
}

QtCuePlayer::QtCuePlayer()
    : thread_(AudioThread::get()),
      beep_(QDir::tempPath() + QStringLiteral("/pekorina-beep-XXXXXX.wav")) {
    muteNoDeviceMessages();
    // A QObject belongs to the thread that creates it, so the effect is made by a task there;
    // effect_ is null until that task has run, which start() and nowPlaying() check.
    thread_->post([this] { effect_ = new QSoundEffect; });
}

QtCuePlayer::~QtCuePlayer() {
    // A call and not a post: the task uses this object's members, so it must be over before they
    // are destroyed.
    thread_->call([this] {
        if (effect_) effect_->stop();
        delete effect_;
        effect_ = nullptr;
    });
}

std::string QtCuePlayer::beepFile() {
    if (!beepWritten_) {
        // Opening gives the temporary file its unique name; it is closed again because
        // writeToneWav() writes by name. A failed write leaves beepWritten_ false, so the next
        // beep tries again.
        if (!beep_.open()) return {};
        beep_.close();
        beepWritten_ = writeToneWav(beep_.fileName().toStdString(), kBeepHz, kBeepMs);
        if (!beepWritten_) return {};
    }
    return beep_.fileName().toStdString();
}

CueDecision QtCuePlayer::decide(const std::string& dir, const std::string& file, CueFlags flags) {
    CueDecision d;
    const std::string path = resolveCueFile(dir, file);
    // A file that is there but has no readable duration counts as missing, and so leads to the
    // beep or to silence.
    const std::optional<int> fileMs = path.empty() ? std::nullopt : wavDurationMs(path);
    int ms = 0;
    if (fileMs) {
        d.sound = CueDecision::Sound::File;
        d.path = path;
        d.loop = flags.loop;
        ms = *fileMs;
    } else if (!flags.silentIfMissing) {
        // The default sound: a short beep of our own, never looped.
        d.path = beepFile();
        if (!d.path.empty()) d.sound = CueDecision::Sound::Beep;
        ms = kBeepMs;
    }
    // A file of 12000 ms holds the caller for 10000, the beep for 150. A looping cue is waited for
    // through one pass only.
    if (flags.wait && d.sound != CueDecision::Sound::Silence)
        d.waitMs = std::clamp(ms, 0, kMaxWaitMs);
    return d;
}

void QtCuePlayer::play(const std::string& dir, const std::string& file, CueFlags flags) {
    const CueDecision d = decide(dir, file, flags);
    {
        std::lock_guard lock(decisionMutex_);
        last_ = d;
    }
    // The task carries copies of path and loop, since a posted one may run after d is gone.
    auto task = [this, path = d.path, loop = d.loop] { start(path, loop); };
    if (d.waitMs <= 0) {
        thread_->post(task);
        return;
    }
    // The sound plays on the audio thread while this thread sleeps through it: no timer, no
    // click and no paint of the game is handled until it has finished.
    thread_->call(task);
    QThread::msleep(static_cast<unsigned long>(d.waitMs));
}

void QtCuePlayer::start(const std::string& path, bool loop) {
    if (!effect_) return;
    // Every cue ends the one before, a silent one included.
    effect_->stop();
    started_ = !path.empty();
    if (!started_) return;
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path));
    if (effect_->source() != url) effect_->setSource(url);
    effect_->setLoopCount(loop ? QSoundEffect::Infinite : 1);
    effect_->play();
}

void QtCuePlayer::stopAll() {
    // An empty path makes start() stop the effect and clear started_.
    thread_->post([this] { start({}, false); });
}

CueDecision QtCuePlayer::lastDecision() const {
    std::lock_guard lock(decisionMutex_);
    return last_;
}

CueNowPlaying QtCuePlayer::nowPlaying() const {
    CueNowPlaying now;
    thread_->call([this, &now] {
        if (!effect_) return;
        now.playing = effect_->isPlaying();
        // After a stop the effect still has its last source, so path and loop are filled in only
        // while started_ is set.
        if (!started_) return;
        now.path = effect_->source().toLocalFile().toStdString();
        now.loop = effect_->loopCount() == QSoundEffect::Infinite;
    });
    return now;
}

std::unique_ptr<CuePlayer> makeQtCuePlayer() {
    return std::make_unique<QtCuePlayer>();
}

}  // namespace pekorina
