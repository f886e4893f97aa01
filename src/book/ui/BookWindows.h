#pragma once
// The stud-book windows: the list of every mouse the book keeps, and one mouse's page.

#include <QAbstractTableModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <cstdint>
#include <map>
#include <vector>

#include "book/book.h"
#include "breeding/ui/PedigreeChart.h"
#include "league/rating.h"
#include "shell/Windows.h"

namespace pekorina {
struct Game;
namespace ui {

// The windows, for registerWindows.
WindowFactory studBookWindow();  // frmMEIKAN
WindowFactory bookPageWindow();  // frmKEIREKI

// The book's mice, loaded once, sorted in place by any column.
class StudBookModel : public QAbstractTableModel {
  public:
    enum Column {
        Name,
        Generation,
        Races,
        Wins,
        Rank,
        TopSpeed,
        Stamina,
        Acceleration,
        Spurt,
        Standing,  // μ − 3σ from the mouse's leagues; empty when it never ran in one
        Count
    };

    void setMice(std::vector<BookMouse> mice, std::map<std::int64_t, Rating> ratings = {});
    const BookMouse& mouseAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

  private:
    std::vector<BookMouse> mice_;
    std::map<std::int64_t, Rating> ratings_;
};

// frmMEIKAN: every mouse in a list; a double click (or 見る) opens its page.
class StudBookWindow : public GameWindow {
  public:
    explicit StudBookWindow(Game& game);
    void refresh() override;
    StudBookModel& model() { return model_; }
    QTableView* view() const { return view_; }

  private:
    void openSelected();
    void importFile();

    Game& game_;
    StudBookModel model_;
    QTableView* view_;
    QLabel* count_;
};

}  // namespace ui
}  // namespace pekorina
