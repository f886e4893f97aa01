/*
 * Shows the sire being considered: his sire-line chart, a comment on the mating, and buttons to
 * confirm, go back or open the breeding report. The chart rows, comment and caption come from one
 * evaluation held by the breeding flow, so they describe the same mating. refresh copies that
 * evaluation into the widgets, while the buttons only call the flow.
 */
#include "breeding/ui/Breeding.h"
#include "breeding/ui/BreedingWindows.h"
#include "flow/breedingActs.h"
#include "flow/windows.h"
#include "shell/Game.h"
#include "shell/Shell.h"
#include "shell/fonts.h"

namespace pekorina::ui {

namespace {
constexpr int kButtonHeight = 28;
}

SirePedigree::SirePedigree(Game& game) : game_(game) {
    setFont(gothicFont());
    const QSize client = clientSize(Win::fKETO);
    const int w = client.width();
    chart_ = new PedigreeChart(PedigreeChart::sireLineShape(), w, this);
    chart_->move(0, 0);
    // Everything below is stacked from the chart's height. Seven rows give 7 × 19 + 1 = 134, so
    // the two buttons start at 134 and 162 and the comment at 190.
    const int top = chart_->height();
    auto* ok = makeButton(this, "comOK", QStringLiteral("ＯＫ！"), QRect(0, top, w, kButtonHeight));
    auto* back = makeButton(this, "comCL", QStringLiteral("とりあえずやめとく"),
                            QRect(0, top + kButtonHeight, w, kButtonHeight));

    const int commentTop = top + 2 * kButtonHeight;
    // The comment keeps its two lines; the report's button takes the row below it.
    const int reportTop = client.height() - kButtonHeight;
    comment_ = newLabel(this);
    comment_->setObjectName(QStringLiteral("lblMES"));
    // The comment gets the space between the upper buttons and the report button, which is
    // anchored to the bottom edge. A change in window height therefore alters only the comment's
    // height.
    comment_->setGeometry(0, commentTop, w, reportTop - commentTop);
    comment_->setAlignment(Qt::AlignCenter);
    comment_->setWordWrap(true);
    comment_->setFrameShape(QFrame::Box);
    comment_->setLineWidth(1);
    QPalette p = comment_->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, Qt::white);
    comment_->setPalette(p);
    comment_->setAutoFillBackground(true);

    auto* report = makeButton(this, "comYOSO", QStringLiteral("配合予想"),
                              QRect(0, reportTop, w, kButtonHeight));

    BreedingActs& flow = game.breeding();
    connect(ok, &QPushButton::clicked, this, [&flow] { flow.confirmMating(); });
    connect(back, &QPushButton::clicked, this, [&flow] { flow.backToCatalogue(); });
    connect(report, &QPushButton::clicked, this, [&flow] { flow.showBreedingReport(); });
}

void SirePedigree::refresh() {
    // The evaluation is borrowed and not kept, so each refresh reads the flow's current one.
    const MatingEvaluation& e = game_.breeding().evaluation();
    chart_->setRows(e.rows);
    comment_->setText(QString::fromStdString(e.comment));
}

QString SirePedigree::caption() const {
    return QString::fromStdString(game_.breeding().evaluation().sireName);
}

WindowFactory sirePedigreeWindow() {
    return [](Game& game) -> QWidget* { return new SirePedigree(game); };
}

}  // namespace pekorina::ui
