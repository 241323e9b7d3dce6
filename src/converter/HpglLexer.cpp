#include "converter/HpglLexer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rastrex::hpgl {
namespace {

bool IsLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char Upper(unsigned char c)
{
    return char(c >= 'a' ? c - 32 : c);
}

// Whole numbers below this are read as integers (FastDigits in Feed).
constexpr std::uint64_t FastDigitsBelow = 900000000000000;

} // namespace

void Lexer::Begin(int mnemonic)
{
    switch (d_.Begin(mnemonic)) {
    case Args::Label:
        s_.text.clear();
        labelOverflow_ = false;
        mode_ = Mode::Label;
        break;
    case Args::Encoded:
        mode_ = Mode::Encoded;
        break;
    case Args::Char:
        mode_ = Mode::Char;
        break;
    case Args::Comment:
        mode_ = Mode::Comment;
        break;
    default:
        mode_ = Mode::Params;
        break;
    }
}

void Lexer::EndNumber()
{
    if (!numberOpen_)
        return;
    numberOpen_ = false;
    if (!numberDigits_) {
        d_.BadParameters();
        return;
    }
    d_.Number(numberNeg_ ? -numberValue_ : numberValue_);
}

void Lexer::EndCommand()
{
    EndNumber();
    d_.End();
    mode_ = Mode::Top;
}

inline void Lexer::Digit(unsigned char c)
{
    if (!numberOpen_) {
        numberOpen_ = true;
        numberNeg_ = false;
        numberFrac_ = false;
        numberDigits_ = false;
        numberValue_ = 0;
        fracScale_ = 1;
    }
    numberDigits_ = true;
    if (numberFrac_) {
        fracScale_ *= 0.1;
        numberValue_ += (c - '0') * fracScale_;
    } else if (numberValue_ < 1e15) {
        numberValue_ = numberValue_ * 10 + (c - '0');
    }
}

// A character of the parameters other than a digit.
void Lexer::Params(unsigned char c)
{
    switch (c) {
    case '-':
    case '+':
        if (numberOpen_)
            EndNumber();
        numberOpen_ = true;
        numberNeg_ = c == '-';
        numberFrac_ = false;
        numberDigits_ = false;
        numberValue_ = 0;
        fracScale_ = 1;
        return;
    case '.':
        if (!numberOpen_) {
            numberOpen_ = true;
            numberNeg_ = false;
            numberDigits_ = false;
            numberValue_ = 0;
            fracScale_ = 1;
        } else if (numberFrac_) {
            EndNumber();
            d_.BadParameters();
            return;
        }
        numberFrac_ = true;
        return;
    case ',':
    case ' ':
    case '\t':
    case '\r':
    case '\n':
        EndNumber();
        return;
    case ';':
        EndCommand();
        return;
    case '"':
        EndNumber();
        mode_ = Mode::Quoted;
        return;
    case 27:
        EndCommand();
        mode_ = Mode::Escape;
        return;
    default:
        if (IsLetter(c)) {
            EndCommand();
            Byte(c);
            return;
        }
        EndNumber();
        d_.BadParameters();
        return;
    }
}

void Lexer::Escape(unsigned char c)
{
    switch (mode_) {
    case Mode::Escape:
        if (c == '.') {
            mode_ = Mode::EscDot;
        } else if (c >= 0x21 && c <= 0x2F) {
            escParamChar_ = c;
            escGroup_ = 0;
            escValue_.clear();
            escLength_ = 0;
            mode_ = Mode::EscPcl;
        } else {
            mode_ = Mode::Top; // a two-character sequence such as ESC E
        }
        return;
    case Mode::EscDot:
        escLength_ = 0;
        // Plotter instructions without parameters end with their letter.
        mode_ = std::strchr("()ABEJKLORUYZ", c) && c ? Mode::Top : Mode::EscDotParams;
        return;
    case Mode::EscDotParams:
        if (c == ':' || ++escLength_ > 256)
            mode_ = Mode::Top;
        else if (c == 27)
            mode_ = Mode::Escape;
        return;
    case Mode::EscPcl:
        if (++escLength_ > 256) {
            s_.Malformed();
            mode_ = Mode::Top;
            return;
        }
        if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.') {
            if (escValue_.size() < 20)
                escValue_.push_back(char(c));
            return;
        }
        if (c >= 0x60 && c <= 0x7E && escLength_ == 1) {
            escGroup_ = c;
            return;
        }
        if (escParamChar_ == '%' && (c == 'A' || c == 'B'))
            pcl_ = c == 'A'; // to PCL, or back to HP-GL/2
        if (c == 'W' || c == 'w' || (c == 'X' && escParamChar_ == '&' && escGroup_ == 'p')) {
            // Binary data follows: raster rows, fonts, transparent print data (ESC&p#X).
            const long long count = escValue_.empty() ? 0 : std::atoll(escValue_.c_str());
            skipCount_ = count > 0 ? std::uint64_t(count) : 0;
            escValue_.clear();
            mode_ = skipCount_ ? Mode::SkipBytes : (c == 'w' ? Mode::EscPcl : Mode::Top);
            return;
        }
        escValue_.clear();
        if (c >= 0x60 && c <= 0x7E)
            return; // a lower-case parameter letter: another value follows
        mode_ = Mode::Top;
        return;
    case Mode::SkipBytes:
        if (--skipCount_ == 0)
            mode_ = Mode::Top;
        return;
    default:
        return;
    }
}

