/*
 * Streams the text through the parser's SAX events and reports where an object first repeats a
 * key. Opening and closing events push and pop frames, so the stack always describes the current
 * position, and a repeat turns that stack into a path and ends the parse.
 */
#include "platform/core/JsonKeys.h"

#include <nlohmann/json.hpp>
#include <set>
#include <vector>

namespace engine {
namespace {

// Follows the parse without building anything: a frame per open object or list, with the keys seen so
// far (an object) or the index of the next element (a list).
class DoubledKeys final : public nlohmann::json_sax<nlohmann::json> {
public:
    std::optional<std::string> found;

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override { return open(false); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& k) override {
        Frame& f = frames_.back();
        f.key = k;
        // The frame's key is stored before this test because path() reads it to name the repeat.
        // Returning false then stops the parser, so a later repeat can't overwrite the first.
        if (!f.keys.insert(k).second) {
            found = path();
            return false;
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    struct Frame {
        bool list = false;
        std::size_t index = 0;
        std::string key;
        std::set<std::string> keys;
    };

    // Where the value about to be read sits.
    std::string path() const {
        std::string out;
        for (const Frame& f : frames_) {
            if (f.list) {
                out += "[" + std::to_string(f.index) + "]";
            } else {
                // With two elements of levels finished and the third open, the frames give
                // "levels", "[2]" and ".fogDensity". The dot is left out only while the path is
                // still empty.
                out += (out.empty() ? "" : ".") + f.key;
            }
        }
        return out;
    }
    // Runs once a value is complete, so during an element the index is still its own, counted from
    // 0.
    bool value() {
        if (!frames_.empty() && frames_.back().list) ++frames_.back().index;
        return true;
    }
    bool open(bool list) {
        frames_.push_back({list, 0, {}, {}});
        return true;
    }
    bool close() {
        // Pop first: the closed object or list is itself an element, and value() must advance the
        // list around it.
        frames_.pop_back();
        return value();
    }

    std::vector<Frame> frames_;
};

}  // namespace

std::optional<std::string> firstDoubledKey(std::string_view json) {
    DoubledKeys keys;
    try {
        nlohmann::json::sax_parse(json, &keys);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return keys.found;
}

}  // namespace engine
