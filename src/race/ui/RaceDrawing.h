#pragma once
// Drawing the race: the course picture, the sprite sheet and the finish post, and the masked
// sprites on the course layer. Everything is pixel art, so nothing here is ever smoothed.

#include <QImage>
#include <QPainter>

namespace pekorina {
struct GameState;
struct RaceField;
struct Runner;
namespace ui {

constexpr int kCourseWidth = 802;
constexpr int kCourseHeight = 602;
constexpr int kSheetWidth = 320;
constexpr int kSheetHeight = 224;
constexpr int kMaskRow = 6;
constexpr int kPostWidth = 62;
constexpr int kPostHeight = 74;

// The plain course, painted once: a green field with the brown infield and its grey inside.
const QImage& coursePicture();
// The sprite sheet and the finish post in Format_RGB32, loaded once. A missing picture is
// replaced by a plain stand-in of the same layout, so a race still runs and draws.
const QImage& spriteSheet();
const QImage& goalPicture();

// The mask cell of the runner's column with AND, then the slot's sprite cell with OR: white mask
// pixels and the sprite's black background leave the layer as it was.
void drawRunner(QPainter& layer, const QImage& sheet, int slot, const Runner& runner);
// The post's right half (its mask) with AND, then its left half with OR, against row kGoalRow.
void drawGoal(QPainter& layer, const QImage& post, int column);

// One whole frame of the race on the layer (kCourseWidth × kCourseHeight, Format_RGB32): the
// plain course, the runners in slot order, the post once the camera shows it, and in the demo
// the credit line of the camera stage.
void drawScene(QImage& layer, const GameState& g, const RaceField& f);

// A fresh layer showing the plain course.
QImage makeLayer();

}  // namespace ui
}  // namespace pekorina
