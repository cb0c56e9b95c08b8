/*
 * Parses a movie document with nlohmann::json and turns parse errors, overflowing numbers and
 * repeated keys into MovieError with the document name and a line/column or JSON pointer. JsonNode
 * pairs a json value with its file and pointer, and each typed accessor fails with that location.
 * array, find and members extend the pointer as they derive child nodes, so a deep failure names
 * its full path. JsonObject adds member lookup, whitelisting and fallbacks on top of JsonNode.
 */
#include "content/JsonReader.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

#include "content/MovieDocument.h"

namespace content {

using nlohmann::json;

namespace {

// Follows the parser's events to know the pointer of every key, and remembers the first key an
// object repeats (the parser itself would silently keep the last one).
class RepeatedKeyFinder {
public:
    // Keeps a stack with one Level per open object or array. A closing container is popped and
    // then counted as one finished element of its parent. Returning true keeps every parsed value.
    bool onEvent(json::parse_event_t event, const json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
                levels_.emplace_back(true);
                break;
            case json::parse_event_t::array_start:
                levels_.emplace_back(false);
                break;
            case json::parse_event_t::key:
                onKey(parsed.get<std::string>());
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                levels_.pop_back();
                onValueDone();
                break;
            case json::parse_event_t::value:
                onValueDone();
                break;
        }
        return true;
    }

    const std::optional<std::string>& repeatedKey() const { return repeated_; }

private:
    struct Level {
        explicit Level(bool object) : isObject(object) {}
        bool isObject;
        std::set<std::string> keys;
        std::string key;
        std::size_t index = 0;  // arrays: elements completed so far
    };

    void onKey(std::string key) {
        Level& level = levels_.back();
        level.key = std::move(key);
        // Only the first repeat is kept, and its pointer ends with the repeated key. For example,
        // {"a":1,"a":2} gives "/a".
        if (!level.keys.insert(level.key).second && !repeated_) repeated_ = pointer();
    }

    void onValueDone() {
        // Only arrays count finished values, so while a value is being parsed, an array's index is
        // that value's position. For example, [1, {"k":0,"k":1}] reports "/1/k".
        if (!levels_.empty() && !levels_.back().isObject) ++levels_.back().index;
    }

    std::string pointer() const {
        std::string out;
        for (const Level& level : levels_)
            out += "/" + (level.isObject ? pointerStep(level.key) : std::to_string(level.index));
        return out;
    }

    std::vector<Level> levels_;
    std::optional<std::string> repeated_;
};

// "line L, column C" of a byte offset, counting columns in characters rather than UTF-8 bytes.
std::string lineAndColumn(std::string_view text, std::size_t offset) {
    // The offset is clamped to the text. UTF-8 continuation bytes (10xxxxxx) do not advance the
    // column, so a two-byte "é" counts as one column.
    offset = std::min(offset, text.size());
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xc0) != 0x80) {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser's message without its own prefix and position, which we replace with ours.
std::string parserMessage(const std::string& what) {
    // Skips past the first ": " after "column " to drop the parser's own position. If either is
    // missing, the whole message is kept.
    std::size_t at = what.find("column ");
    if (at != std::string::npos) at = what.find(": ", at);
    if (at == std::string::npos) return what;
    return what.substr(at + 2);
}

[[noreturn]] void failSyntax(const MovieDocument& document, std::size_t offset, const std::string& message) {
    throw MovieError(document.name + ": " + lineAndColumn(document.text, offset) + ": " + message);
}

// A number too large for a double is reported without a position; find the literal it names.
[[noreturn]] void failOverflow(const MovieDocument& document, const std::string& what) {
    // Takes the text between the first and last single quote as the literal and reports its first
    // occurrence. When nothing is found, the position is the end of the text.
    std::size_t open = what.find('\'');
    std::size_t close = what.rfind('\'');
    std::size_t offset = document.text.size();
    if (open != std::string::npos && close > open) {
        std::size_t found = document.text.find(what.substr(open + 1, close - open - 1));
        if (found != std::string::npos) offset = found;
    }
    failSyntax(document, offset, "number out of range");
}

std::string describeRange(double min, double max) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // An infinite bound switches the wording: min 0 with max infinity reads "at least 0".
    if (max == kInf) return "at least " + formatNumber(min);
    if (min == -kInf) return "at most " + formatNumber(max);
    return "from " + formatNumber(min) + " to " + formatNumber(max);
}

}  // namespace

json parseDocument(const MovieDocument& document) {
    RepeatedKeyFinder finder;
    json::parser_callback_t callback = [&finder](int, json::parse_event_t event, json& parsed) {
        return finder.onEvent(event, parsed);
    };
    json value;
    try {
        value = json::parse(document.text, callback);
    } catch (const json::parse_error& e) {
        // Subtracting one turns the parser's byte count into an offset, and a byte of 0 stays 0
        // instead of wrapping the unsigned value.
        failSyntax(document, e.byte == 0 ? 0 : e.byte - 1, parserMessage(e.what()));
    } catch (const json::out_of_range& e) {
        failOverflow(document, e.what());
    }
    // Repeated keys are checked only after a successful parse, so a syntax error in the same
    // document is reported first.
    if (finder.repeatedKey())
        throw MovieError(document.name + ": " + *finder.repeatedKey() + ": repeated key");
    return value;
}

