#include "platform/CellWidth.h"

#include <atomic>
#include <clocale>
#include <cwchar>

#include <locale.h>

#include "platform/Utf8Text.h"

namespace {
int LibraryWidth(char32_t ch) {
    // The process's own locale may not be UTF-8 (the script back end runs in
    // "C"); the C library's built-in C.UTF-8 always is.
    static const locale_t utf8 =
        newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (utf8 == static_cast<locale_t>(nullptr)) {
        return 1;
    }
    const locale_t previous = uselocale(utf8);
    const int width = wcwidth(static_cast<wchar_t>(ch));
    uselocale(previous);
    return width;
}
} // namespace

int CharWidth(char32_t ch) {
    if (ch < 0x7F) {
        return ch >= 0x20 ? 1 : -1;
    }
    // Frames, blocks and arrows are measured all the time: the library's answers
    // for the first 64 K code points are kept, as width + 2 (0 for not asked yet).
    constexpr char32_t kKept = 0x10000;
    // Atomic, so that threads measuring at once are no race; relaxed, as every
    // thread would keep the same answer.
    static std::atomic<signed char> kept[kKept];
    if (ch < kKept) {
        const signed char known = kept[ch].load(std::memory_order_relaxed);
        if (known != 0) {
            return known - 2;
        }
    }
    const int width = LibraryWidth(ch);
    if (ch < kKept) {
        kept[ch].store(static_cast<signed char>(width + 2), std::memory_order_relaxed);
    }
    return width;
}

int TextCells(const std::u32string& text) {
    int cells = 0;
    for (const char32_t ch : text) {
        cells += CharCells(ch);
    }
    return cells;
}

int TextCells(const std::string& utf8) {
    int cells = 0;
    for (size_t pos = 0; pos < utf8.size();) {
        cells += CharCells(DecodeUtf8At(utf8, pos));
    }
    return cells;
}
