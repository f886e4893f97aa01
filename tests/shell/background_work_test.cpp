// A window's work on a thread of its own: the thread is waited for, never left running, whichever
// way the work is stopped.

#include <gtest/gtest.h>

#include <QObject>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "shell/BackgroundWork.h"

namespace pekorina {
namespace {

using namespace std::chrono_literals;

// A work that runs until it is stopped, then takes a while to end: a thread left to itself would
// still be running when its window is gone.
struct SlowToEnd {
    std::shared_ptr<std::atomic<bool>> started = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> ended = std::make_shared<std::atomic<bool>>(false);

    bool startOn(ui::BackgroundWork& work) const {
        const bool ok = work.start(
            [started = started, ended = ended](const std::atomic<bool>& stop) {
                started->store(true);
                while (!stop.load()) std::this_thread::sleep_for(1ms);
                std::this_thread::sleep_for(100ms);
                ended->store(true);
                return 0;
            },
            [](int) {});
        while (ok && !started->load()) std::this_thread::sleep_for(1ms);
        return ok;
    }
};

TEST(BackgroundWork, TheThreadIsWaitedForWhicheverWayTheWorkStops) {
    enum class Way { Stop, StartAnother, WindowGone };
    for (const Way way : {Way::Stop, Way::StartAnother, Way::WindowGone}) {
        SCOPED_TRACE(static_cast<int>(way));
        QObject window;
        const SlowToEnd first;
        {
            ui::BackgroundWork work(&window, "test-work");
            ASSERT_TRUE(first.startOn(work));
            if (way == Way::Stop) {
                work.stop();
                EXPECT_TRUE(first.ended->load());
            } else if (way == Way::StartAnother) {
                const SlowToEnd second;
                ASSERT_TRUE(second.startOn(work));
                EXPECT_TRUE(first.ended->load());
                work.stop();
                EXPECT_TRUE(second.ended->load());
            }
        }
        EXPECT_TRUE(first.ended->load());
    }
}

}  // namespace
}  // namespace pekorina
