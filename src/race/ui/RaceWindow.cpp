// frmRACE: the course seen through the camera, START, and the race clock that runs the steps.

#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "race/race.h"
#include "race/ui/Race.h"
#include "race/ui/RaceDrawing.h"
#include "shell/Game.h"
#include "shell/Shell.h"
#include "shell/fonts.h"

namespace pekorina::ui {

namespace {

constexpr int kClientWidth = 395;  // 403 × 303 outer
constexpr int kClientHeight = 275;
constexpr int kViewWidth = 404;
constexpr int kViewHeight = 304;
constexpr int kStepMs = 100;

// picBACK: shows the course layer moved by the camera and clipped to itself. Drawn pixel for
// pixel; on a scaled display Qt enlarges it without smoothing.
class CourseView : public QWidget {
  public:
    CourseView(const QImage& layer, QWidget* parent) : QWidget(parent), layer_(layer) {
        setObjectName(QStringLiteral("picBACK"));
        setGeometry(0, 0, kViewWidth, kViewHeight);
        // Every pixel is painted, so Qt need not clear behind it.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void setCamera(int left, int top) {
        camera_ = QPoint(left, top);
        update();
    }
    QPoint camera() const { return camera_; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.fillRect(rect(), Qt::black);
        p.drawImage(camera_, layer_);
    }

  private:
    const QImage& layer_;
    QPoint camera_;
};

class RaceWindow : public GameWindow {
  public:
    explicit RaceWindow(Game& game) : game_(game), layer_(makeLayer()) {
        view_ = new CourseView(layer_, this);

        start_ = new QPushButton(QStringLiteral("START!"), this);
        start_->setObjectName(QStringLiteral("comSTART"));
        start_->setFont(gothicFont(20.25, true));
        start_->setGeometry((kClientWidth - 113) / 2, (kClientHeight - 33) / 2, 113, 33);
        connect(start_, &QPushButton::clicked, this, [this] { game_.flow.pressStart(); });

        // Idle until START.
        clock_ = new QTimer(this);
        clock_->setObjectName(QStringLiteral("timMAIN"));
        clock_->setTimerType(Qt::PreciseTimer);
        connect(clock_, &QTimer::timeout, this, [this] { game_.flow.tick(); });
    }

    // Redraws the layer from the field and puts the camera where the field says; START waits
    // for the player until the race runs, and then the clock ticks.
    void refresh() override {
        drawScene(layer_, game_.state, game_.field);
        view_->setCamera(game_.field.viewLeft, game_.field.viewTop);
        const Phase phase = game_.flow.phase();
        const bool running = phase == Phase::Racing || phase == Phase::Demo;
        start_->setVisible(phase == Phase::RaceStart);
        if (running && !clock_->isActive()) clock_->start(kStepMs);
        if (!running) clock_->stop();
    }

  private:
    Game& game_;
    QImage layer_;  // picMAIN's drawing layer over the course
    CourseView* view_;
    QPushButton* start_;
    QTimer* clock_;
};

}  // namespace

WindowFactory raceWindow() {
    return [](Game& game) -> QWidget* { return new RaceWindow(game); };
}

}  // namespace pekorina::ui