void Lexer::Byte(unsigned char c)
{
    switch (mode_) {
    case Mode::Top:
        if (pcl_) {
            if (c == 27)
                mode_ = Mode::Escape;
            return; // PCL text
        }
        if (IsLetter(c)) {
            first_ = Upper(c);
            mode_ = Mode::Letter;
        } else if (c == 27) {
            mode_ = Mode::Escape;
        }
        // separators, blanks and stray characters between commands are ignored
        return;
    case Mode::Letter:
        if (IsLetter(c)) {
            Begin(Mnemonic(first_, Upper(c)));
        } else {
            s_.Malformed(); // a lone letter
            mode_ = Mode::Top;
            Byte(c);
        }
        return;
    case Mode::Params:
        if (c >= '0' && c <= '9')
            Digit(c);
        else
            Params(c);
        return;
    case Mode::Quoted:
        if (c == '"')
            mode_ = Mode::Params;
        return;
    case Mode::Comment:
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            return;
        if (c == '"') {
            mode_ = Mode::Quoted;
            return;
        }
        mode_ = Mode::CommentText;
        Byte(c);
        return;
    case Mode::CommentText:
        if (c == ';') {
            EndCommand();
        } else if (c == 27) {
            EndCommand();
            mode_ = Mode::Escape;
        }
        return;
    case Mode::Label:
        if (c == s_.labels.terminator) {
            if (s_.labels.terminatorPrinted)
                s_.text.push_back(char(c));
            d_.End();
            mode_ = Mode::Top;
            return;
        }
        if (s_.text.size() < s_.options.maxLabel) {
            s_.text.push_back(char(c));
        } else if (!labelOverflow_) {
            labelOverflow_ = true;
            s_.Malformed();
        }
        return;
    case Mode::Encoded:
        if (c == 27) {
            mode_ = Mode::Escape;
            s_.EndEncoded();
        } else if (c == ';') {
            d_.End();
            mode_ = Mode::Top;
        } else {
            s_.EncodedChar(c);
        }
        return;
    case Mode::Char:
        if (d_.TakeChar(c)) {
            mode_ = Mode::Params; // the rest up to the terminator
            return;
        }
        mode_ = Mode::Top;
        if (c != ';')
            Byte(c);
        return;
    default:
        Escape(c);
        return;
    }
}

