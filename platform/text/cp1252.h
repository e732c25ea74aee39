// Conversion between Windows ANSI (cp1252) and UTF-8, for the edges where
// text leaves or enters the program (backends, font renderer).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// What a backend hands on for a typed character that cp1252 cannot hold: a
// byte the code page leaves undefined, so that no text of the program has it
// and an edit control refuses it.
constexpr uint8_t kUnmappableAnsi = 0x81;
// True for the five bytes cp1252 leaves undefined.
bool IsUndefinedAnsi(uint8_t ch);

// The Unicode code point of a cp1252 byte. The five bytes cp1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value.
uint32_t CodePointOfAnsi(uint8_t ch);
// The cp1252 byte of a code point, or '?' when cp1252 has none.
uint8_t AnsiOfCodePoint(uint32_t codePoint);

// The cp1252 byte of the text one key press typed: 0 for no text,
// kUnmappableAnsi for text that is not exactly one character cp1252 holds
// (invalid UTF-8, more than one character, or one the code page lacks).
uint8_t TypedAnsiFromUtf8(std::string_view utf8);
// The same for one typed code point (0: none).
uint8_t TypedAnsiOfCodePoint(uint32_t codePoint);

std::string Utf8FromAnsi(std::string_view ansi);
// Invalid UTF-8 sequences and characters cp1252 lacks each become one '?'.
std::string AnsiFromUtf8(std::string_view utf8);

}  // namespace platform
