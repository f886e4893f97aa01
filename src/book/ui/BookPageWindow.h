#pragma once

#include <QLabel>
#include <QPushButton>
#include <cstdint>
#include <vector>

#include "book/book.h"
#include "breeding/ui/PedigreeChart.h"
#include "shell/Windows.h"

class QTableWidget;
class QListWidget;

namespace pekorina {
struct Game;
namespace ui {

// frmKEIREKI: one mouse: its chart, its record race by race, its dam line, and what the player
// can do with it.
class BookPageWindow : public GameWindow {
    Q_OBJECT
  public:
    explicit BookPageWindow(Game& game);
    void refresh() override;
    QString caption() const override;

  signals:
    // The player chose a race of the record (double click or Enter): the book gives its start
    // with Book::raceStart, ready to be run again.
    void raceChosen(std::int64_t mouse, int number);

  private:
    void keepAsDam();
    void writeRegistration();
    void deleteMouse();
    void tell(const FileResult& r);

    Game& game_;
    BookMouse mouse_;
    std::vector<BookRace> races_;
    PedigreeChart* chart_;
    QLabel* name_;
    QLabel* record_;
    QLabel* abilities_;
    QLabel* origin_;
    QTableWidget* races_view_;
    QListWidget* damLine_;
    QPushButton* dam_;
    QPushButton* register_;
};

}  // namespace ui
}  // namespace pekorina
