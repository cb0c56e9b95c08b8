#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace content {

struct MovieDocument;
class JsonObject;

// Parses one document. Syntax errors and repeated keys throw MovieError: the first as
// "file: line L, column C: message", the second with the JSON pointer of the repeated key.
nlohmann::json parseDocument(const MovieDocument& document);

// A JSON pointer step: "~" and "/" inside a key are escaped as "~0" and "~1".
std::string pointerStep(std::string_view key);

// Numbers in messages: as short as they can be, "2.5" rather than "2.500000".
std::string formatNumber(double value);

// A value inside a document, knowing where it sits so that every complaint names the place.
// Getters check the type (and range) and throw MovieError "file: pointer: message".
class JsonNode {
public:
    JsonNode(const nlohmann::json& value, const std::string& file, std::string pointer)
        : value_(&value), file_(&file), pointer_(std::move(pointer)) {}

    const nlohmann::json& json() const { return *value_; }
    const std::string& file() const { return *file_; }
    const std::string& pointer() const { return pointer_; }
    [[noreturn]] void fail(const std::string& message) const;

    double number() const;
    double number(double min, double max) const;  // inclusive
    int integer(int min, int max) const;          // a whole number, inclusive range
    std::int64_t integer64(std::int64_t min, std::int64_t max) const;
    bool boolean() const;
    const std::string& string() const;
    const std::string& nonEmptyString() const;
    std::vector<JsonNode> array() const;
    std::vector<JsonNode> array(std::size_t count) const;  // exactly `count` elements
    std::vector<double> numbers(std::size_t count) const;  // exactly `count` numbers
    // An object whose members all come from the lists; any other key is reported at its own pointer,
    // so a misspelt member is caught rather than ignored.
    JsonObject object(std::initializer_list<std::span<const std::string_view>> memberLists) const;
    // Any object; for maps such as labels whose keys are the movie's own names.
    JsonObject anyObject() const;

private:
    const nlohmann::json* value_;
    const std::string* file_;
    std::string pointer_;
};

// The members of a checked object, looked up by name.
class JsonObject {
public:
    explicit JsonObject(JsonNode node) : node_(std::move(node)) {}

    const JsonNode& node() const { return node_; }
    [[noreturn]] void fail(const std::string& message) const { node_.fail(message); }

    bool has(std::string_view key) const;
    std::optional<JsonNode> find(std::string_view key) const;
    JsonNode get(std::string_view key) const;  // required member
    std::vector<std::pair<std::string, JsonNode>> members() const;

    double number(std::string_view key, double fallback) const;
    double number(std::string_view key, double fallback, double min, double max) const;
    int integer(std::string_view key, int fallback, int min, int max) const;
    bool boolean(std::string_view key, bool fallback) const;
    std::string string(std::string_view key, const std::string& fallback) const;

private:
    JsonNode node_;
};

}  // namespace content
