/*
 * Passes a later start's command line to the game already running, over a local socket. Both sides
 * get the same socket name from doorName(); handOver() is the blocking sender, and GameDoor
 * receives through the event loop. The sender writes one framed message and waits for a single
 * byte; welcome() collects the frame, answers, closes the connection and only then emits
 * commandLine.
 */
#include "shell/GameDoor.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <algorithm>

namespace pekorina {

namespace {

// A command line travels as its length (4 bytes, big-endian) and its arguments, each ended by a
// NUL; the game answers with one byte once it has them.
constexpr char kTaken = '\x06';

// A caller that does not finish its command line in this time is let go.
constexpr int kDoorWaitMs = 5000;

// The arguments "a" and "bc" give a body of 5 bytes, so the header is 00 00 00 05 and the message
// 9 bytes; no arguments give just a zero length.
QByteArray frame(const QStringList& args) {
    QByteArray body;
    for (const QString& a : args) {
        body += a.toUtf8();
        body += '\0';
    }
    QByteArray out(4, '\0');
    qToBigEndian(static_cast<quint32>(body.size()), out.data());
    return out + body;
}

}  // namespace

QString doorName(const std::string& bookPath) {
    const QFileInfo book(QFile::decodeName(QByteArray::fromStdString(bookPath)));
    // Only the folder has its links resolved, so the book itself need not exist yet. A missing
    // folder yields an empty string, and the absolute path stands in.
    const QString folder = QFileInfo(book.absolutePath()).canonicalFilePath();
    const QString key = folder.isEmpty() ? book.absoluteFilePath() : folder + '/' + book.fileName();
    const QByteArray hash =
        QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    const QString name = QStringLiteral("pekorina-%1-%2")
                             .arg(static_cast<qulonglong>(::getuid()))
                             .arg(QString::fromLatin1(hash));
    // The player's own runtime folder when there is one; else the temporary folder, where the
    // socket is still the player's alone.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return runtime + '/' + name;
    return name;
}

HandOver handOver(const QString& door, const QStringList& args, int timeoutMs, bool waitForDoor) {
    QElapsedTimer clock;
    clock.start();
    // One time budget covers connecting, writing and waiting. It stops at 0 because Qt takes a
    // wait of -1 as no limit.
    const auto left = [&] { return std::max(0, timeoutMs - static_cast<int>(clock.elapsed())); };
    const QByteArray message = frame(args);
    for (;;) {
        QLocalSocket socket;
        socket.connectToServer(door);
        if (socket.waitForConnected(left())) {
            socket.write(message);
            while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(left())) {
            }
            while (socket.bytesAvailable() < 1 && socket.waitForReadyRead(left())) {
            }
            char answer = 0;
            if (socket.read(&answer, 1) == 1 && answer == kTaken) return HandOver::Taken;
            // Once connected there is no second try, even with waitForDoor.
            return HandOver::NoAnswer;
        }
        if (!waitForDoor || left() == 0) return HandOver::NoAnswer;
        // Pauses 50 ms between tries, or less near the end: with 20 ms left it sleeps at most 20.
        QThread::msleep(static_cast<unsigned long>(std::min(50, left())));
    }
}

GameDoor::GameDoor(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
    setObjectName(QStringLiteral("gameDoor"));
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) welcome(s);
    });
}

bool GameDoor::open(const QString& door) {
    if (server_->listen(door)) return true;
    QLocalServer::removeServer(door);
    return server_->listen(door);
}

void GameDoor::welcome(QLocalSocket* socket) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // The socket is the timer's context, so a socket deleted earlier cancels it.
    QTimer::singleShot(kDoorWaitMs, socket, [socket] { socket->abort(); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (socket->bytesAvailable() < 4) return;
        // Peeked, not read: data may arrive in pieces, and each readyRead must find the length
        // still in front. For a size of 5, nothing is consumed until 9 bytes are there.
        const QByteArray head = socket->peek(4);
        const quint32 size = qFromBigEndian<quint32>(head.constData());
        if (size > static_cast<quint32>(kMaxCommandLineBytes)) {
            socket->abort();
            return;
        }
        if (socket->bytesAvailable() < 4 + static_cast<qint64>(size)) return;
        socket->read(4);
        const QByteArray body = socket->read(size);
        QStringList args;
        for (qsizetype at = 0; at < body.size();) {
            const qsizetype end = body.indexOf('\0', at);
            // A tail without its NUL is dropped; an empty argument is kept.
            if (end < 0) break;
            args << QString::fromUtf8(body.constData() + at, end - at);
            at = end + 1;
        }
        disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
        // Answered first: the later start ends at once, whatever the game does with it.
        socket->write(&kTaken, 1);
        // Closes only after the pending answer byte is written; disconnected then deletes the
        // socket.
        socket->disconnectFromServer();
        emit commandLine(args);
    });
}

}  // namespace pekorina
