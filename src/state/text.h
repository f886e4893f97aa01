#pragma once
// Numbers as the game writes and reads them in text, and the Windows Japanese code page.

#include <string>
#include <string_view>

namespace pekorina {

// Plain decimal with one leading blank in the sign place of a non-negative number: " 12", "-3".
std::string str(long long n);

// The leading number of a text (leading blanks skipped, an optional sign, digits, an optional
// fraction); 0 when there is none.
double val(std::string_view text);

// Number of characters (code points) of a UTF-8 text.
std::size_t charCount(std::string_view utf8);

// UTF-8 to Windows code page 932. False, with out untouched, when a character has no CP932 form
// or the input is not valid UTF-8: a text is never written altered.
bool toCp932(std::string_view utf8, std::string& out);

// Windows code page 932 to UTF-8. False, with out untouched, on bytes that are no CP932 text.
bool fromCp932(std::string_view bytes, std::string& out);

}  // namespace pekorina
