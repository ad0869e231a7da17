// A strict little JSON reader for checking reports in tests.
#pragma once

#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

struct Json {
    enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
    bool boolean = false;
    std::string text; // string value, or the number as written
    std::vector<Json> items;
    std::vector<std::pair<std::string, Json>> members;

    const Json* find(const std::string& key) const
    {
        for (const auto& m : members)
            if (m.first == key) return &m.second;
        return nullptr;
    }
    const Json& operator[](const std::string& key) const
    {
        static const Json missing;
        const Json* j = find(key);
        return j ? *j : missing;
    }
    const Json& operator[](size_t i) const
    {
        static const Json missing;
        return i < items.size() ? items[i] : missing;
    }
    unsigned long long u64() const { return std::strtoull(text.c_str(), nullptr, 10); }
    long long i64() const { return std::strtoll(text.c_str(), nullptr, 10); }
};

class JsonReader {
public:
    explicit JsonReader(const std::string& s) : s_(s) {}

    // Parses one value that must span the whole text (blanks aside).
    bool parse(Json* out)
    {
        if (!value(out)) return false;
        blanks();
        return pos_ == s_.size();
    }
    size_t error_at() const { return pos_; }

private:
    void blanks()
    {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\n' || s_[pos_] == '\r' || s_[pos_] == '\t')) ++pos_;
    }
    bool eat(char c)
    {
        blanks();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool word(const char* w)
    {
        const std::string k(w);
        if (s_.compare(pos_, k.size(), k) != 0) return false;
        pos_ += k.size();
        return true;
    }
    bool string(std::string* out)
    {
        if (!eat('"')) return false;
        while (pos_ < s_.size() && s_[pos_] != '"') {
            char c = s_[pos_++];
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c == '\\') {
                if (pos_ >= s_.size()) return false;
                c = s_[pos_++];
                switch (c) {
                case '"': case '\\': case '/': break;
                case 'n': c = '\n'; break;
                case 't': c = '\t'; break;
                case 'r': c = '\r'; break;
                case 'b': c = '\b'; break;
                case 'f': c = '\f'; break;
                case 'u':
                    if (pos_ + 4 > s_.size()) return false;
                    c = static_cast<char>(std::strtol(s_.substr(pos_, 4).c_str(), nullptr, 16));
                    pos_ += 4;
                    break;
                default: return false;
                }
            }
            out->push_back(c);
        }
        return eat('"');
    }
    bool number(std::string* out)
    {
        const size_t start = pos_;
        if (pos_ < s_.size() && s_[pos_] == '-') ++pos_;
        const size_t digits = pos_;
        while (pos_ < s_.size() && (isdigit(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '.' ||
                                    s_[pos_] == 'e' || s_[pos_] == 'E' || s_[pos_] == '+' || s_[pos_] == '-'))
            ++pos_;
        if (pos_ == digits) return false;
        *out = s_.substr(start, pos_ - start);
        return true;
    }
    bool value(Json* out)
    {
        blanks();
        if (pos_ >= s_.size()) return false;
        const char c = s_[pos_];
        if (c == '{') return object(out);
        if (c == '[') return array(out);
        if (c == '"') {
            out->kind = Json::String;
            return string(&out->text);
        }
        if (word("null")) return out->kind = Json::Null, true;
        if (word("true")) return out->kind = Json::Bool, out->boolean = true, true;
        if (word("false")) return out->kind = Json::Bool, true;
        out->kind = Json::Number;
        return number(&out->text);
    }
    bool array(Json* out)
    {
        out->kind = Json::Array;
        eat('[');
        if (eat(']')) return true;
        do {
            out->items.emplace_back();
            if (!value(&out->items.back())) return false;
        } while (eat(','));
        return eat(']');
    }
    bool object(Json* out)
    {
        out->kind = Json::Object;
        eat('{');
        if (eat('}')) return true;
        do {
            std::string key;
            if (!string(&key) || !eat(':')) return false;
            out->members.emplace_back(key, Json{});
            if (!value(&out->members.back().second)) return false;
        } while (eat(','));
        return eat('}');
    }

    const std::string& s_;
    size_t pos_ = 0;
};
