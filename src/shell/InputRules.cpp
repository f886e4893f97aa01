#include "shell/InputRules.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyleHints>
#include <QVariant>

namespace pekorina {

namespace {

// Which press a window opened after: the property holds the press count at its opening.
constexpr char kOpenedAfterPress[] = "pekorinaOpenedAfterPress";
// Set on a button whose second press of a double click acts again.
constexpr char kRepeatsOnDoubleClick[] = "pekorinaRepeatsOnDoubleClick";

// The window a press lands in: a child window of the workspace, or a top-level one (a message box).
QWidget* windowOf(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(p) || p->isWindow()) return p;
    }
    return nullptr;
}

// The second press of a double click, landing on a button that must not act twice.
bool pressesButtonAgain(QWidget* target, const QMouseEvent& e) {
    const auto* button = qobject_cast<QAbstractButton*>(target);
    return e.type() == QEvent::MouseButtonDblClick && button &&
           !button->property(kRepeatsOnDoubleClick).toBool();
}

}  // namespace

void repeatOnDoubleClick(QAbstractButton* button) {
    button->setProperty(kRepeatsOnDoubleClick, true);
}

InputRules::InputRules(QObject* parent) : QObject(parent) {}

bool InputRules::swallowsPress(QWidget* target, const QMouseEvent& e) const {
    if (presses_ == 0) return false;
    QWidget* window = windowOf(target);
    if (!window) return false;
    const QVariant opened = window->property(kOpenedAfterPress);
    // Opened by the previous press or its release, and so after it.
    if (!opened.isValid() || opened.toULongLong() != presses_) return false;
    if (e.type() == QEvent::MouseButtonDblClick) return true;
    const QStyleHints* hints = QGuiApplication::styleHints();
    const quint64 elapsed = e.timestamp() - lastPressTime_;
    const QPoint moved = e.globalPosition().toPoint() - lastPressAt_;
    return e.timestamp() >= lastPressTime_ &&
           elapsed < static_cast<quint64>(hints->mouseDoubleClickInterval()) &&
           moved.manhattanLength() <= hints->mouseDoubleClickDistance();
}

bool InputRules::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Show: {
            auto* w = qobject_cast<QWidget*>(watched);
            const bool window =
                w && (qobject_cast<QMdiSubWindow*>(w) || w->windowType() == Qt::Window ||
                      w->windowType() == Qt::Dialog);
            if (window) w->setProperty(kOpenedAfterPress, QVariant::fromValue(presses_));
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* w = qobject_cast<QWidget*>(watched);
            if (!w) break;
            auto* e = static_cast<QMouseEvent*>(event);
            const QPoint at = e->globalPosition().toPoint();
            // A press a widget ignores goes on to its parent: the same press, counted once. A
            // double click may carry its first press's time and place, so the kind counts too.
            if (presses_ > 0 && e->type() == lastPressType_ && e->timestamp() == lastPressTime_ &&
                at == lastPressAt_)
                break;
            if (swallowsPress(w, *e) || pressesButtonAgain(w, *e)) {
                swallowRelease_ = true;
                return true;
            }
            ++presses_;
            lastPressType_ = e->type();
            lastPressTime_ = e->timestamp();
            lastPressAt_ = at;
            break;
        }
        case QEvent::MouseButtonRelease:
            if (swallowRelease_ && qobject_cast<QWidget*>(watched)) {
                swallowRelease_ = false;
                return true;
            }
            break;
        case QEvent::KeyPress: {
            auto* button = qobject_cast<QPushButton*>(watched);
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Outside dialogs a push button ignores Enter unless it is a default button.
            if (button && (key == Qt::Key_Return || key == Qt::Key_Enter) &&
                !button->autoDefault() && !button->isDefault() && button->isEnabled() &&
                button->isVisible()) {
                button->click();
                return true;
            }
            break;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace pekorina
