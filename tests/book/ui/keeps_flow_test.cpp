// The game that keeps, played at its windows: a career dropped and taken up again, the farewell
// question, the stud book and its page, damaged books, and the settings a player expects back.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include "book/damage.h"
#include "book/ui/BookWindows.h"
#include "files/homeMadeDam.h"
#include "flow/breedingActs.h"
#include "flow/raceActs.h"
#include "flow/windows.h"
#include "support/TestGame.h"

namespace pekorina {
namespace {

using test::click;
using test::control;
using test::labelText;
using test::TestGame;

void startNamedCareer(TestGame& t) {
    t.shell->action(Menu::NEW)->trigger();
    ASSERT_TRUE(t.shell->isOpen(Win::mKETO));
    click(control<QAbstractButton>(t, Win::mKETO, QStringLiteral("comOK")));
    t.game.breeding().pickSire(1);
    t.game.breeding().confirmMating();
    control<QLineEdit>(t, Win::NAME, QStringLiteral("txtNAME"))->setText(QStringLiteral("ハヤテ"));
    click(control<QAbstractButton>(t, Win::NAME, QStringLiteral("comOK")));
    ASSERT_TRUE(t.shell->isOpen(Win::MAIN));
}

// The question on screen answered; its text.
QString answer(TestGame& t, bool yes) {
    QMessageBox* box = test::shownMessage();
    if (!box) {
        ADD_FAILURE() << "no question";
        return {};
    }
    EXPECT_EQ(box->windowTitle(), t.shell->windowTitle());
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->buttons().size(), 2);
    const QString text = box->text();
    auto* b = box->findChild<QAbstractButton*>(yes ? QStringLiteral("yes") : QStringLiteral("no"));
    if (!b) {
        ADD_FAILURE() << "no button";
        return text;
    }
    QTest::mouseClick(b, Qt::LeftButton);
    test::settle();
    return text;
}

const QString kFarewell = QStringLiteral("育成中のチュウとお別れしますか？");

TEST(KeepsFlow, ADroppedCareerComesBackAtItsWeekAndAFarewellEndsIt) {
    QTemporaryDir books;
    const std::string bookDir = books.path().toStdString();
    QString days, mood;
    GameState before;
    {
        TestGame t(QCoreApplication::applicationDirPath().toStdString(), bookDir);
        EXPECT_FALSE(t.shell->action(Menu::CONTINUE)->isEnabled());
        startNamedCareer(t);
        EXPECT_FALSE(t.shell->action(Menu::CONTINUE)->isEnabled());
        for (int i = 0; i < 2; ++i)
            click(control<QAbstractButton>(t, Win::MAIN, QStringLiteral("comTM")));
        days = labelText(t, Win::MAIN, "lblDAYS");
        mood = labelText(t, Win::MAIN, "lblMES");
        before = t.game.state;
        ASSERT_EQ(before.week, 2);
        // Dropped as a crash drops it: nothing is closed, nothing is told.
    }
    TestGame t(QCoreApplication::applicationDirPath().toStdString(), bookDir);
    ASSERT_TRUE(t.shell->action(Menu::CONTINUE)->isEnabled());
    t.shell->action(Menu::CONTINUE)->trigger();
    ASSERT_TRUE(t.shell->isOpen(Win::MAIN));
    EXPECT_EQ(labelText(t, Win::MAIN, "lblDAYS"), days);
    EXPECT_EQ(labelText(t, Win::MAIN, "lblMES"), mood);
    const GameState& g = t.game.state;
    EXPECT_EQ(g.week, before.week);
    EXPECT_EQ(g.condition, before.condition);
    EXPECT_EQ(g.conditionTrend, before.conditionTrend);
    EXPECT_EQ(g.topSpeed, before.topSpeed);
    EXPECT_EQ(g.stamina, before.stamina);
    EXPECT_EQ(g.acceleration, before.acceleration);
    EXPECT_EQ(g.spurt, before.spurt);
    EXPECT_EQ(g.pedigreeCode, before.pedigreeCode);
    EXPECT_EQ(t.lastTrack(), "normal");
    EXPECT_TRUE(t.shell->action(Menu::KETO)->isEnabled());
    EXPECT_FALSE(t.shell->action(Menu::CONTINUE)->isEnabled());

    // いいえ keeps the mouse; はい ends the game and the kept career with it.
    t.shell->action(Menu::EXIT)->trigger();
    EXPECT_EQ(answer(t, false), kFarewell);
    EXPECT_TRUE(t.shell->isOpen(Win::MAIN));
    t.shell->action(Menu::EXIT)->trigger();
    EXPECT_EQ(answer(t, true), kFarewell);
    EXPECT_FALSE(t.shell->isOpen(Win::MAIN));
    EXPECT_EQ(t.game.mode(), Mode::Idle);
    EXPECT_FALSE(t.shell->action(Menu::CONTINUE)->isEnabled());
    EXPECT_EQ(t.game.book->keptCareer()->status, CareerStatus::GivenUp);
}

TEST(KeepsFlow, ANewGameOverAKeptCareerAsksFirst) {
    QTemporaryDir books;
    const std::string bookDir = books.path().toStdString();
    {
        TestGame t(QCoreApplication::applicationDirPath().toStdString(), bookDir);
        startNamedCareer(t);
    }
    TestGame t(QCoreApplication::applicationDirPath().toStdString(), bookDir);
    t.shell->action(Menu::NEW)->trigger();
    EXPECT_EQ(answer(t, false), kFarewell);
    EXPECT_EQ(t.game.mode(), Mode::Idle);
    EXPECT_TRUE(t.game.book->hasCareerInProgress());
    t.shell->action(Menu::NEW)->trigger();
    EXPECT_EQ(answer(t, true), kFarewell);
    EXPECT_TRUE(t.shell->isOpen(Win::mKETO));
    EXPECT_FALSE(t.game.book->hasCareerInProgress());
}

// A game that ends at the retirement window (a crash, the window left open) takes the career up
// there: 繁殖入り works, the mouse is in the stud book once, and おわる ends the career for good.
TEST(KeepsFlow, ACareerDroppedAtItsRetirementComesBackThere) {
    QTemporaryDir books, files;
    const std::string bookDir = books.path().toStdString();
    {
        TestGame t(QCoreApplication::applicationDirPath().toStdString(), bookDir);
        startNamedCareer(t);
        t.game.state.week = 47;
        click(control<QAbstractButton>(t, Win::MAIN, QStringLiteral("comTM")));
        ASSERT_TRUE(t.shell->isOpen(Win::LAST));
    }
    TestGame t(QCoreApplication::applicationDirPath().toStdString(), bookDir);
    t.game.state.appDir = files.path().toStdString() + "/";
    // Its mouse is in the stud book already: a new game asks no farewell, and until a new foal
    // is named the retirement can still be taken up.
    t.shell->action(Menu::NEW)->trigger();
    EXPECT_EQ(test::shownMessage(), nullptr);
    ASSERT_TRUE(t.shell->isOpen(Win::mKETO));
    t.shell->action(Menu::EXIT)->trigger();
    ASSERT_TRUE(t.shell->action(Menu::CONTINUE)->isEnabled());
    t.shell->action(Menu::CONTINUE)->trigger();
    ASSERT_TRUE(t.shell->isOpen(Win::LAST));
    EXPECT_EQ(t.lastTrack(), "last");
    click(control<QAbstractButton>(t, Win::LAST, QStringLiteral("comIN")));
    EXPECT_TRUE(
        test::dismissMessage(t, 1).startsWith(QString::fromUtf8(kHomeMadeDamWrittenMessage)));
    ASSERT_EQ(t.game.book->mice().size(), 1u);
    EXPECT_EQ(t.game.book->homeMadeDam(), t.game.book->mice()[0].id);

    click(control<QAbstractButton>(t, Win::LAST, QStringLiteral("comPATH")));
    EXPECT_EQ(t.game.mode(), Mode::Idle);
    EXPECT_FALSE(t.shell->action(Menu::CONTINUE)->isEnabled());
    EXPECT_EQ(t.game.book->mice().size(), 1u);
}

// A retired mouse joins the open stud book at once; its page makes it the home-made dam, and the
// next career's foal has it as its dam.
TEST(KeepsFlow, ARetiredMouseComesBackFromTheStudBookAsTheDam) {
    TestGame t;
    QTemporaryDir files;
    t.game.state.appDir = files.path().toStdString() + "/";
    startNamedCareer(t);
    t.shell->action(Menu::BOOK)->trigger();
    auto* list = dynamic_cast<ui::StudBookWindow*>(t.shell->find(Win::MEIKAN));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->model().rowCount(), 0);
    t.game.state.week = 47;
    click(control<QAbstractButton>(t, Win::MAIN, QStringLiteral("comTM")));
    ASSERT_TRUE(t.shell->isOpen(Win::LAST));
    const std::string pedigree = t.game.state.pedigreeCode;
    ASSERT_EQ(list->model().rowCount(), 1);
    EXPECT_EQ(labelText(t, Win::MEIKAN, "lblKAZU"), QStringLiteral("1匹"));
    EXPECT_FALSE(t.shell->isOpen(Win::KEIREKI));
    click(control<QAbstractButton>(t, Win::LAST, QStringLiteral("comPATH")));

