#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/DataFile.h"
#include "engine/Math.h"

namespace vehicle::json {

using engine::data::field;

// Small readers that say which field is wrong and why, for the data-file loaders. Each
// returns false and sets `error` to "field: reason".
[[nodiscard]] bool number(const nlohmann::json& obj, const std::string& path, const char* key, float& out,
                          std::string& error, bool required = true);
[[nodiscard]] bool integer(const nlohmann::json& obj, const std::string& path, const char* key, int& out,
                           std::string& error, bool required = true);
[[nodiscard]] bool boolean(const nlohmann::json& obj, const std::string& path, const char* key, bool& out,
                           std::string& error, bool required = true);
[[nodiscard]] bool string(const nlohmann::json& obj, const std::string& path, const char* key,
                          std::string& out, std::string& error, bool required = true);
// [r, g, b] or [r, g, b, a], each 0..1
[[nodiscard]] bool color(const nlohmann::json& obj, const std::string& path, const char* key,
                         engine::Vec4& out, std::string& error, bool required = true);
}  // namespace vehicle::json
