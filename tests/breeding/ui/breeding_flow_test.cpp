/*
 * Drives the breeding windows by clicking their buttons, from a new game to a named mouse, and
 * checks titles, positions, chart labels and game state along the way. Flow ties a test game to
 * its shell and looks controls up by window and name, while the free functions work out the
 * expected names from the catalogue and the ancestor table. The long test is one continuous story:
 * its scoped blocks share the game state and the open windows, so a block relies on those before
 * it. The two short tests start games of their own for double clicks and for the Enter key.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <set>

#include "breeding/breeding.h"
#include "breeding/ui/Breeding.h"
#include "flow/windows.h"
#include "shell/Shell.h"
#include "shell/controls.h"
#include "state/tables.h"
#include "support/TestGame.h"
#include "support/halfWay.h"

namespace pekorina {
namespace {

using test::dismissMessage;
using test::TestGame;

const QColor kRed(0xFF, 0x00, 0x00);
const QColor kBlack(0x00, 0x00, 0x00);

// The label of each row of a seven-row chart shows this position of a fifteen-ancestor code.
constexpr int kSevenRowPositions[] = {1, 2, 3, 6, 9, 10, 13};

// Groups count from 1 here but from 0 in codeGroup, so sireGroup(3, 1) reads group 0 of row 3's
// code.
int sireGroup(int row, int g) {
    return codeGroup(sireCatalogue[row].sireCode, g - 1);
}
QString ancestorName(int number) {
    return QString::fromUtf8(ancestorTable[number].ancestorName);
}
QString sireName(int row) {
    return QString::fromUtf8(sireCatalogue[row].sireName);
}
// The draw that picks catalogue row `row` out of 36.
double drawOf(int row) {
    // The half aims at the middle of the row's slice, clear of rounding at its edges: row 3 gives
    // 3.5 / 36, about 0.097, between 3/36 and 4/36.
    return (row + 0.5) / kSireCount;
}

struct Flow {
    // Must stay declared above `shell`: members are initialised in declaration order, and the
    // reference is bound from t.shell.
    TestGame t;
    Shell& shell = *t.shell;

    QWidget* window(Win id) const { return shell.find(id); }
    // Dereferences the frame unchecked, so the window has to be open; the tests assert that first.
    QString caption(Win id) const { return shell.frame(id)->windowTitle(); }

    template <class T>
    T* control(Win id, const QString& name) const {
        // ADD_FAILURE records the failure and carries on, so a caller can still get a null pointer
        // back.
        if (!window(id)) ADD_FAILURE() << windowRow(id).name << " is not open";
        T* c = test::control<T>(t, id, name);
        // Stays quiet when the window itself is closed, so that one cause gives one message.
        if (window(id) && !c) ADD_FAILURE() << "no " << name.toStdString();
        return c;
    }
    QPushButton* button(Win id, const char* name) const {
        return control<QPushButton>(id, QString::fromLatin1(name));
    }
    void click(Win id, const char* name) { test::click(button(id, name)); }
    QLabel* name(Win id, int row) const {
        return control<QLabel>(id, QStringLiteral("lblKETO(%1)").arg(row));
    }
    // A missing label is left out, which makes the list shorter and fails the comparison with the
    // expected names too.
    QStringList names(Win id, int rows) const {
        QStringList out;
        for (int r = 0; r < rows; ++r)
            if (QLabel* l = name(id, r)) out << l->text();
        return out;
    }
    // One entry for each of the seven rows, top down, true for red.
    std::vector<bool> reds(Win id) const {
        std::vector<bool> out;
        for (int r = 0; r < 7; ++r)
            if (QLabel* l = name(id, r)) {
                const QColor c = l->palette().color(QPalette::WindowText);
                // Without this check a third colour would silently count as black.
                EXPECT_TRUE(c == kRed || c == kBlack) << c.name().toStdString();
                out.push_back(c == kRed);
            }
        return out;
    }
    QString page() const { return control<QLabel>(Win::TT, QStringLiteral("lblPAGE"))->text(); }
    // `i` is the place on the page, not the catalogue row: on page 3 button 0 is row 12.
    QString sireButton(int i) const {
        return control<QPushButton>(Win::TT, QStringLiteral("comTT(%1)").arg(i))->text();
    }
    // Pages forward from the one shown to the page of `row` and clicks its button.
    void pickSire(int row) {
        while (t.game.state.sirePage != row / kSiresPerPage) click(Win::TT, "comNX");
        // With six sires to a page, row 32 is button 2 of page index 5. The temporary byte array
        // lives until the full expression ends, so its pointer is good for the whole click.
        click(Win::TT, QStringLiteral("comTT(%1)").arg(row % kSiresPerPage).toLatin1().constData());
    }
};

// Japanese reaches a text box through the input method, committed a word at a time.
void typeJapanese(QWidget* box, const QString& text) {
    QInputMethodEvent commit;
    commit.setCommitString(text);
    // sendEvent delivers at once and leaves ownership with the caller, so the event can live on
    // the stack and the text has been handled on return.
    QApplication::sendEvent(box, &commit);
}

// Positions count from 1, hence p - 1: the fourth label shows position 6, which is group 5 of the
// code.
QStringList sevenRowNames(const std::string& code) {
    QStringList out;
    for (int p : kSevenRowPositions) out << ancestorName(codeGroup(code, p - 1));
    return out;
}
// The full chart lists the groups in the order they are stored, so it needs no table of positions.
QStringList fullNames(const std::string& code) {
    QStringList out;
    for (int k = 0; k < kPedigreeGroups; ++k) out << ancestorName(codeGroup(code, k));
    return out;
}

// A sire and a second one that shares no ancestor with him: the dam made of the first four
// times over carries only his line, so the second is a mating with nothing in common.
std::pair<int, int> sireWithAStranger() {
    for (int x = kSireCount - 1; x >= 0; --x) {
        std::set<int> line;
        for (int g = 1; g <= kSireGroups; ++g) line.insert(sireGroup(x, g));
        for (int y = 0; y < kSireCount; ++y) {
            bool shares = false;
            // Place doesn't matter: an ancestor counts as shared wherever he stands in either
            // code.
            for (int g = 1; g <= kSireGroups; ++g) shares |= line.count(sireGroup(y, g)) > 0;
            // The two must also be on different pages, so that picking the stranger after the
            // first sire makes pickSire turn pages.
            if (!shares && y / kSiresPerPage != x / kSiresPerPage) return {x, y};
        }
    }
    // No such pair; the long test checks for this before it uses a row as an index.
    return {-1, -1};
}

TEST(BreedingWindows, FromNewGameThroughTheMatingToTheNamedMouse) {
    const auto [inbred, stranger] = sireWithAStranger();
    ASSERT_GE(inbred, 0) << "every sire shares an ancestor with every other";
    // The first dam from rows 0..3, the second from the one sire four times.
    ReplayRandom draws({drawOf(0), drawOf(1), drawOf(2), drawOf(3), drawOf(inbred), drawOf(inbred),
                        drawOf(inbred), drawOf(inbred)});
    Flow f;
    GameState& g = f.t.game.state;
    // Set before New game, which takes the first four draws. `draws` is declared above `f`, so it
    // outlives the game that points to it.
    f.t.game.random = &draws;
    QTemporaryDir dir;
    g.appDir = dir.path().toStdString() + "/";

    // New game: the dam window, centred, with her sire line (her sire is the fourth draw).
    f.shell.action(Menu::NEW)->trigger();
    ASSERT_TRUE(f.window(Win::mKETO));
    EXPECT_EQ(f.caption(Win::mKETO), QStringLiteral("母の血統"));
    EXPECT_EQ(f.shell.frame(Win::mKETO)->pos(), f.shell.centreChild({266, 282}));
    EXPECT_EQ(codeGroup(g.damCode, 0), sireGroup(3, 1));
    EXPECT_EQ(f.names(Win::mKETO, 7), sevenRowNames(g.damCode));

    {
        SCOPED_TRACE("home-made dam");
        const std::string drawn = g.damCode;
        // The directory is still empty here, so the click has to report the bad file and keep the
        // drawn dam.
        f.click(Win::mKETO, "comOUT");
        EXPECT_EQ(dismissMessage(f.t),
                  QString::fromUtf8("データファイルが存在しないか壊れています"));
        EXPECT_EQ(g.damCode, drawn);
        EXPECT_EQ(f.names(Win::mKETO, 7), sevenRowNames(drawn));

        // 24 characters from row 5 and 21 from row 6 make a dam code of 45: fifteen groups of
        // three.
        const std::string kept = std::string(sireCatalogue[5].sireCode) +
                                 std::string(sireCatalogue[6].sireCode.substr(0, 21));
        QFile file(dir.filePath(QStringLiteral("MData.dat")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The line ending must not end up in the dam code, which is compared below with the 45
        // characters alone.
        file.write(QByteArray::fromStdString(kept + "\r\n"));
        file.close();
        // Starts from a page other than 0, so that the check below can see the page being reset.
        g.sirePage = 3;
        f.click(Win::mKETO, "comOUT");
        EXPECT_EQ(g.damCode, kept);
        EXPECT_EQ(g.sirePage, 0);
        EXPECT_EQ(f.names(Win::mKETO, 7), sevenRowNames(kept));
    }
    {
        SCOPED_TRACE("another dam, and her full chart");
        f.click(Win::mKETO, "comSYO");
        ASSERT_TRUE(f.window(Win::KETO));
        f.click(Win::mKETO, "comCL");  // closes the chart of the dam it replaces
        EXPECT_FALSE(f.window(Win::KETO));
        // New game took four of the eight draws and this dam the other four, so loading the dam
        // from the file took none.
        EXPECT_EQ(draws.remaining(), 0u);
        EXPECT_EQ(f.names(Win::mKETO, 7), sevenRowNames(g.damCode));
        // Group 14 is the last of the code. With one sire drawn four times, it holds his own
        // number.
        EXPECT_EQ(codeGroup(g.damCode, 14), sireGroup(inbred, 1));

        // Opened again so that accepting the dam has a chart to close.
        f.click(Win::mKETO, "comSYO");
        ASSERT_TRUE(f.window(Win::KETO));
        EXPECT_EQ(f.caption(Win::KETO), QStringLiteral("母チュウの血統"));
        EXPECT_EQ(f.shell.frame(Win::KETO)->pos(), QPoint(0, 0));
        EXPECT_EQ(f.names(Win::KETO, 15), fullNames(g.damCode));
    }
    {
        SCOPED_TRACE("accept the dam: the catalogue, paging both ways round");
        f.click(Win::mKETO, "comOK");
        EXPECT_FALSE(f.window(Win::KETO));
        EXPECT_EQ(f.shell.frame(Win::mKETO)->pos(), QPoint(0, 0));
        // The choice of dam is locked while the catalogue is open; just her chart stays in reach.
        for (const char* b : {"comOK", "comCL", "comOUT"})
            EXPECT_FALSE(f.button(Win::mKETO, b)->isEnabled()) << b;
        EXPECT_TRUE(f.button(Win::mKETO, "comSYO")->isEnabled());
        ASSERT_TRUE(f.window(Win::TT));
        EXPECT_EQ(f.page(), QStringLiteral(" 1 / 6"));
        EXPECT_EQ(f.sireButton(0), sireName(0));
        EXPECT_EQ(f.sireButton(5), sireName(5));
        // Back from the first page wraps to the sixth, whose rows run from 5 * 6 = 30 to 35.
        f.click(Win::TT, "comBF");
        EXPECT_EQ(f.page(), QStringLiteral(" 6 / 6"));
        EXPECT_EQ(f.sireButton(0), sireName(30));
        EXPECT_EQ(f.sireButton(5), sireName(35));
        f.click(Win::TT, "comNX");
        EXPECT_EQ(f.page(), QStringLiteral(" 1 / 6"));
        EXPECT_EQ(f.sireButton(0), sireName(0));
    }
    {
        SCOPED_TRACE("the dam's own sire: every name red");
        f.pickSire(inbred);
        EXPECT_FALSE(f.window(Win::TT));
        ASSERT_TRUE(f.window(Win::fKETO));
        EXPECT_EQ(g.chosenSire, inbred);
        EXPECT_EQ(f.caption(Win::fKETO), sireName(inbred));
        QStringList line;
        // Group 1 is the sire himself, shown in the caption, so the seven labels take groups 2 to
        // 8.
        for (int grp = 2; grp <= kSireGroups; ++grp) line << ancestorName(sireGroup(inbred, grp));
        EXPECT_EQ(f.names(Win::fKETO, 7), line);
        EXPECT_EQ(f.reds(Win::fKETO), std::vector<bool>(7, true));
        // He stands at 4 places of the dam, his line at 11 more.
        EXPECT_EQ(f.control<QLabel>(Win::fKETO, QStringLiteral("lblMES"))->text(),
                  QStringLiteral("確実な配合ですね"));

        f.click(Win::fKETO, "comCL");
        EXPECT_FALSE(f.window(Win::fKETO));
        ASSERT_TRUE(f.window(Win::TT));
        // The catalogue comes back on the page of the sire just looked at, not on the first.
        EXPECT_EQ(f.page(), QString::fromStdString(sirePageCaption(inbred / kSiresPerPage)));
    }
    {
        SCOPED_TRACE("a stranger: a fresh window, every name black");
        f.pickSire(stranger);
        ASSERT_TRUE(f.window(Win::fKETO));
        EXPECT_EQ(f.caption(Win::fKETO), sireName(stranger));
        // The sire before had seven red names, so a colour carried over from his window would show
        // up here.
        EXPECT_EQ(f.reds(Win::fKETO), std::vector<bool>(7, false));
        EXPECT_EQ(f.control<QLabel>(Win::fKETO, QStringLiteral("lblMES"))->text(),
                  QStringLiteral("両親の良いところを引き継いでほしいですね"));
    }
    {
        SCOPED_TRACE("confirm: the foal's chart and the naming window");
        // The scripted draws are used up, so from here on the game draws from the test's clock.
        f.t.game.random = &f.t.clock;
        f.click(Win::mKETO, "comSYO");  // the dam's chart is open when the mating is confirmed
        // Copied before the mating, so that the foal is compared with the dam as she was when it
        // was confirmed.
        const std::string dam = g.damCode;
        f.click(Win::fKETO, "comOK");
        for (Win closed : {Win::fKETO, Win::mKETO, Win::TT}) EXPECT_FALSE(f.window(closed));
        ASSERT_TRUE(f.window(Win::KETO));
        EXPECT_EQ(f.caption(Win::KETO), QStringLiteral("チュウの血統"));
        EXPECT_EQ(g.pedigreeCode.substr(0, 24), sireCatalogue[stranger].sireCode);
        // The sire's eight groups fill indexes 0 to 7 of the foal's code, so the dam's line starts
        // at 8 with her group 0.
        EXPECT_EQ(codeGroup(g.pedigreeCode, 8), codeGroup(dam, 0));
        EXPECT_EQ(f.names(Win::KETO, 15), fullNames(g.pedigreeCode));
        ASSERT_TRUE(f.window(Win::NAME));
        // The week stays at -1 until the mouse has a name; the career starts at 0.
        EXPECT_EQ(g.week, -1);
    }
    {
        SCOPED_TRACE("the running mouse");
        auto* timer = f.window(Win::NAME)->findChild<QTimer*>(QStringLiteral("timANIME"));
        ASSERT_TRUE(timer);
        EXPECT_TRUE(timer->isActive());
        EXPECT_EQ(timer->interval(), 100);
        auto* mouse = f.control<ui::RunningMouse>(Win::NAME, QStringLiteral("imgTYU"));
        ASSERT_TRUE(mouse);
        EXPECT_EQ(mouse->frame(), 0);
        // The two poses take turns.
        EXPECT_TRUE(QTest::qWaitFor([&] { return mouse->frame() == 1; }));
        // Seeing pose 0 again after pose 1 shows that the frames cycle. qWaitFor keeps the event
        // loop running, without which the timer could not fire.
        EXPECT_TRUE(QTest::qWaitFor([&] { return mouse->frame() == 0; }));
    }
    {
        SCOPED_TRACE("back to the mating, and through it again");
        f.click(Win::NAME, "comCL");
        EXPECT_FALSE(f.window(Win::NAME));
        EXPECT_FALSE(f.window(Win::KETO));
        ASSERT_TRUE(f.window(Win::mKETO));
        // Coming back from the naming window centres the dam window again, with its buttons
        // enabled, as after New game.
        EXPECT_EQ(f.shell.frame(Win::mKETO)->pos(), f.shell.centreChild({266, 282}));
        for (const char* b : {"comOK", "comCL", "comSYO", "comOUT"})
            EXPECT_TRUE(f.button(Win::mKETO, b)->isEnabled()) << b;
        EXPECT_EQ(f.names(Win::mKETO, 7), sevenRowNames(g.damCode));

        // Starting over from the catalogue brings the dam choice back, chart closed.
        f.click(Win::mKETO, "comOK");
        f.click(Win::mKETO, "comSYO");
        f.click(Win::TT, "comEX");
        EXPECT_FALSE(f.window(Win::TT));
        EXPECT_FALSE(f.window(Win::KETO));
        // Leaving the catalogue unlocks the buttons but, unlike the return from the naming window,
        // leaves the dam window in the corner.
        EXPECT_EQ(f.shell.frame(Win::mKETO)->pos(), QPoint(0, 0));
        for (const char* b : {"comOK", "comCL", "comOUT"})
            EXPECT_TRUE(f.button(Win::mKETO, b)->isEnabled()) << b;

        f.click(Win::mKETO, "comOK");
        f.pickSire(stranger);
        f.click(Win::fKETO, "comOK");
        ASSERT_TRUE(f.window(Win::NAME));
    }
    {
        SCOPED_TRACE("the name test");
        auto* box = f.control<QLineEdit>(Win::NAME, QStringLiteral("txtNAME"));
        f.click(Win::NAME, "comOK");
        EXPECT_EQ(dismissMessage(f.t), QStringLiteral("きちんと名前を入力してくだチュウ･･･。"));
        ASSERT_TRUE(f.window(Win::NAME));

        QTest::keyClicks(box, QStringLiteral("Chu 3456789"));  // 11 characters
        f.click(Win::NAME, "comOK");
        EXPECT_EQ(dismissMessage(f.t), QStringLiteral("名前は１０文字以内チュウ！"));
        // A refused name is wiped, so the next one is typed into an empty box.
        EXPECT_EQ(box->text(), QString());
        ASSERT_TRUE(f.window(Win::NAME));
        EXPECT_EQ(g.week, -1);
        // The menu entry for the mouse's chart stays off until a name is accepted.
        EXPECT_FALSE(f.shell.action(Menu::KETO)->isEnabled());

        QTest::keyClicks(box, QStringLiteral("Chu/3"));  // no file name
        f.click(Win::NAME, "comOK");
        EXPECT_EQ(dismissMessage(f.t),
                  QStringLiteral("その名前は使えないチュウ！\n使えない文字：「/」"));
        EXPECT_EQ(box->text(), QString());
        ASSERT_TRUE(f.window(Win::NAME));
        EXPECT_EQ(g.week, -1);

        // 10 characters, 30 bytes; the wave dash an input method types becomes the one the
        // registration file holds.
        typeJapanese(box, QStringLiteral("チュウノスケアイウ〜"));
        f.click(Win::NAME, "comOK");
        EXPECT_FALSE(f.window(Win::NAME));
    }
    {
        SCOPED_TRACE("the career starts; the menu shows the mouse's chart");
        // The last character is U+FF5E here, while U+301C was typed; the two look almost the same
        // on screen.
        EXPECT_EQ(g.mouseName, "チュウノスケアイウ～");
        EXPECT_EQ(g.week, 0);
        EXPECT_EQ(g.rank, 0);
        EXPECT_EQ(g.condition, 50);
        EXPECT_EQ(g.conditionTrend, 1);
        EXPECT_TRUE(f.window(Win::MAIN)) << "the first week is shown";
        EXPECT_TRUE(f.shell.action(Menu::KETO)->isEnabled());
        EXPECT_TRUE(f.shell.action(Menu::EXIT)->isEnabled());
        EXPECT_FALSE(f.shell.action(Menu::NEW)->isEnabled());

        // The chart has been open since the mating was confirmed. Closing it first shows that the
        // menu entry really opens it.
        f.click(Win::KETO, "comOK");
        EXPECT_FALSE(f.window(Win::KETO));
        f.shell.action(Menu::KETO)->trigger();
        ASSERT_TRUE(f.window(Win::KETO));
        EXPECT_EQ(f.caption(Win::KETO), QStringLiteral("チュウの血統"));
        EXPECT_EQ(f.shell.frame(Win::KETO)->pos(), QPoint(0, 0));
        EXPECT_EQ(f.names(Win::KETO, 15), fullNames(g.pedigreeCode));
    }
}

// The page buttons are clicked in a hurry: a double click turns two pages, either way.
TEST(SireCatalogue, DoubleClickOnAPageButtonTurnsTwoPages) {
    Flow f;
    f.shell.action(Menu::NEW)->trigger();
    f.click(Win::mKETO, "comOK");
    ASSERT_TRUE(f.window(Win::TT));
    test::doubleClick(f.button(Win::TT, "comNX"));
    EXPECT_EQ(f.page(), QStringLiteral(" 3 / 6"));
    EXPECT_EQ(f.sireButton(0), sireName(12));
    // Four pages back from page 3 go 2, 1, 6, 5, so this also crosses the wrap at the first page.
    test::doubleClick(f.button(Win::TT, "comBF"));
    test::doubleClick(f.button(Win::TT, "comBF"));
    EXPECT_EQ(f.page(), QStringLiteral(" 5 / 6"));
}

// Enter in the name box is OK!: the same name test, its messages and the start of the career.
TEST(NamingWindow, EnterInTheNameBoxPressesOk) {
    Flow f;
    GameState& g = f.t.game.state;
    f.shell.action(Menu::NEW)->trigger();
    // Skips the mating windows and goes straight to the naming window.
    test::conceiveFoal(f.t.game);
    auto* box = f.control<QLineEdit>(Win::NAME, QStringLiteral("txtNAME"));
    ASSERT_TRUE(box);

    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(dismissMessage(f.t), QStringLiteral("きちんと名前を入力してくだチュウ･･･。"));
    ASSERT_TRUE(f.window(Win::NAME));
    EXPECT_EQ(g.week, -1);

    typeJapanese(box, QStringLiteral("チュウスケ"));
    // Key_Enter is the keypad key and Key_Return, used above, the main one; both have to press OK.
    QTest::keyClick(box, Qt::Key_Enter);
    test::settle();
    EXPECT_FALSE(f.window(Win::NAME));
    EXPECT_EQ(g.mouseName, "チュウスケ");
    EXPECT_EQ(g.week, 0);
    EXPECT_TRUE(f.window(Win::MAIN));
    EXPECT_TRUE(f.shell.action(Menu::KETO)->isEnabled());
}

}  // namespace
}  // namespace pekorina
