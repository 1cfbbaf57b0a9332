#pragma once

namespace engine {
class Runtime;
}

namespace adnet {

class AdSdk;
class VideoAdService;

// The device's ad SDK and video-ad service. Ask at the point of use and keep neither.
AdSdk& sdk(engine::Runtime& runtime);
VideoAdService& videoService(engine::Runtime& runtime);

}  // namespace adnet
