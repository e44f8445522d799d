/*
 * Turns JSON text into typed, checked values and describes what is wrong in terms of a file and a
 * field path. parseFile reads the bytes and hands them to parseText, which yields either a
 * document or a DataError. A DataNode then points into that document, so the document must outlive
 * the nodes, and nodes derived from one another write to one shared error slot. A failed read
 * gives a zero or empty value and carries on, so the values mean something only once the slot has
 * been found empty.
 */
#include "content/data/DataFile.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/CharConv.h"
#include "platform/core/FileRead.h"
#include "platform/core/JsonKeys.h"

namespace content {

using nlohmann::json;

// For the file "ads.json", the field "banner" and the problem "is missing", this gives: ads.json:
// field "banner": is missing. With an empty field the middle part is dropped.
std::string DataError::message() const {
    std::string m = file;
    if (!field.empty()) m += ": field \"" + field + "\"";
    return m + ": " + problem;
}

std::string TableInfo::objects() const {
    const std::string at = where.empty() ? "(top level)" : where;
    return only ? at + " (" + only->key + " \"" + only->text + "\")" : at;
}

// Only the first problem is kept; later calls leave the slot as it is. Follow-on failures
// therefore cannot hide the original cause, and the order of reads decides which problem is
// reported.
void DataNode::fail(const std::string& problem) const {
    if (!error_->has_value()) *error_ = DataError{file_, path_, problem};
}

// Records no error, unlike field(), so a reader can probe for an optional key first. A key whose
// value is JSON null counts as present.
bool DataNode::has(const std::string& key) const {
    return value_ && value_->is_object() && value_->contains(key);
}

std::vector<std::string> DataNode::keys() const {
    std::vector<std::string> out;
    if (value_ && value_->is_object())
        for (const auto& [key, value] : value_->items())
            out.push_back(key);
    return out;
}

// A null value means the problem was recorded further up, so the child is null too and nothing
// more is said. A parent of the wrong type is reported under its own path, a missing key under the
// child's: "fogColor" looked up in "levels[2]" fails as "levels[2].fogColor".
DataNode DataNode::field(const std::string& key) const {
    const std::string path = path_.empty() ? key : path_ + "." + key;
    if (!value_) return {nullptr, file_, path, error_};
    if (!value_->is_object()) {
        fail("is not an object");
        return {nullptr, file_, path, error_};
    }
    auto it = value_->find(key);
    DataNode node{it == value_->end() ? nullptr : &*it, file_, path, error_};
    if (it == value_->end()) node.fail("is missing");
    return node;
}

std::vector<DataNode> DataNode::items(const std::string& key) const {
    DataNode list = field(key);
    if (list.value_ && (!list.value_->is_array() || list.value_->empty())) {
        list.fail("must be a non-empty list");
        return {};
    }
    return list.elements();
}

std::vector<DataNode> DataNode::list(const std::string& key) const {
    DataNode list = field(key);
    if (list.value_ && !list.value_->is_array()) {
        list.fail("must be a list");
        return {};
    }
    return list.elements();
}

// Looks the key up again only to report under its path. With `most` 3 and five elements, the erase
// starts at index 3 and the first three are kept. An already failed list arrives empty and passes
// through without a second lookup.
std::vector<DataNode> DataNode::capped(std::vector<DataNode> out, const std::string& key,
                                       std::size_t most) const {
    if (out.size() > most) {
        field(key).fail("must hold at most " + std::to_string(most) + " items");
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(most), out.end());
    }
    return out;
}

std::vector<DataNode> DataNode::items(const std::string& key, std::size_t most) const {
    return capped(items(key), key, most);
}

std::vector<DataNode> DataNode::list(const std::string& key, std::size_t most) const {
    return capped(list(key), key, most);
}

