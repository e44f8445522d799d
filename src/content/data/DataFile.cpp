#include "content/data/DataFile.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace content {

using nlohmann::json;

std::string DataError::message() const {
    std::string m = file;
    if (!field.empty()) m += ": field \"" + field + "\"";
    return m + ": " + problem;
}

void DataNode::fail(const std::string& problem) const {
    if (!error_->has_value()) *error_ = DataError{file_, path_, problem};
}

bool DataNode::has(const std::string& key) const {
    return value_ && value_->is_object() && value_->contains(key);
}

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

std::vector<DataNode> DataNode::elements() const {
    std::vector<DataNode> out;
    if (!value_) return out;
    for (std::size_t i = 0; i < value_->size(); ++i)
        out.push_back({&(*value_)[i], file_, path_ + "[" + std::to_string(i) + "]", error_});
    return out;
}

float DataNode::number() const {
    if (!value_) return 0.0f;
    if (!value_->is_number()) {
        fail("must be a number");
        return 0.0f;
    }
    const double v = value_->get<double>();
    if (!std::isfinite(v) || std::fabs(v) > 3.0e38) {
        fail("must be a finite number");
        return 0.0f;
    }
    return static_cast<float>(v);
}

int DataNode::integer(const std::string& key) const {
    DataNode n = field(key);
    if (!n.value_) return 0;
    if (!n.value_->is_number_integer()) {
        n.fail("must be a whole number");
        return 0;
    }
    const auto v = n.value_->get<long long>();
    if (v < -1000000000LL || v > 1000000000LL) {
        n.fail("is out of range");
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

std::vector<float> DataNode::numbers(std::size_t count) const {
    std::vector<float> out(count, 0.0f);
    if (!value_) return out;
    if (!value_->is_array() || value_->size() != count) {
        fail("must be a list of " + std::to_string(count) + " numbers");
        return out;
    }
    for (std::size_t i = 0; i < count; ++i)
        out[i] = DataNode{&(*value_)[i], file_, path_ + "[" + std::to_string(i) + "]", error_}.number();
    return out;
}

engine::Color DataNode::color(const std::string& key) const {
    auto v = numbers(key, 4);
    for (float c : v)
        if (c < 0.0f || c > 1.0f) {
            field(key).fail("colour channels must lie between 0 and 1");
            break;
        }
    return {v[0], v[1], v[2], v[3]};
}

engine::Vec2 DataNode::vec2(const std::string& key) const {
    auto v = numbers(key, 2);
    return {v[0], v[1]};
}

engine::Vec3 DataNode::vec3(const std::string& key) const {
    return field(key).vec3();
}

engine::Vec3 DataNode::vec3() const {
    auto v = numbers(3);
    return {v[0], v[1], v[2]};
}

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

ParsedFile parseFile(const std::string& path) {
    ParsedFile result;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.error = DataError{path, "", "cannot be read (missing or not a file)"};
        return result;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    try {
        result.json = json::parse(buffer.str());
    } catch (const json::parse_error& e) {
        result.error = DataError{path, "", std::string("is not valid JSON (") + e.what() + ")"};
        return result;
    }
    if (!result.json.is_object()) result.error = DataError{path, "", "must hold a JSON object"};
    return result;
}

}  // namespace content
