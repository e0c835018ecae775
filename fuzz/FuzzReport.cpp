// Any texts through the report composition and the comparison decision.

#include "FuzzSupport.h"
#include "compute/ComposeReport.h"
#include "compute/ReferenceDecision.h"
#include "ground/Texts.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

namespace {

// substr clamps to the text, so a text shorter than start simply fails.
bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// The caption ComposeReport is expected to put before a hash of this length; any other length
// expects none.
std::string_view DigestCaption(std::string_view hash) {
    switch (hash.size()) {
    case 8:
        return Crc32Caption;
    case 32:
        return Md5Caption;
    case 40:
        return Sha1Caption;
    case 64:
        return Sha256Caption;
    default:
        return {};
    }
}

// Walks the report piece by piece: the source caption, the input unchanged, CR LF, the digest
// caption, then the hash.
void CheckReport(std::string_view input, std::string_view hash) {
    const std::string report = ComposeReport(input, hash);
    // Any input containing the creation-date label counts as a file description, matching the
    // third line FileInfoText writes.
    const bool isFile = input.find(CreationDateLabel) != std::string_view::npos;
    const std::string_view source = isFile ? FileSourceCaption : StringSourceCaption;
    REQUIRE(StartsWith(report, source));
    std::string_view rest = std::string_view(report).substr(source.size());
    REQUIRE(StartsWith(rest, input));
    rest.remove_prefix(input.size());
    REQUIRE(StartsWith(rest, "\r\n"));
    rest.remove_prefix(2);
    const std::string_view caption = DigestCaption(hash);
    REQUIRE(StartsWith(rest, caption));
    rest.remove_prefix(caption.size());
    REQUIRE(rest == hash); // the file ends with the shown text, no line end after it
}

// The uppercasing rule written out a second time, so that UpperCaseReference is checked against an
// independent copy.
std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || byte >= 0xE0)
            c = static_cast<char>(byte - 0x20);
    }
    return upper;
}

void CheckMessage(ReferenceOutcome outcome, std::string_view title, std::string_view text) {
    const OutcomeMessage message = MessageOfOutcome(outcome);
    REQUIRE(message.title == title);
    REQUIRE(message.text == text);
}

void CheckDecision(std::string_view reference, std::string_view hash) {
    const std::string upper = UpperCaseReference(reference);
    REQUIRE(upper == Upper(reference));
    REQUIRE(UpperCaseReference(upper) == Upper(upper)); // 0xE0-0xFF go down to 0xC0-0xDF, once

    // Restates the decision table directly: an empty reference gives no message only when
    // HashField shows nothing or DropHint.
    const ReferenceOutcome outcome = DecideReferenceOutcome(reference, hash);
    if (reference.empty()) {
        const bool nothingShown = hash.empty() || hash == DropHint;
        REQUIRE(outcome ==
                (nothingShown ? ReferenceOutcome::NoMessage : ReferenceOutcome::ReferenceMissing));
    } else {
        REQUIRE(outcome == (hash == upper ? ReferenceOutcome::Same : ReferenceOutcome::Different));
    }

    // Each outcome must map to its own title and text, and NoMessage to two empty strings.
    switch (outcome) {
    case ReferenceOutcome::NoMessage:
        CheckMessage(outcome, "", "");
        break;
    case ReferenceOutcome::ReferenceMissing:
        CheckMessage(outcome, AttentionTitle, ReferenceMissingText);
        break;
    case ReferenceOutcome::Same:
        CheckMessage(outcome, CongratulationsTitle, SameDigestText);
        break;
    case ReferenceOutcome::Different:
        CheckMessage(outcome, AttentionTitle, DifferentDigestText);
        break;
    }
}

// A digest as shown (uppercase hex) matches its reference typed in any mix of cases.
void CheckDigestInAnyCase(std::string_view digest, std::string_view caseBits) {
    std::string typed(digest);
    for (std::size_t i = 0; i < typed.size(); ++i)
        if (typed[i] >= 'A' && typed[i] <= 'F' && i < caseBits.size() && (caseBits[i] & 1))
            typed[i] = static_cast<char>(typed[i] + 0x20);
    // An empty reference would take the empty-reference rows instead of the comparison.
    if (!typed.empty())
        REQUIRE(DecideReferenceOutcome(typed, digest) == ReferenceOutcome::Same);
}

// Hex of the first digits/2 bytes, padded with '0' once the bytes run out: "A" with 8 digits gives
// "41000000".
std::string HexDigest(std::string_view bytes, std::size_t digits) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string digest;
    for (std::size_t i = 0; i < digits; ++i) {
        const auto byte = i / 2 < bytes.size() ? static_cast<unsigned char>(bytes[i / 2]) : 0;
        digest.push_back(Hex[i % 2 ? byte & 0x0F : byte >> 4]);
    }
    return digest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const std::string input = provider.ConsumeRandomLengthString();
    const std::string hash = provider.ConsumeRandomLengthString();
    // The reference takes all remaining bytes, so it is the only part that can run to the end of
    // the data.
    const std::string reference = provider.ConsumeRemainingBytesAsString();

    CheckReport(input, hash);
    CheckDecision(reference, hash);
    // An empty reference is forced on every run, once against the fuzzed hash and once against
    // DropHint, so both empty-reference rows are exercised.
    CheckDecision("", hash);
    CheckDecision("", DropHint);

    static constexpr std::size_t DigestLengths[] = {8, 32, 40};
    // The length cycles with the input size: a 5-byte input gives index 2, 40 digits and the SHA1
    // caption.
    const std::string digest = HexDigest(input, DigestLengths[input.size() % 3]);
    CheckReport(input, digest);
    // The reference bytes double as case bits, lowering A-F wherever the byte is odd.
    CheckDigestInAnyCase(digest, reference);
    return 0;
}
