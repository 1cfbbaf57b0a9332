#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vehicle {

// How the computer drivers and the autopilot drive, from assets/drivers.json. The defaults
// are the file's figures, for a race scene built without it (tests).
struct DriverFigures {
    // Sideways pull, m/s² per unit of tyre grip, that a driver at full skill counts on in a
    // bend; a less skilled one counts on less.
    float cornering = 5.5f;
    // A computer driver's day, drawn at the start of a race: the share of its cornering it
    // dares, from `formWorst` to `formBest`.
    float formWorst = 0.96f;
    float formBest = 1.0f;

    // The difficulty setting's effect on every computer driver: its skill, and the share
    // of its truck's speed it goes at.
    struct Difficulty {
        float skill = 1.0f;
        float pace = 1.0f;
    };
    Difficulty easy{0.8f, 0.95f};
    Difficulty normal{};
    Difficulty hard{1.15f, 1.03f};

    // "easy", "normal" or "hard"; anything else is normal.
    const Difficulty& difficulty(const std::string& setting) const;
};

// Reads the driver figures. On a bad file: nothing, and `error` reads "FILE:LINE: field: reason".
[[nodiscard]] std::optional<DriverFigures> loadDriverFigures(const std::filesystem::path& file,
                                                             std::string& error);

}  // namespace vehicle
