#pragma once
// Mice arriving from other players: the box that shows every registration file or code read
// before anything goes into the stud book, and the box a code is pasted into.

#include <QDialog>
#include <QStringList>
#include <vector>

#include "book/travel.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace pekorina {
struct Game;
namespace ui {

// Every file read, with its name and four abilities, every file refused with its reason, every
// mouse the book already has marked; 名鑑に入れる takes the new ones in and tells which, やめる
// takes none. Opens over the stud book, which is shown first.
class ImportBox : public QDialog {
  public:
    ImportBox(Game& game, std::vector<Arrival> arrivals);
    const std::vector<Arrival>& arrivals() const { return arrivals_; }

  private:
    void fill();
    void admit();

    Game& game_;
    std::vector<Arrival> arrivals_;
    QTableWidget* table_;
    QLabel* summary_;
    QPushButton* in_;
};

// Opens the import box for these files (paths as the file system gives them).
ImportBox* openImportBox(Game& game, const QStringList& files);
ImportBox* openImportBox(Game& game, std::vector<Arrival> arrivals);

// The box to paste codes into, one or more separated by blanks or lines; filled from the
// clipboard when it holds a code. 読む opens the import box with them.
QDialog* askForCodes(Game& game);

// Whether a path names a registration file by its extension, in any letter case.
bool isRegistrationFileName(const QString& path);

}  // namespace ui
}  // namespace pekorina
