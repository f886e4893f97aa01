#pragma once
// The breeding windows' contents, for the operations that fill them.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <vector>

#include "breeding/breeding.h"
#include "breeding/survey.h"
#include "breeding/ui/PedigreeChart.h"
#include "shell/BackgroundWork.h"
#include "shell/Windows.h"
#include "shell/controls.h"

namespace pekorina {
struct Game;
namespace ui {

// frmmKETO: the dam's sire line and the dam choice; comOK, comCL and comOUT are off while the
// player picks a sire.
class DamWindow : public GameWindow {
  public:
    explicit DamWindow(Game& game);
    void refresh() override;

  private:
    Game& game_;
    PedigreeChart* chart_;
    QPushButton* ok_;
    QPushButton* another_;
    QPushButton* details_;
    QPushButton* homeMade_;
};

// frmKETO: a whole pedigree, the dam's or the mouse's.
class PedigreeWindow : public GameWindow {
  public:
    explicit PedigreeWindow(Game& game);
    void refresh() override;
    QString caption() const override;

  private:
    Game& game_;
    PedigreeChart* chart_;
};

// frmTT: the sire catalogue, six sires a page.
class SireCatalogue : public GameWindow {
  public:
    explicit SireCatalogue(Game& game);
    void refresh() override;

  private:
    Game& game_;
    QLabel* page_;
    std::array<QPushButton*, kSiresPerPage> sires_{};
};

// frmfKETO: the picked sire's line against the dam.
class SirePedigree : public GameWindow {
  public:
    explicit SirePedigree(Game& game);
    void refresh() override;
    QString caption() const override;

  private:
    Game& game_;
    PedigreeChart* chart_;
    QLabel* comment_;
};

// frmYOSO: the breeding report. For each sire of the comparison (Flow::comparison), oldest
// first, the spread of the foal's four abilities over kReportFoals conceptions with the dam, as
// box plots on one scale per ability, and the share of foals that get each bonus. The figures are
// worked out on a thread of their own from the mating's own seed (surveySeed), so the game's
// generator is untouched and a mating always shows the same figures.
class BreedingReport : public GameWindow {
  public:
    explicit BreedingReport(Game& game);
    void refresh() override;
    void closing() override;

    struct Column {
        int sireRow = 0;
        ConceptionSurvey survey;
    };
    // What the report shows, once the figures are in; empty before.
    const std::vector<Column>& columns() const { return columns_; }
    // Where sire `column`'s box plot of ability `a` is drawn.
    QRect abilityCell(int column, int a) const;
    // What a tooltip says over the point: a box plot's every figure, a sire's whole name, what a
    // bonus is; empty where there is nothing to say.
    QString tipAt(QPoint at) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    Game& game_;
    std::vector<int> sires_;  // the comparison being shown
    std::vector<Column> columns_;
    BackgroundWork work_{this, "pekorina-foals"};
};

// frmNAME: the foal's name.
class NamingWindow : public GameWindow {
  public:
    explicit NamingWindow(Game& game);

  private:
    void testName();

    Game& game_;
    QLineEdit* name_;
};

}  // namespace ui
}  // namespace pekorina