    EXPECT_EQ(list->model().data(list->model().index(0, 0), Qt::DisplayRole).toString(),
              QStringLiteral("ハヤテ"));
    list->view()->selectRow(0);
    click(control<QAbstractButton>(t, Win::MEIKAN, QStringLiteral("comSHOW")));
    ASSERT_TRUE(t.shell->isOpen(Win::KEIREKI));
    EXPECT_EQ(t.shell->frame(Win::KEIREKI)->windowTitle(), QStringLiteral("ハヤテの経歴"));
    EXPECT_EQ(labelText(t, Win::KEIREKI, "lblDATA"), QStringLiteral("第1世代　ランクＤ　0戦0勝"));
    click(control<QAbstractButton>(t, Win::KEIREKI, QStringLiteral("comIN")));
    EXPECT_TRUE(
        test::dismissMessage(t, 1).startsWith(QString::fromUtf8(kHomeMadeDamWrittenMessage)));

    t.shell->action(Menu::NEW)->trigger();
    click(control<QAbstractButton>(t, Win::mKETO, QStringLiteral("comOUT")));
    EXPECT_EQ(t.game.state.damCode, pedigree);
    click(control<QAbstractButton>(t, Win::mKETO, QStringLiteral("comOK")));
    t.game.breeding().pickSire(0);
    t.game.breeding().confirmMating();
    control<QLineEdit>(t, Win::NAME, QStringLiteral("txtNAME"))
        ->setText(QStringLiteral("コハヤテ"));
    click(control<QAbstractButton>(t, Win::NAME, QStringLiteral("comOK")));
    EXPECT_EQ(t.game.book->keptCareer()->damMouse, t.game.book->mice()[0].id);
    EXPECT_EQ(t.game.book->keptCareer()->generation, 2);

