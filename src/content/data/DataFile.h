#pragma once
// Reading designer-editable JSON with errors that name the file and the field. A malformed file stops
// start-up with a clear message; nothing falls back to a silent default. Each data file has its reader
// beside this one; a reader lists the fields of a settings struct in a table (`Field`) and fills the
// struct straight from it.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Math.h"

namespace content {

struct DataError {
    std::string file;
    std::string field;  // a path such as "levels[2].fogColor"; empty when the whole file is at fault
    std::string problem;
    std::string message() const;
};

// A read-only view of one JSON value and where it sits. Reading a missing or mistyped field records
// the first error and yields a zero value, so a loader reads everything and checks once at the end.
class DataNode {
public:
    DataNode(const nlohmann::json* value, std::string file, std::string path, std::optional<DataError>* error)
        : value_(value), file_(std::move(file)), path_(std::move(path)), error_(error) {}

    DataNode field(const std::string& key) const;
    std::vector<DataNode> items(const std::string& key) const;  // a non-empty array
    std::vector<DataNode> list(const std::string& key) const;   // an array, possibly empty
    bool has(const std::string& key) const;

    float number() const;
    float number(const std::string& key) const { return field(key).number(); }
    int integer(const std::string& key) const;
    bool boolean(const std::string& key) const;
    std::string text(const std::string& key) const;
    engine::Color color(const std::string& key) const;  // [r, g, b, a], each 0..1
    engine::Vec2 vec2(const std::string& key) const;
    engine::Vec3 vec3(const std::string& key) const;
    engine::Vec3 vec3() const;  // this value itself, as [x, y, z]
    std::vector<std::string> texts(const std::string& key) const;

    // The field `key` into `out`, by the type of `out`.
    void read(const std::string& key, float& out) const { out = number(key); }
    void read(const std::string& key, int& out) const { out = integer(key); }
    void read(const std::string& key, bool& out) const { out = boolean(key); }
    void read(const std::string& key, std::string& out) const { out = text(key); }
    void read(const std::string& key, engine::Color& out) const { out = color(key); }
    void read(const std::string& key, engine::Vec2& out) const { out = vec2(key); }
    void read(const std::string& key, engine::Vec3& out) const { out = vec3(key); }

    // Records a problem with this node's value (for checks a loader makes itself).
    void fail(const std::string& problem) const;
    const std::string& path() const { return path_; }

private:
    std::vector<float> numbers(const std::string& key, std::size_t count) const {
        return field(key).numbers(count);
    }
    std::vector<float> numbers(std::size_t count) const;
    std::vector<DataNode> elements() const;  // of an array

    const nlohmann::json* value_;
    std::string file_;
    std::string path_;
    std::optional<DataError>* error_;
};

// One field of a data file and the member of settings struct S it fills. A table of them, in the
// order the file is checked, is a struct's whole reader.
template <class S>
struct Field {
    const char* key;
    std::variant<float S::*, int S::*, bool S::*, std::string S::*, engine::Color S::*, engine::Vec2 S::*,
                 engine::Vec3 S::*>
        member;
};

template <class S, std::size_t N>
void readFields(const DataNode& node, S& into, const Field<S> (&fields)[N]) {
    for (const Field<S>& f : fields)
        std::visit([&](auto member) { node.read(f.key, into.*member); }, f.member);
}

// Parses a whole file; the error names the file (and the line for a syntax error).
struct ParsedFile {
    nlohmann::json json;
    std::optional<DataError> error;
};
ParsedFile parseFile(const std::string& path);

}  // namespace content