// Callers must have ruled out a non-array value, since the elements are fetched by numeric index.
// A null value gives an empty list.
std::vector<DataNode> DataNode::elements() const {
    std::vector<DataNode> out;
    if (!value_) return out;
    for (std::size_t i = 0; i < value_->size(); ++i)
        out.push_back({&(*value_)[i], file_, path_ + "[" + std::to_string(i) + "]", error_});
    return out;
}

namespace {

// Beyond this a whole number does not fit the game's 32-bit counters; a field without a range of its
// own is held to it.
constexpr Range kAnyWhole{-1000000000.0, 1000000000.0};

std::string rangeProblem(const Range& r) {
    return "must lie between " + numberText(r.min) + " and " + numberText(r.max);
}

}  // namespace

std::string numberText(double value) {
    // Below 1e15 a whole double is exact and fits a long long, so the cast is well defined and the
    // text has no exponent or decimal point. Infinity fails the size test and goes to to_chars.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    char buffer[32];
    // to_chars writes no terminating zero, so the string is built from the two pointers.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

float DataNode::number(std::optional<Range> range) const {
    if (!value_) return 0.0f;
    if (!value_->is_number()) {
        fail("must be a number");
        return 0.0f;
    }
    const double v = value_->get<double>();
    // Checked before the cast at the end, because converting a double beyond float's range is
    // undefined.
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
        fail("must be a finite number");
        return 0.0f;
    }
    // Compared as a double, before narrowing: 0.1 becomes about 0.1000000015 as a float and would
    // fail a maximum of 0.1.
    if (range && (v < range->min || v > range->max)) {
        fail(rangeProblem(*range));
        return 0.0f;
    }
    return static_cast<float>(v);
}

// The test is on how the number is written, not on its value: 2.0 is parsed as a floating-point
// number and refused, while 2 is accepted.
int DataNode::integer(const std::string& key, std::optional<Range> range) const {
    DataNode n = field(key);
    if (!n.value_) return 0;
    if (!n.value_->is_number_integer()) {
        n.fail("must be a whole number");
        return 0;
    }
    const Range r = range.value_or(kAnyWhole);
    // Held as a double: exact for every bound a table can name, and no wrap for a huge unsigned.
    const double v = n.value_->is_number_unsigned() ? static_cast<double>(n.value_->get<std::uint64_t>())
                                                    : static_cast<double>(n.value_->get<std::int64_t>());
    // The limit of one billion applies even when the field has its own range, which keeps the cast
    // to int below 2147483647. An unsigned 18446744073709551615 is refused here, where reading it
    // as signed would have given -1.
    if (v < r.min || v > r.max || v < kAnyWhole.min || v > kAnyWhole.max) {
        n.fail(range ? rangeProblem(r) : std::string("is out of range"));
        return 0;
    }
    return static_cast<int>(v);
}

bool DataNode::boolean(const std::string& key) const {
    DataNode n = field(key);
    if (!n.value_) return false;
    if (!n.value_->is_boolean()) {
        n.fail("must be true or false");
        return false;
    }
    return n.value_->get<bool>();
}

std::string DataNode::text(const std::string& key) const {
    DataNode n = field(key);
    if (!n.value_) return {};
    if (!n.value_->is_string()) {
        n.fail("must be a text");
        return {};
    }
    return n.value_->get<std::string>();
}

// Lengths are in bytes, so "é" in UTF-8 counts as two. A value of the wrong type also reaches the
// length checks as an empty text, but its earlier "must be a text" is the error that stands.
std::string DataNode::text(const std::string& key, Length length) const {
    std::string s = text(key);
    if (!has(key)) return s;
    if (s.empty() && length.min > 0) {
        field(key).fail("must not be empty");
    } else if (s.size() < length.min) {
        field(key).fail("must be at least " + std::to_string(length.min) + " bytes long");
    } else if (s.size() > length.max) {
        field(key).fail("must be at most " + std::to_string(length.max) + " bytes long");
    } else {
        return s;
    }
    return {};
}

