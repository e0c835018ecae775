#include "seam/Cp936.h"

#include "os/windows/WideText.h"

#include <windows.h>

#include <climits>

namespace {

constexpr UINT Cp936 = 936;

// The system's table maps the user-defined rows of code page 936 into the private use area; they
// name no character here.
bool IsPrivateUse(wchar_t c) {
    return c >= 0xE000 && c <= 0xF8FF;
}

bool IsLead(unsigned char b) {
    return b >= 0x81 && b <= 0xFE;
}
bool IsTrail(unsigned char b) {
    return b >= 0x40 && b <= 0xFE && b != 0x7F;
}

// One character of code page 936 (one or two bytes), or none.
bool CharacterOf(const char* bytes, int length, wchar_t& c) {
    return MultiByteToWideChar(Cp936, MB_ERR_INVALID_CHARS, bytes, length, &c, 1) == 1 &&
           !IsPrivateUse(c);
}

// Bytes of one malformed UTF-8 stretch that count as one character: a whole sequence that is
// cut off, or else a single byte, so a stray byte never swallows what follows.
std::size_t MalformedLength(const unsigned char* s, std::size_t left) {
    const unsigned char lead = s[0];
    std::size_t length = 1;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    std::size_t i = 1;
    for (; i < length && i < left; ++i) {
        const bool fits = i == 1 ? s[i] >= low && s[i] <= high : s[i] >= 0x80 && s[i] <= 0xBF;
        if (!fits)
            break;
    }
    return i;
}

// Empty unless the whole text is well-formed UTF-8.
std::wstring WideFromWellFormedUtf8(std::string_view utf8) {
    if (utf8.empty() || utf8.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(utf8.size());
    std::wstring wide(utf8.size(), L'\0');
    const int length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), size);
    wide.resize(static_cast<std::size_t>(length));
    return wide;
}

// UTF-16 with one replacement character for each character outside the basic plane (code page 936
// has none) and for each malformed stretch.
std::wstring WideForCp936(std::string_view utf8) {
    // Well-formed text, the usual case, converts in one call.
    std::wstring wide = WideFromWellFormedUtf8(utf8);
    if (!wide.empty() || utf8.empty())
        return wide;
    wide.reserve(utf8.size());
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t length = s[i] < 0x80 ? 1 : s[i] < 0xE0 ? 2 : s[i] < 0xF0 ? 3 : 4;
        wchar_t c[2];
        const int count = length <= utf8.size() - i
                              ? MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data() + i,
                                                    static_cast<int>(length), c, 2)
                              : 0;
        if (count == 1) {
            wide.push_back(c[0]);
            i += length;
        } else if (count == 2) {
            wide.push_back(0xFFFD);
            i += length;
        } else {
            wide.push_back(0xFFFD);
            i += MalformedLength(s + i, utf8.size() - i);
        }
    }
    return wide;
}

} // namespace

std::string Cp936FromWide(std::wstring_view text) {
    if (text.empty() || text.size() > INT_MAX / 2)
        return {};
    // A character outside the basic plane is one "?", not one for each of its two halves.
    std::wstring wide(text);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const bool pair =
            IS_HIGH_SURROGATE(wide[i]) && i + 1 < wide.size() && IS_LOW_SURROGATE(wide[i + 1]);
        const bool half = IS_HIGH_SURROGATE(wide[i]) || IS_LOW_SURROGATE(wide[i]);
        wide[kept++] = half ? wchar_t(0xFFFD) : wide[i];
        i += pair;
    }
    wide.resize(kept);
    const int size = static_cast<int>(wide.size());
    std::string cp936(wide.size() * 2, '\0');
    const int length = WideCharToMultiByte(Cp936, WC_NO_BEST_FIT_CHARS, wide.data(), size,
                                           cp936.data(), size * 2, "?", nullptr);
    cp936.resize(static_cast<std::size_t>(length));
    return cp936;
}

std::wstring WideFromCp936(std::string_view cp936) {
    std::wstring wide;
    wide.reserve(cp936.size());
    const auto* s = reinterpret_cast<const unsigned char*>(cp936.data());
    for (std::size_t i = 0; i < cp936.size();) {
        wchar_t c = 0;
        if (s[i] < 0x80) {
            wide.push_back(static_cast<wchar_t>(s[i]));
            ++i;
        } else if (IsLead(s[i]) && i + 1 < cp936.size() && IsTrail(s[i + 1])) {
            wide.push_back(CharacterOf(cp936.data() + i, 2, c) ? c : L'?');
            i += 2;
        } else {
            wide.push_back(CharacterOf(cp936.data() + i, 1, c) ? c : L'?');
            ++i;
        }
    }
    return wide;
}

std::string Cp936FromUtf8(std::string_view utf8) {
    return Cp936FromWide(WideForCp936(utf8));
}

std::string Utf8FromCp936(std::string_view cp936) {
    return Utf8FromWide(WideFromCp936(cp936));
}
