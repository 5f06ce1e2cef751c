#pragma once
// One row per screen label: how its screen object is made, where the pet stands on it and its
// mini-game number. Each subsystem adds its own rows from its own folder; the shell knows none.
//
//   // game/care/CareScreens.cpp
//   void registerCareScreens(ScreenRegistry& screens) {
//       screens.add({.label = FOOD_SCREEN,
//                    .make = ScreenRegistry::make<Food>(),
//                    .pet = {355.65, 77.8, 1}});
//       screens.add({.label = HOSPITAL_SCREEN, .pet = {-53.8, -107.95, 1.2}});
//   }
//
// A row without `make` builds the plain screen base on the art symbol named by its label (or a
// stand-in showing the label while that art does not exist). `.minigame = N` sets
// `Data::currentMinigameNR()` before the screen is built. Game.cpp calls each subsystem's register
// function once (registerGameScreens); a label added twice throws, so two owners cannot hide.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/base/Shell.hpp"

namespace game {

class MainScreen;

struct ScreenRow {
    using Factory = std::function<std::unique_ptr<MainScreen>()>;

    std::string label;
    /// Builds the screen object; empty = the plain screen base on the label's art.
    Factory make;
    PetPlace pet;
    /// 1 to 7 for the mini-games (it indexes `highscores`); 0 = not a mini-game.
    int minigame = 0;
    /// False for a screen whose own controls fill the corner where the settings button stands.
    bool settingsButton = true;
    /// A step of the first run the room resumes by when it finds it stored (the room itself is
    /// the first step, and a screen off the tutorial's way would leave the room without a way on).
    bool firstRunStep = false;
};

class ScreenRegistry {
public:
    /// A factory for a screen class with a default constructor.
    template <typename T>
    [[nodiscard]] static ScreenRow::Factory make() {
        return [] { return std::make_unique<T>(); };
    }

    /// Adds one row. Throws std::logic_error for an empty label or one already added.
    void add(ScreenRow row);
    /// The row of a label, or null.
    [[nodiscard]] const ScreenRow* find(std::string_view label) const;
    /// The row of a label, or null; tests wrap a row's factory through it.
    [[nodiscard]] ScreenRow* find(std::string_view label);
    [[nodiscard]] bool has(std::string_view label) const { return find(label) != nullptr; }
    /// Where the pet stands on a label's screen ({0, 0, 1, 0} when it has no row).
    [[nodiscard]] PetPlace petPlace(std::string_view label) const;
    /// Builds the screen object of a label; null when the label has no row.
    [[nodiscard]] std::unique_ptr<MainScreen> build(std::string_view label) const;
    /// Every label with a row, sorted.
    [[nodiscard]] std::vector<std::string> labels() const;

private:
    std::map<std::string, ScreenRow, std::less<>> rows_;
};

}  // namespace game
