#pragma once
// Sound asset names, checked when the game is compiled against the recipes in assets/sounds: a
// misspelt name does not build, where it would otherwise play nothing without a word.
#include <string>
#include <string_view>

namespace game {

namespace detail {

/// Every recipe in assets/sounds, by file name (written by the build).
inline constexpr std::string_view kSoundRecipes[] = {
#include "game/base/SoundRecipes.inc"
};

/// Not constexpr on purpose: reaching it while compiling is the error "no recipe of that name".
inline void no_recipe_in_assets_sounds_has_this_name() {}

}  // namespace detail

/// The name of a sound asset that has a recipe. Made only from a constant the compiler checks.
class SoundAsset {
public:
    consteval SoundAsset(const char* name) : name_(name) {
        bool known = false;
        for (std::string_view r : detail::kSoundRecipes) known = known || r == name;
        if (!known) detail::no_recipe_in_assets_sounds_has_this_name();
    }
    [[nodiscard]] constexpr const char* name() const { return name_; }
    [[nodiscard]] std::string str() const { return name_; }
    [[nodiscard]] constexpr bool operator==(const SoundAsset& o) const { return std::string_view(name_) == o.name_; }

private:
    const char* name_;
};

/// The game's sounds, as the players of each one name them.
namespace snd {
inline constexpr SoundAsset Tap{"Tap"};
inline constexpr SoundAsset PopIn{"PopIn"};
inline constexpr SoundAsset PopOut{"PopOut"};
inline constexpr SoundAsset Sparkle{"Sparkle"};
inline constexpr SoundAsset LvlUp{"LvlUp"};
inline constexpr SoundAsset Cash{"Cash"};
inline constexpr SoundAsset Crunch{"Crunch"};
inline constexpr SoundAsset Barf{"Barf"};
inline constexpr SoundAsset Lamp{"Lamp"};
inline constexpr SoundAsset Ouch{"Ouch"};
inline constexpr SoundAsset Punch1{"Punch1"};
inline constexpr SoundAsset Punch2{"Punch2"};
inline constexpr SoundAsset SuperPunch{"SuperPunch"};
inline constexpr SoundAsset Yawn{"Yawn"};
inline constexpr SoundAsset Soap{"Soap"};
inline constexpr SoundAsset Shower{"Shower"};
inline constexpr SoundAsset Towel{"Towel"};
inline constexpr SoundAsset Heartbeat{"Heartbeat"};
inline constexpr SoundAsset HairDryer{"HairDryer"};
inline constexpr SoundAsset TeethBrush{"TeethBrush"};
inline constexpr SoundAsset Floss{"Floss"};
inline constexpr SoundAsset Snor{"Snor"};
inline constexpr SoundAsset ABWin{"ABWin"};
inline constexpr SoundAsset ABLose{"ABLose"};
inline constexpr SoundAsset BaloonGood{"BaloonGood"};
inline constexpr SoundAsset BaloonBad{"BaloonBad"};
inline constexpr SoundAsset Swap{"Swap"};
inline constexpr SoundAsset SwapBack{"SwapBack"};
inline constexpr SoundAsset Match31{"Match31"};
inline constexpr SoundAsset Match32{"Match32"};
inline constexpr SoundAsset Match33{"Match33"};
inline constexpr SoundAsset Match34{"Match34"};
inline constexpr SoundAsset Match35{"Match35"};
inline constexpr SoundAsset Combo3{"Combo3"};
inline constexpr SoundAsset Combo4{"Combo4"};
inline constexpr SoundAsset Combo5{"Combo5"};
inline constexpr SoundAsset Bomb{"Bomb"};
inline constexpr SoundAsset Rocket{"Rocket"};
inline constexpr SoundAsset Multicolor{"Multicolor"};
inline constexpr SoundAsset TargetCandy{"TargetCandy"};
inline constexpr SoundAsset BoosterSound{"BoosterSound"};
inline constexpr SoundAsset PowerUp{"PowerUp"};
inline constexpr SoundAsset MovesLeft{"MovesLeft"};
inline constexpr SoundAsset BonusTimeSound{"BonusTimeSound"};
inline constexpr SoundAsset EndBonus{"EndBonus"};
inline constexpr SoundAsset GoalsCompleted{"GoalsCompleted"};
inline constexpr SoundAsset Match3EndPanelSound{"Match3EndPanelSound"};
inline constexpr SoundAsset GameOverSound{"GameOverSound"};
inline constexpr SoundAsset MusicDay{"MusicDay"};
}  // namespace snd

}  // namespace game
