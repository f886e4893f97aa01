/*
 * Draws runners, whole scenes and the race window into images and compares them pixel by pixel
 * with pictures worked out separately. Runners are drawn from a made-up sheet whose cells can be
 * told apart, while the finish post and the credits are checked against the program's own course
 * picture. Sprites and post follow one mask rule: black in the mask takes the picture's pixel,
 * white keeps the course. The viewport test takes drawScene's layer as its reference and checks
 * only how the widget shifts and scales it.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <vector>

#include "flow/windows.h"
#include "race/race.h"
#include "race/ui/Race.h"
#include "race/ui/RaceDrawing.h"
#include "support/TestGame.h"
#include "support/halfWay.h"

namespace pekorina {
namespace {

using test::TestGame;

// A sheet whose every cell holds one 3×3 silhouette, placed by column and coloured by row, so
// a wrong column, row or raster operation all show.
constexpr int kDot = 3;
// The offset of the dot inside its 32 pixel cell. Both frames of a heading share a row and differ
// by one pixel in x. Column 9 gives (13, 9), so the dot stays well inside the cell.
QPoint dotIn(int column) {
    return {4 + column, 5 + column / 2};
}
// Red tells the slot and green the column. Slots 0 to 5 give 30 to 230 and columns 0 to 9 give 250
// to 70, so no channel overflows and no two cells share a colour.
QRgb dotColour(int slot, int column) {
    return qRgb(30 + 40 * slot, 250 - 20 * column, 99);
}

QImage fixtureSheet() {
    QImage sheet(ui::kSheetWidth, ui::kSheetHeight, QImage::Format_RGB32);
    sheet.fill(Qt::black);
    QPainter p(&sheet);
    // White across the mask row means that nothing is drawn; the black dots added below open the
    // mask for the silhouettes. A runner drawn without the mask would leave a black square on the
    // course.
    p.fillRect(0, ui::kMaskRow * 32, ui::kSheetWidth, 32, Qt::white);
    for (int c = 0; c < 10; ++c) {
        const QRect dot(QPoint(c * 32, 0) + dotIn(c), QSize(kDot, kDot));
        for (int row = 0; row < kRunnerCount; ++row)
            p.fillRect(dot.translated(0, row * 32), QColor::fromRgb(dotColour(row, c)));
        p.fillRect(dot.translated(0, ui::kMaskRow * 32), Qt::black);
    }
    return sheet;
}

// Every pixel different, so a pixel the sprite should not touch cannot pass by chance.
QImage patternedLayer() {
    QImage layer(ui::kCourseWidth, ui::kCourseHeight, QImage::Format_RGB32);
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x)
            layer.setPixel(x, y, qRgb(x & 255, y & 255, (x ^ y) & 255));
    return layer;
}

TEST(RaceDrawing, RunnerCutsItsSilhouetteAndLeavesTheRestOfTheCourse) {
    const struct {
        int slot, heading, frame, x, y;
    } cases[] = {
        {0, 0, 0, 100, 100},         {1, 1, 1, 401, 300},         {2, 2, 0, 700, 40},
        {3, 3, 1, 20, 569},          {5, 4, 1, 530, 450},         {4, 1, 0, -5, -6},  // partly off
        {2, 4, 0, 795, 598},         {0, 1, 1, INT_MAX - 8, 400},  // far past the edge
        {3, 0, 0, INT_MIN + 8, 400}, {1, 1, 0, 300, -40},
    };
    const QImage sheet = fixtureSheet();
    const QImage before = patternedLayer();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " at " << c.x << "," << c.y);
        Runner r;
        r.heading = static_cast<Heading>(c.heading);  // the table gives sheet numbers
        r.frame = c.frame;
        r.x = c.x;
        r.y = static_cast<std::int16_t>(c.y);
        QImage layer = before;
        {
            // The painter lives in a block of its own, so it has finished before the layer is
            // compared.
            QPainter p(&layer);
            ui::drawRunner(p, sheet, c.slot, r);
        }
        // Two columns for each heading, the second for frame 1: heading 4 with frame 1 is column
        // 9.
        const int column = 2 * c.heading + c.frame;
        QImage expected = before;
        // Worked out in long long because the sum can leave the range of int. At x INT_MAX - 8 in
        // column 3 the dot starts at INT_MAX - 1, and its third pixel would already overflow.
        const long long dx = static_cast<long long>(c.x) + dotIn(column).x();
        const long long dy = static_cast<long long>(c.y) + dotIn(column).y();
        for (long long y = dy; y < dy + kDot; ++y)
            for (long long x = dx; x < dx + kDot; ++x)
                if (x >= 0 && y >= 0 && x < expected.width() && y < expected.height())
                    expected.setPixel(int(x), int(y), dotColour(c.slot, column));
        EXPECT_TRUE(layer == expected);
    }
}

TEST(RaceDrawing, FinishPostStandsOnTheCourseThroughItsMask) {
    const QImage& post = ui::goalPicture();
    for (int variant : {0, 1}) {
        GameState g;
        g.courseVariant = static_cast<std::uint8_t>(variant);
        RaceField f;
        f.cameraStage = 6;
        // Runners out of the way, far past the right edge.
        for (Runner& r : f.runners) r.x = 5000;
        // Left null: drawScene has to give it the size of the course.
        QImage layer;
        ui::drawScene(layer, g, f);
        const QImage& course = ui::coursePicture();
        const int left = goalColumn(g);
        int cut = 0;
        for (int y = 0; y < ui::kCourseHeight; ++y)
            for (int x = 0; x < ui::kCourseWidth; ++x) {
                const bool onPost = x >= left && x < left + kGoalWidth && y >= kGoalRow &&
                                    y < kGoalRow + kGoalHeight;
                // The right half of the goal picture is the mask for the left half, so the mask
                // pixel lies kGoalWidth further along the same row.
                const bool inSilhouette =
                    onPost && qGray(post.pixel(kGoalWidth + x - left, y - kGoalRow)) == 0;
                const QRgb want =
                    inSilhouette ? post.pixel(x - left, y - kGoalRow) : course.pixel(x, y);
                cut += inSilhouette;
                ASSERT_EQ(layer.pixel(x, y), want) << variant << ": " << x << "," << y;
            }
        // With an empty mask every pixel would be expected to equal the course, and the loop would
        // pass without any post. The count rules that out.
        EXPECT_GT(cut, 100) << "the post shows";
    }
}

// The course is in pixels, so are the credits: twenty blank lines put a line's text in the row
// band from 540 to 567 on any screen.
TEST(RaceDrawing, DemoCreditsSitInPixelsWhateverTheScreensDpi) {
    GameState g;
    g.demoMode = 1;
    g.courseVariant = 1;
    RaceField f;
    for (Runner& r : f.runners) r.x = 5000;
    for (int stage : {1, 5}) {
        f.cameraStage = stage;
        std::vector<QImage> drawn;
        // A font sized in points would come out twice as large on the second layer, so the two
        // pictures would differ.
        for (int dotsPerMetre : {3780, 7559}) {  // 96 and 192 dpi
            QImage layer = ui::makeLayer();
            layer.setDotsPerMeterX(dotsPerMetre);
            layer.setDotsPerMeterY(dotsPerMetre);
            ui::drawScene(layer, g, f);
            drawn.push_back(layer);
        }
        EXPECT_EQ(drawn[0], drawn[1]) << stage;
        const QImage& course = ui::coursePicture();
        int top = INT_MAX;
        int bottom = -1;
        int right = -1;
        for (int y = 0; y < ui::kCourseHeight; ++y)
            for (int x = 0; x < ui::kCourseWidth; ++x)
                if (drawn[1].pixel(x, y) != course.pixel(x, y)) {
                    top = std::min(top, y);
                    // Rows are visited from top to bottom, so the latest one that differs is the
                    // lowest. The column starts again on each row and therefore needs the maximum.
                    bottom = y;
                    right = std::max(right, x);
                }
        EXPECT_GE(top, 540) << stage;
        EXPECT_LT(bottom, 540 + 27) << stage;
        // The whole line is on the course, the long programming credit of stage 1 too.
        EXPECT_LT(right, ui::kCourseWidth - 8) << stage;
    }
}

TEST(RaceDrawing, ViewportShowsTheLayerAtTheCameraPixelForPixelAtTwiceTheScale) {
    TestGame t;
    GameState& g = t.game.state;
    g.rank = 0;
    g.week = 0;
    g.raceDistance = 0;
    makeField(g, t.game.field, *t.game.random);
    test::startRace(t.game);
    QWidget* view = t.shell->find(Win::RACE)->findChild<QWidget*>(QStringLiteral("picBACK"));
    ASSERT_NE(view, nullptr);

    // Twice the size with a pixel ratio of 2: the widget still paints in its own units, and each
    // of them covers a block of 2 by 2 pixels in the image.
    QImage shown(view->size() * 2, QImage::Format_RGB32);
    shown.setDevicePixelRatio(2);
    view->render(&shown);
    QImage layer;
    ui::drawScene(layer, g, t.game.field);
    const QPoint camera(t.game.field.viewLeft, t.game.field.viewTop);
    // Makes sure that the view is really shifted, as a widget ignoring the camera would pass at
    // offset 0. With this offset the widget's left edge shows column 401 of the layer.
    ASSERT_EQ(camera, QPoint(-401, 0));
    for (int y = 0; y < view->height(); ++y)
        for (int x = 0; x < view->width(); ++x) {
            const QPoint at = QPoint(x, y) - camera;
            const QRgb want = layer.rect().contains(at) ? layer.pixel(at) : qRgb(0, 0, 0);
            // Counts through the four pixels of the block: d % 2 is the column and d / 2 the row.
            // All must equal the one layer pixel, so smoothing while scaling would fail.
            for (int d = 0; d < 4; ++d)
                ASSERT_EQ(shown.pixel(2 * x + d % 2, 2 * y + d / 2), want) << x << "," << y;
        }
}

}  // namespace
}  // namespace pekorina
