#include "breeding/ui/Breeding.h"
#include "breeding/ui/BreedingWindows.h"
#include "files/homeMadeDam.h"
#include "shell/Game.h"
#include "shell/Shell.h"
#include "shell/fonts.h"

namespace pekorina::ui {

DamWindow::DamWindow(Game& game) : game_(game) {
    setFont(gothicFont());
    const QSize client = clientSize(Win::mKETO);
    chart_ = new PedigreeChart(PedigreeChart::sireLineShape(), client.width(), this);
    chart_->move(0, 0);

    const int top = chart_->height();
    const int h = (client.height() - top) / 4;
    auto row = [&](int i) { return QRect(0, top + i * h, client.width(), h); };
    ok_ = makeButton(this, "comOK", QStringLiteral("ＯＫ！"), row(0));
    another_ = makeButton(this, "comCL", QStringLiteral("ちがうチュウにする"), row(1));
    details_ = makeButton(this, "comSYO", QStringLiteral("詳細"), row(2));
    homeMade_ = makeButton(this, "comOUT", QStringLiteral("自家製母チュウ"), row(3));

    connect(ok_, &QPushButton::clicked, this, [this] {
        // The dam stays in view in the corner while the player picks her mate.
        if (QMdiSubWindow* frame = game_.shell->frame(Win::mKETO)) frame->move(0, 0);
        setChoiceEnabled(false);
        game_.shell->close(Win::KETO);
        showSirePage(game_);
    });
    connect(another_, &QPushButton::clicked, this, [this] {
        game_.shell->close(Win::KETO);
        drawRandomDam(game_);
    });
    connect(details_, &QPushButton::clicked, this, [this] { showDamPedigree(game_); });
    connect(homeMade_, &QPushButton::clicked, this, [this] {
        game_.shell->close(Win::KETO);
        if (const FileResult r = loadHomeMadeDam(game_.state); r.ok())
            showDam(game_);
        else
            showMessage(game_.shell, QString::fromStdString(r.message));
    });
}

void DamWindow::setChoiceEnabled(bool enabled) {
    ok_->setEnabled(enabled);
    another_->setEnabled(enabled);
    homeMade_->setEnabled(enabled);
}

WindowPlugin damWindow() {
    return {[](Game& game) -> QWidget* { return new DamWindow(game); }, {}};
}

}  // namespace pekorina::ui