void Lexer::Feed(const char* data, std::size_t size)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
    const unsigned char* end = p + size;
    while (p < end && !s_.stopped) {
        // Long runs stay in this loop: the digits of numbers, binary data, the text of a label.
        if (mode_ == Mode::Params) {
            if (!numberOpen_ && d_.TakesPair()) {
                p = Pairs(p, end);
                if (s_.stopped || p == end || mode_ != Mode::Params)
                    continue;
            }
            // The digits of a whole number are gathered as an integer, which is what adding
            // them one by one in a double gives below 2^53 (and far beyond any plot's numbers).
            if (p < end && *p >= '0' && *p <= '9' && !numberFrac_ &&
                (!numberOpen_ || numberValue_ < FastDigitsBelow)) {
                std::uint64_t value = numberOpen_ ? std::uint64_t(numberValue_) : 0;
                while (p < end && *p >= '0' && *p <= '9' && value < FastDigitsBelow)
                    value = value * 10 + unsigned(*p++ - '0');
                if (!numberOpen_) {
                    numberOpen_ = true;
                    numberNeg_ = false;
                    numberFrac_ = false;
                    fracScale_ = 1;
                }
                numberDigits_ = true;
                numberValue_ = double(value);
            }
            while (p < end && *p >= '0' && *p <= '9')
                Digit(*p++);
            if (p < end)
                Params(*p++);
            continue;
        }
        if (mode_ == Mode::Top && !pcl_) {
            // Between commands: what is ignored there, then a mnemonic at once.
            while (p < end && !IsLetter(*p) && *p != 27)
                ++p;
            if (end - p >= 2 && IsLetter(p[0]) && IsLetter(p[1])) {
                Begin(Mnemonic(Upper(p[0]), Upper(p[1])));
                p += 2;
            } else if (p < end) {
                Byte(*p++);
            }
            continue;
        }
        if (mode_ == Mode::Top && pcl_) {
            const void* escape = std::memchr(p, 27, std::size_t(end - p));
            p = escape ? static_cast<const unsigned char*>(escape) : end;
            if (p < end)
                Byte(*p++);
            continue;
        }
        if (mode_ == Mode::SkipBytes) {
            const std::uint64_t n = std::min<std::uint64_t>(skipCount_, std::uint64_t(end - p));
            p += n;
            skipCount_ -= n;
            if (skipCount_ == 0)
                mode_ = Mode::Top;
            continue;
        }
        if (mode_ == Mode::Label && s_.options.maxLabel > s_.text.size()) {
            const unsigned char* stop =
                static_cast<const unsigned char*>(std::memchr(p, s_.labels.terminator, std::size_t(end - p)));
            const unsigned char* upto = stop ? stop : end;
            const std::size_t room = s_.options.maxLabel - s_.text.size();
            const std::size_t take = std::min<std::size_t>(room, std::size_t(upto - p));
            if (take == 0) {
                Byte(*p++); // the terminator
                continue;
            }
            s_.text.append(reinterpret_cast<const char*>(p), take);
            p += take;
            continue;
        }
        Byte(*p++);
    }
}

namespace {

// A whole number of at most fifteen digits, with its sign, from p; where it ends, or null when
// there is none (or a longer one).
inline const unsigned char* WholeNumber(const unsigned char* p, const unsigned char* end, double& value)
{
    const bool negative = p < end && *p == '-';
    p += negative;
    const unsigned char* first = p;
    std::uint64_t v = 0;
    if (end - p >= 8) {
        // Eight bytes at once: the digits before the first other byte, turned into their
        // number with three multiplications (the way of the fast JSON readers).
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        const std::uint64_t x = w ^ 0x3030303030303030u; // digits become 0 to 9
        const std::uint64_t other = ((x + 0x7676767676767676u) | x) & 0x8080808080808080u;
        if (other != 0) {
            const int digits = __builtin_ctzll(other) / 8; // the first other byte
            if (digits == 0)
                return nullptr;
            std::uint64_t d = (x & 0x0F0F0F0F0F0F0F0Fu) << (64 - 8 * digits); // leading zeros before them
            d = (d * 2561) >> 8 & 0x00FF00FF00FF00FFu;
            d = (d * 6553601) >> 16 & 0x0000FFFF0000FFFFu;
            v = (d * 42949672960001u) >> 32;
            p += digits;
            value = negative ? -double(v) : double(v);
            return p;
        }
    }
    while (p < end && *p >= '0' && *p <= '9' && p - first < 15)
        v = v * 10 + unsigned(*p++ - '0');
    if (p == first || p == end || (*p >= '0' && *p <= '9'))
        return nullptr;
    value = negative ? -double(v) : double(v);
    return p;
}

// The number of the `count` digits (one to eight) at p, with eight bytes readable there.
inline std::uint64_t ShortDigits(const unsigned char* p, int count)
{
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    std::uint64_t d = ((w ^ 0x3030303030303030u) & 0x0F0F0F0F0F0F0F0Fu) << (64 - 8 * count);
    d = (d * 2561) >> 8 & 0x00FF00FF00FF00FFu;
    d = (d * 6553601) >> 16 & 0x0000FFFF0000FFFFu;
    return (d * 42949672960001u) >> 32;
}

// A pair "x,y" at p of whole numbers of one to eight digits each, with or without a minus,
// ending at a comma, a semicolon or a letter, with 32 bytes readable from p: where it ends (at
// that byte), or null. Both numbers are found at once, from where the sixteen bytes at p are
// neither digits nor minus signs.
inline const unsigned char* ShortPair(const unsigned char* p, double& x, double& y)
{
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // The digits become -128 to -119, every other byte more.
    const __m128i shifted = _mm_sub_epi8(v, _mm_set1_epi8(char(0xB0)));
    const unsigned digits = unsigned(_mm_movemask_epi8(_mm_cmplt_epi8(shifted, _mm_set1_epi8(-118))));
    const unsigned minus = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('-'))));
    const unsigned other = ~(digits | minus) & 0xFFFFu;
    const int comma = __builtin_ctz(other | 0x10000u);
    const int last = __builtin_ctz((other & (other - 1)) | 0x10000u); // where y ends
    if (last >= 16 || p[comma] != ',')
        return nullptr;
    const unsigned minusX = minus & 1, minusY = minus >> (comma + 1) & 1;
    const int countX = comma - int(minusX), countY = last - comma - 1 - int(minusY);
    // A minus only at the start of each number.
    if (countX < 1 || countX > 8 || countY < 1 || countY > 8 || (minus & ((1u << last) - 1) & ~(1u | 2u << comma)))
        return nullptr;
    const unsigned char end = p[last];
    if (!(end == ',' || end == ';' || IsLetter(end)))
        return nullptr;
    const double vx = double(ShortDigits(p + minusX, countX));
    const double vy = double(ShortDigits(p + comma + 1 + minusY, countY));
    x = minusX ? -vx : vx;
    y = minusY ? -vy : vy;
    return p + last;
