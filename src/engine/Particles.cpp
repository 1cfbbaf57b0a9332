/*
 * Runs a fixed pool of particles, from emission through motion to the instances handed to drawing.
 * The slots form two rings: the first quarter holds ground marks and the rest airborne particles,
 * so neither kind can push out the other. `update` fits the pool to the quality setting, lets each
 * enabled system emit, then steps everything; `collect` turns the live slots into draw data. When
 * a ring is full, its oldest slots are overwritten.
 */
#include "engine/Particles.h"

#include <algorithm>
#include <cmath>

#include "engine/Render.h"
#include "engine/Runtime.h"

namespace engine {

namespace {

// Adding 0.5 rounds to nearest: 0.5 becomes 128, and values outside 0 to 1 are clamped first.
std::uint8_t unit(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

int ParticlePool::budgetFor(int qualityLevel) {
    // what two cores of a software rasteriser draw inside a 60 fps frame, with room to spare
    static const int budgets[] = {256, 768, 2048};
    return budgets[std::clamp(qualityLevel, 0, 2)];
}

void ParticlePool::setBudget(int count) {
    count = std::max(count, 0);
    // Every slot is reset, so a change of budget drops all live particles. A budget of 768 gives
    // 192 mark slots and 576 for the air; below 4 there are no mark slots.
    slots_.assign(static_cast<std::size_t>(count), Particle{});
    markSlots_ = slots_.size() / 4;
    nextMark_ = 0;
    nextAir_ = markSlots_;
}

int ParticlePool::liveCount() const {
    return static_cast<int>(
        std::count_if(slots_.begin(), slots_.end(), [](const Particle& p) { return p.alive(); }));
}

void ParticlePool::clear() {
    for (Particle& p : slots_) p.life = 0.0f;
}

float ParticlePool::random() {
    // xorshift32: cheap, and its own, so the game's dice never move
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The top 24 bits divided by 2^24 give a value from 0 up to but not including 1, which a float
    // holds exactly.
    return static_cast<float>(seed_ >> 8) / 16777216.0f;
}

ParticlePool::Particle& ParticlePool::take(bool ground) {
    // Callers must first make sure the ring they ask for has slots, as nothing is checked here.
    if (ground) {
        Particle& p = slots_[nextMark_];
        nextMark_ = nextMark_ + 1 < markSlots_ ? nextMark_ + 1 : 0;
        return p;
    }
    Particle& p = slots_[nextAir_];
    nextAir_ = nextAir_ + 1 < slots_.size() ? nextAir_ + 1 : markSlots_;
    return p;
}

void ParticlePool::emit(const ParticleLook& look, Vec3 at, Quat axes, Vec3 carried, int count) {
    if (slots_.size() <= markSlots_ || look.life <= 0.0f) return;
    // Capped at the size of the air ring, so one call cannot overwrite particles it has just made.
    count = std::min(count, static_cast<int>(slots_.size() - markSlots_));
    Vec3 base = axes * look.velocity + look.inherit * carried;
    for (int i = 0; i < count; ++i) {
        Particle& p = take(false);
        Vec3 jitter(random() - 0.5f, random() - 0.5f, random() - 0.5f);
        Vec3 place(random() - 0.5f, random() - 0.5f, random() - 0.5f);
        p.position = at + 2.0f * look.spawnRadius * place;
        // Jitter runs from -0.5 to 0.5 on each axis, so doubling it makes speedSpread the largest
        // change either way.
        p.velocity = base + 2.0f * look.speedSpread * jitter;
        p.axis = Vec3(0.0f);
        p.color = look.color;
        p.endColor = look.endColor;
        p.size = look.size;
        p.endSize = look.endSize;
        p.age = 0.0f;
        p.life = look.life * (1.0f - look.lifeSpread * random());
        p.gravity = look.gravity;
        p.drag = look.drag;
        p.shape =
            look.shape == ParticleLook::Shape::Streak ? ParticleInstance::Streak : ParticleInstance::Soft;
        p.additive = look.additive;
    }
}

void ParticlePool::mark(Vec3 from, Vec3 to, float width, Vec4 color, float life) {
    Vec3 along = to - from;
    // a mark too short to have a direction is no mark
    if (markSlots_ == 0 || life <= 0.0f || glm::dot(along, along) < 1e-4f) return;
    Particle& p = take(true);
    // Clears what the slot's last use left behind, so an old velocity cannot carry the mark away.
    p = Particle{};
    p.position = 0.5f * (from + to);
    p.axis = along;
    p.color = color;
    p.endColor = Vec4(Vec3(color), 0.0f);
    p.size = p.endSize = width;
    p.life = life;
    p.shape = ParticleInstance::Mark;
}

void ParticlePool::update(Runtime& runtime, float dt) {
    const RenderSettings& rs = runtime.renderSettings();
    int wanted = rs.effects ? budgetFor(rs.qualityLevel) : 0;
    if (wanted != budget()) setBudget(wanted);
    if (budget() == 0) return;
    for (ParticleSystem* ps : runtime.findAll<ParticleSystem>()) {
        if (!ps->enabled()) continue;
        const SceneObject& o = ps->object();
        Vec3 at = o.position();
        // On the first update there is no earlier position to compare with, so the carried speed
        // is zero instead of a jump.
        Vec3 moved = ps->placed_ && dt > 0.0f ? (at - ps->lastPosition_) / dt : Vec3(0.0f);
        ps->lastPosition_ = at;
        ps->placed_ = true;
        const int cap = std::max(ps->maxParticles, 0);
        // The burst comes before the playing test, so a system that is not playing still gets it.
        // Several plays between two updates give one burst.
        if (ps->plays_ != ps->playsSeen_) {
            ps->playsSeen_ = ps->plays_;
            emit(ps->look, at, o.rotation(), moved, std::min(ps->burst, cap));
        }
        if (!ps->playing_) {
            ps->owed_ = 0.0f;
            continue;
        }
        // a steady stream of `rate` for `life` seconds keeps rate * life alive
        float rate = std::min(ps->rate, static_cast<float>(cap) / std::max(ps->look.life, 0.01f));
        // Fractions carry over between frames: at 30 per second and a dt of 1/60, 0.5 is owed per
        // frame and one particle appears every second frame. With a cap of 50 and a life of 2
        // seconds, the rate is held to 25.
        ps->owed_ += std::max(rate, 0.0f) * dt;
        int n = static_cast<int>(ps->owed_);
        ps->owed_ -= static_cast<float>(n);
        emit(ps->look, at, o.rotation(), moved, n);
    }
    step(dt);
}

void ParticlePool::step(float dt) {
    for (Particle& p : slots_) {
        if (!p.alive()) continue;
        p.age += dt;
        p.velocity.y -= p.gravity * dt;
        // The factor stops at zero, or a long frame would reverse the motion: drag 4 with dt 0.5
        // would give -1.
        p.velocity *= std::max(0.0f, 1.0f - p.drag * dt);
        p.position += p.velocity * dt;
    }
}

void ParticlePool::collect(std::vector<ParticleInstance>& out) const {
    out.clear();
    for (const Particle& p : slots_) {
        if (!p.alive()) continue;
        float t = p.age / p.life;
        Vec4 c = glm::mix(p.color, p.endColor, t);
        ParticleInstance in;
        in.position = p.position;
        in.size = p.size + (p.endSize - p.size) * t;
        // a streak is as long as the way it covers in a thirtieth of a second
        in.axis = p.shape == ParticleInstance::Streak ? p.velocity * (1.0f / 30.0f) : p.axis;
        in.shape = p.shape;
        float a = std::clamp(c.a, 0.0f, 1.0f);
        // Colour is stored already multiplied by alpha. Additive particles store alpha 0 but keep
        // that colour, so the test below drops an instance only when all four bytes are zero.
        in.rgba[0] = unit(c.r * a);
        in.rgba[1] = unit(c.g * a);
        in.rgba[2] = unit(c.b * a);
        in.rgba[3] = p.additive ? 0 : unit(a);
        if (in.rgba[0] + in.rgba[1] + in.rgba[2] + in.rgba[3] == 0) continue;
        out.push_back(in);
    }
}

}  // namespace engine
