#pragma once
// A registration file as a short line of text that fits in a chat message: "pekorina1." then
// the file's bytes, packed, with a check after them, in the URL-safe base64 alphabet
// (A-Z a-z 0-9 - _, no padding). Reading a code gives back the file byte for byte.
//
// The packing knows the file the game writes (name, record, four abilities, sire: the letter
// line follows from them), so such a file takes about fifty characters; anything else travels
// as its bytes, long runs of one byte shortened. The check is a CRC-32, which catches every
// change of one character and any cut short but for chance odds of one in four billion.

#include <string>
#include <string_view>

#include "files/safeFile.h"

namespace pekorina {

inline constexpr std::string_view kCodePrefix = "pekorina";
inline constexpr int kCodeVersion = 1;
// What the game writes for its own mice stays within this many characters.
inline constexpr std::size_t kCodeChatLength = 120;

inline constexpr const char* kCodeNotOursMessage = "ペコリナのチュウのコードではありません";
inline constexpr const char* kCodeNewerMessage =
    "新しい版のペコリナで作られたコードです。この版では読めません";
inline constexpr const char* kCodeBrokenMessage =
    "コードが壊れています。文字が違うか、途中で切れています";
inline constexpr const char* kCodeTooLongMessage = "コードが長すぎます";

// The code of a file's bytes (at most kMaxFileBytes of them).
std::string encodeCode(std::string_view fileBytes);

// The bytes a code carries. Blanks around the code (a pasted line) are ignored; anything else
// that is not exactly a code of this version is refused with the player's message.
FileResult decodeCode(std::string_view code, std::string& fileBytes);

// Whether a text looks like a code at all (its prefix), to fill a box from the clipboard.
bool looksLikeCode(std::string_view text);

}  // namespace pekorina
