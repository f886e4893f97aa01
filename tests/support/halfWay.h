#pragma once
// The Flow's own steps, for window tests that start half-way: a week on show without the
// breeding before it, results without a race run to its end. One place that sees the whole Flow,
// so the window tests see only what the windows see.

namespace pekorina {
struct Game;
struct RaceStart;
}  // namespace pekorina

namespace pekorina::test {

void conceiveFoal(Game& game);
void evaluateMating(Game& game, int button);
void showWeek(Game& game);
void showForecast(Game& game);
void startRace(Game& game);
void showResults(Game& game);
void retire(Game& game);
// The race now run (or last run) as it stood at START.
const RaceStart& raceStart(Game& game);

}  // namespace pekorina::test
