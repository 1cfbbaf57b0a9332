#pragma once

#include <functional>
#include <string>

namespace adnet {

enum class ShowResult { Failed, Skipped, Finished };
using ShowCallback = std::function<void(ShowResult)>;

class VideoAdService;

// What a placement holds right now; only a showable one can be shown. Use it at once.
class PlacementContent {
public:
    PlacementContent(VideoAdService* service, std::string placementId, bool showable)
        : service_(service), placementId_(std::move(placementId)), showable_(showable) {}
    bool isShowable() const { return showable_ && service_ != nullptr; }
    const std::string& placementId() const { return placementId_; }
    // `finished` may be called on any thread.
    void show(ShowCallback finished) const;

private:
    VideoAdService* service_;
    std::string placementId_;
    bool showable_;
};

class VideoAdService {
public:
    virtual ~VideoAdService() = default;
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isSupported() const = 0;
    // The default placement has a video ready.
    virtual bool isReady() const = 0;
    virtual PlacementContent placementContent(const std::string& placementId) = 0;

protected:
    friend class PlacementContent;
    virtual void showPlacement(const std::string& placementId, ShowCallback finished) = 0;
};

inline void PlacementContent::show(ShowCallback finished) const {
    if (isShowable()) service_->showPlacement(placementId_, std::move(finished));
}

}  // namespace adnet
