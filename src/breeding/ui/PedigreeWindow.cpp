/*
 * Shows the full pedigree chart of either the mouse or its dam, with one button that reports the
 * window as closed. The breeding flow's pedigreeShown selects both the code that refresh charts
 * and the caption, so the two agree as long as both are read under the same choice.
 */
#include "breeding/ui/Breeding.h"
#include "breeding/ui/BreedingWindows.h"
#include "flow/breedingActs.h"
#include "flow/windows.h"
#include "shell/Game.h"
#include "shell/Shell.h"
#include "shell/fonts.h"

namespace pekorina::ui {

PedigreeWindow::PedigreeWindow(Game& game) : game_(game) {
    setFont(gothicFont());
    // The classic scroll-bar grey behind the chart.
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xC8, 0xC8, 0xC8));
    setPalette(p);
    setAutoFillBackground(true);

    const QSize client = clientSize(Win::KETO);
    chart_ = new PedigreeChart(PedigreeChart::fullShape(), client.width(), this);
    chart_->move(0, 0);
    const int top = chart_->height();
    // The button fills whatever height the chart leaves, so the client area must be taller than
    // the chart.
    auto* ok = makeButton(this, "comOK", QStringLiteral("ＯＫ！"),
                          QRect(0, top, client.width(), client.height() - top));
    connect(ok, &QPushButton::clicked, this, [&game] { game.windowClosed(Win::KETO); });
}

void PedigreeWindow::refresh() {
    const GameState& g = game_.state;
    const bool dam = game_.breeding().pedigreeShown() == PedigreeShown::Dam;
    // The rows must come in the order of fullShape, since setRows matches names to cells by index
    // alone.
    chart_->setRows(fullChartRows(dam ? g.damCode : g.pedigreeCode));
}

QString PedigreeWindow::caption() const {
    return game_.breeding().pedigreeShown() == PedigreeShown::Dam ? QStringLiteral("母チュウの血統")
                                                                  : QStringLiteral("チュウの血統");
}

WindowFactory pedigreeWindow() {
    return [](Game& game) -> QWidget* { return new PedigreeWindow(game); };
}

}  // namespace pekorina::ui
