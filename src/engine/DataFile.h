#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>

namespace engine::data {

// What a data file under assets/ must be: its format version (the "format" key at the top)
// and how deeply its JSON may nest (the top object is level 1).
struct Format {
    int version = 1;
    int maxDepth = 3;
};

// Reads a whole data file. Only a regular file is read: a FIFO would block the start and
// a device might never end. False with `error` "FILE: reason".
[[nodiscard]] bool readFile(const std::filesystem::path& file, std::string& text, std::string& error);

// Parses a data file's text into a JSON object of the given format. Every failure, the JSON
// library's own included, gives false and `error` as "field: reason" or
// "line L, column C: reason"; nothing is thrown.
[[nodiscard]] bool parse(const std::string& text, const Format& format, nlohmann::json& out,
                         std::string& error);

// Refuses a key of the object `obj` (found at `path`) that is not one of `known`, so a
// misspelt key never silently drops what it meant: "path.key: unknown".
[[nodiscard]] bool knownKeys(const nlohmann::json& obj, const std::string& path,
                             std::span<const std::string_view> known, std::string& error);

// "path.key", or "key" at the top.
std::string field(const std::string& path, std::string_view key);

// The line of `text` where the field at `path` ("trucks[3].grip") is written, or where the
// nearest enclosing object or list starts when the field is not there (a missing key); 0
// when nothing of the path is found.
int lineOf(const std::string& text, const std::string& path);

// "FILE:LINE: why" for a "field: reason" message about `text`, so that an editor jumps to
// the bad value; "FILE: why" when the field has no line (a message about the whole file).
std::string located(const std::string& file, const std::string& text, const std::string& why);

}  // namespace engine::data
