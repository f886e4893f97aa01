#pragma once
// A whole game for window tests: the real shell and windows, a recording MIDI device and cue
// player, and a random source the test can replace. A test stands in for a window with
// shell->registerWindow.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "audio/Cues.h"
#include "audio/GameSound.h"
#include "audio/MidiControl.h"
#include "audio/Music.h"
#include "flow/bookActs.h"
#include "flow/breedingActs.h"
#include "flow/careerActs.h"
#include "flow/menuActs.h"
#include "flow/privateRaceActs.h"
#include "flow/raceActs.h"
#include "shell/Game.h"
#include "shell/Shell.h"

namespace pekorina::test {

// Remembers every command by name; stopped() answers what the test sets.
class RecordingMidi final : public MidiControl {
  public:
    void setFileName(const std::string& p) override { file = p; }
    std::string fileName() const override { return file; }
    void command(MidiCommand cmd) override {
        commands.push_back(commandName(cmd));
        if (cmd == MidiCommand::Play) playing = true;
        if (cmd == MidiCommand::Stop || cmd == MidiCommand::Close) playing = false;
        if (cmd == MidiCommand::Play) played.push_back(file);
    }
    bool stopped() const override { return !playing; }

    std::string file;
    std::vector<std::string> commands;  // "open", "play", "stop", "close"
    std::vector<std::string> played;    // file of every "play"
    bool playing = false;
};

class RecordingCues final : public CuePlayer {
  public:
    void play(const std::string& dir, const std::string& file, CueFlags) override {
        played.push_back(file);
        paths.push_back(dir + file);
    }
    void stopAll() override { ++silenced; }
    std::vector<std::string> played;
    int silenced = 0;                // stopAll calls
    std::vector<std::string> paths;  // folder and file of every cue
};

struct TestGame {
    // Starts as if the program lay in exeDir: the test binary's own folder unless told otherwise.
    // The player's book lies in bookDir: a fresh folder of this game's own unless told, so no
    // test meets another's careers. Settings start from nothing unless kept from a game before.
    explicit TestGame(
        const std::string& exeDir = QCoreApplication::applicationDirPath().toStdString(),
        std::string bookDir = {}, bool keepSettings = false)
        : music(game.state, midi), sound(game.state, music, cues), shell(nullptr) {
        if (!keepSettings) QSettings().clear();
        if (bookDir.empty()) bookDir = scratch.path().toStdString();
        game.random = &clock;
        game.sound = &sound;
        shell = std::make_unique<Shell>(game);
        game.shell = shell.get();
        registerWindows(*shell);
        started = shell->startUp(exeDir, bookDir);
        if (started == StartUp::Running) shell->show();
    }
    ~TestGame() { shell.reset(); }
    // The base name of the track last started ("open", "normal", ...), or "".
    std::string lastTrack() const {
        if (midi.played.empty()) return "";
        std::string f = midi.played.back();
        f = f.substr(f.find_last_of('/') + 1);
        return f.substr(0, f.size() - 4);
    }

    QTemporaryDir scratch;
    Game game;
    ClockRandom clock;
    RecordingMidi midi;
    RecordingCues cues;
    Music music;
    GameSound sound;
    std::unique_ptr<Shell> shell;
    StartUp started = StartUp::Running;
};

// A control of an open window by its design name, or nullptr.
template <class T>
T* control(const TestGame& t, Win id, const QString& name) {
    QWidget* w = t.shell->find(id);
    return w ? w->findChild<T*>(name) : nullptr;
}

// The text of a label of an open window, or "<missing>" when there is no such label.
inline QString labelText(const TestGame& t, Win id, const char* name) {
    const QLabel* l = control<QLabel>(t, id, QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("<missing>");
}

// Deletes the windows closed so far, as the event loop would after the event that closed them.
inline void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A click as the player makes it, on an enabled button on screen: on the indicator or the
// caption's start, since the middle of a wide option box may be empty.
inline void click(QAbstractButton* b) {
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isVisible());
    ASSERT_TRUE(b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    settle();
}

// A double click as the platform delivers it to a widget: press, release, the second press as a
// double-click event, release. Sent to the main window, which hands it to the widget under the
// mouse.
inline void doubleClick(QAbstractButton* b) {
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isVisible());
    QWidget* top = b->window();
    ASSERT_NE(top->windowHandle(), nullptr);
    QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {},
                       b->mapTo(top, QPoint(8, b->height() / 2)));
    settle();
}

// From the newspaper's button and START to the results of the race: the skip runs its steps at
// once (the same steps the clock would run) and the clock's next tick, made quick, ends it.
void raceToResults(TestGame& t);

// From the week window's race button to the race at START: the newspaper read and closed.
void careerRaceToStart(TestGame& t);

// A career race from the week window's race button to its results, run to its end at once: START,
// the skip, and the clock's next tick.
void careerRaceToResults(TestGame& t);

// The game's message box on screen, or nullptr.
inline QMessageBox* shownMessage() {
    QMessageBox* box = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
    return box;
}

// The text of the message box on screen, after a click on its OK button. Every box of the game
// carries the main window's caption, shows its text as plain characters and has one OK button;
// besides it `otherButtons` more (a written file's box opens its folder).
inline QString dismissMessage(TestGame& t, int otherButtons = 0) {
    QMessageBox* box = shownMessage();
    if (!box) {
        ADD_FAILURE() << "no message box";
        return QStringLiteral("<no message>");
    }
    EXPECT_EQ(box->windowTitle(), t.shell->windowTitle());
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->buttons().size(), 1 + otherButtons);
    const QString text = box->text();
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    if (!ok) {
        ADD_FAILURE() << "no OK button";
        return text;
    }
    QTest::mouseClick(ok, Qt::LeftButton);
    settle();
    return text;
}

}  // namespace pekorina::test
