#pragma once
// Small pieces the breeding windows share: the message box, the pixel-art picture, sizes.

#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "shell/Windows.h"

namespace pekorina::ui {

// The game's message box: the text, one OK button, the main window's caption. It opens without
// blocking (window-modal); afterOk runs once the player has dismissed it.
QMessageBox* showMessage(QWidget* parent, const QString& text, std::function<void()> afterOk = {});

// The client area of a child window, from its outer size in the window table.
QSize clientSize(Win id);

// A command button at a fixed place.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QRect& at);

// A picture drawn pixel for pixel: scaled only by whole pixels, never smoothed.
class PixelImage : public QWidget {
  public:
    PixelImage(const QString& resource, QWidget* parent);
    const QPixmap& pixmap() const { return pixmap_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap pixmap_;
};

}  // namespace pekorina::ui
