#pragma once
// Keeps the career in the book at every moment the Flow names: the game's shell and
// pekorina-sim career --save both hand it to the Flow.

#include <cstdint>
#include <functional>

#include "flow/keeping.h"

namespace pekorina {

class Book;
struct BookRace;
struct KeptCareer;

class BookKeeper : public CareerKeeper {
  public:
    explicit BookKeeper(Book& book) : book_(book) {}
    void keep(const Flow& flow, KeepMoment moment) override;

    // Runs once, the first time the book cannot take what it is given.
    std::function<void()> onFailure;

  private:
    // The career the naming starts, with its dam and generation when the dam is the book's.
    KeptCareer namedCareer(const Flow& flow);
    void failed(bool ok);

    Book& book_;
    bool told_ = false;
};

// The career as the Flow holds it now.
KeptCareer keptCareerOf(const Flow& flow);

// The race the Flow has just settled, as the stud book keeps it.
BookRace bookRaceOf(const Flow& flow);

}  // namespace pekorina
