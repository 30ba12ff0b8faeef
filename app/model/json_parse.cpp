#include "model/json_parse.h"

#include "utils/parallel_chunks.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <array>
#include <atomic>
#include <optional>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// Below these one thread is done before the scan and the hand-over pay off.
constexpr std::size_t splitFromBytes = 256 * 1024;
constexpr std::size_t elementsPerJob = 128;
constexpr std::size_t bulkElements = 2 * elementsPerJob;

Json parsedWhole(std::string_view text)
{
    return Json::parse(text.begin(), text.end(), nullptr, false);
}

bool isJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isJsonSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isJsonSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// What the scan of the structure stops at outside strings.
bool isStructural(char c)
{
    static constexpr auto table = [] {
        std::array<bool, 256> stops{};
        for (const char stop : std::string_view("\"{}[],"))
            stops[static_cast<unsigned char>(stop)] = true;
        return stops;
    }();
    return table[static_cast<unsigned char>(c)];
}

// Where the string whose text starts at `begin` ends: the first quote not
// escaped by an odd run of backslashes; npos when it never ends.
std::size_t closingQuote(std::string_view text, std::size_t begin)
{
    for (std::size_t quote = text.find('"', begin); quote != std::string_view::npos; quote = text.find('"', quote + 1)) {
        std::size_t backslashes = 0;
        while (quote - backslashes > begin && text[quote - backslashes - 1] == '\\')
            ++backslashes;
        if (backslashes % 2 == 0)
            return quote;
    }
    return std::string_view::npos;
}

// A byte order mark, which the parser skips only at the start of its input,
// starts no value: such an element is left to the whole parse.
bool startsValue(std::string_view element)
{
    return !element.empty() && std::string_view("{[\"-0123456789tfn").find(element.front()) != std::string_view::npos;
}

// The array whose elements are parsed apart: the text's own top-level array,
// or one that a member of its top-level object holds (then the member's key);
// the bounds of the array's content and of each element.
struct BulkArray {
    std::optional<std::string_view> key;
    std::size_t topLevelKeys = 0;
    std::size_t contentBegin = 0;
    std::size_t contentEnd = 0;
    std::vector<std::string_view> elements;
};

// That array (the largest member's), found from the brackets, strings and
// commas alone; whether the pieces are JSON is the parser's to say. None
// where the brackets do not match or the member's key is escaped (then
// where the elements belong is not plain).
std::optional<BulkArray> bulkArray(std::string_view text)
{
    std::vector<char> open;
    std::vector<std::string_view> keys;
    std::optional<BulkArray> largest;
    BulkArray current;
    // How many brackets are open, its own included, where an array is one
    // to split: 1 for the top-level array, 2 for a member's.
    std::size_t elementDepth = 0;
    bool expectKey = false;
    bool piecesStartValues = true;
    std::size_t elementBegin = 0;
    const auto closeElement = [&](std::size_t end) {
        const std::string_view element = trimmed(text.substr(elementBegin, end - elementBegin));
        piecesStartValues = piecesStartValues && startsValue(element);
        current.elements.push_back(element);
        elementBegin = end + 1;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!isStructural(text[i]))
            continue;
        const char c = text[i];
        switch (c) {
        case '"': {
            const std::size_t begin = i + 1;
            i = closingQuote(text, begin);
            if (i == std::string_view::npos)
                return std::nullopt;
            if (expectKey && open.size() == 1) {
                keys.push_back(text.substr(begin, i - begin));
                expectKey = false;
            }
            break;
        }
        case '{':
        case '[':
            open.push_back(c);
            if (open.size() == 1) {
                elementDepth = c == '[' ? 1 : 2;
                expectKey = c == '{';
            }
            if (open.size() == elementDepth && c == '[') {
                if (elementDepth == 2 && keys.empty())
                    return std::nullopt;
                current = BulkArray{};
                if (elementDepth == 2)
                    current.key = keys.back();
                current.contentBegin = i + 1;
                elementBegin = i + 1;
            }
            break;
        case '}':
        case ']':
            if (open.empty() || open.back() != (c == '}' ? '{' : '['))
                return std::nullopt;
            if (open.size() == elementDepth && c == ']') {
                current.contentEnd = i;
                if (!trimmed(text.substr(current.contentBegin, i - current.contentBegin)).empty())
                    closeElement(i);
                if (!largest || current.contentEnd - current.contentBegin > largest->contentEnd - largest->contentBegin)
                    largest = std::move(current);
            }
            open.pop_back();
            // What follows the top-level value is the parser's to judge.
            if (open.empty())
                i = text.size();
            break;
        case ',':
            if (open.size() == 1 && elementDepth == 2)
                expectKey = true;
            else if (open.size() == elementDepth && open.back() == '[')
                closeElement(i);
            break;
        default:
            break;
        }
    }
    if (!largest || !piecesStartValues)
        return std::nullopt;
    // An escaped key names its member only once decoded; the rest's parse
    // tells repeated keys (escaped twins included) from the keys counted here.
    if (largest->key && largest->key->find('\\') != std::string_view::npos)
        return std::nullopt;
    largest->topLevelKeys = keys.size();
    return largest;
}