    // Deleting asks first; the list follows.
    click(control<QAbstractButton>(t, Win::KEIREKI, QStringLiteral("comDEL")));
    EXPECT_EQ(answer(t, true), QStringLiteral("「ハヤテ」を名鑑から消しますか？"));
    EXPECT_FALSE(t.shell->isOpen(Win::KEIREKI));
    EXPECT_EQ(list->model().rowCount(), 0);
}

// A race of the stud book runs again from its page, on its own records: the same places, nothing
// of the game or the book moved, nothing to start while it runs, and the page back at its end.
// While a game runs the page's リプレイ waits, and says why.
TEST(KeepsFlow, AStudBookRaceReplaysFromItsPage) {
    TestGame t;
    QTemporaryDir files;
    t.game.state.appDir = files.path().toStdString() + "/";
    startNamedCareer(t);
    ASSERT_NO_FATAL_FAILURE(test::careerRaceToResults(t));
    const int place =
        t.game.field.runners[static_cast<std::size_t>(t.game.state.playerSlot)].placing;
    click(control<QAbstractButton>(t, Win::KEKA, QStringLiteral("comOK")));
    t.game.state.week = 47;
    click(control<QAbstractButton>(t, Win::MAIN, QStringLiteral("comTM")));

    t.shell->action(Menu::BOOK)->trigger();
    auto* list = dynamic_cast<ui::StudBookWindow*>(t.shell->find(Win::MEIKAN));
    ASSERT_NE(list, nullptr);
    list->view()->selectRow(0);
    click(control<QAbstractButton>(t, Win::MEIKAN, QStringLiteral("comSHOW")));
    auto* replay = control<QAbstractButton>(t, Win::KEIREKI, QStringLiteral("comREPLAY"));
    ASSERT_NE(replay, nullptr);
    EXPECT_FALSE(replay->isEnabled());
    EXPECT_EQ(replay->toolTip(), QStringLiteral("リプレイはゲームをしていないときに見られます"));
    click(control<QAbstractButton>(t, Win::LAST, QStringLiteral("comPATH")));
    EXPECT_TRUE(replay->isEnabled());
    EXPECT_TRUE(replay->toolTip().isEmpty());
    const GameState before = t.game.state;
    const RaceField fieldBefore = t.game.field;
    const std::string randomBefore = t.game.random->state();

    click(control<QAbstractButton>(t, Win::KEIREKI, QStringLiteral("comREPLAY")));
    EXPECT_EQ(t.game.phase(), Phase::Replay);
    EXPECT_TRUE(t.shell->isOpen(Win::RACE));
    EXPECT_FALSE(t.shell->isOpen(Win::KEIREKI));
    EXPECT_FALSE(t.shell->action(Menu::NEW)->isEnabled());
    EXPECT_FALSE(t.shell->action(Menu::CONTINUE)->isEnabled());
    t.game.race().skipToFinish();
    EXPECT_EQ(
        t.game.race().raceField().runners[static_cast<std::size_t>(before.playerSlot)].placing,
        place);
    t.game.race().tick();
    test::settle();

    EXPECT_EQ(t.game.phase(), Phase::Idle);
    EXPECT_TRUE(t.shell->isOpen(Win::KEIREKI));
    EXPECT_FALSE(t.shell->isOpen(Win::RACE));
    EXPECT_TRUE(t.shell->action(Menu::NEW)->isEnabled());
    EXPECT_EQ(t.game.state, before);
    EXPECT_EQ(t.game.field, fieldBefore);
    EXPECT_EQ(t.game.random->state(), randomBefore);
    EXPECT_EQ(list->model().rowCount(), 1);
}

