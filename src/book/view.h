#pragma once
// What the windows read of the player's book, and nothing they could change it with: the stud
// book's mice, their races and dam lines, their ratings and league races, the kept leagues. Every
// window reads the book this one way. With no book open every answer is empty, so a window needs
// no case of its own for that.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/leagues.h"
#include "book/travel.h"

namespace pekorina {

class BookView {
  public:
    explicit BookView(Book* book) : book_(book) {}

    bool isOpen() const { return book_ != nullptr; }

    std::vector<BookMouse> mice() const { return book_ ? book_->mice() : std::vector<BookMouse>(); }
    std::optional<BookMouse> mouse(std::int64_t id) const {
        return book_ ? book_->mouse(id) : std::nullopt;
    }
    std::vector<BookRace> races(std::int64_t id) const {
        return book_ ? book_->races(id) : std::vector<BookRace>();
    }
    std::optional<RaceStart> raceStart(std::int64_t id, int number, std::string& error) const {
        return book_ ? book_->raceStart(id, number, error) : std::nullopt;
    }
    // The races the career in progress has run so far.
    std::vector<BookRace> careerRaces() const {
        return book_ ? book_->careerRaces() : std::vector<BookRace>();
    }
    std::vector<BookMouse> damLine(std::int64_t id) const {
        return book_ ? book_->damLine(id) : std::vector<BookMouse>();
    }

    std::map<std::int64_t, Rating> ratings() const {
        return book_ ? bookRatings(*book_) : std::map<std::int64_t, Rating>();
    }
    std::optional<Rating> rating(std::int64_t mouse) const {
        return book_ ? bookRating(*book_, mouse) : std::nullopt;
    }
    std::vector<MouseLeagueRace> leagueRaces(std::int64_t mouse, bool withStarts = false) const {
        return book_ ? leagueRacesOf(*book_, mouse, withStarts) : std::vector<MouseLeagueRace>();
    }
    std::vector<KeptLeagueSummary> leagues() const {
        return book_ ? keptLeagues(*book_) : std::vector<KeptLeagueSummary>();
    }
    std::optional<League> league(std::int64_t id) const {
        return book_ ? keptLeague(*book_, id) : std::nullopt;
    }

    // Marks each arrival that the book already holds, or that repeats an earlier one.
    void checkArrivals(std::vector<Arrival>& arrivals) const {
        if (book_) checkAgainstBook(*book_, arrivals);
    }

  private:
    Book* book_;
};

}  // namespace pekorina
