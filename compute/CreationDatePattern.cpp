/*
 * Renders a date pattern by scanning it byte by byte. A "%" followed by one of six token
 * spellings, matched case-insensitively in ASCII only, becomes that token's LocalDateTime field,
 * zero-padded to the token's width. All other bytes are copied as they are.
 */
#include "compute/CreationDatePattern.h"

#include <array>

namespace {

struct Token {
    std::string_view letters; // lower case
    int LocalDateTime::*field;
    int width;
};

constexpr std::array<Token, 6> Tokens{{
    {"yyyy", &LocalDateTime::year, 4},
    {"mm", &LocalDateTime::month, 2},
    {"dd", &LocalDateTime::day, 2},
    {"hh", &LocalDateTime::hour, 2},
    {"ii", &LocalDateTime::minute, 2},
    {"ss", &LocalDateTime::second, 2},
}};

// ASCII only: the pattern's other bytes are code page 936 and never fold.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view lowerLetters) {
    if (text.size() < lowerLetters.size())
        return false;
    for (std::size_t i = 0; i < lowerLetters.size(); ++i)
        if (LowerAscii(text[i]) != lowerLetters[i])
            return false;
    return true;
}

const Token* TokenAt(std::string_view text) {
    for (const Token& token : Tokens)
        if (StartsWithIgnoringCase(text, token.letters))
            return &token;
    return nullptr;
}

void AppendNumber(std::string& out, int value, int width) {
    // The magnitude is taken in long long, so negating the lowest int cannot overflow. The width
    // counts digits only: -5 at width 2 gives "-05", and year 5 at width 4 gives "0005".
    std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
    if (value < 0)
        out += '-';
    if (digits.size() < static_cast<std::size_t>(width))
        out.append(width - digits.size(), '0');
    out += digits;
}

} // namespace

std::string RenderDate(std::string_view pattern, const LocalDateTime& date) {
    std::string out;
    out.reserve(pattern.size() + 8);
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] != '%') {
            out += pattern[i++];
            continue;
        }
        if (const Token* token = TokenAt(pattern.substr(i + 1))) {
            AppendNumber(out, date.*token->field, token->width);
            i += 1 + token->letters.size();
            continue;
        }
        // With no token, the "%" and the byte after it are both copied, so "%%yyyy" stays
        // "%%yyyy". A lone "%" at the very end is copied alone.
        out += pattern[i++];
        if (i < pattern.size())
            out += pattern[i++];
    }
    return out;
}
