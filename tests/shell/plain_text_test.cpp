// Text from outside the program (names read from another player's registration file, the name
// the player typed) is shown as the characters it is. Read as markup, a name could make the game
// open any local file the moment it is shown: an image with a file URL.

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSet>
#include <QTemporaryDir>

#include "book/ui/BookWindows.h"
#include "breeding/ui/Breeding.h"
#include "files/registration.h"
#include "flow/windows.h"
#include "state/text.h"
#include "support/TestGame.h"
#include "support/halfWay.h"
#include "support/mice.h"

namespace pekorina {
namespace {

using test::click;
using test::control;
using test::settle;
using test::TestGame;

// The files opened in one folder, as the kernel reports them: whatever opened them, Qt or not.
class OpenWatch {
  public:
    explicit OpenWatch(const QString& dir) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0) watch_ = inotify_add_watch(fd_, QFile::encodeName(dir).constData(), IN_OPEN);
    }
    ~OpenWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool watching() const { return fd_ >= 0 && watch_ >= 0; }

    // Every file opened so far (the folder's own listing left out).
    QSet<QString> opened() {
        alignas(inotify_event) char buffer[4096];
        ssize_t n;
        while ((n = ::read(fd_, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len > 0 && !(e->mask & IN_ISDIR)) opened_ << QFile::decodeName(e->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return opened_;
    }

  private:
    int fd_;
    int watch_ = -1;
    QSet<QString> opened_;
};

// A registration file of a healthy mouse carrying the given name on its first line.
bool writeMouse(const QString& path, const QString& name) {
    const GameState g = test::withMouse({.name = "X",
                                         .races = 48,
                                         .wins = 20,
                                         .topSpeed = 12,
                                         .stamina = 20,
                                         .acceleration = 5,
                                         .spurt = 5,
                                         .pedigreeCode = "001" + std::string(42, '0')});
    std::string bytes;
    std::string cp932Name;
    if (!makeRegistrationFile(g, bytes).ok() || !toCp932(name.toStdString(), cp932Name))
        return false;
    bytes.replace(0, 1, cp932Name);
    QFile f(path);
    return f.open(QIODevice::WriteOnly) &&
           f.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
               static_cast<qint64>(bytes.size());
}

// The label shows exactly these characters, as plain text.
void expectPlain(QLabel* label, const QString& text) {
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
    EXPECT_EQ(label->text(), text) << label->objectName().toStdString();
}

// Six hostile names race each other: each is shown in the registration window as its file is
// highlighted, then in the newspaper, the results and the stud book. Nothing but the registration
// files is opened, although one name points an image at a picture lying beside them.
TEST(PlainText, NamesFromFilesShowTheirCharactersAndOpenNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bait = dir.filePath(QStringLiteral("bait.png"));
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(bait));
    // A "/" ends the name in the file, so the path's slashes travel as "%2F".
    const QString baitUrl =
        QStringLiteral("file:") + QString(bait).replace(QStringLiteral("/"), QStringLiteral("%2F"));
    const QStringList names = {
        QStringLiteral("<b>太字<i>斜め<font size=7 color=red>赤"),
        QStringLiteral("<img src=\"%1\">").arg(baitUrl),
        QStringLiteral("&lt;&amp;&#x30C1;&nbsp;"),
        QStringLiteral("<img src=\"%1\" width=\"100000\" height=\"20\">").arg(baitUrl),
        QStringLiteral("<a href=\"file:%2Fetc\">リンク"),
        QStringLiteral("<table><tr><td>表<style>*{color:red}"),
    };
    for (int i = 0; i < names.size(); ++i)
        ASSERT_TRUE(writeMouse(dir.filePath(QStringLiteral("%1.prv").arg(i)), names[i]));
    OpenWatch watch(dir.path());
    ASSERT_TRUE(watch.watching());

    TestGame t;
    // The first registration window opens in the game's folder: here, the one with the files.
    t.game.state.appDir = dir.path().toStdString() + "/";
    t.shell->action(Menu::RACE)->trigger();
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(i);
        auto* files = control<QListWidget>(t, Win::PR, QStringLiteral("filTYU"));
        ASSERT_NE(files, nullptr);
        files->setCurrentRow(i);
        t.shell->grab();  // painted, as the player sees it
        expectPlain(control<QLabel>(t, Win::PR, QStringLiteral("lblNAME")), names[i]);
        click(control<QAbstractButton>(t, Win::PR, QStringLiteral("comIN")));
    }

    ASSERT_TRUE(t.shell->isOpen(Win::NEWS));
    t.shell->grab();
    for (int s = 0; s < names.size(); ++s)
        expectPlain(control<QLabel>(t, Win::NEWS, QStringLiteral("lblNAME(%1)").arg(s)), names[s]);

    ASSERT_NO_FATAL_FAILURE(test::raceToResults(t));
    t.shell->grab();
    QStringList shown;
    for (int row = 0; row < names.size(); ++row) {
        auto* label = control<QLabel>(t, Win::KEKA, QStringLiteral("lblKEKA(%1)").arg(row));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << row;
        shown << label->text();
    }
    shown.sort();
    QStringList expected = names;
    expected.sort();
    EXPECT_EQ(shown, expected);

    // The same files read into the stud book through its 登録ファイルを読む: the list and each
    // mouse's page show the names as typed.
    t.game.career().dismissResults();
    settle();
    t.shell->action(Menu::BOOK)->trigger();
    auto* book = dynamic_cast<ui::StudBookWindow*>(t.shell->find(Win::MEIKAN));
    ASSERT_NE(book, nullptr);
    for (int i = 0; i < names.size(); ++i) {
        click(control<QAbstractButton>(t, Win::MEIKAN, QStringLiteral("comIN")));
        auto* dialog = t.shell->findChild<QFileDialog*>(QStringLiteral("dlgPRV"));
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(dir.filePath(QStringLiteral("%1.prv").arg(i)));
        static_cast<QDialog*>(dialog)->accept();  // as the dialog's own button does
        settle();
        // The import box shows the mouse first; 名鑑に入れる takes it in.
        auto* import = t.shell->findChild<QDialog*>(QStringLiteral("dlgIMPORT"));
        ASSERT_NE(import, nullptr);
        click(import->findChild<QAbstractButton*>(QStringLiteral("comIN")));
        test::dismissMessage(t);
    }
    ASSERT_EQ(book->model().rowCount(), names.size());
    t.shell->grab();
    for (int row = 0; row < names.size(); ++row) {
        SCOPED_TRACE(row);
        const QString name =
            book->model().data(book->model().index(row, 0), Qt::DisplayRole).toString();
        EXPECT_TRUE(names.contains(name)) << name.toStdString();
        book->view()->selectRow(row);
        click(control<QAbstractButton>(t, Win::MEIKAN, QStringLiteral("comSHOW")));
        ASSERT_TRUE(t.shell->isOpen(Win::KEIREKI));
        t.shell->grab();
        EXPECT_EQ(t.shell->frame(Win::KEIREKI)->windowTitle(), name + QStringLiteral("の経歴"));
        expectPlain(control<QLabel>(t, Win::KEIREKI, QStringLiteral("lblNAME")), name);
    }

    for (const QString& file : watch.opened())
        EXPECT_TRUE(file.endsWith(QStringLiteral(".prv"))) << file.toStdString();
}

// The name the player types is shown as typed in the week window's caption.
TEST(PlainText, ThePlayersNameShowsItsCharactersInTheWeekWindow) {
    for (const QString& name : {QStringLiteral("<b>太字"), QStringLiteral("&amp;チュウ")}) {
        SCOPED_TRACE(name.toStdString());
        TestGame t;
        t.shell->action(Menu::NEW)->trigger();
        test::conceiveFoal(t.game);
        auto* box = control<QLineEdit>(t, Win::NAME, QStringLiteral("txtNAME"));
        ASSERT_NE(box, nullptr);
        box->setText(name);
        click(control<QAbstractButton>(t, Win::NAME, QStringLiteral("comOK")));
        ASSERT_TRUE(t.shell->isOpen(Win::MAIN));
        expectPlain(control<QLabel>(t, Win::MAIN, QStringLiteral("Label2")),
                    name + QStringLiteral("のランク"));
    }
}

// No label of the game takes its text as markup, whichever window it is in: a label added later
// cannot forget it unnoticed.
TEST(PlainText, EveryLabelOfEveryWindowIsPlainText) {
    TestGame t;
    for (int i = 0; i < static_cast<int>(Win::Count); ++i) {
        const auto id = static_cast<Win>(i);
        QWidget* w = t.shell->open(id);
        ASSERT_NE(w, nullptr);
        for (const QLabel* label : w->findChildren<QLabel*>())
            EXPECT_EQ(label->textFormat(), Qt::PlainText)
                << windowRow(id).name << " " << label->objectName().toStdString();
    }
    t.game.menu().resetGame();
    settle();
}

}  // namespace
}  // namespace pekorina
