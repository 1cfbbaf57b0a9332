/*
 * Plays a sponsor message as a timed panel. begin arms the timer and shows the object, onUpdate
 * fills the bar, and time running out, Skip and destruction all clear running_ before answering,
 * so the opener hears at most once per begin.
 */
#include "adnet/SponsorPanel.h"

#include <algorithm>

#include "engine/Runtime.h"

namespace adnet {

void SponsorPanel::describe(engine::Describe<SponsorPanel>& d) {
    d.name("SponsorPanel");
    d.link("title", &SponsorPanel::title);
    d.link("progress", &SponsorPanel::progress);
    d.link("skipButton", &SponsorPanel::skipButton);
    d.op("Skip", &SponsorPanel::Skip);
}

void SponsorPanel::begin(const std::string& text, ShowResult outcome, std::function<void(ShowResult)> onEnd) {
    running_ = true;
    elapsed_ = 0.0f;
    outcome_ = outcome;
    onEnd_ = std::move(onEnd);
    if (auto* t = title.get()) t->text = text;
    if (auto* p = progress.get()) p->fillAmount = 0.0f;
    object().setActive(true);
}

void SponsorPanel::onUpdate() {
    if (!running_) return;
    elapsed_ += runtime().time().unscaledDelta;
    // With a duration of 5, 1.25 seconds elapsed gives 0.25; the clamp holds the bar at full when
    // the last frame overshoots.
    if (auto* p = progress.get()) p->fillAmount = std::clamp(elapsed_ / duration, 0.0f, 1.0f);
    if (elapsed_ >= duration) end(outcome_);
}

void SponsorPanel::Skip() {
    if (running_) end(ShowResult::Skipped);
}

void SponsorPanel::onDestroy() {
    // A panel taken down mid-video still answers its opener, so nobody waits for ever.
    if (running_) {
        running_ = false;
        if (auto done = std::move(onEnd_)) done(ShowResult::Failed);
    }
}

void SponsorPanel::end(ShowResult result) {
    running_ = false;
    object().setActive(false);
    // The opener may start the next video from its callback.
    auto done = std::move(onEnd_);
    // Emptied before the call, because a begin made inside the callback stores its own function
    // here.
    onEnd_ = nullptr;
    if (done) done(result);
}

}  // namespace adnet