// Each element parsed, in order; none where one is not JSON.
std::vector<Json> parsedElements(const std::vector<std::string_view> &texts)
{
    std::vector<Json> parsed(texts.size());
    std::atomic<bool> failed = false;
    forEachChunk(texts.size(), elementsPerJob, [&](std::size_t first, std::size_t end) {
        for (std::size_t k = first; k < end && !failed.load(std::memory_order_relaxed); ++k) {
            parsed[k] = parsedWhole(texts[k]);
            if (parsed[k].is_discarded())
                failed = true;
        }
    });
    if (failed)
        return {};
    return parsed;
}

} // namespace

Json parseJson(std::string_view text, JsonParseRoute *route)
{
    if (route)
        *route = JsonParseRoute::whole;
    // The parser takes a NUL byte for the end of its input: in an element
    // parsed alone it would end the element, in the whole text the text.
    if (text.size() < splitFromBytes || text.find('\0') != std::string_view::npos)
        return parsedWhole(text);
    std::optional<BulkArray> array = bulkArray(text);
    if (!array || array->elements.size() < bulkElements)
        return parsedWhole(text);
    // The text with the array emptied, then the elements put back in.
    std::string rest;
    rest.reserve(text.size() - (array->contentEnd - array->contentBegin));
    rest.append(text.substr(0, array->contentBegin)).append(text.substr(array->contentEnd));
    Json whole = parsedWhole(rest);
    if (whole.is_discarded()) {
        if (route)
            *route = JsonParseRoute::split;
        return whole;
    }
    Json *target = &whole;
    if (array->key) {
        // A repeated key leaves fewer members than keys; which of its
        // values counts is the whole parse's to say.
        const auto member = whole.size() == array->topLevelKeys ? whole.find(std::string(*array->key)) : whole.end();
        target = member == whole.end() ? nullptr : &*member;
    }
    if (!target || !target->is_array() || !target->empty())
        return parsedWhole(text);
    if (route)
        *route = JsonParseRoute::split;
    std::vector<Json> elements = parsedElements(array->elements);
    if (elements.empty())
        return Json(Json::value_t::discarded);
    target->get_ref<Json::array_t &>() = std::move(elements);
    return whole;
}

void releaseInBackground(Json &&value)
{
    const auto isBulk = [](const Json &member) { return member.is_array() && member.size() >= bulkElements; };
    const bool holdsBulk = isBulk(value) || (value.is_object() && std::any_of(value.begin(), value.end(), isBulk));
    Json released = std::move(value);
    if (holdsBulk)
        (void)QtConcurrent::run([held = std::move(released)] {});
}
