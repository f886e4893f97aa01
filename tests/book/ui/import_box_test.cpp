// Mice arriving at the game: registration files dropped on the main window and a code pasted
// from the clipboard go through the import box into the stud book, each mouse once.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QDropEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QTableWidget>
#include <QUrl>

#include "book/travel.h"
#include "book/ui/BookWindows.h"
#include "book/ui/ImportBox.h"
#include "files/code.h"
#include "files/registration.h"
#include "files/tempDir.h"
#include "flow/windows.h"
#include "support/TestGame.h"
#include "support/mice.h"

namespace pekorina {
namespace {

using test::click;
using test::control;
using test::TestGame;

// Builds the bytes of a registration file in which just the name and top speed vary, so a later
// call with the same arguments serves as the expected content of an exported file. A non-fatal
// EXPECT is used because gtest's ASSERT macros can't stand in a function that returns a value.
std::string fileOf(const std::string& name, double topSpeed) {
    std::string bytes;
    EXPECT_TRUE(makeRegistrationFile(test::withMouse({.name = name,
                                                      .races = 48,
                                                      .wins = 7,
                                                      .topSpeed = topSpeed,
                                                      .pedigreeCode = "012"}),
                                     bytes)
                    .ok());
    return bytes;
}

// The files dropped on the main window as a file manager drops them.
void drop(TestGame& t, const QStringList& files) {
    // The events only point at this data, so it has to outlive both sendEvent calls; these are
    // synchronous, which makes a local enough.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& f : files) urls << QUrl::fromLocalFile(f);
    data.setUrls(urls);
    const QPoint at(200, 200);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(t.shell.get(), &enter);
    // A fatal failure here leaves only this helper, not the test that called it, so callers check
    // for the box themselves.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(t.shell.get(), &dropped);
}

ui::ImportBox* importBox(TestGame& t) {
    auto* box = t.shell->findChild<ui::ImportBox*>(QStringLiteral("dlgIMPORT"));
    // A box that is hidden but still a child of the shell counts as absent, so null means nothing
    // is on screen for the player.
    return box && box->isVisible() ? box : nullptr;
}

// The box's rows: the name and what becomes of the mouse, or the reason a file is refused.
QStringList rows(ui::ImportBox* box) {
    QStringList out;
    auto* table = box->findChild<QTableWidget*>(QStringLiteral("lstTYU"));
    // A missing table gives an empty list, which fails the caller's comparison instead of
    // crashing. A refused file has its whole message in column 1 and nothing in column 6, so no
    // space is added after it.
    for (int r = 0; table && r < table->rowCount(); ++r) {
        const QString state = table->item(r, 6)->text();
        out << table->item(r, 1)->text() + (state.isEmpty() ? QString() : " " + state);
    }
    return out;
}

QAbstractButton* button(QWidget* box, const char* name) {
    // Searches only inside the given box, since names such as comOK occur in several windows.
    return box->findChild<QAbstractButton*>(QString::fromLatin1(name));
}

TEST(ImportBox, DroppedFilesAndAPastedCodeComeIntoTheStudBookOnce) {
    test::TempDir dir;
    dir.put("hayate.prv", fileOf("ハヤテ", 16.5));
    // The upper-case extension must be taken just like the lower-case one.
    dir.put("SOYO.PRV", fileOf("ソヨカゼ", 12));
    dir.put("broken.prv", "no slashes\r\n");
    const QStringList files = {QString::fromStdString(dir.file("hayate.prv")),
                               QString::fromStdString(dir.file("broken.prv")),
                               QString::fromStdString(dir.file("SOYO.PRV"))};
    TestGame t;

    drop(t, files);
    ui::ImportBox* box = importBox(t);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(t.shell->isOpen(Win::MEIKAN));
    const QString broken = QString::fromUtf8(kBrokenFileMessage);
    // Rows follow the order of the drop, and the broken file keeps its place between the two good
    // ones.
    EXPECT_EQ(rows(box),
              QStringList({"ハヤテ", broken + "（1行目に「/」が二つありません）", "ソヨカゼ"}));
    click(button(box, "comIN"));
    EXPECT_EQ(test::dismissMessage(t), "2匹を名鑑に入れました\nハヤテ、ソヨカゼ");
    EXPECT_EQ(t.game.book->mice().size(), 2u);
    EXPECT_TRUE(t.game.book->mice()[0].imported);
    EXPECT_EQ(test::labelText(t, Win::MEIKAN, "lblKAZU"), "2匹");

    // The same files again: nothing new, nothing to put in.
    drop(t, files);
    box = importBox(t);
    ASSERT_NE(box, nullptr);
    const QString there = QString::fromUtf8(kAlreadyInBookMessage);
    // Row 1 is still the broken file, so only rows 0 and 2 can say the mouse is already there.
    EXPECT_EQ(rows(box).at(0), "ハヤテ " + there);
    EXPECT_EQ(rows(box).at(2), "ソヨカゼ " + there);
    EXPECT_FALSE(button(box, "comIN")->isEnabled());
    click(button(box, "comCANCEL"));
    EXPECT_EQ(importBox(t), nullptr);
    EXPECT_EQ(t.game.book->mice().size(), 2u);

    // A friend's code on the clipboard fills the box of コードから読む.
    QGuiApplication::clipboard()->setText(
        QString::fromStdString(" " + encodeCode(fileOf("ツムジ", 20)) + "\n"));
    click(control<QAbstractButton>(t, Win::MEIKAN, QStringLiteral("comCODE")));
    auto* ask = t.shell->findChild<QDialog*>(QStringLiteral("dlgCODE"));
    ASSERT_NE(ask, nullptr);
    EXPECT_TRUE(looksLikeCode(ask->findChild<QLineEdit*>()->text().toStdString()));
    click(button(ask, "comOK"));
    box = importBox(t);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(rows(box), QStringList({"ツムジ"}));
    click(button(box, "comIN"));
    EXPECT_EQ(test::dismissMessage(t), "1匹を名鑑に入れました\nツムジ");
    // Two mice from the files and one from the code make three.
    EXPECT_EQ(t.game.book->mice().size(), 3u);
}

// The answer to the question on screen.
void answer(bool yes) {
    QMessageBox* box = test::shownMessage();
    ASSERT_NE(box, nullptr);
    click(box->findChild<QAbstractButton*>(yes ? QStringLiteral("yes") : QStringLiteral("no")));
}

// The selected mice's files go into the folder picked; a file already there is replaced only
// after a はい.
TEST(ImportBox, TheSelectedMiceAreWrittenIntoAFolderAskingBeforeReplacingAFile) {
    test::TempDir out;
    TestGame t;
    for (const char* name : {"ハヤテ", "ソヨカゼ", "ツムジ"}) {
        RegisteredMouse m;
        ASSERT_TRUE(parseRegistrationFile(fileOf(name, 14.25), m).ok());
        // The mice go straight into the book, past the import box, in the order the list will show
        // them: rows 0, 1 and 2.
        ASSERT_GT(t.game.book->importMouse(m), 0);
    }
    t.shell->action(Menu::BOOK)->trigger();
    auto* book = dynamic_cast<ui::StudBookWindow*>(t.shell->find(Win::MEIKAN));
    ASSERT_NE(book, nullptr);
    auto writeSelected = [&] {
        book->view()->selectRow(0);
        // Adds row 2 to the selection that selectRow began, leaving ソヨカゼ in row 1 unselected, so
        // the export has to cope with a gap.
        book->view()->selectionModel()->select(
            book->model().index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        click(control<QAbstractButton>(t, Win::MEIKAN, QStringLiteral("comOUT")));
        auto* dialog = t.shell->findChild<QFileDialog*>(QStringLiteral("dlgFOLDER"));
        ASSERT_NE(dialog, nullptr);
        // The signal stands in for the player's pick; emitting it doesn't close the dialog, so
        // that is done by hand.
        emit dialog->fileSelected(QString::fromStdString(out.dir()));
        dialog->close();
        test::settle();
    };
    writeSelected();
    EXPECT_EQ(test::dismissMessage(t, 1),
              "2匹の登録ファイルを書き出しました\n" + QString::fromStdString(out.dir()));
    EXPECT_EQ(out.listing(), (std::set<std::string>{"ハヤテ.prv", "ツムジ.prv"}));
    // The mouse has gone through parsing, the book and writing, and must come out byte for byte
    // the same.
    EXPECT_EQ(out.get("ツムジ.prv"), fileOf("ツムジ", 14.25));

    // Different content under the same name shows whether the file was replaced; ハヤテ.prv still
    // holds what the first export wrote.
    out.put("ツムジ.prv", "a friend's file");
    writeSelected();
    answer(false);
    EXPECT_EQ(out.get("ツムジ.prv"), "a friend's file");
    writeSelected();
    answer(true);
    test::dismissMessage(t, 1);
    EXPECT_EQ(out.get("ツムジ.prv"), fileOf("ツムジ", 14.25));
}

}  // namespace
}  // namespace pekorina
