#pragma once
// What the career's windows (the week, the results, the retirement) show of the Flow and the
// acts they report to it.

#include <optional>

#include "career/career.h"
#include "files/safeFile.h"

namespace pekorina {

class CareerActs {
  public:
    virtual const WeekView& weekView() const = 0;
    virtual const ResultRows& resultRows() const = 0;

    virtual bool train(int option) = 0;
    virtual bool enterRace() = 0;
    virtual bool dismissResults() = 0;
    virtual bool replayLastRace() = 0;
    virtual std::optional<FileResult> writeRegistration() = 0;
    virtual std::optional<FileResult> keepAsDam() = 0;
    virtual bool finishCareer() = 0;

  protected:
    ~CareerActs() = default;
};

}  // namespace pekorina
