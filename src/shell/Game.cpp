/*
 * Builds one Flow over this Game's own state, field and random pointer, then forwards queries to
 * it and hands it out as each narrow act interface.
 */
#include "shell/Game.h"

#include "book/view.h"
#include "flow/flow.h"

namespace pekorina {

Game::Game() : flow_(std::make_unique<Flow>(state, field, random)) {}
// Defined here, where Flow is a complete type, as unique_ptr needs to delete it.
Game::~Game() = default;

BookView Game::bookView() const {
    return BookView(book);
}

Phase Game::phase() const {
    return flow_->phase();
}
Mode Game::mode() const {
    return flow_->mode();
}
bool Game::windowClosed(Win w) {
    return flow_->windowClosed(w);
}

MenuActs& Game::menu() {
    return *flow_;
}
BreedingActs& Game::breeding() {
    return *flow_;
}
CareerActs& Game::career() {
    return *flow_;
}
RaceActs& Game::race() {
    return *flow_;
}
PrivateRaceActs& Game::privateRace() {
    return *flow_;
}
BookActs& Game::bookActs() {
    return *flow_;
}

}  // namespace pekorina
