// A private race entered from the stud book: each mouse picked from the list enters as its
// registration file would, the ones already entered are marked, and the sixth opens the newspaper.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QPushButton>
#include <QTableWidget>

#include "book/book.h"
#include "flow/windows.h"
#include "support/TestGame.h"

namespace pekorina {
namespace {

using test::click;
using test::TestGame;

QAbstractButton* prButton(TestGame& t, const char* name) {
    return test::control<QAbstractButton>(t, Win::PR, QString::fromLatin1(name));
}

// The picker's rows: name and the mark of a mouse already entered.
QStringList pickerRows(QDialog* picker) {
    QStringList out;
    auto* table = picker->findChild<QTableWidget*>(QStringLiteral("lstTYU"));
    for (int r = 0; table && r < table->rowCount(); ++r)
        out << (table->item(r, 0)->text() + " " + table->item(r, 6)->text()).trimmed();
    return out;
}

TEST(PrivateRaceFromBook, SixMiceOfTheBookReachTheNewspaper) {
    TestGame t;
    // Kept at full precision, as a retired mouse is; a file carries tenths.
    const char* names[] = {"イチ", "ニ", "サン"};
    for (int i = 0; i < 3; ++i) {
        RegisteredMouse m;
        m.name = names[i];
        m.sire = 1;
        m.abilities = {10.87 + i, 20, 1, 2};
        ASSERT_GT(t.game.book->importMouse(m), 0);
    }

    t.shell->action(Menu::RACE)->trigger();
    const int picks[] = {0, 1, 2, 0, 1, 2};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(t.shell->isOpen(Win::PR));
        click(prButton(t, "comMEIKAN"));
        auto* picker = t.shell->findChild<QDialog*>(QStringLiteral("dlgMEIKAN"));
        ASSERT_NE(picker, nullptr);
        const QString entered = QStringLiteral(" 登録済み");
        if (i == 0) {
            EXPECT_EQ(pickerRows(picker), QStringList({"イチ", "ニ", "サン"}));
        }
        if (i == 2) {
            EXPECT_EQ(pickerRows(picker), QStringList({"イチ" + entered, "ニ" + entered, "サン"}));
        }
        picker->findChild<QTableWidget*>()->selectRow(picks[i]);
        click(picker->findChild<QAbstractButton*>(QStringLiteral("comOK")));
        EXPECT_EQ(test::labelText(t, Win::PR, "lblNAME"), QString::fromUtf8(names[picks[i]]));
        EXPECT_EQ(test::labelText(t, Win::PR, "lblPAPA"), QStringLiteral("ハイチュー"));
        click(prButton(t, "comIN"));
    }
    EXPECT_FALSE(t.shell->isOpen(Win::PR));
    ASSERT_TRUE(t.shell->isOpen(Win::NEWS));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(t.game.field.runners[static_cast<std::size_t>(i)].name, names[picks[i]]);
        // Cut to one decimal as the file carries it.
        EXPECT_DOUBLE_EQ(t.game.field.runners[static_cast<std::size_t>(i)].topSpeed,
                         10.8 + picks[i]);
    }
}

}  // namespace
}  // namespace pekorina
