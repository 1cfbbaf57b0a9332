/*
 * Turns a closed loop of control points into evenly spaced centre line samples and derives from
 * them what is placed along the road. build comes first: it resamples a spline, has checkGeometry
 * judge the result, then lets shapeGround add heights and cross slopes. sharedTerrain makes the
 * ground from those samples on demand. Placement goes through centreAt, pointAt and poseAt, which
 * take metres along the loop and wrap, so negative distances lie behind the start. Final heights
 * come from the terrain, not from the samples.
 */
#include "vehicle/Track.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace vehicle {

using engine::flat;
using engine::Vec3;

namespace {

// Centripetal Catmull-Rom between p1 and p2: never overshoots into loops at uneven spacing.
Vec3 catmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
    // Knots lie the square root of the chord apart. The floor keeps them distinct when two points
    // coincide; otherwise the divisions below would be by zero.
    auto knot = [](float t, Vec3 a, Vec3 b) { return t + std::max(std::sqrt(glm::length(b - a)), 1e-3f); };
    float t0 = 0.0f, t1 = knot(t0, p0, p1), t2 = knot(t1, p1, p2), t3 = knot(t2, p2, p3);
    // u = 0 lands on t1 and yields p1, u = 1 lands on t2 and yields p2; p0 and p3 just bend the
    // curve between them.
    float t = t1 + (t2 - t1) * u;
    Vec3 a1 = (t1 - t) / (t1 - t0) * p0 + (t - t0) / (t1 - t0) * p1;
    Vec3 a2 = (t2 - t) / (t2 - t1) * p1 + (t - t1) / (t2 - t1) * p2;
    Vec3 a3 = (t3 - t) / (t3 - t2) * p2 + (t - t2) / (t3 - t2) * p3;
    Vec3 b1 = (t2 - t) / (t2 - t0) * a1 + (t - t0) / (t2 - t0) * a2;
    Vec3 b2 = (t3 - t) / (t3 - t1) * a2 + (t - t1) / (t3 - t1) * a3;
    return (t2 - t) / (t2 - t1) * b1 + (t - t1) / (t2 - t1) * b2;
}

std::string place(Vec3 p) {
    std::ostringstream s;
    s << "(" << std::lround(p.x) << ", " << std::lround(p.z) << ")";
    return s.str();
}

}  // namespace

// Returns false with `error` filled when checkGeometry rejects the loop. The new samples are then
// in place, but shapeGround has not run on them.
bool TrackData::build(std::string& error) {
    const std::size_t n = controlPoints.size();
    std::vector<Vec3> fine;
    for (std::size_t i = 0; i < n; ++i) {
        Vec3 p0 = controlPoints[(i + n - 1) % n], p1 = controlPoints[i];
        Vec3 p2 = controlPoints[(i + 1) % n], p3 = controlPoints[(i + 2) % n];
        // Pieces of about half a metre, at least four: a 10 m chord gets 20. The end point is left
        // out because the next span begins with it.
        int k = std::max(4, static_cast<int>(std::ceil(glm::length(p2 - p1) / 0.5f)));
        for (int j = 0; j < k; ++j) fine.push_back(catmullRom(p0, p1, p2, p3, static_cast<float>(j) / k));
    }
    // Running distance to each fine point; the extra last entry includes the piece that closes the
    // loop.
    std::vector<float> cum(fine.size() + 1, 0.0f);
    for (std::size_t i = 0; i < fine.size(); ++i)
        cum[i + 1] = cum[i] + glm::length(fine[(i + 1) % fine.size()] - fine[i]);
    float total = cum.back();
    // A whole number of samples has to close the loop, so the spacing gives way: 601 m at a
    // spacing of 4 gives 150 samples 4.007 m apart.
    int count = std::max(8, static_cast<int>(std::lround(total / sampleSpacing)));
    step_ = total / static_cast<float>(count);
    length_ = total;
    centre_.clear();
    std::size_t seg = 0;
    for (int i = 0; i < count; ++i) {
        float s = step_ * static_cast<float>(i);
        while (seg + 1 < fine.size() && cum[seg + 1] < s) ++seg;
        float span = cum[seg + 1] - cum[seg];
        float u = span > 1e-6f ? (s - cum[seg]) / span : 0.0f;
        centre_.push_back(glm::mix(fine[seg], fine[(seg + 1) % fine.size()], u));
    }
    if (!checkGeometry(error)) return false;
    shapeGround();
    return true;
}

