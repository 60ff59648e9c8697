/*
 * Formats the printf-style message in two passes, one to measure and one to write, then copies it
 * to the base class text.
 */
#include "store/RegistryException.h"

#include <cstdarg>
#include <cstdio>

ERegistryException::ERegistryException(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Measuring uses up a va_list, so it gets a copy and args stays fresh for the second pass.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length > 0) {
        // One extra character holds the terminating NUL, which the last resize drops.
        m_strError.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(m_strError.data(), m_strError.size(), format, args);
        m_strError.resize(static_cast<std::size_t>(length));
    }
    va_end(args);
    m_strText = m_strError;
}
