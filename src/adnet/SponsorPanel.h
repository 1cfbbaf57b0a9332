#pragma once

#include <functional>
#include <string>

#include "adnet/VideoAdService.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Ui.h"

namespace adnet {

// The local network's "video": a sponsor panel over the game whose progress bar fills in
// `duration` seconds of unscaled time (a paused game still plays it) or that the player
// skips. It tells its opener how it ended, on the frame loop.
class SponsorPanel : public engine::ComponentOf<SponsorPanel> {
public:
    static void describe(engine::Describe<SponsorPanel>& d);

    engine::Ref<engine::TextLabel> title;
    engine::Ref<engine::Image> progress;
    engine::Ref<engine::Button> skipButton;
    float duration = 5.0f;

    // Shows the panel; after `duration` it ends with `outcome`, on a skip with Skipped.
    void begin(const std::string& text, ShowResult outcome, std::function<void(ShowResult)> onEnd);
    bool running() const { return running_; }
    float elapsed() const { return elapsed_; }
    void Skip();

    void onUpdate() override;
    void onDestroy() override;

private:
    void end(ShowResult result);

    bool running_ = false;
    float elapsed_ = 0.0f;
    ShowResult outcome_ = ShowResult::Finished;
    std::function<void(ShowResult)> onEnd_;
};

}  // namespace adnet
