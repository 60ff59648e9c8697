#pragma once

// Copies size bytes of a name: one of up to sixteen, as a subkey's and a
// value's names nearly all are, in two words that may overlap, without a call.
// Writes exactly the size bytes at to, never past them.

#include <cstddef>
#include <cstdint>
#include <cstring>

// The first and the last word of size bytes, size from one to two words: both
// read before either is written.
template <typename Word>
void CopyHeadAndTail(unsigned char* to, const unsigned char* from, std::size_t size) {
    Word head = 0;
    Word tail = 0;
    std::memcpy(&head, from, sizeof head);
    std::memcpy(&tail, from + size - sizeof tail, sizeof tail);
    std::memcpy(to, &head, sizeof head);
    std::memcpy(to + size - sizeof tail, &tail, sizeof tail);
}

inline void CopyName(void* toBytes, const void* fromBytes, std::size_t size) {
    auto* to = static_cast<unsigned char*>(toBytes);
    const auto* from = static_cast<const unsigned char*>(fromBytes);
    if (size >= 8 && size <= 16) {
        CopyHeadAndTail<std::uint64_t>(to, from, size);
    } else if (size >= 4 && size < 8) {
        CopyHeadAndTail<std::uint32_t>(to, from, size);
    } else if (size > 0) {
        std::memmove(to, from, size);
    }
}
