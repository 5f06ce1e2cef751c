#pragma once
// A need indicator on the application root: a fill bar, a percentage that takes turns with the
// need's name, and a navigation control to the care screen for that need.
#include <string_view>

#include "game/base/MainScreen.hpp"

namespace eng {
class Library;
class TextField;
}  // namespace eng

namespace game {

class BaseNeed : public MainScreen {
public:
    /// Seconds of one fade of the label cycle (four fades make one turn).
    static constexpr double FADE_S = 1.5;

    /// Built with the art symbol of that name; starts its label cycle at once.
    explicit BaseNeed(std::string_view symbol);

    /// An indicator lives on the root for the whole run: it is never emptied.
    void removeAllChildren() override {}
    /// One turn of the label cycle (percentage out, name in, name out, percentage in), which
    /// then repeats. Restarting it drops the turn in progress.
    void startTween();

    /// "needs_mask": the fill bar; its vertical scale is the need's value.
    eng::DisplayObject* needMask = nullptr;
    /// "percentage": the panel that shows the percentage.
    eng::DisplayObject* percentage = nullptr;
    /// "per_text" inside the percentage panel.
    eng::TextField* percentageText = nullptr;
    /// "need_name": the panel with the need's name; transparent at first.
    eng::DisplayObject* needName = nullptr;

private:
    void fade(eng::DisplayObject* panel, double alpha, void (BaseNeed::*next)());
    void nameIn();
    void nameOut();
    void percentageIn();
};

class Energy : public BaseNeed {
public:
    Energy() : BaseNeed("Energy") {}
};

class Hunger : public BaseNeed {
public:
    Hunger() : BaseNeed("Hunger") {}
};

class Poop : public BaseNeed {
public:
    Poop() : BaseNeed("Poop") {}
};

class Happiness : public BaseNeed {
public:
    Happiness() : BaseNeed("Happiness") {}
};

class Hair : public BaseNeed {
public:
    Hair() : BaseNeed("Hair") {}
};

/// Binds the indicator symbols ("Energy", "Hunger", "Poop", "Happiness", "Hair") to their classes.
void registerNeedsClasses(eng::Library& lib);

}  // namespace game
