#pragma once

// Object tags that the race looks things up by.
namespace state::tags {

inline constexpr const char* player = "Player";
inline constexpr const char* ai = "AI";
inline constexpr const char* wrongWayImage = "WrongWayImage";
// trigger volumes along the track
inline constexpr const char* wrongway = "Wrongway";
inline constexpr const char* checkPoint = "CheckPoint";
inline constexpr const char* clap = "Clap";
inline constexpr const char* chase = "Chase";

}  // namespace state::tags
