// frmRACE: the course seen through the camera, START, and the race clock that runs the steps, at
// one of three speeds or skipped to the finish.

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <array>

#include "flow/raceActs.h"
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
// The clock's speeds: a step every 100, 50 or 25 ms. Every race starts at the first.
constexpr std::array<int, 3> kSpeeds = {1, 2, 4};
// The line over the bottom of the course while only runners that cannot finish are out.
constexpr int kWaitingStripHeight = 44;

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
    void setWaiting(bool waiting) {
        if (waiting_ == waiting) return;
        waiting_ = waiting;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.fillRect(rect(), Qt::black);
        p.drawImage(camera_, layer_);
        if (waiting_) paintWaitingLine(p);
    }

  private:
    // Across the bottom of the part of the view the window shows, whatever the camera does.
    static void paintWaitingLine(QPainter& p) {
        const QRect strip(0, kClientHeight - kWaitingStripHeight, kClientWidth,
                          kWaitingStripHeight);
        p.fillRect(strip, QColor(0, 0, 0, 170));
        p.setPen(Qt::white);
        p.setFont(gothicFont(12, true));
        p.drawText(strip, Qt::AlignCenter,
                   QStringLiteral("ゴールできないチュウを待っています…\n"
                                  "S キーか「スキップ」で飛ばせます"));
    }

    const QImage& layer_;
    QPoint camera_;
    bool waiting_ = false;
};

QToolButton* titleBarButton(QWidget* parent, const QString& name, const QString& text,
                            const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tip);
    b->setFont(gothicFont(8));
    // The keys belong to the race window: a click here leaves the keyboard where it was.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

class RaceWindow : public GameWindow {
  public:
    explicit RaceWindow(Game& game) : game_(game), layer_(makeLayer()) {
        view_ = new CourseView(layer_, this);

        start_ = new QPushButton(QStringLiteral("START!"), this);
        start_->setObjectName(QStringLiteral("comSTART"));
        start_->setFont(gothicFont(20.25, true));
        start_->setGeometry((kClientWidth - 113) / 2, (kClientHeight - 33) / 2, 113, 33);
        connect(start_, &QPushButton::clicked, this, [this] { game_.race().pressStart(); });

        // Idle until START.
        clock_ = new QTimer(this);
        clock_->setObjectName(QStringLiteral("timMAIN"));
        clock_->setTimerType(Qt::PreciseTimer);
        connect(clock_, &QTimer::timeout, this, [this] { game_.race().tick(); });

        // The keys 1, 2, 4 and S work whenever the window has the keyboard, START or not.
        setFocusPolicy(Qt::StrongFocus);
        buildTitleBarControls();
        setSpeed(kSpeeds[0]);
    }

    // Redraws the layer from the race on show and puts the camera where its field says; START
    // waits for the player until the race runs, and then the clock ticks.
    void refresh() override {
        const RaceField& field = game_.race().raceField();
        drawScene(layer_, game_.race().raceState(), field);
        view_->setCamera(field.viewLeft, field.viewTop);
        view_->setWaiting(game_.race().waitingOnStuckRunners());
        const bool showStart = game_.phase() == Phase::RaceStart;
        // START leaves the keyboard to the window, not to whatever control comes next.
        if (!showStart && focusWidget() == start_) setFocus(Qt::OtherFocusReason);
        start_->setVisible(showStart);
        const bool running = game_.race().raceRunning();
        if (running && !clock_->isActive()) clock_->start(kStepMs / speed_);
        if (!running) clock_->stop();
    }

    QWidget* titleBarControls() override { return controls_; }

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        switch (e->key()) {
            case Qt::Key_1:
                setSpeed(1);
                break;
            case Qt::Key_2:
                setSpeed(2);
                break;
            case Qt::Key_4:
                setSpeed(4);
                break;
            case Qt::Key_S:
                game_.race().skipToFinish();
                break;
            default:
                GameWindow::keyPressEvent(e);
                break;
        }
    }

  private:
    // The speed (each click the next: ×1, ×2, ×4, ×1 ...) and the skip, in the title bar: the
    // course fills the whole window.
    void buildTitleBarControls() {
        controls_ = new QWidget(this);
        controls_->hide();
        auto* row = new QHBoxLayout(controls_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        speedButton_ = titleBarButton(controls_, QStringLiteral("comSPEED"), QString(),
                                      QStringLiteral("速さ（1・2・4 キー）"));
        connect(speedButton_, &QToolButton::clicked, this, [this] {
            const auto at = std::find(kSpeeds.begin(), kSpeeds.end(), speed_);
            setSpeed(at + 1 == kSpeeds.end() ? kSpeeds[0] : *(at + 1));
        });
        QToolButton* skip =
            titleBarButton(controls_, QStringLiteral("comSKIP"), QStringLiteral("スキップ"),
                           QStringLiteral("ゴールまでスキップ（S キー）"));
        connect(skip, &QToolButton::clicked, this, [this] { game_.race().skipToFinish(); });
        row->addWidget(speedButton_);
        row->addWidget(skip);
    }

    // Only the clock's interval changes: the steps are the same whatever the speed.
    void setSpeed(int factor) {
        speed_ = factor;
        speedButton_->setText(QStringLiteral("×%1").arg(factor));
        clock_->setInterval(kStepMs / factor);
    }

    Game& game_;
    QImage layer_;  // picMAIN's drawing layer over the course
    CourseView* view_;
    QPushButton* start_;
    QTimer* clock_;
    QWidget* controls_ = nullptr;
    QToolButton* speedButton_ = nullptr;
    int speed_ = kSpeeds[0];
};

}  // namespace

WindowFactory raceWindow() {
    return [](Game& game) -> QWidget* { return new RaceWindow(game); };
}

}  // namespace pekorina::ui
