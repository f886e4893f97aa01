/*
 * Connects the breeding operations on the game state to the windows that show them. Each function
 * reads or changes the state, then opens a window through the shell and fills it. The dam's full
 * pedigree and the mouse's share one window, so the order of closing and opening decides which
 * caption it carries.
 */
#include "breeding/ui/Breeding.h"

#include "breeding/ui/BreedingWindows.h"
#include "career/ui/Career.h"
#include "shell/Game.h"
#include "shell/Shell.h"

namespace pekorina::ui {

void drawRandomDam(Game& game) {
    drawRandomDamState(game.state, *game.random);
    showDam(game);
}

void showDam(Game& game) {
    auto* w = game.shell->open<DamWindow>(Win::mKETO);
    w->chart()->setRows(damChartRows(game.state.damCode));
}

// Sets its own caption on the shared pedigree window, which showPedigree leaves alone;
// conceiveFoal therefore closes that window before showing the mouse.
void showDamPedigree(Game& game) {
    auto* w = game.shell->open<PedigreeWindow>(Win::KETO);
    w->chart()->setRows(fullChartRows(game.state.damCode));
    if (QMdiSubWindow* frame = game.shell->frame(Win::KETO))
        frame->setWindowTitle(QStringLiteral("母チュウの血統"));
}

void showPedigree(Game& game) {
    auto* w = game.shell->open<PedigreeWindow>(Win::KETO);
    w->chart()->setRows(fullChartRows(game.state.pedigreeCode));
}

void showSirePage(Game& game) {
    game.shell->open<SireCatalogue>(Win::TT)->showPage();
}

void evaluateMating(Game& game, int button) {
    // The qualified name calls the function that works on the state, not this one of the same
    // name.
    const MatingEvaluation e = pekorina::evaluateMating(game.state, button);
    // Every judgement starts from a fresh window, so no colour of an earlier one remains.
    game.shell->close(Win::fKETO);
    game.shell->open<SirePedigree>(Win::fKETO)->showEvaluation(e);
    if (QMdiSubWindow* frame = game.shell->frame(Win::fKETO))
        frame->setWindowTitle(QString::fromStdString(e.sireName));
}

void conceiveFoal(Game& game) {
    Shell& shell = *game.shell;
    shell.close(Win::KETO);
    shell.close(Win::fKETO);
    shell.close(Win::mKETO);
    // Must run before showPedigree, which draws the pedigreeCode found in the state.
    pekorina::conceiveFoal(game.state, *game.random);
    // A fresh pedigree window, so it carries the mouse's own caption.
    showPedigree(game);
    shell.open(Win::NAME);
}

void startCareer(Game& game, const std::string& name) {
    game.shell->setMode(Mode::Career);
    pekorina::startCareer(game.state, name);
    showWeek(game);
}

}  // namespace pekorina::ui
