#pragma once
// Reading designer-editable JSON with errors that name the file and the field. A malformed file stops
// start-up with a clear message; nothing falls back to a silent default. Each data file has its reader
// beside this one; a reader lists the fields of a settings struct in a table (`Field`) and fills the
// struct straight from it. Every number in a table carries the range a designer may give it, checked as
// it is read; the content guide's table of ranges is written from the same tables.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Math.h"

namespace content {

// Larger than any data file could sensibly be; a file past it is refused rather than read.
inline constexpr std::size_t kMaxDataFileBytes = 4 * 1024 * 1024;

struct DataError {
    std::string file;
    std::string field;  // a path such as "levels[2].fogColor"; empty when the whole file is at fault
    std::string problem;
    std::string message() const;
};

// The bounds a number must lie within, both included.
struct Range {
    double min;
    double max;
};

// The bounds of a text's length, in bytes of UTF-8, both included: a name the game saves (a key of the
// preferences, a name in the dive log) must fit what the file that keeps it reads back.
struct Length {
    std::size_t min;
    std::size_t max;
};

// The text a message and the content guide use for a bound: 2000, -0.5, 1e+09 written as 1000000000.
std::string numberText(double value);

// A read-only view of one JSON value and where it sits. Reading a missing or mistyped field records
// the first error and yields a zero value, so a loader reads everything and checks once at the end.
class DataNode {
public:
    DataNode(const nlohmann::json* value, std::string file, std::string path, std::optional<DataError>* error)
        : value_(value), file_(std::move(file)), path_(std::move(path)), error_(error) {}

    DataNode field(const std::string& key) const;
    std::vector<DataNode> items(const std::string& key) const;  // a non-empty array
    std::vector<DataNode> list(const std::string& key) const;   // an array, possibly empty
    // The same, refused past `most` elements: what the game builds from one grows with their number.
    std::vector<DataNode> items(const std::string& key, std::size_t most) const;
    std::vector<DataNode> list(const std::string& key, std::size_t most) const;
    bool has(const std::string& key) const;
    std::vector<std::string> keys() const;  // the members of an object, sorted

    // Numbers outside `range` are refused; without one, any finite float or 32-bit whole number goes.
    float number(std::optional<Range> range = std::nullopt) const;
    float number(const std::string& key, std::optional<Range> range = std::nullopt) const {
        return field(key).number(range);
    }
    int integer(const std::string& key, std::optional<Range> range = std::nullopt) const;
    bool boolean(const std::string& key) const;
    std::string text(const std::string& key) const;
    std::string text(const std::string& key, Length length) const;
    engine::Color color(const std::string& key) const;  // [r, g, b, a], each 0..1
    engine::Vec2 vec2(const std::string& key, std::optional<Range> range = std::nullopt) const;
    engine::Vec3 vec3(const std::string& key, std::optional<Range> range = std::nullopt) const;
    engine::Vec3 vec3(std::optional<Range> range = std::nullopt) const;  // this value itself, as [x, y, z]
    std::vector<std::string> texts(const std::string& key) const;

    // The field `key` into `out`, by the type of `out`; numbers are held to `range`.
    void read(const std::string& key, float& out, std::optional<Range> r) const { out = number(key, r); }
    void read(const std::string& key, int& out, std::optional<Range> r) const { out = integer(key, r); }
    void read(const std::string& key, bool& out, std::optional<Range>) const { out = boolean(key); }
    void read(const std::string& key, std::string& out, std::optional<Range> r) const {
        out = r ? text(key, Length{static_cast<std::size_t>(r->min), static_cast<std::size_t>(r->max)})
                : text(key);
    }
    void read(const std::string& key, engine::Color& out, std::optional<Range>) const { out = color(key); }
    void read(const std::string& key, engine::Vec2& out, std::optional<Range> r) const { out = vec2(key, r); }
    void read(const std::string& key, engine::Vec3& out, std::optional<Range> r) const { out = vec3(key, r); }

    // Records a problem with this node's value (for checks a loader makes itself).
    void fail(const std::string& problem) const;
    const std::string& path() const { return path_; }

private:
    std::vector<float> numbers(const std::string& key, std::size_t count, std::optional<Range> range) const {
        return field(key).numbers(count, range);
    }
    std::vector<float> numbers(std::size_t count, std::optional<Range> range) const;
    std::vector<DataNode> elements() const;  // of an array
    // `out` less what lies past `most`, which is a failure of `key`.
    std::vector<DataNode> capped(std::vector<DataNode> out, const std::string& key, std::size_t most) const;

    const nlohmann::json* value_;
    std::string file_;
    std::string path_;
    std::optional<DataError>* error_;
};

// One field of a data file and the member of settings struct S it fills. A table of them, in the
// order the file is checked, is a struct's whole reader. A number (and each number of a pair or a
// triple) cannot be listed without its range and what it means, so a new field is one line:
//     {"diveSpeed", &ItemSettings::diveSpeed, {-0.5, 2}, "m/s added to the base dive speed of 0.6"},
template <class S>
struct Field {
    using Member = std::variant<float S::*, int S::*, bool S::*, std::string S::*, engine::Color S::*,
                                engine::Vec2 S::*, engine::Vec3 S::*>;
    const char* key;
    Member member;
    std::optional<Range> range;  // every number of the field lies within it
    const char* doc;             // the unit and what the value does, for the designer

