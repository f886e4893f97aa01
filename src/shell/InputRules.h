#pragma once
// Mouse and keyboard rules that hold in every window of the game, kept in one place.

#include <QObject>
#include <QPoint>
#include <QPointer>

class QMouseEvent;

namespace pekorina {

// Installed on the application by the main window:
// - The second press of a double click never acts on a window that the first click opened
//   (double-clicking a sire would otherwise also press OK in his pedigree). A single click on
//   the new window works at once.
// - Enter presses the focused command button, as Space already does.
class InputRules : public QObject {
  public:
    explicit InputRules(QObject* parent);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool swallowsPress(QWidget* target, const QMouseEvent& e) const;

    quint64 presses_ = 0;          // presses seen so far
    quint64 lastPressTime_ = 0;    // event time of the last press, ms
    QPoint lastPressAt_;           // its global position
    bool swallowRelease_ = false;  // the release that ends a swallowed press
};

}  // namespace pekorina
