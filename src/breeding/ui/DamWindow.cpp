/*
 * Builds the dam window, with the sire-line chart on top and four buttons stacked below it. Clicks
 * go to the game's breeding acts, while refresh brings the chart and the buttons in line with the
 * current dam and phase.
 */
#include "breeding/ui/Breeding.h"
#include "breeding/ui/BreedingWindows.h"
#include "flow/breedingActs.h"
#include "flow/windows.h"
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
    // Whole-pixel division: 103 pixels left under the chart give rows of 25, with 3 unused at the
    // bottom.
    const int h = (client.height() - top) / 4;
    auto row = [&](int i) { return QRect(0, top + i * h, client.width(), h); };
    ok_ = makeButton(this, "comOK", QStringLiteral("ＯＫ！"), row(0));
    another_ = makeButton(this, "comCL", QStringLiteral("ちがうチュウにする"), row(1));
    details_ = makeButton(this, "comSYO", QStringLiteral("詳細"), row(2));
    homeMade_ = makeButton(this, "comOUT", QStringLiteral("自家製母チュウ"), row(3));

    BreedingActs& flow = game_.breeding();
    // The lambda refers to the acts object itself, not to the local name, so that object must
    // outlive this connection.
    connect(ok_, &QPushButton::clicked, this, [&flow] { flow.acceptDam(); });
    connect(another_, &QPushButton::clicked, this, [&flow] { flow.drawAnotherDam(); });
    connect(details_, &QPushButton::clicked, this, [&flow] { flow.showDamPedigree(); });
    connect(homeMade_, &QPushButton::clicked, this, [this] {
        // An empty result stays silent, as does a successful one; only a result that holds a
        // failure shows its message.
        if (const auto r = game_.breeding().takeHomeMadeDam(); r && !r->ok())
            showMessage(game_.shell, QString::fromStdString(r->message));
    });
}

void DamWindow::refresh() {
    chart_->setRows(damChartRows(game_.state.damCode));
    // The details button is left out of this switch, so the pedigree can still be opened in other
    // phases.
    const bool choosing = game_.phase() == Phase::DamChoice;
    ok_->setEnabled(choosing);
    another_->setEnabled(choosing);
    homeMade_->setEnabled(choosing);
}

WindowFactory damWindow() {
    return [](Game& game) -> QWidget* { return new DamWindow(game); };
}

}  // namespace pekorina::ui
