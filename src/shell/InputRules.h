#pragma once
// Mouse and keyboard rules that hold in every window of the game, kept in one place.

#include <QEvent>
#include <QObject>
#include <QPoint>

class QAbstractButton;
class QMouseEvent;

namespace pekorina {

// Installed on the application by the main window:
// - The second press of a double click never acts on a window that the first click opened
//   (double-clicking a sire would otherwise also press OK in his pedigree). A single click on
//   the new window works at once.
// - The second press of a double click never presses a button again (a double click on 来週へ
//   would train twice), unless the button repeats on a quick second click. Qt hands a widget
//   that press as a MouseButtonDblClick only within the platform's double-click interval, so
//   clicks further apart act each time, and so do QTest's, which it stamps 500 ms apart.
// - Enter presses the focused command button, as Space already does.
class InputRules : public QObject {
  public:
    explicit InputRules(QObject* parent);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool swallowsPress(QWidget* target, const QMouseEvent& e) const;

    quint64 presses_ = 0;                        // presses seen so far
    QEvent::Type lastPressType_ = QEvent::None;  // the last press: a press or a double click
    quint64 lastPressTime_ = 0;                  // event time of the last press, ms
    QPoint lastPressAt_;                         // its global position
    bool swallowRelease_ = false;                // the release that ends a swallowed press
};

// Lets a double click on `button` act twice, as two quick clicks: for buttons a player clicks in
// a hurry on purpose, such as turning pages.
void repeatOnDoubleClick(QAbstractButton* button);

}  // namespace pekorina
