#pragma once
// A ReadOnlyFile that plays a script instead of reading a disk: linked in place of the OS layer's,
// so that the read path meets failures at chosen places. One script at a time, for the next opens.

#include <atomic>
#include <cstddef>
#include <limits>
#include <string>

namespace scripted {

inline constexpr std::size_t Never = std::numeric_limits<std::size_t>::max();

struct Script {
    std::string content;
    // The read that would deliver this byte fails; a later read would go on.
    std::size_t failAt = Never;
    // Another program asks to write when reading reaches this byte: nothing more is delivered.
    std::size_t writerAt = Never;
    // No read delivers more than this.
    std::size_t mostPerRead = Never;
    // The file holds this much of the content at first (Never: all of it), and from the first read
    // at or past resizeAt, sizeAfter bytes of it: it shrinks or grows while it is read.
    std::size_t size = Never;
    std::size_t resizeAt = Never;
    std::size_t sizeAfter = 0;
    // The read of this byte is still under way when another read meets the end of the file, and
    // another program asks to write just then: the read still delivers the file's own bytes, and
    // only a look at the file afterwards (Intact) can tell.
    std::size_t writerDuringReadAt = Never;
};

void Play(Script script);

// Of the file opened last: bytes delivered, and reads asked for after one delivered 0.
std::size_t Delivered();
std::size_t ReadsAfterTheEnd();
// Whether the writer of writerDuringReadAt came, with the end met while that read was under way.
bool WriterCameDuringRead();

} // namespace scripted
