/*
 * Pulls typed values out of a parsed JSON object, checking kind and range before handing them
 * over. The public readers share one path: look the key up through `member`, test the value, then
 * write `out` as the last step. A failed read therefore leaves `out` as the caller had it, and a
 * successful one leaves `error` alone.
 */
#include "vehicle/JsonRead.h"

#include <cmath>

namespace vehicle::json {

// Null means the key is absent, and `error` is set only if it was required. A key present with a
// JSON null is still found, so it fails the caller's type check even when optional. The pointer
// refers into `obj` and lasts no longer than it.
static const nlohmann::json* member(const nlohmann::json& obj, const std::string& path, const char* key,
                                    std::string& error, bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (required) error = field(path, key) + ": missing";
        return nullptr;
    }
    return &*it;
}

bool number(const nlohmann::json& obj, const std::string& path, const char* key, float& out,
            std::string& error, bool required) {
    const nlohmann::json* v = member(obj, path, key, error, required);
    // An absent optional field counts as success and `out` keeps its value, so callers can preset
    // defaults.
    if (!v) return !required;
    if (!v->is_number()) {
        error = field(path, key) + ": must be a number";
        return false;
    }
    double d = v->get<double>();
    // Checked as a double, before narrowing to float; exactly 1e7 still passes.
    if (!std::isfinite(d) || std::fabs(d) > 1e7) {
        error = field(path, key) + ": out of range";
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool integer(const nlohmann::json& obj, const std::string& path, const char* key, int& out,
             std::string& error, bool required) {
    const nlohmann::json* v = member(obj, path, key, error, required);
    if (!v) return !required;
    // Every JSON number reads as a double, rounded if need be, which is enough to see the range.
    if (v->is_number() && std::fabs(v->get<double>()) > 1e9) {
        error = field(path, key) + ": out of range";
        return false;
    }
    // Goes by how the number is written: 5.0 is refused like 5.5, while 2e10 has already failed as
    // out of range.
    if (!v->is_number_integer()) {
        error = field(path, key) + ": must be a whole number";
        return false;
    }
    // The limit of 1e9 above keeps this cast within a 32-bit int.
    out = static_cast<int>(v->get<long long>());
    return true;
}

bool boolean(const nlohmann::json& obj, const std::string& path, const char* key, bool& out,
             std::string& error, bool required) {
    const nlohmann::json* v = member(obj, path, key, error, required);
    if (!v) return !required;
    if (!v->is_boolean()) {
        error = field(path, key) + ": must be true or false";
        return false;
    }
    out = v->get<bool>();
    return true;
}

bool string(const nlohmann::json& obj, const std::string& path, const char* key, std::string& out,
            std::string& error, bool required) {
    const nlohmann::json* v = member(obj, path, key, error, required);
    if (!v) return !required;
    if (!v->is_string()) {
        error = field(path, key) + ": must be a string";
        return false;
    }
    out = v->get<std::string>();
    return true;
}

bool color(const nlohmann::json& obj, const std::string& path, const char* key, engine::Vec4& out,
           std::string& error, bool required) {
    const nlohmann::json* v = member(obj, path, key, error, required);
    if (!v) return !required;
    if (!v->is_array() || v->size() < 3 || v->size() > 4) {
        error = field(path, key) + ": must be [r, g, b] or [r, g, b, a]";
        return false;
    }
    // Starting from all ones makes a three-part colour opaque: [0.2, 0.4, 0.6] gives alpha 1.
    engine::Vec4 c(1.0f);
    for (std::size_t i = 0; i < v->size(); ++i) {
        const auto& x = (*v)[i];
        // The type test must come first, as `get<double>` throws on a string.
        if (!x.is_number() || x.get<double>() < 0.0 || x.get<double>() > 1.0) {
            error = field(path, key) + ": colour parts must be numbers from 0 to 1";
            return false;
        }
        c[static_cast<int>(i)] = x.get<float>();
    }
    out = c;
    return true;
}

}  // namespace vehicle::json
