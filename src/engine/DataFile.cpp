/*
 * Loads JSON data files and turns what is wrong with them into messages that name a field or a
 * place in the text. `readFile` fetches the text, `parse` checks depth, syntax and format version,
 * and `knownKeys` can then check the keys of the resulting objects. Errors after reading carry no
 * file name; `located` adds it and finds the line by scanning the same text again. The parser
 * callback and that scan build paths with one function, so their spellings match.
 */
#include "engine/DataFile.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace engine::data {

namespace {

using Json = nlohmann::json;

// "a.b[2].c" for a stack of the objects and lists open at a place in the text.
template <class Levels>
std::string pathOf(const Levels& open) {
    std::string out;
    for (const auto& l : open) {
        if (l.array)
            out += "[" + std::to_string(l.index) + "]";
        else if (!l.key.empty())
            out += out.empty() ? l.key : "." + l.key;
    }
    return out;
}

// Where the parser is, so that an error the library raises mid-value (a number beyond
// double range) can name the field it belongs to.
class Position {
public:
    explicit Position(int maxDepth) : maxDepth_(maxDepth) {}

    struct TooDeep {
        std::string path;
    };

    bool step(Json::parse_event_t event, const Json& parsed) {
        using E = Json::parse_event_t;
        switch (event) {
            case E::object_start:
            case E::array_start:
                // Checked before the push, so the path names the container that is one too deep.
                // With maxDepth 3, three levels may be open and a fourth opening throws.
                if (static_cast<int>(open_.size()) >= maxDepth_) throw TooDeep{path()};
                open_.push_back({event == E::array_start, {}, 0});
                break;
            case E::key:
                open_.back().key = parsed.get<std::string>();
                break;
            case E::value:
                // The index moves on only once an element is finished, so an error raised inside
                // element 2 reads "[2]". A nested object or list counts as finished at its end
                // event below.
                if (!open_.empty() && open_.back().array) ++open_.back().index;
                break;
            case E::object_end:
            case E::array_end:
                open_.pop_back();
                if (!open_.empty() && open_.back().array) ++open_.back().index;
                break;
        }
        return true;
    }

    std::string path() const {
        std::string out = pathOf(open_);
        return out.empty() ? "(top level)" : out;
    }

private:
    struct Level {
        bool array;
        std::string key;
        std::size_t index;
    };
    std::vector<Level> open_;
    int maxDepth_;
};

std::string lineAndColumn(const std::string& text, std::size_t byte) {
    std::size_t at = std::min<std::size_t>(byte == 0 ? 0 : byte - 1, text.size());
    int line = 1, column = 1;
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] == '\n')
            ++line, column = 1;
        else
            ++column;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The library's message without its "[json.exception.kind.id] " prefix.
std::string reason(const Json::exception& e) {
    // 406 is the library's id for a number too large to store.
    if (e.id == 406) return "number out of range";
    std::string what = e.what();
    auto end = what.find("] ");
    return end == std::string::npos ? what : what.substr(end + 2);
}

bool checkFormat(const Json& j, int version, std::string& error) {
    auto it = j.find("format");
    const std::string wanted = "this game reads format " + std::to_string(version);
    if (it == j.end()) {
        error = "format: missing (" + wanted + ")";
        return false;
    }
    // Only an integer passes the first test, so 1.0 and "1" are refused even when version is 1.
    if (!it->is_number_integer() || *it != version) {
        error = "format: " + it->dump() + " is not known (" + wanted + ")";
        return false;
    }
    return true;
}

