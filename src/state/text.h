#pragma once
// Numbers as the game writes and reads them in text, and the Windows Japanese code page.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace pekorina {

// Plain decimal with one leading blank in the sign place of a non-negative number: " 12", "-3".
std::string str(long long n);

// The leading number of a text (leading blanks skipped, an optional sign, digits, an optional
// fraction); 0 when there is none.
double val(std::string_view text);

// A whole number in plain decimal (digits with an optional leading "-", no blanks, no "+") that
// fits in T. False, with out untouched, for anything else.
template <typename T>
bool parseWhole(std::string_view text, T& out) {
    const char* last = text.data() + text.size();
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), last, value);
    if (text.empty() || ec != std::errc() || end != last) return false;
    out = value;
    return true;
}

// 64-bit FNV-1a over the bytes given: a quick fingerprint of a text that comes out the same on
// every machine. Not for secrets.
class Fnv1a64 {
  public:
    void add(unsigned char byte) { hash_ = (hash_ ^ byte) * 0x100000001B3u; }
    void add(std::string_view bytes) {
        for (const char c : bytes) add(static_cast<unsigned char>(c));
    }
    std::uint64_t value() const { return hash_; }

  private:
    std::uint64_t hash_ = 0xCBF29CE484222325u;
};

// Appends the shortest text that reads back to the same double.
void appendShortest(std::string& out, double v);
std::string shortest(double v);

// The blanks that separate words in our text files: what C's isspace calls space, so a vertical
// tab or a form feed separates words as a plain blank does.
inline constexpr std::string_view kBlanks = " \t\n\v\f\r";

// The text without its leading and trailing blanks.
std::string_view trimBlanks(std::string_view text);

// The words of a line, as views into it, in order.
std::vector<std::string_view> splitWords(std::string_view line);

// One character of a UTF-8 text: its code point and how many bytes it takes. A byte that starts
// no well-formed sequence (a stray continuation byte, an overlong form, a surrogate, a code point
// past U+10FFFF, a sequence cut short) stands alone: one byte, not valid.
struct Utf8Char {
    char32_t codePoint = 0;
    std::size_t size = 1;
    bool valid = false;
};

// The character of `utf8` that starts at byte `at` (at < utf8.size()).
Utf8Char utf8At(std::string_view utf8, std::size_t at);

// Number of characters (code points) of a UTF-8 text; a byte of no well-formed sequence counts
// as one.
std::size_t charCount(std::string_view utf8);

// UTF-8 to Windows code page 932. False, with out untouched, when a character has no CP932 form
// or the input is not valid UTF-8: a text is never written altered.
bool toCp932(std::string_view utf8, std::string& out);

// Windows code page 932 to UTF-8. False, with out untouched, on bytes that are no CP932 text.
bool fromCp932(std::string_view bytes, std::string& out);

}  // namespace pekorina
