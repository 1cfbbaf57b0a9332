#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Runtime;

// How particles of one kind look and move: plain data an emitter hands to the pool.
struct ParticleLook {
    enum class Shape : std::uint8_t { Soft, Streak };
    Vec4 color{1.0f};                       // at birth, straight alpha
    Vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};  // at the end of its life
    float size = 0.4f;                      // metres across at birth
    float endSize = 0.8f;
    float life = 1.0f;          // seconds
    float lifeSpread = 0.3f;    // share of the life that is random
    Vec3 velocity{0.0f};        // metres per second, in the emitter's axes
    float speedSpread = 0.5f;   // random velocity added on every axis, metres per second
    float spawnRadius = 0.0f;   // random offset from the emitter, metres
    float gravity = 0.0f;       // metres per second squared down; negative rises
    float drag = 0.0f;          // share of the velocity lost per second
    float inherit = 0.0f;       // share of the emitter's own velocity the particle keeps
    bool additive = false;      // light (flame, sparks, glow) adds up; dust and smoke cover
    Shape shape = Shape::Soft;  // a streak is drawn along its velocity
};

// One particle as the renderer draws it: a soft sprite facing the camera, a streak along
// `axis` facing it, or a mark lying flat on the ground along `axis`.
struct ParticleInstance {
    static constexpr float Soft = 0.0f, Streak = 1.0f, Mark = 2.0f;
    Vec3 position;
    float size;   // metres across
    Vec3 axis;    // streaks and marks: their length and direction
    float shape;  // Soft, Streak or Mark
    // premultiplied: light adds its colour with zero alpha, smoke covers by its alpha
    std::uint8_t rgba[4];
};

// Every particle of the scene in one pool of fixed size, set by the graphics quality.
// It is presentation only: nothing of the game reads it, and its dice are its own, so the
// race runs the same with effects on or off. Ground marks keep a quarter of the pool, so
// a cloud of dust never wipes the skid marks away; in each part a new particle takes the
// slot of the oldest when the part is full.
class ParticlePool {
public:
    // Particles for each graphics quality (0 low, 1 medium, 2 high).
    static int budgetFor(int qualityLevel);

    // Empties the pool and makes room for `count` particles (0: effects off).
    void setBudget(int count);
    int budget() const { return static_cast<int>(slots_.size()); }
    int liveCount() const;

    // `count` particles at `at`, the look's velocity turned by `axes`, plus `carried` (the
    // emitter's own velocity) by the look's share.
    void emit(const ParticleLook& look, Vec3 at, Quat axes, Vec3 carried, int count);
    // A streak of ground from `from` to `to`, `width` across, fading over `life` seconds.
    void mark(Vec3 from, Vec3 to, float width, Vec4 color, float life);

    // The emitters of the runtime's scenes emit, then everything ages and moves by `dt`.
    void update(Runtime& runtime, float dt);
    void step(float dt);
    void clear();

    // The live particles, marks first, ready to draw.
    void collect(std::vector<ParticleInstance>& out) const;

    // Uniform in [0, 1), from the pool's own seed.
    float random();

private:
    struct Particle {
        Vec3 position{0.0f}, velocity{0.0f}, axis{0.0f};
        Vec4 color{0.0f}, endColor{0.0f};
        float size = 0.0f, endSize = 0.0f, age = 0.0f, life = 0.0f, gravity = 0.0f, drag = 0.0f;
        float shape = ParticleInstance::Soft;
        bool additive = false;
        bool alive() const { return age < life; }
    };
    Particle& take(bool ground);

    std::vector<Particle> slots_;
    std::size_t markSlots_ = 0;  // the first ones hold marks
    std::size_t nextMark_ = 0, nextAir_ = 0;
    std::uint32_t seed_ = 0x2545F491u;
};

}  // namespace engine
