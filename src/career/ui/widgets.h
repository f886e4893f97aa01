#pragma once
// Small pieces the career windows share.

#include <QLabel>
#include <QPixmap>
#include <QWidget>
#include <cstdint>

namespace pekorina {
struct Game;
namespace ui::career {

// A picture drawn pixel for pixel into its rectangle: never smoothed, so the pixel art stays
// crisp at any size and display scale. A missing picture draws nothing.
class PixelPicture : public QWidget {
  public:
    PixelPicture(const QString& resource, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap pixmap_;
};

// A label at a fixed place in the given font; sized to its text when it has one.
QLabel* makeLabel(QWidget* parent, const char* name, const QFont& font, QPoint at);

// Paints a label's background and text with colours given as 0xRRGGBB.
void paintLabel(QLabel* label, std::uint32_t background, std::uint32_t text);

// The game's message box with its one OK button. It opens without blocking.
void showMessage(Game& game, const QString& text);

}  // namespace ui::career
}  // namespace pekorina
