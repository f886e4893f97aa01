#pragma once
// One game on a book: the game that writes a book opens a door for it, a local socket named for
// the player and the book. A later start of the game on the same book hands its command line
// through the door and ends; the running game takes it (and comes to the front).

#include <QObject>
#include <QString>
#include <QStringList>
#include <string>

class QLocalServer;
class QLocalSocket;

namespace pekorina {

// The door of the book at bookPath: the same for every start of this player's game on this book,
// however its folder is spelt, and another for any other player or book.
QString doorName(const std::string& bookPath);

// How long a later start waits for the running game to take its command line.
inline constexpr int kHandOverTimeoutMs = 2000;

// The most a command line handed over may hold.
inline constexpr int kMaxCommandLineBytes = 1 << 20;

enum class HandOver {
    Taken,     // the running game has the command line
    NoAnswer,  // no game behind the door, or none that answered in time
};

// A later start: hands args through the door and waits at most timeoutMs for the game to say it
// has them. With waitForDoor the door may still be opening (the game is starting) and is tried
// again until the time is up; without, a door nobody opened is no answer at once.
HandOver handOver(const QString& door, const QStringList& args, int timeoutMs, bool waitForDoor);

class GameDoor : public QObject {
    Q_OBJECT
  public:
    explicit GameDoor(QObject* parent);
    // Opens the door; false when it cannot be opened (the game goes on without one). Only the
    // book's writer opens it: a door left behind by a game that ended without closing it is
    // cleared first.
    bool open(const QString& door);

  signals:
    // A later start's arguments, already answered.
    void commandLine(const QStringList& args);

  private:
    void welcome(QLocalSocket* socket);
    QLocalServer* server_;
};

}  // namespace pekorina
