#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace varko {

// Cuts `text` to at most `maxBytes` bytes without splitting a UTF-8 sequence.
inline std::string_view CutUtf8(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    std::size_t end = maxBytes;
    // Step back over continuation bytes (10xxxxxx) so the cut lands on a character start.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

// A text setting of N bytes: at most N-1 characters (bytes) are ever kept, as in the
// configuration format, and every write cuts a longer value.
template <std::size_t N>
class TFixedText {
    static_assert(N >= 1);

public:
    static constexpr std::size_t Capacity = N;
    static constexpr std::size_t MaxLength = N - 1;

    TFixedText() = default;
    TFixedText(std::string_view text) { assign(text); }
    TFixedText& operator=(std::string_view text)
    {
        assign(text);
        return *this;
    }

    void assign(std::string_view text) { value_ = std::string(CutUtf8(text, MaxLength)); }
    void append(std::string_view text)
    {
        value_ += CutUtf8(text, MaxLength - value_.size());
    }
    void clear() { value_.clear(); }

    const std::string& str() const { return value_; }
    operator std::string_view() const { return value_; }
    std::size_t size() const { return value_.size(); }
    bool empty() const { return value_.empty(); }

    friend bool operator==(const TFixedText& a, std::string_view b) { return a.value_ == b; }
    friend bool operator==(const TFixedText& a, const TFixedText& b) { return a.value_ == b.value_; }

private:
    std::string value_;
};

} // namespace varko