std::string pointerStep(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string formatNumber(double value) {
    char buffer[32];
    // %.10g keeps ten significant digits: 0.1 prints "0.1" and 1e20 prints "1e+20".
    std::snprintf(buffer, sizeof buffer, "%.10g", value);
    return buffer;
}

void JsonNode::fail(const std::string& message) const {
    // The root node has an empty pointer, which is shown as "/".
    throw MovieError(file() + ": " + (pointer_.empty() ? "/" : pointer_) + ": " + message);
}

double JsonNode::number() const {
    if (!value_->is_number()) fail(std::string("expected a number, not ") + value_->type_name());
    return value_->get<double>();
}

double JsonNode::number(double min, double max) const {
    double value = number();
    if (value < min || value > max)
        fail(formatNumber(value) + " is out of range: must be " + describeRange(min, max));
    return value;
}

std::int64_t JsonNode::integer64(std::int64_t min, std::int64_t max) const {
    double value = number();
    // A float is accepted when whole, so 3.0 becomes 3 and 3.5 fails. Integer JSON values are read
    // directly as int64 rather than through the double, which keeps large values exact.
    if (value_->is_number_float() && std::floor(value) != value)
        fail("expected a whole number, not " + formatNumber(value));
    if (value < double(min) || value > double(max))
        fail(formatNumber(value) + " is out of range: must be " + describeRange(double(min), double(max)));
    return value_->is_number_float() ? static_cast<std::int64_t>(value) : value_->get<std::int64_t>();
}

// The int bounds are checked before the narrowing cast, so the value always fits.
int JsonNode::integer(int min, int max) const { return static_cast<int>(integer64(min, max)); }

bool JsonNode::boolean() const {
    if (!value_->is_boolean()) fail(std::string("expected true or false, not ") + value_->type_name());
    return value_->get<bool>();
}

const std::string& JsonNode::string() const {
    if (!value_->is_string()) fail(std::string("expected a string, not ") + value_->type_name());
    return value_->get_ref<const std::string&>();
}

const std::string& JsonNode::nonEmptyString() const {
    const std::string& text = string();
    if (text.empty()) fail("must not be empty");
    return text;
}

std::vector<JsonNode> JsonNode::array() const {
    if (!value_->is_array()) fail(std::string("expected an array, not ") + value_->type_name());
    std::vector<JsonNode> elements;
    for (std::size_t i = 0; i < value_->size(); ++i)
        elements.emplace_back((*value_)[i], *file_, pointer_ + "/" + std::to_string(i));
    return elements;
}

std::vector<JsonNode> JsonNode::array(std::size_t count) const {
    std::vector<JsonNode> elements = array();
    if (elements.size() != count)
        fail("expected " + std::to_string(count) + " elements, not " + std::to_string(elements.size()));
    return elements;
}

std::vector<double> JsonNode::numbers(std::size_t count) const {
    std::vector<double> values;
    // The count is checked first, then each element must be a number, and a failure points at that
    // element.
    for (const JsonNode& element : array(count)) values.push_back(element.number());
    return values;
}

JsonObject JsonNode::anyObject() const {
    if (!value_->is_object()) fail(std::string("expected an object, not ") + value_->type_name());
    return JsonObject(*this);
}

// Each member key must appear in at least one of the given lists. The first unknown member fails
// at its own pointer.
JsonObject JsonNode::object(std::initializer_list<std::span<const std::string_view>> memberLists) const {
    JsonObject object = anyObject();
    for (const auto& [key, member] : object.members()) {
        bool known = false;
        for (std::span<const std::string_view> list : memberLists)
            for (std::string_view allowed : list) known = known || allowed == key;
        if (!known) member.fail("unknown member \"" + key + "\"");
    }
    return object;
}

bool JsonObject::has(std::string_view key) const { return node_.json().contains(key); }

std::optional<JsonNode> JsonObject::find(std::string_view key) const {
    auto it = node_.json().find(key);
    if (it == node_.json().end()) return std::nullopt;
    // The key is escaped with pointerStep before it is appended, so "a/b" becomes "~1" inside the
    // pointer.
    return JsonNode(*it, node_.file(), node_.pointer() + "/" + pointerStep(key));
}

JsonNode JsonObject::get(std::string_view key) const {
    std::optional<JsonNode> member = find(key);
    // A missing member is reported at the object's own pointer, since the member has none.
    if (!member) fail("missing member \"" + std::string(key) + "\"");
    return *member;
}

std::vector<std::pair<std::string, JsonNode>> JsonObject::members() const {
    std::vector<std::pair<std::string, JsonNode>> out;
    for (auto it = node_.json().begin(); it != node_.json().end(); ++it)
        out.emplace_back(it.key(),
                         JsonNode(it.value(), node_.file(), node_.pointer() + "/" + pointerStep(it.key())));
    return out;
}

// The fallback applies only when the member is absent; a present member of the wrong type still
// fails.
double JsonObject::number(std::string_view key, double fallback) const {
    std::optional<JsonNode> member = find(key);
    return member ? member->number() : fallback;
}

double JsonObject::number(std::string_view key, double fallback, double min, double max) const {
    std::optional<JsonNode> member = find(key);
    return member ? member->number(min, max) : fallback;
}

int JsonObject::integer(std::string_view key, int fallback, int min, int max) const {
    std::optional<JsonNode> member = find(key);
    return member ? member->integer(min, max) : fallback;
}

bool JsonObject::boolean(std::string_view key, bool fallback) const {
    std::optional<JsonNode> member = find(key);
    return member ? member->boolean() : fallback;
}

std::string JsonObject::string(std::string_view key, const std::string& fallback) const {
    std::optional<JsonNode> member = find(key);
    return member ? member->string() : fallback;
}

}  // namespace content
