#pragma once

// The build list's indices: the menu, ten levels, the tutorial.
namespace state::scenes {

inline constexpr int menu = 0;
inline constexpr int firstLevel = 1;
inline constexpr int levelCount = 10;
inline constexpr int lastLevel = firstLevel + levelCount - 1;
inline constexpr int tutorial = 11;
inline constexpr int count = tutorial + 1;

constexpr bool isLevel(int buildIndex) { return buildIndex >= firstLevel && buildIndex <= lastLevel; }

}  // namespace state::scenes