// A copy of the game that honours no lock (an older one, a hand edit) changes the career under
// the game: the next save writes nothing over it and the player is told, once.
TEST(KeepsFlow, ACareerChangedOutsideTheGameIsToldAndNotSavedOver) {
    QTemporaryDir books;
    const std::string dir = books.path().toStdString();
    TestGame t(QCoreApplication::applicationDirPath().toStdString(), dir);
    startNamedCareer(t);
    {
        sql::Connection other;
        other.open(dir + "/" + kBookFile);
        other.exec("UPDATE career SET week = 30, saved_at = 'elsewhere'");
    }
    click(control<QAbstractButton>(t, Win::MAIN, QStringLiteral("comTM")));
    EXPECT_EQ(test::dismissMessage(t),
              QStringLiteral("チュウの記録の育成が、ほかで書き換えられていました。\n"
                             "この育成はもう記録されません。"));
    click(control<QAbstractButton>(t, Win::MAIN, QStringLiteral("comTM")));
    EXPECT_EQ(test::shownMessage(), nullptr);
    EXPECT_EQ(t.game.book->keptCareer()->records.week, 30);
}

class DamagedBookAtStart : public ::testing::TestWithParam<test::Damage> {};

// The game starts on any book, says once where the old file is, and plays a career.
TEST_P(DamagedBookAtStart, TheGameStartsTellsOnceAndPlays) {
    const test::Damage damage = GetParam();
    QTemporaryDir books;
    const std::string dir = books.path().toStdString() + "/";
    const std::string path = dir + kBookFile;
    if (!test::spoil(damage, dir, path)) {
        test::unspoil(dir, path);
        GTEST_SKIP() << "cannot make " << test::damageName(damage) << " here";
    }
    const std::string before = damage == test::Damage::Folder ? "" : test::bytesOf(path);
    {
        TestGame t(QCoreApplication::applicationDirPath().toStdString(), dir);
        QCoreApplication::processEvents();
        const BookOpening o = t.game.book->opening();
        if (damage == test::Damage::ZeroLength) {
            EXPECT_EQ(test::shownMessage(), nullptr);
        } else {
            const QString told = test::dismissMessage(t);
            const std::string where = o.kind == BookOpening::Kind::MovedAside ? o.movedTo : path;
            EXPECT_TRUE(told.contains(QString::fromStdString(where))) << told.toStdString();
            if (damage != test::Damage::Folder) {
                EXPECT_EQ(test::bytesOf(where), before);
            }
        }
        startNamedCareer(t);
        click(control<QAbstractButton>(t, Win::MAIN, QStringLiteral("comTM")));
        EXPECT_EQ(t.game.state.week, 1);
        EXPECT_EQ(test::shownMessage(), nullptr);
        EXPECT_TRUE(t.game.book->hasCareerInProgress());
    }
    test::unspoil(dir, path);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedBookAtStart,
                         ::testing::Values(test::Damage::Truncated, test::Damage::RandomBytes,
                                           test::Damage::ZeroLength, test::Damage::Folder,
                                           test::Damage::ReadOnlyFile, test::Damage::ReadOnlyFolder,
                                           test::Damage::Newer),
                         [](const auto& info) { return test::damageTestName(info.param); });