    constexpr Field(const char* k, float S::*m, Range r, const char* d)
        : key(k), member(m), range(r), doc(d) {}
    constexpr Field(const char* k, int S::*m, Range r, const char* d) : key(k), member(m), range(r), doc(d) {}
    constexpr Field(const char* k, engine::Vec2 S::*m, Range r, const char* d)
        : key(k), member(m), range(r), doc(d) {}
    constexpr Field(const char* k, engine::Vec3 S::*m, Range r, const char* d)
        : key(k), member(m), range(r), doc(d) {}
    // Colours are four channels (red, green, blue, opacity), each from 0 to 1.
    constexpr Field(const char* k, engine::Color S::*m, const char* d)
        : key(k), member(m), range(Range{0, 1}), doc(d) {}
    constexpr Field(const char* k, bool S::*m, const char* d = "") : key(k), member(m), range(), doc(d) {}
    constexpr Field(const char* k, std::string S::*m, const char* d = "")
        : key(k), member(m), range(), doc(d) {}
    // A text the game keeps or saves, held to a length in bytes.
    constexpr Field(const char* k, std::string S::*m, Length l, const char* d)
        : key(k), member(m), range(Range{static_cast<double>(l.min), static_cast<double>(l.max)}), doc(d) {}
};

template <class S, std::size_t N>
void readFields(const DataNode& node, S& into, const Field<S> (&fields)[N]) {
    for (const Field<S>& f : fields)
        std::visit([&](auto member) { node.read(f.key, into.*member, f.range); }, f.member);
}

// What a table says about its fields, for the content guide's table and the tests: where its objects sit in
// the file ("levels[].geometry": the "geometry" of every item of "levels"; "species.*": every member of
// "species"), and each field's kind, range and meaning.
struct FieldInfo {
    std::string key;
    std::string kind;  // "number", "whole number", "colour", "[a, b]", "[a, b, c]", "true/false", "text"
    std::optional<Range> range;
    std::string doc;
    std::size_t count = 1;  // how many numbers the field holds
    bool whole = false;
};
struct TableInfo {
    std::string file;
    std::string where;  // empty for the file's top level
    std::vector<FieldInfo> fields;
    // Set when the table holds only for the objects at `where` whose text field `key` reads `text`, as
    // a school's mover holds the fields of its "kind".
    struct Only {
        std::string key, text;
    };
    std::optional<Only> only;
    std::string objects() const;  // `where` and its condition, as the content guide says them
};

// How the content guide names a held text's range, and a list's.
inline constexpr const char* kTextLengthKind = "text (bytes)";
inline constexpr const char* kListLengthKind = "list (items)";

// A row of the content guide's table for a text or a list that a reader holds to a length of its own (not
// through a Field): a site's name, a path's nodes.
inline FieldInfo lengthInfo(const char* key, const char* kind, std::size_t min, std::size_t max,
                            const char* doc) {
    return FieldInfo{key, kind, Range{static_cast<double>(min), static_cast<double>(max)}, doc, 0, true};
}

template <class S, std::size_t N>
TableInfo describe(std::string file, std::string where, const Field<S> (&fields)[N],
                   std::optional<TableInfo::Only> only = std::nullopt) {
    TableInfo t{std::move(file), std::move(where), {}, std::move(only)};
    for (const Field<S>& f : fields) {
        FieldInfo info{f.key, "", f.range, f.doc};
        std::visit(
            [&info](auto member) {
                using T = std::remove_cvref_t<decltype(std::declval<S>().*member)>;
                if constexpr (std::is_same_v<T, float>) {
                    info.kind = "number";
                } else if constexpr (std::is_same_v<T, int>) {
                    info.kind = "whole number";
                    info.whole = true;
                } else if constexpr (std::is_same_v<T, bool>) {
                    info.kind = "true/false";
                    info.count = 0;
                } else if constexpr (std::is_same_v<T, std::string>) {
                    info.kind = info.range ? kTextLengthKind : "text";
                    info.count = 0;
                } else if constexpr (std::is_same_v<T, engine::Color>) {
                    info.kind = "colour [r, g, b, a]";
                    info.count = 4;
                } else if constexpr (std::is_same_v<T, engine::Vec2>) {
                    info.kind = "[a, b]";
                    info.count = 2;
                } else {
                    info.kind = "[a, b, c]";
                    info.count = 3;
                }
            },
            f.member);
        t.fields.push_back(std::move(info));
    }
    return t;
}

// Parses a whole file; the error names the file (and the line for a syntax error). Only a regular file
// of at most kMaxDataFileBytes is read.
struct ParsedFile {
    nlohmann::json json;
    std::optional<DataError> error;
};
ParsedFile parseFile(const std::string& path);
// The same for text already in memory; `path` is the name the messages give.
ParsedFile parseText(const std::string& path, std::string_view text);

}  // namespace content
