// Any bytes through the text conversion between the program's CP936 texts and the widgets.

#include "FuzzSupport.h"
#include "platform/qt/TextEdge.h"

#include <cstddef>
#include <cstdint>

namespace {

// InputArea gives every line break back as CR LF, whichever form it was set with.
std::string WithCrLf(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // Read from a widget, or a native file name shown as text: any bytes taken as UTF-8.
    const std::string cp936 = Cp936FromUtf8(bytes);
    const std::string shown = Utf8FromCp936(cp936);
    REQUIRE(IsValidUtf8(shown));
    REQUIRE(Cp936FromUtf8(shown) == cp936); // what CP936 gave holds no "?" still to come
    REQUIRE(AsciiOfCp936(cp936) == AsciiOfUtf8(bytes)); // stray bytes swallow no characters

    // Set into a widget: any bytes taken as CP936.
    const std::string utf8 = Utf8FromCp936(bytes);
    REQUIRE(IsValidUtf8(utf8));
    REQUIRE(Utf8FromCp936(Cp936FromUtf8(utf8)) == utf8);
    REQUIRE(AsciiOfUtf8(utf8) == AsciiOfCp936(bytes));

    // The widget edge itself: a single-line text comes back as it was set, InputArea's with CR LF.
    REQUIRE(Cp936FromQString(QStringFromCp936(cp936)) == cp936);
    REQUIRE(Cp936FromInputAreaText(InputAreaTextFromCp936(cp936)) == WithCrLf(cp936));
    return 0;
}