TEST(KeepsFlow, TheMusicChoiceAndTheWindowsPlaceLastBeyondTheRun) {
    {
        TestGame t;
        t.shell->action(Menu::OFF)->trigger();
        t.shell->setGeometry(40, 50, 700, 500);
        t.shell->action(Menu::END)->trigger();
    }
    TestGame t(QCoreApplication::applicationDirPath().toStdString(), {}, true);
    EXPECT_TRUE(t.shell->action(Menu::OFF)->isChecked());
    EXPECT_FALSE(t.shell->action(Menu::ON)->isChecked());
    EXPECT_TRUE(t.midi.played.empty());
    EXPECT_EQ(t.shell->size(), QSize(700, 500));
}

// Each test process keeps its settings in a folder of its own: two processes running side by
// side never read each other's.
TEST(KeepsFlow, TheSettingsOfATestRunAreItsOwn) {
    const QString own = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_FALSE(own.isEmpty());
    EXPECT_TRUE(QSettings().fileName().startsWith(own + QLatin1Char('/')))
        << QSettings().fileName().toStdString();
}

// The stud book opens in the order of recording and sorts by any column, in the model; equal keys
// keep the order they had.
TEST(KeepsFlow, TheStudBookSortsByEachColumn) {
    TestGame t;
    {
        Book::Batch batch(*t.game.book);
        for (int i = 0; i < 300; ++i) {
            RegisteredMouse m;
            m.name = std::string(1, static_cast<char>('A' + i % 26));
            m.wins = i % 7;
            m.abilities.topSpeed = (i * 37) % 101;
            m.sire = 1;
            ASSERT_NE(t.game.book->importMouse(m), 0);
        }
        ASSERT_TRUE(batch.commit());
    }
    t.shell->action(Menu::BOOK)->trigger();
    auto* list = dynamic_cast<ui::StudBookWindow*>(t.shell->find(Win::MEIKAN));
    ASSERT_NE(list, nullptr);
    ui::StudBookModel& model = list->model();
    ASSERT_EQ(model.rowCount(), 300);
    struct Case {
        int column;
        Qt::SortOrder order;
    };
    for (const Case c : {Case{ui::StudBookModel::Wins, Qt::DescendingOrder},
                         Case{ui::StudBookModel::TopSpeed, Qt::AscendingOrder},
                         Case{ui::StudBookModel::Name, Qt::AscendingOrder}}) {
        list->view()->horizontalHeader()->setSortIndicator(c.column, c.order);
        for (int r = 1; r < model.rowCount(); ++r) {
            const BookMouse& a = model.mouseAt(r - 1);
            const BookMouse& b = model.mouseAt(r);
            if (c.column == ui::StudBookModel::Wins) {
                ASSERT_GE(a.wins, b.wins);
                if (a.wins == b.wins) {
                    ASSERT_LT(a.id, b.id);
                }
            } else if (c.column == ui::StudBookModel::TopSpeed) {
                ASSERT_LE(a.abilities.topSpeed, b.abilities.topSpeed);
            } else {
                ASSERT_LE(a.name, b.name);
            }
        }
    }
}

}  // namespace
}  // namespace pekorina
