#pragma once

#include <QLabel>
#include <QPushButton>
#include <cstdint>
#include <vector>

#include "book/book.h"
#include "book/leagues.h"
#include "breeding/ui/PedigreeChart.h"
#include "shell/Windows.h"

class QTableWidget;
class QListWidget;

namespace pekorina {
struct Game;
namespace ui {

// frmKEIREKI: one mouse: its chart, its record race by race (its league races after its career's),
// its rating, its dam line, and what the player can do with it.
class BookPageWindow : public GameWindow {
  public:
    explicit BookPageWindow(Game& game);
    void refresh() override;
    QString caption() const override;

  private:
    // The race chosen in the record (the first when none is) runs again, back here at its end.
    void replaySelected();
    void keepAsDam();
    void writeRegistration();
    void deleteMouse();

    Game& game_;
    BookMouse mouse_;
    std::vector<BookRace> races_;
    std::vector<MouseLeagueRace> leagueRaces_;  // listed after the career's races
    PedigreeChart* chart_;
    QLabel* name_;
    QLabel* record_;
    QLabel* abilities_;
    QLabel* origin_;
    QTableWidget* races_view_;
    QListWidget* damLine_;
    QPushButton* dam_;
    QPushButton* register_;
    QPushButton* replay_;
};

}  // namespace ui
}  // namespace pekorina
