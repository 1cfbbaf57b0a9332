/*
 * Streams the mixer's output through a fixed set of OpenAL buffers, converted from float to 16-bit
 * stereo. open() queues each buffer once and starts the source; pump() then takes back the played
 * ones, refills them through fill() and queues them again behind the rest. Until open() succeeds
 * context_ stays null, and pump() and the destructor return at once.
 */
#include "present/web/WebAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "present/Mixer.h"

namespace present {

namespace {
// Four buffers of 1024 frames: about 90 ms queued, enough to ride over a slow frame.
constexpr int bufferCount = 4;
constexpr int bufferFrames = 1024;
}  // namespace

void WebAudio::open() {
    // Input handlers call this repeatedly, so an open context is kept; after a failure context_ is
    // still null and the next call tries again.
    if (context_) return;
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    if (!context) {
        engine::log::warning("No audio in this browser, sound is off");
        if (device) alcCloseDevice(device);
        return;
    }
    alcMakeContextCurrent(context);
    device_ = device;
    context_ = context;
    alGenSources(1, &source_);
    buffers_.resize(bufferCount);
    alGenBuffers(bufferCount, buffers_.data());
    for (unsigned b : buffers_) fill(b);
    alSourceQueueBuffers(source_, bufferCount, buffers_.data());
    alSourcePlay(source_);
}

void WebAudio::fill(unsigned buffer) {
    mix_.assign(2 * bufferFrames, 0.0f);
    mixer_.mix(mix_.data(), bufferFrames);
    pcm_.resize(mix_.size());
    std::transform(mix_.begin(), mix_.end(), pcm_.begin(), [](float s) {
        // Clamping first keeps a loud mix within 16 bits: 1.5 becomes 32767, and -1.0 becomes
        // -32767.
        return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    alBufferData(buffer, AL_FORMAT_STEREO16, pcm_.data(),
                 static_cast<ALsizei>(pcm_.size() * sizeof(std::int16_t)), sampleRate);
}

void WebAudio::pump() {
    if (!context_) return;
    ALint done = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &done);
    for (; done > 0; --done) {
        ALuint b = 0;
        alSourceUnqueueBuffers(source_, 1, &b);
        fill(b);
        alSourceQueueBuffers(source_, 1, &b);
    }
    // A stall (a hidden tab) drains the queue and stops the source: start it again.
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(source_);
}

WebAudio::~WebAudio() {
    if (!context_) return;
    alSourceStop(source_);
    // The source goes before its buffers, since OpenAL refuses to delete a buffer that is still
    // queued on one.
    alDeleteSources(1, &source_);
    alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

}  // namespace present
