/*
 * Converts numbers to text and back, cuts text at blanks, walks UTF-8 and changes its encoding.
 * Nothing is kept between calls. The trimmed text and the words are views into the caller's text,
 * so that text must outlive them. Counting characters relies on the UTF-8 decoder here, while the
 * code page conversions leave the checking of their input to iconv.
 */
#include "state/text.h"

#include <iconv.h>

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <vector>

namespace pekorina {

void appendShortest(std::string& out, double v) {
    char buf[32];  // the longest double takes 24 characters
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the end it returns bounds the text.
    out.append(buf, r.ptr);
}

std::string shortest(double v) {
    std::string out;
    appendShortest(out, v);
    return out;
}

std::string str(long long n) {
    std::string s = std::to_string(n);
    return n >= 0 ? " " + s : s;
}

double val(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    double sign = 1;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
        if (t[i] == '-') sign = -1;
        ++i;
    }
    double v = 0;
    // Tells whether a digit was seen on either side of the point: ".5" gives 0.5, while "-" or "."
    // alone gives 0. Reading stops at the first other character, so "1e3" gives 1.
    bool any = false;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
        v = v * 10 + (t[i] - '0');
        any = true;
        ++i;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        double scale = 0.1;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
            v += (t[i] - '0') * scale;
            scale /= 10;
            any = true;
            ++i;
        }
    }
    return any ? sign * v : 0.0;
}

std::string_view trimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    for (std::size_t start = line.find_first_not_of(kBlanks); start != std::string_view::npos;
         start = line.find_first_not_of(kBlanks, start)) {
        // The last word may run to the end of the line, where the search gives npos; clamped to
        // the size, it makes the next search find nothing and the loop end.
        const std::size_t end = std::min(line.find_first_of(kBlanks, start), line.size());
        words.push_back(line.substr(start, end - start));
        start = end;
    }
    return words;
}

Utf8Char utf8At(std::string_view s, std::size_t at) {
    const auto lead = static_cast<unsigned char>(s[at]);
    if (lead < 0x80) return {lead, 1, true};
    // C0 and C1 could only start overlong two-byte forms, so the range begins at C2 and the later
    // overlong test needs just sizes 3 and 4.
    const std::size_t size = lead >= 0xC2 && lead <= 0xDF   ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
    const Utf8Char alone{lead, 1, false};
    if (size == 0 || at + size > s.size()) return alone;
    // The mask keeps the lead's payload bits, and each further byte adds six: E3 81 82 goes 0x3,
    // 0xC1, 0x3042.
    char32_t cp = lead & (0x7F >> size);
    for (std::size_t k = 1; k < size; ++k) {
        const auto c = static_cast<unsigned char>(s[at + k]);
        if ((c & 0xC0) != 0x80) return alone;
        cp = (cp << 6) | (c & 0x3F);
    }
    const bool overlong = (size == 3 && cp < 0x800) || (size == 4 && cp < 0x10000);
    if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return alone;
    return {cp, size, true};
}

std::size_t charCount(std::string_view s) {
    std::size_t n = 0;
    // A malformed byte has size 1, so the loop always advances.
    for (std::size_t i = 0; i < s.size(); i += utf8At(s, i).size) ++n;
    return n;
}

namespace {

bool convert(const char* to, const char* from, std::string_view in, std::string& out) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::string result;
    std::vector<char> buf(4096);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    bool ok = true;
    while (srcLeft > 0) {
        char* dst = buf.data();
        std::size_t dstLeft = buf.size();
        std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        result.append(buf.data(), dst);
        // E2BIG only means the buffer is full: iconv has moved src and srcLeft on, and the next
        // round continues there. A character cut short at the end of the input fails with EINVAL.
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
        // glibc reports characters it had to replace; a text must never be written altered.
        if (r != static_cast<std::size_t>(-1) && r > 0) {
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    if (ok) out = std::move(result);
    return ok;
}

}  // namespace

bool toCp932(std::string_view utf8, std::string& out) {
    return convert("CP932", "UTF-8", utf8, out);
}

bool fromCp932(std::string_view bytes, std::string& out) {
    return convert("UTF-8", "CP932", bytes, out);
}

}  // namespace pekorina
