#include "career/career.h"

namespace pekorina {

namespace {
constexpr int kSteps[] = {20, 10, 5};
constexpr double kGains[] = {1, 0.5, kLightStaminaGain};

// The window reads options 1, 2 and 3 in turn; when none is chosen it is the first.
int chosen(int option) {
    return option >= kNormalTraining && option <= kRest ? option : 0;
}
}  // namespace

int trainingStep(int option) {
    const int o = chosen(option);
    return o == kRest ? 0 : kSteps[o];
}

double staminaGain(int option) {
    const int o = chosen(option);
    return o == kRest ? 0 : kGains[o];
}

void stepCondition(GameState& g, int step) {
    g.condition = g.condition + g.conditionTrend * step;
    if (g.condition > 99) {
        g.condition = 100;
        g.conditionTrend = -1;
    }
    if (g.condition < 1) {
        g.condition = 0;
        g.conditionTrend = 1;
    }
}

void train(GameState& g, int option) {
    const int o = chosen(option);
    if (o == kRest) {
        // Rest is the one way to stop a fall: back to the middle, rising.
        g.condition = 50;
        g.conditionTrend = 1;
        return;
    }
    stepCondition(g, kSteps[o]);
    g.stamina = g.stamina + kGains[o];
}

}  // namespace pekorina
