#pragma once
// Work a window hands to a thread of its own, so the game's one thread never waits for it. The
// result comes back on the game's thread, to the window, and only while the window is open:
// stop() (the window closing) raises the flag the work watches and waits for the thread, which a
// work that looks at the flag often ends at once.

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QMetaObject>
#include <QObject>
#include <atomic>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

namespace pekorina::ui {

// What a window shows where the figures of its work will come.
inline constexpr const char* kWorkingText = "計算中…";

class BackgroundWork {
  public:
    // The thread carries `name` (at most 15 bytes) and runs at a lower priority than the game's
    // thread, and so do the threads the work starts: they inherit both. `receiver` is the window,
    // which must outlive this (a member of it does).
    BackgroundWork(QObject* receiver, std::string name)
        : receiver_(receiver), name_(std::move(name)) {}
    ~BackgroundWork() { stop(); }
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // Stops any earlier work, then runs work(stopFlag) on a new thread and hands its result to
    // deliver(const result&) on the receiver's thread, unless stop() came first. Returns false,
    // running nothing, when the system grants no thread.
    template <class Work, class Deliver>
    bool start(Work work, Deliver deliver) {
        stop();
        using Result = std::invoke_result_t<Work&, const std::atomic<bool>&>;
        auto stopped = std::make_shared<std::atomic<bool>>(false);
        stopped_ = stopped;
        QObject* receiver = receiver_;
        try {
            thread_ = std::thread([work = std::move(work), deliver = std::move(deliver), stopped,
                                   receiver, name = name_]() mutable {
                pthread_setname_np(pthread_self(), name.c_str());
                // Below the game's thread, so a click or a repaint never waits for the work;
                // threads the work starts inherit it too.
                setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kNiceness);
                Result result = work(*stopped);
                if (stopped->load()) return;
                // The receiver is alive here: stop() joins this thread before it goes. A call
                // still queued when it goes is dropped with it.
                QMetaObject::invokeMethod(
                    receiver,
                    [deliver = std::move(deliver), stopped, result = std::move(result)] {
                        if (!stopped->load()) deliver(result);
                    },
                    Qt::QueuedConnection);
            });
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }

    // Raises the stop flag and waits for the thread to end; the result, if any, is not delivered.
    void stop() {
        if (stopped_) stopped_->store(true);
        if (thread_.joinable()) thread_.join();
    }

  private:
    static constexpr int kNiceness = 10;
    QObject* receiver_;
    std::string name_;
    std::shared_ptr<std::atomic<bool>> stopped_;
    std::thread thread_;
};

}  // namespace pekorina::ui
