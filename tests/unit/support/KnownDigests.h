#pragma once
// Digests from the published test vectors and from other tools: expectations that do not come from
// the code under test.

#include "compute/DigestEngine.h"
#include "ground/Texts.h"

#include <string>

namespace support {

inline const std::string Md5OfAbc = "900150983CD24FB0D6963F7D28E17F72";
inline const std::string Md5OfAbcLowerCase = "900150983cd24fb0d6963f7d28e17f72";
inline const std::string Sha1OfAbc = "A9993E364706816ABA3E25717850C26C9CD0D89D";
inline const std::string Crc32OfAbc = "352441C2";
inline const std::string Sha256OfAbc =
    "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";

inline const std::string Md5OfEmpty = "D41D8CD98F00B204E9800998ECF8427E";
inline const std::string Sha1OfEmpty = "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709";
inline const std::string Crc32OfEmpty = "00000000";
inline const std::string Sha256OfEmpty =
    "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855";

// 中文 in code page 936.
inline const std::string ChineseCp936 = "\xD6\xD0\xCE\xC4";
inline const std::string Md5OfChineseCp936 = "BCCE109775E8E1972E9F5FCDA3E12895";
inline const std::string Sha256OfChineseCp936 =
    "9485702C85D23D7480E5B7D215E75D3A4CB0196265A5959C718288255553EB23";

inline constexpr DigestKind AllDigestKinds[] = {DigestKind::Md5, DigestKind::Sha1,
                                                DigestKind::Crc32, DigestKind::Sha256};

// What a digest of a file that cannot be opened shows.
inline std::string UnopenedText(DigestKind kind) {
    return kind == DigestKind::Crc32 ? "00000000" : "";
}

// The report of the typed text "abc" with its MD5.
inline std::string AbcReport() {
    return std::string(StringSourceCaption) + "abc\r\n" + std::string(Md5Caption) + Md5OfAbc;
}

} // namespace support
