#pragma once
// The language the game speaks: chosen at start from the command line, the grown-ups' choice
// kept with the sound settings, the settings file and the environment, in that order; changed
// in the game behind the grown-ups' gate.
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {
class LocalStore;
class DisplayObject;
}  // namespace eng

namespace game {

class Language {
public:
    /// The key of the choice in the sound settings store and in the settings file.
    static constexpr const char* KEY = "language";
    /// --lang: wins over every other choice, for this run (it is not stored).
    static inline std::optional<std::string> commandLine;
    /// Where the environment is read (std::getenv in the app; none in tests, so a test machine's
    /// locale never changes what a test sees).
    static inline const char* (*environment)(const char*) = nullptr;

    /// Picks and speaks the language at start; returns it.
    static std::string chooseAtStart(const eng::LocalStore& sound, const nlohmann::json& settings,
                                     const std::function<const char*(const char*)>& getenv);
    /// The grown-ups' choice: spoken at once by every text on `root`, and stored.
    static void choose(const std::string& language, eng::LocalStore& sound, eng::DisplayObject& root);
    /// In a language written right to left, the named children of `panel` change sides about its
    /// centre (x = 0): a check box goes to the right of its label.
    static void mirrorForRightToLeft(eng::DisplayObject& panel, std::initializer_list<std::string_view> names);
    static void reset() {
        commandLine.reset();
        environment = nullptr;
    }
};

}  // namespace game
