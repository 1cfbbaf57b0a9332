#pragma once

#include <vector>

namespace race {

// One truck's lap clock, advanced by its progress component every frame.
class Timer {
public:
    std::vector<float> timeLaps;
    float currentLapTime = 0.0f;
    bool isTimerOn = false;
    float totalTime = 0.0f;
    int numberOfCompletedLaps = 0;

    void TurnOn() { isTimerOn = true; }
    void TurnOff() { isTimerOn = false; }
    // `frameTime` is the scaled frame time, so a paused game stops the clock.
    void updateTimer(float frameTime) {
        if (!isTimerOn) return;
        currentLapTime += frameTime;
        totalTime += frameTime;
    }
    void setNextLap() {
        timeLaps.push_back(currentLapTime);
        currentLapTime = 0.0f;
        ++numberOfCompletedLaps;
    }
    // The first lap starts when the truck first reaches the line, not when the scene starts:
    // the run-up to the line is not a lap.
    void startFirstLap() { currentLapTime = 0.0f; }

    float getCurretLapTime() const { return currentLapTime; }
    float getTotalTime() const { return totalTime; }
    int getCompletedLaps() const { return numberOfCompletedLaps; }
    // Sorts the recorded laps ascending in place.
    float getBestTime();
};

}  // namespace race