#else
    const unsigned char* q = WholeNumber(p, p + 32, x);
    if (!q || *q != ',' || !(std::fabs(x) < 1e8))
        return nullptr;
    q = WholeNumber(q + 1, p + 32, y);
    if (!q || !(*q == ',' || *q == ';' || IsLetter(*q)) || !(std::fabs(y) < 1e8))
        return nullptr;
    return q;
#endif
}

} // namespace

// Coordinate pairs of whole numbers ("1234,-567,"), as they fill most plot files, handed on
// at once; what they would be read as digit by digit (an integer below 10^15 is the same
// either way); and the PA, PD and PU after them begun here too. Returns where they end: at
// anything else, left to the general reading.
const unsigned char* Lexer::Pairs(const unsigned char* p, const unsigned char* end)
{
    while (p < end) {
        double x, y;
        const unsigned char* q = end - p >= 32 ? ShortPair(p, x, y) : nullptr;
        if (q) {
            d_.WholePair(x, y);
        } else {
            q = WholeNumber(p, end, x);
            if (!q || *q != ',')
                return p;
            q = WholeNumber(q + 1, end, y);
            // The pair ends at its separator, its terminator or the next command.
            if (!q || !(*q == ',' || *q == ';' || IsLetter(*q)))
                return p;
            d_.Pair(x, y);
        }
        if (s_.stopped)
            return q;
        p = q + 1;
        if (*q == ',')
            continue;
        if (*q != ';')
            p = q; // the next command's letter
        EndCommand();
        // What lies between commands is skipped as in Byte.
        while (p < end && !IsLetter(*p) && *p != 27)
            ++p;
        if (end - p < 2 || p[0] != 'P' || !(p[1] == 'A' || p[1] == 'D' || p[1] == 'U'))
            return p;
        Begin(Mnemonic('P', char(p[1])));
        p += 2;
    }
    return p;
}

void Lexer::End()
{
    switch (mode_) {
    case Mode::Params:
    case Mode::Quoted:
    case Mode::Comment:
    case Mode::CommentText:
        EndCommand();
        break;
    case Mode::SkipBytes: // the data a PCL command announced is not all there
        s_.Malformed();
        s_.stats.dataPastEnd = true;
        break;
    case Mode::Label:
        d_.End(); // a label cut off by the end of the file is drawn
        s_.Malformed();
        break;
    case Mode::Encoded: // PE without its ';'
    case Mode::Letter:
        s_.Malformed();
        break;
    default:
        break;
    }
}

} // namespace rastrex::hpgl
