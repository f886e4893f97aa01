#include "race/race.h"

namespace pekorina {

void makeField(GameState&, RaceField&, Random&) {}
double forecastScore(const Runner&, int) {
    return 0;
}
std::array<int, kRunnerCount> forecastOrder(const RaceField&, int) {
    return {};
}
Forecast makeForecast(const RaceField&) {
    return {};
}
const char* markText(Mark) {
    return "";
}
const char* styleText(bool) {
    return "";
}
const CueSpec& startRace(const GameState&, RaceField&) {
    return kCueFanfare1;
}
int checkLeft(const RaceField&, int) {
    return 0;
}
int checkRight(const RaceField&, int) {
    return 0;
}
int checkUp(const RaceField&, int) {
    return 0;
}
int checkDown(const RaceField&, int) {
    return 0;
}
int wholePart(double) {
    return 0;
}
void attemptDown(RaceField&, int) {}
void attemptUp(RaceField&, int) {}
void attemptRight(RaceField&, int, Random&) {}
void attemptLeft(RaceField&, int) {}
void moveByVelocity(RaceField&, int, Random&) {}
void crowdingPass(RaceField&) {}
void moveRunner(RaceField&, int, Random&) {}
void chooseLeader(RaceField&) {}
void applyFinalStretch(RaceField&) {}
void markFinishers(const GameState&, RaceField&) {}
StepResult raceStep(const GameState&, RaceField&, Random&) {
    return {};
}
const CreditLine* demoCredit(int) {
    return nullptr;
}
bool parseRaceSetup(const std::string&, RaceSetup&, std::string&) {
    return false;
}
void applySetup(const RaceSetup&, GameState&, RaceField&) {}

}  // namespace pekorina
