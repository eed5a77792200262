// The little JSON the driver speaks: a writer for the dump and a reader for `expect`.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sd {

// Appends one JSON value to a string, putting the commas itself. Numbers that are not
// finite are written as null.
class JsonWriter {
  public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // The name of the next member of the open object.
    void Key(std::string_view key);

    void Null();
    void Bool(bool b);
    void Int(std::int64_t i);
    void UInt(std::uint64_t i);
    void Float(float f);  // shortest text that reads back as the same float
    void Double(double d);
    void String(std::string_view s);
    void Strings(const std::vector<std::string>& list);

    // Key and value in one call.
    template <class T>
    void Member(std::string_view key, const T& value) {
        Key(key);
        Put(value);
    }
    void MemberObject(std::string_view key) {
        Key(key);
        BeginObject();
    }

  private:
    void Put(bool b) { Bool(b); }
    void Put(int i) { Int(i); }
    void Put(std::int64_t i) { Int(i); }
    void Put(std::size_t i) { Int(std::int64_t(i)); }
    void Put(float f) { Float(f); }
    void Put(double d) { Double(d); }
    void Put(std::string_view s) { String(s); }
    void Put(const std::string& s) { String(s); }
    void Put(const char* s) { String(s); }
    void Put(const std::vector<std::string>& l) { Strings(l); }
    void BeforeValue();

    std::string& out_;
    std::vector<bool> first_;  // one per open object or array: no member written yet
    bool afterKey_ = false;
};

// Writes `s` as a quoted JSON string.
void AppendJsonString(std::string& out, std::string_view s);

struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<JsonValue> items;  // arrays
    // Objects, in order. The braces let clang with libstdc++ compile this while JsonValue is
    // still incomplete.
    std::vector<std::pair<std::string, JsonValue>> members{};

    const JsonValue* Find(std::string_view key) const;
    // Compact JSON text of this value.
    std::string ToString() const;
};

bool operator==(const JsonValue& a, const JsonValue& b);

// Reads one JSON value filling the whole of `text` (blanks around it allowed). Nesting is
// limited so that odd input cannot exhaust the stack.
bool ParseJson(std::string_view text, JsonValue& out, std::string& err);

}  // namespace sd
