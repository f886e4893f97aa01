// frmMAIN: the week of the career, with the training options and the race of the week.

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <array>

#include "career/career.h"
#include "career/ui/Career.h"
#include "flow/careerActs.h"
#include "shell/Game.h"
#include "shell/Shell.h"
#include "shell/controls.h"
#include "shell/fonts.h"

namespace pekorina::ui {

namespace {

constexpr int kClientWidth = 262;  // 270 × 247 outer
constexpr int kRankBoxWidth = 48;

class WeekWindow : public GameWindow {
  public:
    explicit WeekWindow(Game& game) : game_(game) {
        setFont(gothicFont(12));
        const QFont font = gothicFont(12);
        days_ = makeLabel(this, "lblDAYS", font, {8, 4});
        race_ = makeLabel(this, "lblKY", font, {8, 24});
        name_ = makeLabel(this, "Label2", gothicFont(14.25), {8, 44});

        rank_ = newLabel(this);
        rank_->setObjectName(QStringLiteral("lblLANK"));
        rank_->setGeometry(kClientWidth - kRankBoxWidth - 8, 46, kRankBoxWidth, 20);
        rank_->setAlignment(Qt::AlignCenter);
        rank_->setFrameStyle(QFrame::Box | QFrame::Plain);
        paintLabel(rank_, 0x000000, 0xFFFFFF);

        auto* frame = new QGroupBox(QStringLiteral("調教内容を決めて下さい"), this);
        frame->setObjectName(QStringLiteral("Frame1"));
        frame->setGeometry(6, 70, 250, 66);
        // Strong and normal in the left column, light and rest in the right one.
        const QPoint places[] = {{10, 20}, {10, 42}, {132, 20}, {132, 42}};
        for (const TrainingOption& o : kTrainingOptions) {
            auto* option = new QRadioButton(QString::fromUtf8(o.caption), frame);
            option->setObjectName(
                QStringLiteral("optTYOKYO(%1)").arg(static_cast<int>(o.training)));
            option->setGeometry(QRect(places[o.training], QSize(112, 20)));
            options_[static_cast<std::size_t>(o.training)] = option;
        }
        options_[kRest]->setChecked(true);

        raceButton_ = new QPushButton(QStringLiteral("レースに出場"), this);
        raceButton_->setObjectName(QStringLiteral("comRACE"));
        raceButton_->setGeometry(6, 142, 123, 30);
        trainButton_ = new QPushButton(QStringLiteral("来週へ"), this);
        trainButton_->setObjectName(QStringLiteral("comTM"));
        trainButton_->setGeometry(133, 142, 123, 30);
        connect(raceButton_, &QPushButton::clicked, this, [this] { game_.career().enterRace(); });
        connect(trainButton_, &QPushButton::clicked, this,
                [this] { game_.career().train(chosenOption()); });

        // It runs once the week is shown, at the condition's pace.
        mouse_ = new RunningMouse(this, {8, 180});
        mood_ = makeLabel(this, "lblMES", font, {48, 188});
    }

    void refresh() override {
        const WeekView& v = game_.career().weekView();
        setText(days_, v.days);
        raceButton_->setEnabled(true);
        setText(race_, v.race);
        raceButton_->setEnabled(v.raceHeld);
        rank_->setText(QString::fromStdString(v.rankLetter));
        showNameCaption(QString::fromStdString(v.nameCaption));
        mouse_->run(v.animationInterval);
        setText(mood_, v.mood);
    }

  private:
    // The caption and the rank box side by side at its right end, both whole: a long name (ten
    // full-width characters and "のランク" are wider than the window) is set narrower, in the
    // same face and height, until it fits.
    void showNameCaption(const QString& caption) {
        constexpr int gap = 6;
        const int room = kClientWidth - kRankBoxWidth - 4 - gap - name_->x();
        QFont font = gothicFont(14.25);
        const int natural = QFontMetrics(font).horizontalAdvance(caption);
        if (natural > room) {
            int stretch = 100 * room / natural;
            do {
                font.setStretch(stretch);
                stretch -= 2;
            } while (QFontMetrics(font).horizontalAdvance(caption) > room && stretch > 40);
        }
        name_->setFont(font);
        name_->setText(caption);
        name_->adjustSize();
        rank_->move(name_->geometry().right() + 1 + gap, rank_->y());
        rank_->raise();
    }

    static void setText(QLabel* label, const std::string& text) {
        label->setText(QString::fromStdString(text));
        label->adjustSize();
    }

    // The option chosen, or kNoTrainingChosen when none is (the rules say what that means).
    int chosenOption() const {
        for (int i = 0; i < static_cast<int>(options_.size()); ++i)
            if (options_[static_cast<std::size_t>(i)]->isChecked()) return i;
        return kNoTrainingChosen;
    }

    Game& game_;
    QLabel* days_;
    QLabel* race_;
    QLabel* name_;
    QLabel* rank_;
    QLabel* mood_;
    std::array<QRadioButton*, kTrainingOptions.size()> options_{};
    QPushButton* raceButton_;
    QPushButton* trainButton_;
    RunningMouse* mouse_;
};

}  // namespace

WindowFactory weekWindow() {
    return [](Game& game) -> QWidget* { return new WeekWindow(game); };
}

}  // namespace pekorina::ui
