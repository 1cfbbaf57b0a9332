#pragma once

#include <cstdint>
#include <vector>

namespace present {

class Mixer;

// The mixer's output streamed to the browser through OpenAL (Web Audio underneath). Opened
// from inside a touch, click or key handler, since browsers keep audio silent until then.
class WebAudio {
public:
    explicit WebAudio(Mixer& mixer) : mixer_(mixer) {}
    ~WebAudio();
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    void open();
    bool isOpen() const { return context_ != nullptr; }
    // Refills the buffers the browser has played; called once per animation frame.
    void pump();

private:
    void fill(unsigned buffer);

    Mixer& mixer_;
    void* device_ = nullptr;
    void* context_ = nullptr;
    unsigned source_ = 0;
    std::vector<unsigned> buffers_;
    std::vector<float> mix_;
    std::vector<std::int16_t> pcm_;
};

}  // namespace present
