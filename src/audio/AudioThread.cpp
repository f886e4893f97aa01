/*
 * Runs tasks on one shared thread by queuing them to a context object that lives there, so the
 * thread's event loop takes them in turn. Holders share the thread through a weak pointer, and the
 * last to let go quits and joins it. The message filter stands apart from this and is installed
 * once per process.
 */
#include "audio/AudioThread.h"

#include <QMetaObject>
#include <QtGlobal>
#include <mutex>

namespace pekorina {

std::shared_ptr<AudioThread> AudioThread::get() {
    static std::mutex m;
    static std::weak_ptr<AudioThread> current;
    std::lock_guard lock(m);
    // Empty once the last holder is gone, so the next caller starts a fresh thread.
    auto t = current.lock();
    if (!t) {
        t.reset(new AudioThread);
        current = t;
    }
    return t;
}

AudioThread::AudioThread() : context_(new QObject) {
    thread_.setObjectName(QStringLiteral("pekorina audio"));
    context_->moveToThread(&thread_);
    thread_.start();
}

AudioThread::~AudioThread() {
    thread_.quit();
    thread_.wait();
    // The thread has ended: nothing can deliver to the context any more.
    delete context_;
}

void AudioThread::post(std::function<void()> task) {
    QMetaObject::invokeMethod(context_, std::move(task), Qt::QueuedConnection);
}

void AudioThread::call(const std::function<void()>& task) {
    // A blocking queued call from the audio thread to itself would deadlock, so a nested call runs
    // at once, ahead of tasks already posted.
    if (QThread::currentThread() == &thread_) {
        task();
        return;
    }
    QMetaObject::invokeMethod(context_, task, Qt::BlockingQueuedConnection);
}

namespace {
QtMessageHandler previousHandler = nullptr;

void dropNoDeviceMessages(QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
    if (type == QtWarningMsg && (msg.startsWith(QLatin1String("PulseAudioService:")) ||
                                 msg.startsWith(QLatin1String("No audio device detected")) ||
                                 msg.startsWith(QLatin1String("QSoundEffect(qaudio):"))))
        return;
    // Qt hands back its default handler when none was installed before.
    if (previousHandler) previousHandler(type, ctx, msg);
}
}  // namespace

void muteNoDeviceMessages() {
    static std::once_flag once;
    std::call_once(once, [] { previousHandler = qInstallMessageHandler(dropNoDeviceMessages); });
}

}  // namespace pekorina
