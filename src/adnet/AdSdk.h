/*
 * Defines what the game needs from an ad SDK, without tying it to one. A request is put together
 * with the builder and handed to the rewarded video's load, and an AdSdk supplies that video.
 * Neither load nor show returns a result: what became of them is told through the video's signals,
 * so listeners should be attached before the call.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "adnet/Signal.h"
#include "engine/Component.h"

namespace adnet {

enum class Gender { Unknown, Male, Female };

// A default Date is 0-0-0, which is no real day, so a request without a birthday can be told by
// comparing with Date{}.
struct Date {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const Date&, const Date&) = default;
};

// Marks requests from an emulator or simulator as test requests.
inline constexpr const char* simulatorTestDevice = "SIMULATOR";

struct AdRequest {
    std::vector<std::string> testDevices;
    std::vector<std::string> keywords;
    Gender gender = Gender::Unknown;
    Date birthday;
    bool childDirected = false;
    std::map<std::string, std::string> extras;
};

class AdRequestBuilder {
public:
    // The setters return the builder so that calls can be chained. Test devices and keywords pile
    // up, repeats included, while the other setters replace what was there.
    AdRequestBuilder& addTestDevice(std::string id) {
        r_.testDevices.push_back(std::move(id));
        return *this;
    }
    AdRequestBuilder& addKeyword(std::string word) {
        r_.keywords.push_back(std::move(word));
        return *this;
    }
    AdRequestBuilder& setGender(Gender g) {
        r_.gender = g;
        return *this;
    }
    AdRequestBuilder& setBirthday(Date d) {
        r_.birthday = d;
        return *this;
    }
    AdRequestBuilder& tagForChildDirectedTreatment(bool on) {
        r_.childDirected = on;
        return *this;
    }
    AdRequestBuilder& addExtra(std::string key, std::string value) {
        // A key given twice keeps the later value.
        r_.extras[std::move(key)] = std::move(value);
        return *this;
    }
    // Returns a copy, so the builder can go on being changed without touching requests already
    // built.
    AdRequest build() const { return r_; }

private:
    AdRequest r_;
};

struct EventArgs {};
struct AdFailedToLoadEventArgs {
    std::string message;
};
struct Reward {
    std::string type;
    double amount = 0.0;
};

// The SDK's rewarded-video object. Its events may be raised on any thread.
class RewardedVideo : public engine::Component {
public:
    RewardedVideo() = default;
    // Copies only the component base. The signals start empty, so a copy does not call the
    // original's listeners.
    RewardedVideo(const RewardedVideo& other) : engine::Component(other) {}

    virtual void load(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;

    Signal<RewardedVideo&, const EventArgs&> onAdLoaded;
    Signal<RewardedVideo&, const AdFailedToLoadEventArgs&> onAdFailedToLoad;
    Signal<RewardedVideo&, const EventArgs&> onAdOpening;
    Signal<RewardedVideo&, const EventArgs&> onAdStarted;
    Signal<RewardedVideo&, const Reward&> onAdRewarded;
    Signal<RewardedVideo&, const EventArgs&> onAdClosed;
    Signal<RewardedVideo&, const EventArgs&> onAdLeavingApplication;
};

class AdSdk {
public:
    virtual ~AdSdk() = default;
    virtual void initialize(const std::string& appId) = 0;
    // The video is lent by reference; the caller does not own it.
    virtual RewardedVideo& rewardedVideo() = 0;
};

}  // namespace adnet
