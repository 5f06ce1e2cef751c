#pragma once
// The advertising service as the game sees it: a rewarded video that can be requested, asked
// whether it is ready and shown, with notifications. The shipped service is a local stand-in:
// a short full-screen in-game "video" with a close control, so every reward path works offline
// and no child ever meets an ad network.
#include <string>

#include "engine/core/Lifetime.hpp"
#include "engine/core/Signal.hpp"

namespace eng {

class Stage;
class DisplayObject;

/// Settings carried by every request.
struct AdRequest {
    std::string maxAdContentRating = "G";
    bool tagForUnderAgeOfConsent = true;
    bool tagForChildDirectedTreatment = true;
};

class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;
    /// Starts the service with the application's identifier.
    virtual void start(const std::string& appId) = 0;
    /// Asks for a video to be loaded for the unit.
    virtual void request(const std::string& unitId, const AdRequest& settings) = 0;
    [[nodiscard]] virtual bool ready() const = 0;
    /// Shows the loaded video; does nothing when none is ready.
    virtual void show() = 0;

    Signal<> opened;
    Signal<> finished;                  ///< played to its end: the reward is earned
    Signal<const std::string&> closed;  ///< with the ad type ("rewarded")
    Signal<> leftApp;
};

/// The in-game stand-in. With `available` false no video is ever ready (`--ads none`).
class LocalRewardedVideo : public RewardedVideo {
public:
    /// Length of the stand-in video in game seconds.
    static constexpr double LENGTH_S = 5.0;

    LocalRewardedVideo(Stage& stage, bool available) : stage_(stage), available_(available) {}
    ~LocalRewardedVideo() override;
    void start(const std::string& appId) override { appId_ = appId; }
    void request(const std::string& unitId, const AdRequest& settings) override;
    [[nodiscard]] bool ready() const override { return available_ && loaded_; }
    void show() override;

    /// An empty watch counts as alive, so "no overlay yet" must be asked for explicitly.
    [[nodiscard]] bool showing() const { return overlay_.get() != nullptr; }
    /// The last request's settings (tests check every request is child-directed).
    [[nodiscard]] const AdRequest& lastRequest() const { return last_; }
    [[nodiscard]] int requests() const { return requests_; }
    /// The close control, as a player would tap it.
    void close();

private:
    Stage& stage_;
    bool available_;
    bool loaded_ = false;
    bool played_ = false;
    std::string appId_;
    AdRequest last_;
    int requests_ = 0;
    Ref<DisplayObject> overlay_;
    Lifetime life_;
};

}  // namespace eng
