#include "race/ui/RaceDrawing.h"

#include <QFontMetrics>
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "race/race.h"
#include "shell/fonts.h"

namespace pekorina::ui {

namespace {

constexpr QRgb kField = 0xFF008000;
constexpr QRgb kInfieldEdge = 0xFF804000;
constexpr QRgb kInfield = 0xFF808080;
constexpr QRgb kSaddles[kRunnerCount] = {0xFFFFFFFF, 0xFF000080, 0xFFFF0000,
                                         0xFF00FFFF, 0xFFFFFF00, 0xFF00FF00};

QImage paintCourse() {
    QImage course(kCourseWidth, kCourseHeight, QImage::Format_RGB32);
    course.fill(kField);
    QPainter p(&course);
    // Both corners inclusive: the brown edge is columns 201..599, rows 201..399.
    p.fillRect(QRect(QPoint(201, 201), QPoint(599, 399)), QColor::fromRgb(kInfieldEdge));
    p.fillRect(QRect(QPoint(212, 212), QPoint(588, 388)), QColor::fromRgb(kInfield));
    return course;
}

// Ten columns of a grey body with the slot's saddle; row 6 holds the black silhouettes.
QImage standInSheet() {
    QImage sheet(kSheetWidth, kSheetHeight, QImage::Format_RGB32);
    sheet.fill(Qt::black);
    QPainter p(&sheet);
    p.fillRect(QRect(0, kMaskRow * kSpriteSize, kSheetWidth, kSpriteSize), Qt::white);
    for (int col = 0; col < kSheetWidth / kSpriteSize; ++col) {
        const QRect body(col * kSpriteSize + 6, 9, 20, 14);
        for (int row = 0; row < kRunnerCount; ++row) {
            p.fillRect(body.translated(0, row * kSpriteSize), QColor(0xC0, 0xC0, 0xC0));
            p.fillRect(QRect(body.x() + 6, row * kSpriteSize + 11, 8, 6),
                       QColor::fromRgb(kSaddles[row]));
        }
        p.fillRect(body.translated(0, kMaskRow * kSpriteSize), Qt::black);
    }
    return sheet;
}

// A white post on black, its black silhouette on white to the right.
QImage standInPost() {
    QImage post(kPostWidth, kPostHeight, QImage::Format_RGB32);
    post.fill(Qt::black);
    QPainter p(&post);
    const int half = kPostWidth / 2;
    p.fillRect(QRect(half, 0, half, kPostHeight), Qt::white);
    const QRect pole(11, 10, 9, kPostHeight - 10);
    p.fillRect(pole, Qt::white);
    p.fillRect(pole.translated(half, 0), Qt::black);
    return post;
}

QImage loadRgb32(const char* resource, QSize size, QImage (*standIn)()) {
    QImage image(QString::fromLatin1(resource));
    if (image.isNull() || image.size() != size) return standIn();
    return image.convertToFormat(QImage::Format_RGB32);
}

// Cells that cannot touch the layer are skipped before any arithmetic can overflow: runners
// that have finished run on to the right without bound.
bool touches(const QPainter& p, std::int64_t x, std::int64_t y, int w, int h) {
    const QPaintDevice* d = p.device();
    return x + w > 0 && y + h > 0 && x < d->width() && y < d->height();
}

void maskThenSprite(QPainter& p, QPoint at, const QImage& src, QRect mask, QRect sprite) {
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    p.drawImage(at, src, mask);
    p.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    p.drawImage(at, src, sprite);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Blank lines from the top of the course, then the text at its tab column, white, no background.
// The course is drawn in pixels, so the font and a blank line are too: 20.25 points on a 96 dpi
// screen, 27 pixels whatever the screen. A blank line is one em: the Gothic faces we substitute add
// a few pixels of line gap, which over twenty lines would push the bottom credits off the course.
void printCredit(QPainter& p, const CreditLine& line) {
    constexpr int em = 27;
    QFont font = gothicFont();
    font.setPixelSize(em);
    const QFontMetrics m(font, p.device());
    p.setFont(font);
    p.setPen(Qt::white);
    const QString text = QString::fromUtf8(line.text);
    // A line too long for its tab column moves left until it ends one column short of the
    // course's right edge: a credit the camera cannot show whole is no credit.
    const int lastStart = kCourseWidth - m.averageCharWidth() - m.horizontalAdvance(text);
    const int x = std::min((line.tabColumn - 1) * m.averageCharWidth(), lastStart);
    const int top = line.emptyLines * em;
    p.drawText(QPoint(x, top + m.ascent()), text);
}

}  // namespace

const QImage& coursePicture() {
    static const QImage course = paintCourse();
    return course;
}

const QImage& spriteSheet() {
    static const QImage sheet =
        loadRgb32(":/pictures/sprites.png", {kSheetWidth, kSheetHeight}, standInSheet);
    return sheet;
}

const QImage& goalPicture() {
    static const QImage post =
        loadRgb32(":/pictures/goal.png", {kPostWidth, kPostHeight}, standInPost);
    return post;
}

void drawRunner(QPainter& layer, const QImage& sheet, int slot, const Runner& runner) {
    if (!touches(layer, runner.x, runner.y, kSpriteSize, kSpriteSize)) return;
    const int sx = kSpriteSize * spriteColumn(runner);
    maskThenSprite(layer, QPoint(runner.x, runner.y), sheet,
                   QRect(sx, kMaskRow * kSpriteSize, kSpriteSize, kSpriteSize),
                   QRect(sx, slot * kSpriteSize, kSpriteSize, kSpriteSize));
}

void drawGoal(QPainter& layer, const QImage& post, int column) {
    if (!touches(layer, column, kGoalRow, kGoalWidth, kGoalHeight)) return;
    maskThenSprite(layer, QPoint(column, kGoalRow), post,
                   QRect(kGoalWidth, 0, kGoalWidth, kGoalHeight),
                   QRect(0, 0, kGoalWidth, kGoalHeight));
}

QImage makeLayer() {
    return coursePicture().copy();
}

void drawScene(QImage& layer, const GameState& g, const RaceField& f) {
    const QImage& course = coursePicture();
    // Clearing the layer is one straight copy of the course into the layer's own pixels.
    if (layer.size() != course.size() || layer.format() != course.format())
        layer = makeLayer();
    else
        std::memcpy(layer.bits(), course.constBits(), static_cast<size_t>(course.sizeInBytes()));

    QPainter p(&layer);
    const QImage& sheet = spriteSheet();
    for (int slot = 0; slot < kRunnerCount; ++slot) drawRunner(p, sheet, slot, f.runners[slot]);
    if (goalShown(f)) drawGoal(p, goalPicture(), goalColumn(g));
    if (g.demoMode) {
        if (const CreditLine* line = demoCredit(f.cameraStage)) printCredit(p, *line);
    }
}

}  // namespace pekorina::ui
