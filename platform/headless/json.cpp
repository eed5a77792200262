/*
 * Writes JSON text piece by piece into a string, and parses JSON text into a tree of values that
 * can be searched, compared and written back. JsonWriter keeps a stack with one flag per open
 * container, from which it decides where commas go, so callers must nest their begin and end calls
 * and give a key before each object member. Parsing goes through ParseJson to a recursive-descent
 * Reader that moves one offset through the text and stops at the first error. JsonValue::ToString
 * closes the circle by walking a tree and replaying it into a JsonWriter.
 */
#include "platform/headless/json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sd {

namespace {

// The length of the well-formed UTF-8 sequence at `s[i]` (a byte of 0x80 or more), or 0.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    // Bytes are read as unsigned, since a plain char may be signed and would then fail the range
    // tests below.
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    // 0xC0 and 0xC1 could only start overlong two-byte forms, so the leads begin at 0xC2.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;  // no overlong forms
        if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    // The length test comes first, so a sequence cut off by the end of the text is refused before
    // its second byte is read. E2 82 AC passes with 3, while E2 82 alone gives 0.
    if (i + n > s.size() || b(i + 1) < lo || b(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if ((b(i + k) & 0xC0) != 0x80) return 0;
    return n;
}

}  // namespace

// Appends to `out` without clearing it, quotes included. Each turn of the loop handles one byte,
// or one whole UTF-8 sequence.
void AppendJsonString(std::string& out, std::string_view s) {
    out += '"';
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(c));
                    out += buf;
                } else if (c >= 0x80) {
                    // Well-formed UTF-8 passes through; a stray byte (a damaged save) becomes
                    // U+FFFD, so the dump stays valid UTF-8 whatever the store holds.
                    if (std::size_t n = Utf8Length(s, i); n > 0) {
                        out.append(s.substr(i, n));
                        i += n;
                        // `i` already stands behind the sequence, so the increment after the
                        // switch must be skipped.
                        continue;
                    }
                    out += "\\ufffd";
                } else {
                    out += char(c);
                }
        }
        ++i;
    }
    out += '"';
}

// Called before each key or value to place the comma. The top of first_ is true until the
// innermost container gets its first entry. For {"a":1,"b":2}, key a clears the flag, 1 only uses
// up afterKey_, and key b finds the flag false and writes the comma. At top level the stack is
// empty and no comma is written.
void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back()) out_ += ',';
        first_.back() = false;
    }
}

void JsonWriter::BeginObject() {
    BeforeValue();
    out_ += '{';
    // Pushed after BeforeValue, so that the comma is counted for the enclosing container and not
    // for the new one.
    first_.push_back(true);
}

void JsonWriter::EndObject() {
    out_ += '}';
    // Popping an empty vector is undefined, so an end call without a begin leaves the stack alone.
    if (!first_.empty()) first_.pop_back();
}

void JsonWriter::BeginArray() {
    BeforeValue();
    out_ += '[';
    first_.push_back(true);
}

void JsonWriter::EndArray() {
    out_ += ']';
    if (!first_.empty()) first_.pop_back();
}

// The key takes the comma, and afterKey_ then tells the next value to follow the colon without
// one.
void JsonWriter::Key(std::string_view key) {
    BeforeValue();
    AppendJsonString(out_, key);
    out_ += ':';
    afterKey_ = true;
}

void JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
}

void JsonWriter::Bool(bool b) {
    BeforeValue();
    out_ += b ? "true" : "false";
}

void JsonWriter::Int(std::int64_t i) {
    BeforeValue();
    out_ += std::to_string(i);
}

void JsonWriter::UInt(std::uint64_t i) {
    BeforeValue();
    out_ += std::to_string(i);
}