void TrackData::shapeGround() {
    const int n = static_cast<int>(centre_.size());
    auto at = [&](int i) { return centre_[static_cast<std::size_t>((i % n + n) % n)]; };
    // The road follows the open ground smoothed over 40 m, so it climbs and dips with the
    // hills without copying every wrinkle; a control point's own height lifts it further.
    std::vector<float> open(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        open[static_cast<std::size_t>(i)] =
            Terrain::rolling(at(i).x, at(i).z, relief.hills, relief.hillLength);
    const int reach = std::max(1, static_cast<int>(std::lround(20.0f / step_)));
    auto average = [&](const std::vector<float>& v, int i, int r) {
        float sum = 0.0f;
        for (int k = -r; k <= r; ++k) sum += v[static_cast<std::size_t>(((i + k) % n + n) % n)];
        return sum / static_cast<float>(2 * r + 1);
    };
    // signed curvature, positive in bends to the right
    std::vector<float> curve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        Vec3 d0 = flat(at(i) - at(i - 1)), d1 = flat(at(i + 1) - at(i));
        float l0 = glm::length(d0), l1 = glm::length(d1);
        if (l0 < 1e-6f || l1 < 1e-6f) continue;
        Vec3 right0(d0.z / l0, 0.0f, -d0.x / l0);
        // The sideways part of the next direction is the sine of the turn. The angle divided by
        // the mean piece length is 1 / radius: 2 m pieces turning 0.05 rad give 0.025, a 40 m
        // radius.
        float turn = std::asin(std::clamp(glm::dot(d1 / l1, right0), -1.0f, 1.0f));
        curve[static_cast<std::size_t>(i)] = turn / (0.5f * (l0 + l1));
    }
    const float bankSlope = std::tan(glm::radians(relief.bank));
    std::vector<Vec3> shaped = centre_;
    crossSlope_.assign(static_cast<std::size_t>(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        auto k = static_cast<std::size_t>(i);
        float s = step_ * static_cast<float>(i);
        float lift = 0.0f;
        // Each bump is a cosine wave 8 m long, highest at 4 m, so a length that is a multiple of 8
        // ends back at 0. Overlapping rises add up.
        for (const Rise& r : relief.bumps)
            if (s >= r.at && s <= r.at + r.length)
                lift += r.height * 0.5f * (1.0f - std::cos(6.2831853f * (s - r.at) / 8.0f));
        // A straight ramp that drops away at its end. Excluding the end also keeps a zero length
        // from ever reaching the division.
        for (const Rise& r : relief.jumps)
            if (s >= r.at && s < r.at + r.length) lift += r.height * (s - r.at) / r.length;
        shaped[k].y = centre_[k].y + average(open, i, reach) + lift;
        // the outside of a bend is the high side: fully banked at 40 m radius and tighter,
        // level at 200 m and wider
        float c = average(curve, i, 4);
        // An 80 m radius gives (0.5 - 0.2) / 0.8 = 0.375 of the full bank. In a right-hand bend
        // the slope turns negative, so the ground falls towards the inside.
        float bend = std::clamp((40.0f * std::fabs(c) - 0.2f) / 0.8f, 0.0f, 1.0f);
        crossSlope_[k] = (c > 0.0f ? -bend : bend) * bankSlope;
    }
    centre_ = shaped;

    ground_.roadHalfWidth = 0.5f * roadWidth;
    // The flat strip reaches 1 m past the barriers' outer faces, so they stand in the road's plane
    // and not on the blend.
    ground_.flatHalfWidth = 0.5f * roadWidth + relief.sand + barrierThickness + 1.0f;
    ground_.hills = relief.hills;
    ground_.hillLength = relief.hillLength;
    // The cached terrain belongs to the previous samples; without this sharedTerrain would go on
    // returning it.
    terrain_ = nullptr;
}

// Builds on the first call and keeps the result until shapeGround drops it. Whoever still holds
// the earlier pointer keeps that terrain alive.
std::shared_ptr<const Terrain> TrackData::sharedTerrain() const {
    if (terrain_) return terrain_;
    if (centre_.empty()) {
        terrain_ = std::make_shared<Terrain>();
    } else {
        Terrain::Shape shape = ground_;
        shape.centre = centre_;
        shape.crossSlope = crossSlope_;
        terrain_ = std::make_shared<Terrain>(shape);
    }
    return terrain_;
}

float TrackData::tightestRadius() const {
    const int n = static_cast<int>(centre_.size());
    const int k = 3;  // 6 m chords
    float best = 1e9f;
    for (int i = 0; i < n; ++i) {
        Vec3 a = flat(centre_[static_cast<std::size_t>((i - k + n) % n)]);
        Vec3 b = flat(centre_[static_cast<std::size_t>(i)]);
        Vec3 c = flat(centre_[static_cast<std::size_t>((i + k) % n)]);
        float ab = glm::length(b - a), bc = glm::length(c - b), ca = glm::length(a - c);
        Vec3 u = b - a, v = c - b;
        float cross = std::fabs(u.x * v.z - u.z * v.x);
        // Three points nearly in line have no usable circle. A track with no bend at all returns
        // 1e9.
        if (cross < 1e-6f) continue;
        // Legs of 3 and 4 at a right angle give 3 * 4 * 5 / (2 * 12) = 2.5.
        best = std::min(best, ab * bc * ca / (2.0f * cross));  // circumradius
    }
    return best;
}

bool TrackData::checkGeometry(std::string& error) const {
    if (length_ < minLength || length_ > maxLength) {
        error = "points: the track is " + std::to_string(std::lround(length_)) + " m long, it must be " +
                std::to_string(std::lround(minLength)) + " to " + std::to_string(std::lround(maxLength)) +
                " m";
        return false;
    }
    float barrierOffset = 0.5f * roadWidth + relief.sand + barrierThickness;
    float radius = tightestRadius();
    // With a smaller radius the inner barrier's line would shrink to a point or fold over itself.
    if (radius < barrierOffset + 1.0f) {
        const int n = static_cast<int>(centre_.size());
        Vec3 where = centre_[0];
        for (int i = 0; i < n; ++i) {
            Vec3 a = flat(centre_[static_cast<std::size_t>((i - 3 + n) % n)]);
            Vec3 b = flat(centre_[static_cast<std::size_t>(i)]);
            Vec3 c = flat(centre_[static_cast<std::size_t>((i + 3) % n)]);
            Vec3 u = b - a, v = c - b;
            // The same three-point measure as in tightestRadius, repeated to find the place; the
            // millimetre of slack keeps rounding from hiding it.
            float cross = std::fabs(u.x * v.z - u.z * v.x);
            if (cross > 1e-6f &&
                glm::length(u) * glm::length(v) * glm::length(a - c) / (2.0f * cross) <= radius + 1e-3f) {
                where = b;
                break;
            }
        }
        error = "points: the bend near " + place(where) + " is too tight: radius " +
                std::to_string(std::lround(radius)) + " m, at least " +
                std::to_string(std::lround(barrierOffset + 1.0f)) + " m for this road width";
        return false;
    }
    // the road and its barriers must never run into another part of the road
    float clearance = roadWidth + 2.0f * (relief.sand + barrierThickness) + 2.0f;
    // Samples this near along the road are close by nature and are not compared. With a clearance
    // of 28 m and 2 m steps, skip is 66 / 2 = 33.
    int skip = static_cast<int>(std::ceil((clearance * 2.0f + 10.0f) / step_));
    const int n = static_cast<int>(centre_.size());
    for (int i = 0; i < n; ++i)
        for (int j = i + skip; j < n; ++j) {
            // The distance the other way round the loop, in samples. It shrinks as j grows, so the
            // remaining j would fail too.
            if (n - (j - i) < skip) break;
            if (glm::length(flat(centre_[static_cast<std::size_t>(i)] -
                                 centre_[static_cast<std::size_t>(j)])) < clearance) {
                error = "points: the road comes too close to itself near " +
                        place(centre_[static_cast<std::size_t>(i)]) + " and " +
                        place(centre_[static_cast<std::size_t>(j)]);
                return false;
            }
        }
    return true;
}

Vec3 TrackData::centreAt(float distance) const {
    if (centre_.empty()) return Vec3(0.0f);
    // fmod keeps the sign, so -36 on a 1000 m track needs the length added and becomes 964.
    float s = std::fmod(distance, length_);
    if (s < 0.0f) s += length_;
    float f = s / step_;
    // The modulo covers s rounding up to the full length.
    std::size_t i = static_cast<std::size_t>(f) % centre_.size();
    float u = f - std::floor(f);
    return glm::mix(centre_[i], centre_[(i + 1) % centre_.size()], u);
}

Vec3 TrackData::pointAt(float distance) const {
    if (centre_.empty()) return Vec3(0.0f);
    Vec3 p = centreAt(distance);
    p.y = terrain().height(p.x, p.z);
    return p;
}

Vec3 TrackData::directionAt(float distance) const {
    // Spans one step each way, which evens out the corners between samples. When both points
    // coincide, as on an empty track, the result is +z.
    Vec3 d = flat(pointAt(distance + step_) - pointAt(distance - step_));
    float len = glm::length(d);
    return len > 1e-6f ? d / len : Vec3(0, 0, 1);
}

Vec3 TrackData::rightAt(float distance) const {
    Vec3 d = directionAt(distance);
    return Vec3(d.z, 0.0f, -d.x);
}

// `side` is metres to the right, negative to the left. The height is read again after the sideways
// move, because a cross slope changes it.
Pose TrackData::poseAt(float distance, float side) const {
    Vec3 p = pointAt(distance) + rightAt(distance) * side;
    p.y = terrain().height(p.x, p.z);
    return {p, engine::lookRotation(directionAt(distance))};
}

CheckpointLayout TrackData::checkpoints() const {
    CheckpointLayout out;
    int count = std::max(2, static_cast<int>(std::lround(length_ / checkpointSpacing)));
    out.spacing = length_ / static_cast<float>(count);
    for (int i = 0; i < count; ++i) out.checkpoints.push_back(poseAt(out.spacing * static_cast<float>(i)));
    // behind the whole start grid, so that every truck on it heads for the first checkpoint
    out.before = poseAt(-36.0f);
    // Halfway between the last checkpoint and the start: at 950 m for ten checkpoints 100 m apart.
    out.after = poseAt(out.spacing * (static_cast<float>(count) - 0.5f));
    return out;
}

std::vector<Vec3> TrackData::waypoints() const {
    std::vector<Vec3> out;
    int count = std::max(8, static_cast<int>(std::lround(length_ / waypointSpacing)));
    float spacing = length_ / static_cast<float>(count);
    for (int i = 0; i < count; ++i) out.push_back(pointAt(spacing * static_cast<float>(i)));
    return out;
}

std::vector<StaticBox> TrackData::barriers() const {
    std::vector<StaticBox> out;
    float offset = 0.5f * roadWidth + relief.sand + 0.5f * barrierThickness;
    // reaching a metre into the ground, so a cross slope never opens a gap beneath
    constexpr float sink = 1.0f;
    int pieces = std::max(8, static_cast<int>(std::lround(length_ / 6.0f)));
    float piece = length_ / static_cast<float>(pieces);
    for (float side : {-1.0f, 1.0f})
        for (int i = 0; i < pieces; ++i) {
            float s0 = piece * static_cast<float>(i), s1 = s0 + piece;
            // One piece's s1 is the next one's s0, so neighbours share an end point and the row
            // closes round the loop.
            Vec3 a = poseAt(s0, side * offset).position;
            Vec3 b = poseAt(s1, side * offset).position;
            Vec3 along = b - a;
            float len = glm::length(along);
            if (len < 1e-3f) continue;
            StaticBox box;
            // Puts the top at barrierHeight and the bottom at -sink: with a height of 1 the centre
            // is at ground level and the half height is 1.
            box.center = 0.5f * (a + b) + Vec3(0.0f, 0.5f * (barrierHeight - sink), 0.0f);
            // a little longer than the gap, so the outside of a bend has no holes
            box.halfExtents =
                Vec3(0.5f * barrierThickness, 0.5f * (barrierHeight + sink), 0.5f * (len + barrierThickness));
            box.rotation = engine::lookRotation(along);
            out.push_back(box);
        }
    return out;
}

std::vector<Pose> TrackData::gridSlots() const {
    std::vector<Pose> out;
    // Metres behind the start. Even slots stand on the left and odd ones on the right, so the
    // fifth is alone at the back left.
    const float rows[] = {-10.0f, -10.0f, -18.0f, -18.0f, -26.0f};
    // A quarter of a 14 m road would be 3.5 m, which is held to 3.
    const float quarter = std::min(3.0f, 0.25f * roadWidth);
    for (int i = 0; i < 5; ++i) out.push_back(poseAt(rows[i], i % 2 == 0 ? -quarter : quarter));
    return out;
}

std::vector<Pose> TrackData::nitroPickups() const {
    std::vector<Pose> out;
    for (float d : nitro) {
        Pose p = poseAt(d);
        p.position.y += 1.0f;
        out.push_back(p);
    }
    return out;
}

std::vector<ZoneBox> TrackData::zoneBoxes(const std::vector<Zone>& zones) const {
    std::vector<ZoneBox> out;
    for (const Zone& z : zones) {
        // `at` is where the zone starts, so the pose is taken at its middle. The sizes are full
        // ones: 4 m tall and raised by 2, the box stands on the ground. It is straight, so in a
        // bend it follows the direction at the middle.
        Pose p = poseAt(z.at + 0.5f * z.length);
        out.push_back({p.position + Vec3(0.0f, 2.0f, 0.0f), p.rotation,
                       Vec3(roadWidth + 2.0f * relief.sand, 4.0f, z.length)});
    }
    return out;
}

std::vector<ZoneBox> TrackData::roadPieces(float pieceLength) const {
    // Lengths under 4 m count as 4, and there are at least four pieces. 1000 m in pieces of 30
    // gives 33 of 30.3 m, laid end to end.
    int count = std::max(4, static_cast<int>(std::lround(length_ / std::max(pieceLength, 4.0f))));
    float piece = length_ / static_cast<float>(count);
    std::vector<Zone> zones;
    for (int i = 0; i < count; ++i) zones.push_back({piece * static_cast<float>(i), piece});
    return zoneBoxes(zones);
}

}  // namespace vehicle
