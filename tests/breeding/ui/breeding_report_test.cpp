// The breeding report: opened from the evaluation, the last three sires side by side, with the
// very figures `pekorina-sim breed --runs --json` gives for the mating.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <string>

#include "breeding/survey.h"
#include "breeding/ui/BreedingWindows.h"
#include "flow/windows.h"
#include "state/tables.h"
#include "support/TestGame.h"
#include "support/halfWay.h"
#include "support/runSim.h"

namespace pekorina {
namespace {

using test::click;
using test::control;
using test::TestGame;

// The tool's figures for a mating, seeded as the report seeds it.
QJsonObject toolFigures(int sire, const std::string& dam) {
    const test::SimRun run = test::runSim("breed --sire " + std::to_string(sire) + " --dam " + dam +
                                          " --runs " + std::to_string(kReportFoals) + " --seed " +
                                          std::to_string(surveySeed(sire, dam)) + " --json");
    EXPECT_EQ(run.status, 0);
    return QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
}

void expectSameFigures(const ConceptionSurvey& shown, const QJsonObject& tool) {
    EXPECT_EQ(tool["foals"].toInteger(), shown.foals);
    const char* abilities[kAbilityCount] = {"topSpeed", "stamina", "acceleration", "spurt"};
    for (int a = 0; a < kAbilityCount; ++a) {
        SCOPED_TRACE(abilities[a]);
        const QJsonObject t = tool["abilities"][abilities[a]].toObject();
        const Spread& s = shown.abilities[a];
        EXPECT_DOUBLE_EQ(t["min"].toDouble(), s.min);
        EXPECT_DOUBLE_EQ(t["q1"].toDouble(), s.q1);
        EXPECT_DOUBLE_EQ(t["median"].toDouble(), s.median);
        EXPECT_DOUBLE_EQ(t["q3"].toDouble(), s.q3);
        EXPECT_DOUBLE_EQ(t["max"].toDouble(), s.max);
        EXPECT_DOUBLE_EQ(t["mean"].toDouble(), s.mean);
    }
    const QJsonObject bonuses = tool["bonuses"].toObject();
    EXPECT_EQ(bonuses["outcross"]["foals"].toInteger(), shown.outcrossBonus);
    EXPECT_EQ(bonuses["singleFactor"]["foals"].toInteger(), shown.singleFactorBonus);
    EXPECT_EQ(bonuses["fiveSingles"]["foals"].toInteger(), shown.fiveSinglesBonus);
    EXPECT_EQ(bonuses["singleMatch"]["foals"].toInteger(), shown.singleMatchBonus);
}

TEST(BreedingReport, TheLastThreeSiresLookedAtWithTheFiguresOfBreedRunsJson) {
    TestGame t;
    t.game.menu().newGame();
    t.game.breeding().acceptDam();
    // Four sires of the first page, each looked at in the report; the first drops out. Back at
    // the catalogue the report goes from the screen, not from the comparison.
    for (int button = 0; button < 4; ++button) {
        click(control<QAbstractButton>(t, Win::TT, QStringLiteral("comTT(%1)").arg(button)));
        click(control<QAbstractButton>(t, Win::fKETO, QStringLiteral("comYOSO")));
        ASSERT_TRUE(t.shell->isOpen(Win::YOSO));
        // The road stays at the evaluation, its buttons in reach.
        EXPECT_EQ(t.game.phase(), Phase::Evaluation);
        if (button == 3) break;
        click(control<QAbstractButton>(t, Win::fKETO, QStringLiteral("comCL")));
        EXPECT_FALSE(t.shell->isOpen(Win::YOSO));
    }
    auto* report = dynamic_cast<ui::BreedingReport*>(t.shell->find(Win::YOSO));
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !report->columns().empty(); }, 10000));
    ASSERT_EQ(report->columns().size(), 3u);
    const std::string dam = t.game.state.damCode;
    for (int i = 0; i < 3; ++i) {
        const auto& column = report->columns()[static_cast<std::size_t>(i)];
        SCOPED_TRACE("sire " + std::to_string(column.sireRow));
        EXPECT_EQ(column.sireRow, i + 1);
        expectSameFigures(column.survey, toolFigures(column.sireRow, dam));
    }

    // The mating closes the report.
    click(control<QAbstractButton>(t, Win::fKETO, QStringLiteral("comOK")));
    EXPECT_FALSE(t.shell->isOpen(Win::YOSO));
}

// Read at a glance: every box shows its median, also where the median meets a quartile (this dam
// and sire 0 give foals of two kinds, so the median is the third quartile and the maximum); the
// sires' whole names and what each bonus is come up under the pointer.
TEST(BreedingReport, EveryBoxShowsItsMedianAndEveryBonusIsExplained) {
    TestGame t;
    t.game.menu().newGame();
    t.game.state.damCode = "125114009010057115044116011012013016019020023";
    t.game.breeding().acceptDam();
    t.game.state.sirePage = 0;
    for (int button : {0, 4}) {
        test::evaluateMating(t.game, button);
        t.game.breeding().showBreedingReport();
    }
    auto* report = dynamic_cast<ui::BreedingReport*>(t.shell->find(Win::YOSO));
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !report->columns().empty(); }, 10000));
    const Spread& twoKinds = report->columns()[0].survey.abilities[0];
    ASSERT_EQ(twoKinds.median, twoKinds.q3);
    ASSERT_EQ(twoKinds.median, twoKinds.max);

    const QImage shot = report->grab().toImage();
    const QColor medianColour(0xD0, 0x00, 0x00);
    for (int column = 0; column < 2; ++column)
        for (int a = 0; a < kAbilityCount; ++a) {
            const QRect cell = report->abilityCell(column, a);
            int marked = 0;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x)
                    marked += shot.pixelColor(x, y) == medianColour;
            EXPECT_GE(marked, 12) << "sire " << column << " ability " << a;
        }

    const QRect firstName =
        report->abilityCell(0, 0).translated(0, -report->abilityCell(0, 0).top());
    EXPECT_EQ(report->tipAt(firstName.topLeft() + QPoint(10, 10)),
              QString::fromUtf8(sireCatalogue[0].sireName));
    QStringList bonusTips;
    for (const char* name : {"アウトブリード", "1本クロス", "5本クロス", "単独クロス"}) {
        QString tip;
        for (int y = report->abilityCell(0, kAbilityCount - 1).bottom(); y < report->height(); ++y)
            if (const QString said = report->tipAt({20, y});
                said.startsWith(QString::fromUtf8(name))) {
                tip = said;
                break;
            }
        EXPECT_FALSE(tip.isEmpty()) << name;
        bonusTips << tip;
    }
    bonusTips.removeDuplicates();
    EXPECT_EQ(bonusTips.size(), 4);
}

}  // namespace
}  // namespace pekorina