// The result has `count` entries even on failure, so callers may index it unchecked. Each element
// is read through a node of its own, so a bad one is reported as, say, "fogColor[1]" and leaves 0
// in its place.
std::vector<float> DataNode::numbers(std::size_t count, std::optional<Range> range) const {
    std::vector<float> out(count, 0.0f);
    if (!value_) return out;
    if (!value_->is_array() || value_->size() != count) {
        fail("must be a list of " + std::to_string(count) + " numbers");
        return out;
    }
    for (std::size_t i = 0; i < count; ++i)
        out[i] = DataNode{&(*value_)[i], file_, path_ + "[" + std::to_string(i) + "]", error_}.number(range);
    return out;
}

// No range is passed down, so a channel outside 0 to 1 is reported once against the whole colour
// and not by index.
engine::Color DataNode::color(const std::string& key) const {
    auto v = numbers(key, 4, std::nullopt);
    for (float c : v)
        if (c < 0.0f || c > 1.0f) {
            field(key).fail("colour channels must lie between 0 and 1");
            break;
        }
    return {v[0], v[1], v[2], v[3]};
}

engine::Vec2 DataNode::vec2(const std::string& key, std::optional<Range> range) const {
    auto v = numbers(key, 2, range);
    return {v[0], v[1]};
}

engine::Vec3 DataNode::vec3(const std::string& key, std::optional<Range> range) const {
    return field(key).vec3(range);
}

engine::Vec3 DataNode::vec3(std::optional<Range> range) const {
    auto v = numbers(3, range);
    return {v[0], v[1], v[2]};
}

// One element that is not a text discards those already collected, so a caller gets the whole list
// or nothing.
std::vector<std::string> DataNode::texts(const std::string& key) const {
    std::vector<std::string> out;
    DataNode n = field(key);
    if (!n.value_) return out;
    if (!n.value_->is_array()) {
        n.fail("must be a list of texts");
        return out;
    }
    for (const json& item : *n.value_) {
        if (!item.is_string()) {
            n.fail("must be a list of texts");
            return {};
        }
        out.push_back(item.get<std::string>());
    }
    return out;
}

// The size limit goes to the reader along with the path. Any status other than Read or Missing is
// reported with the reader's own reason, and on failure the document stays null.
ParsedFile parseFile(const std::string& path) {
    engine::FileRead file = engine::readRegularFile(path, kMaxDataFileBytes);
    switch (file.status) {
        case engine::FileRead::Status::Read:
            return parseText(path, file.bytes);
        case engine::FileRead::Status::Missing:
            return {{}, DataError{path, "", "cannot be read (missing or not a file)"}};
        default:
            return {{}, DataError{path, "", "cannot be read (" + file.reason + ")"}};
    }
}

// parse_error derives from json::exception, so its handler has to come first. Repeated keys are
// looked for in the raw text, because {"a":1,"a":2} has already become a single "a" in the parsed
// document. After that error, or when the top level is not an object, the parsed document is still
// filled in, so callers must go by `error` and not by whether `json` holds something.
ParsedFile parseText(const std::string& path, std::string_view text) {
    ParsedFile result;
    try {
        result.json = json::parse(text);
    } catch (const json::parse_error& e) {
        result.error = DataError{path, "", std::string("is not valid JSON (") + e.what() + ")"};
        return result;
    } catch (const json::exception& e) {
        // A number too large for a double, and whatever else the parser cannot hold.
        result.error = DataError{path, "", std::string("cannot be read (") + e.what() + ")"};
        return result;
    }
    if (!result.json.is_object()) {
        result.error = DataError{path, "", "must hold a JSON object"};
    } else if (auto doubled = engine::firstDoubledKey(text)) {
        // The parser keeps the last silently; which one the designer meant is theirs to say.
        result.error = DataError{path, *doubled, "is given twice in one object; give each key once"};
    }
    return result;
}

}  // namespace content