// The line where the value at exactly `path` starts (the line of its key in an object);
// 0 when the text has no such value.
int lineOfExactly(const std::string& text, const std::string& path) {
    struct Level {
        bool array;
        std::string key;
        std::size_t index;
        bool atValue;  // past the key of an object member, or inside a list element
    };
    std::vector<Level> open;
    auto here = [&] { return pathOf(open); };
    // a list element starting here is at the path
    auto elementAtPath = [&] {
        // Only the first token of a list element can match: atValue is set here and stays set
        // until the next comma clears it and raises the index.
        if (open.empty() || !open.back().array || open.back().atValue) return false;
        open.back().atValue = true;
        return here() == path;
    };
    int line = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n') {
            ++line;
        } else if (c == ' ' || c == '\t' || c == '\r') {
        } else if (c == '"') {
            std::size_t end = i + 1;
            std::string s;
            for (; end < text.size() && text[end] != '"'; ++end) {
                // Steps over the backslash, so an escaped quote does not end the string.
                if (text[end] == '\\') ++end;
                if (end < text.size()) s += text[end];
            }
            // In an object, a string before the colon is a key and one after it is a value.
            // Members match at their key, so a value string there needs no test.
            bool key = !open.empty() && !open.back().array && !open.back().atValue;
            if (key) {
                open.back().key = s;
                if (here() == path) return line;
            } else if (elementAtPath()) {
                return line;
            }
            // Leaves i on the closing quote for the loop to step past, so brackets, commas and
            // colons inside a string are not taken for structure.
            i = end;
        } else if (c == ':') {
            if (!open.empty()) open.back().atValue = true;
        } else if (c == ',') {
            if (!open.empty()) {
                if (open.back().array) ++open.back().index;
                open.back().atValue = false;
            }
        } else if (c == '{' || c == '[') {
            if (elementAtPath()) return line;
            open.push_back({c == '[', {}, 0, false});
        } else if (c == '}' || c == ']') {
            if (!open.empty()) open.pop_back();
        } else {
            // a number, true, false or null
            if (elementAtPath()) return line;
            // Stops on the token's last character, leaving the delimiter to the main loop, which
            // must still count commas and close levels.
            while (i + 1 < text.size() &&
                   std::string_view(",]} \t\r\n").find(text[i + 1]) == std::string_view::npos)
                ++i;
        }
    }
    return 0;
}

}  // namespace

int lineOf(const std::string& text, const std::string& path) {
    std::string p = path;
    while (!p.empty()) {
        // Drops one step from the end of the path until something matches: "trucks[3].grip", then
        // "trucks[3]", then "trucks". An empty path ends the search with 0.
        if (int line = lineOfExactly(text, p)) return line;
        std::size_t cut = p.back() == ']' ? p.rfind('[') : p.find_last_of(".[");
        p.resize(cut == std::string::npos ? 0 : cut);
    }
    return 0;
}

std::string located(const std::string& file, const std::string& text, const std::string& why) {
    std::size_t colon = why.find(": ");
    int line = colon == std::string::npos ? 0 : lineOf(text, why.substr(0, colon));
    return line > 0 ? file + ":" + std::to_string(line) + ": " + why : file + ": " + why;
}

std::string field(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

bool readFile(const std::filesystem::path& file, std::string& text, std::string& error) {
    // The type is checked before the file is opened, since opening a FIFO could already block. If
    // these checks fail, `text` keeps its old content.
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = file.string() + ": cannot be read";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = file.string() + ": is not a regular file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    text.clear();
    char chunk[1 << 16];
    // The last read usually comes up short and sets the fail state, yet its bytes count; gcount
    // catches them. A file of 70000 bytes arrives as 65536 and then 4464.
    while (in && (in.read(chunk, sizeof chunk) || in.gcount() > 0))
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (!in.is_open() || in.bad()) {
        error = file.string() + ": cannot be read";
        return false;
    }
    return true;
}

bool parse(const std::string& text, const Format& format, Json& out, std::string& error) {
    // Lives outside the try so that the last handler can still ask it where parsing stopped.
    Position position(format.maxDepth);
    try {
        out = Json::parse(
            text, [&](int, Json::parse_event_t event, Json& parsed) { return position.step(event, parsed); });
    } catch (const Position::TooDeep& e) {
        error = e.path + ": nested deeper than " + std::to_string(format.maxDepth) + " levels";
        return false;
    } catch (const Json::parse_error& e) {
        // This handler has to come before the one for Json::exception, its base class, or syntax
        // errors would lose their line and column.
        error = lineAndColumn(text, e.byte) + ": not valid JSON";
        return false;
    } catch (const Json::exception& e) {
        error = position.path() + ": " + reason(e);
        return false;
    }
    if (!out.is_object()) {
        error = "(top level): must be a JSON object";
        return false;
    }
    return checkFormat(out, format.version, error);
}

bool knownKeys(const Json& obj, const std::string& path, std::span<const std::string_view> known,
               std::string& error) {
    // `obj` must be a JSON object, because `it.key()` throws on list elements. The first unknown
    // key ends the check, so one call reports one key.
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (std::find(known.begin(), known.end(), it.key()) == known.end()) {
            error = field(path, it.key()) + ": unknown";
            return false;
        }
    return true;
}

}  // namespace engine::data