void JsonWriter::Float(float f) {
    // JSON has no NaN or infinity, so they are written as null. This returns before BeforeValue
    // because Null calls it itself; calling it twice would add a stray comma.
    if (!std::isfinite(f)) return Null();
    BeforeValue();
    char buf[32];
    // The fewest digits that read back as the same float: 0.1f prints as 0.1.
    for (int digits = 6; digits <= 9; ++digits) {
        // Nine significant digits are enough to restore any float, so the loop ends with an exact
        // text at the latest there. 16777216 fails with 6 and 7 digits and is exact with 8.
        std::snprintf(buf, sizeof buf, "%.*g", digits, double(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    out_ += buf;
}

void JsonWriter::Double(double d) {
    if (!std::isfinite(d)) return Null();
    BeforeValue();
    char buf[40];
    // Same search as in Float, but a double may need up to 17 digits: 0.1 + 0.2 needs all of them
    // to read back as 0.30000000000000004.
    for (int digits = 6; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, d);
        if (std::strtod(buf, nullptr) == d) break;
    }
    out_ += buf;
}

void JsonWriter::String(std::string_view s) {
    BeforeValue();
    AppendJsonString(out_, s);
}

void JsonWriter::Strings(const std::vector<std::string>& list) {
    BeginArray();
    for (const std::string& s : list)
        String(s);
    EndArray();
}

// Linear search; with duplicate names the first one wins. The pointer leads into `members`, so it
// holds only until that list changes.
const JsonValue* JsonValue::Find(std::string_view key) const {
    for (const auto& [k, v] : members)
        if (k == key) return &v;
    return nullptr;
}

namespace {

// Replays a value into the writer, calling itself for children. Members go out in stored order,
// duplicates included.
void Write(const JsonValue& v, JsonWriter& w) {
    switch (v.kind) {
        case JsonValue::Kind::Null:
            w.Null();
            break;
        case JsonValue::Kind::Bool:
            w.Bool(v.boolean);
            break;
        case JsonValue::Kind::Number:
            w.Double(v.number);
            break;
        case JsonValue::Kind::String:
            w.String(v.text);
            break;
        case JsonValue::Kind::Array:
            w.BeginArray();
            for (const JsonValue& i : v.items)
                Write(i, w);
            w.EndArray();
            break;
        case JsonValue::Kind::Object:
            w.BeginObject();
            for (const auto& [k, m] : v.members) {
                w.Key(k);
                Write(m, w);
            }
            w.EndObject();
            break;
    }
}

// Bounds the recursion of Value, Array and Object, and so the stack used by deeply nested input.
// The outermost value has depth 0.
constexpr int kMaxDepth = 64;

// Each method starts at p_ and leaves it behind what it consumed. The parsing methods return false
// on failure, and callers pass that straight up. The text is only viewed, so it must outlive the
// reader.
class Reader {
  public:
    explicit Reader(std::string_view t) : t_(t) {}

    bool Document(JsonValue& out, std::string& err) {
        Blanks();
        if (!Value(out, 0)) {
            err = error_;
            return false;
        }
        Blanks();
        // One value must fill the whole text: "1 2" is refused at offset 2.
        if (p_ != t_.size()) {
            err = "unexpected text after the value at offset " + std::to_string(p_);
            return false;
        }
        return true;
    }

  private:
    bool Fail(const char* what) {
        // Only the first message is kept, with the offset reached at that moment. Returning false
        // lets callers write `return Fail(...)`.
        if (error_.empty()) error_ = std::string(what) + " at offset " + std::to_string(p_);
        return false;
    }
    void Blanks() {
        while (p_ < t_.size() &&
               (t_[p_] == ' ' || t_[p_] == '\t' || t_[p_] == '\n' || t_[p_] == '\r'))
            ++p_;
    }
    bool Eat(char c) {
        if (p_ < t_.size() && t_[p_] == c) {
            ++p_;
            return true;
        }
        return false;
    }
    bool Word(std::string_view w) {
        if (t_.substr(p_, w.size()) != w) return false;
        p_ += w.size();
        return true;
    }

    // Picks the parser by the first character, with blanks already skipped by the caller. Whatever
    // is no other kind goes to Number, so a stray letter ends as "bad value".
    bool Value(JsonValue& v, int depth) {
        if (depth > kMaxDepth) return Fail("nested too deeply");
        if (p_ >= t_.size()) return Fail("missing value");
        char c = t_[p_];
        if (c == '{') return Object(v, depth);
        if (c == '[') return Array(v, depth);
        if (c == '"') {
            v.kind = JsonValue::Kind::String;
            return String(v.text);
        }
        if (Word("true")) {
            v.kind = JsonValue::Kind::Bool;
            v.boolean = true;
            return true;
        }
        if (Word("false")) {
            v.kind = JsonValue::Kind::Bool;
            v.boolean = false;
            return true;
        }
        if (Word("null")) {
            v.kind = JsonValue::Kind::Null;
            return true;
        }
        return Number(v);
    }

    // Checks the form by hand before converting, because strtod alone would also take hex, "inf"
    // and "nan". "1." and "1e" are refused for lack of digits.
    bool Number(JsonValue& v) {
        std::size_t start = p_;
        auto digits = [&] {
            std::size_t s = p_;
            while (p_ < t_.size() && t_[p_] >= '0' && t_[p_] <= '9')
                ++p_;
            return p_ > s;
        };
        Eat('-');
        if (!digits()) return Fail("bad value");
        if (Eat('.') && !digits()) return Fail("bad number");
        if (p_ < t_.size() && (t_[p_] == 'e' || t_[p_] == 'E')) {
            ++p_;
            if (!Eat('+')) Eat('-');
            if (!digits()) return Fail("bad number");
        }
        // strtod needs a terminated string, which a view into the text does not give.
        std::string text(t_.substr(start, p_ - start));
        v.kind = JsonValue::Kind::Number;
        v.number = std::strtod(text.c_str(), nullptr);
        return true;
    }

    // Encodes one code point in one to four bytes, six bits in each continuation byte: 0xe9
    // becomes C3 A9.
    static void AppendUtf8(std::string& s, unsigned cp) {
        if (cp < 0x80) {
            s += char(cp);
        } else if (cp < 0x800) {
            s += char(0xc0 | (cp >> 6));
            s += char(0x80 | (cp & 0x3f));
        } else if (cp < 0x10000) {
            s += char(0xe0 | (cp >> 12));
            s += char(0x80 | ((cp >> 6) & 0x3f));
            s += char(0x80 | (cp & 0x3f));
        } else {
            s += char(0xf0 | (cp >> 18));
            s += char(0x80 | ((cp >> 12) & 0x3f));
            s += char(0x80 | ((cp >> 6) & 0x3f));
            s += char(0x80 | (cp & 0x3f));
        }
    }

    bool Hex4(unsigned& out) {
        // Checked once for all four digits, so the loop can read without testing the end.
        if (p_ + 4 > t_.size()) return Fail("short \\u escape");
        out = 0;
        for (int i = 0; i < 4; ++i) {
            char c = t_[p_++];
            out <<= 4;
            if (c >= '0' && c <= '9')
                out |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f')
                out |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                out |= unsigned(c - 'A' + 10);
            else
                return Fail("bad \\u escape");
        }
        return true;
    }

    // Expects p_ on the opening quote and skips it unchecked, so callers test for it first.
    // Decodes escapes into `s`.
    bool String(std::string& s) {
        ++p_;  // the opening quote
        s.clear();
        while (true) {
            if (p_ >= t_.size()) return Fail("unterminated string");
            char c = t_[p_++];
            if (c == '"') return true;
            // Without the cast, bytes of 0x80 and up would be negative where char is signed, and
            // be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in string");
            if (c != '\\') {
                s += c;
                continue;
            }
            if (p_ >= t_.size()) return Fail("unterminated string");
            char e = t_[p_++];
            switch (e) {
                case '"':
                    s += '"';
                    break;
                case '\\':
                    s += '\\';
                    break;
                case '/':
                    s += '/';
                    break;
                case 'b':
                    s += '\b';
                    break;
                case 'f':
                    s += '\f';
                    break;
                case 'n':
                    s += '\n';
                    break;
                case 'r':
                    s += '\r';
                    break;
                case 't':
                    s += '\t';
                    break;
                case 'u': {
                    unsigned cp = 0;
                    if (!Hex4(cp)) return false;
                    if (cp >= 0xd800 && cp < 0xdc00 && t_.substr(p_, 2) == "\\u") {
                        p_ += 2;
                        unsigned lo = 0;
                        if (!Hex4(lo)) return false;
                        if (lo >= 0xdc00 && lo < 0xe000)
                            cp = 0x10000 + ((cp - 0xd800) << 10) + (lo - 0xdc00);
                        else
                            return Fail("bad surrogate pair");
                    }
                    AppendUtf8(s, cp);
                    break;
                }
                default:
                    return Fail("bad escape");
            }
        }
    }

    bool Array(JsonValue& v, int depth) {
        ++p_;
        v.kind = JsonValue::Kind::Array;
        Blanks();
        // The empty array is accepted only here, before the loop. After a comma a value must
        // follow, so "[1,]" fails.
        if (Eat(']')) return true;
        while (true) {
            Blanks();
            // The element is added first and parsed in place, so a failed parse leaves a partly
            // filled tree.
            v.items.emplace_back();
            if (!Value(v.items.back(), depth + 1)) return false;
            Blanks();
            if (Eat(']')) return true;
            if (!Eat(',')) return Fail("expected , or ]");
        }
    }

    bool Object(JsonValue& v, int depth) {
        ++p_;
        v.kind = JsonValue::Kind::Object;
        Blanks();
        if (Eat('}')) return true;
        while (true) {
            Blanks();
            // String skips its first byte without looking, so the quote is checked here. This also
            // refuses a comma before the closing brace.
            if (p_ >= t_.size() || t_[p_] != '"') return Fail("expected a member name");
            std::string key;
            if (!String(key)) return false;
            Blanks();
            if (!Eat(':')) return Fail("expected :");
            Blanks();
            // Members are appended in text order without a check for duplicates; Find then returns
            // the earliest.
            v.members.emplace_back(std::move(key), JsonValue{});
            if (!Value(v.members.back().second, depth + 1)) return false;
            Blanks();
            if (Eat('}')) return true;
            if (!Eat(',')) return Fail("expected , or }");
        }
    }

    std::string_view t_;
    std::size_t p_ = 0;
    std::string error_;
};

}  // namespace

std::string JsonValue::ToString() const {
    std::string s;
    JsonWriter w(s);
    Write(*this, w);
    return s;
}

// Kinds must match before contents are compared. Arrays and objects recurse through their elements
// in order, so {"a":1,"b":2} and {"b":2,"a":1} are not equal.
bool operator==(const JsonValue& a, const JsonValue& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case JsonValue::Kind::Null:
            return true;
        case JsonValue::Kind::Bool:
            return a.boolean == b.boolean;
        case JsonValue::Kind::Number:
            return a.number == b.number;
        case JsonValue::Kind::String:
            return a.text == b.text;
        case JsonValue::Kind::Array:
            return a.items == b.items;
        case JsonValue::Kind::Object:
            return a.members == b.members;
    }
    return false;
}

bool ParseJson(std::string_view text, JsonValue& out, std::string& err) {
    // The reader appends to items and members, so old content must go first. `text` must therefore
    // not view a string held in `out`.
    out = JsonValue{};
    return Reader(text).Document(out, err);
}

}  // namespace sd
