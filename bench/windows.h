#pragma once
// The game's windows for the window benchmarks: the real shell in a main window of its own,
// without sound, its book in `bookDir` (none: the game's own folder); and an act watched for how
// long it holds up the game's thread.

#include <time.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <string>

#include "shell/Game.h"
#include "shell/Shell.h"
#include "state/random.h"
#include "state/sounds.h"

namespace pekorina::bench {

class Silence final : public Sound {
  public:
    void playTrack(Track) override {}
    void stopMusic() override {}
    void playCue(Cue) override {}
    void silenceCues() override {}
    void setMusicOff(bool) override {}
    void shutDown() override {}
};

struct Windows {
    explicit Windows(const std::string& bookDir = {}) {
        game.random = &random;
        game.sound = &sound;
        game.shell = &shell;
        registerWindows(shell);
        shell.startUp(QCoreApplication::applicationDirPath().toStdString(), bookDir);
        shell.show();
    }
    ClockRandom random;
    Silence sound;
    Game game;
    Shell shell{game};
};

struct Watched {
    double actMs = 0;        // the act itself, before the event loop runs again
    double wallMs = 0;       // the act to `done`
    double loopStallMs = 0;  // the longest the event loop was held up after the act
    // The longest hold-up, the act included.
    double stallMs() const { return std::max(actMs, loopStallMs); }
    // The most CPU time the game's thread spent between two ticks: what of a hold-up is the
    // window's own work, and not the thread waiting for a core other programs hold.
    double busyMs = 0;
};

inline double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return 1e3 * static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_nsec);
}

// Does `act`, then runs the event loop until `done`. A timer asks for the loop every millisecond;
// the longest gap between two of its ticks, less the millisecond, is the longest hold-up.
inline Watched watch(const std::function<void()>& act, const std::function<bool()>& done) {
    Watched w;
    QElapsedTimer clock;
    clock.start();
    double cpu = threadCpuMs();
    act();
    qint64 last = clock.nsecsElapsed();
    w.actMs = static_cast<double>(last) / 1e6;
    w.busyMs = threadCpuMs() - cpu;
    cpu = threadCpuMs();
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        w.loopStallMs = std::max(w.loopStallMs, static_cast<double>(now - last) / 1e6 - 1);
        last = now;
        const double cpuNow = threadCpuMs();
        w.busyMs = std::max(w.busyMs, cpuNow - cpu);
        cpu = cpuNow;
        if (done()) loop.quit();
    });
    tick.start();
    if (!done()) loop.exec();
    w.wallMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    return w;
}

}  // namespace pekorina::bench
