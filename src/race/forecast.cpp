/*
 * Rates a field by four formulas and turns each ranking into marks. makeForecast asks
 * forecastOrder for the slots from best to worst under each formula, marks the first, second and
 * last, and notes each runner's style. The scores read the abilities as they are now, so a
 * forecast made after spurts or the final stretch would differ.
 */
#include "race/race.h"

namespace pekorina {

// Top speed 18, stamina 42, acceleration 2 and spurt 2 score 438, 58, 58 and 20 for k = 0 to 3.
double forecastScore(const Runner& runner, int k) {
    switch (k) {
        case 0:
            return runner.topSpeed + 10 * runner.stamina;
        case 1:
            return runner.topSpeed + 20 * runner.acceleration;
        case 2:
            return runner.topSpeed + 20 * runner.spurt;
        default:
            return runner.topSpeed + runner.spurt;
    }
}

std::array<int, kRunnerCount> forecastOrder(const RaceField& f, int k) {
    std::array<int, kRunnerCount> order{};
    for (int n = 0; n < kRunnerCount; ++n) {
        const double score = forecastScore(f.runners[n], k);
        int j = 0;
        // Only a strictly better score moves ahead, so ties keep slot order.
        while (j < n && !(score > forecastScore(f.runners[order[j]], k))) ++j;
        // Shifts from the back, so no slot is overwritten before it has been copied.
        for (int p = kRunnerCount - 1; p > j; --p) order[p] = order[p - 1];
        order[j] = n;
    }
    return order;
}

Forecast makeForecast(const RaceField& f) {
    Forecast out;
    for (int k = 0; k < 4; ++k) {
        const auto order = forecastOrder(f, k);
        out.marks[order[0]][k] = Mark::Circle;
        out.marks[order[1]][k] = Mark::Triangle;
        // In a tie for last the highest slot gets the cross.
        out.marks[order[5]][k] = Mark::Cross;
    }
    for (int s = 0; s < kRunnerCount; ++s)
        out.leadsFromFront[s] = f.runners[s].acceleration > f.runners[s].spurt;
    return out;
}

const char* markText(Mark m) {
    switch (m) {
        case Mark::Circle:
            return "○";
        case Mark::Triangle:
            return "△";
        case Mark::Cross:
            return "×";
        default:
            return "";
    }
}

const char* styleText(bool leadsFromFront) {
    return leadsFromFront ? "先行" : "差し";
}

}  // namespace pekorina
