#pragma once

#include <cstddef>

// One built-in text of resources/, compiled into the library at build time.
// The table ends with an entry whose name is null.
struct EmbeddedText {
    const char* name; // resource name: file name in upper case, "." made "_"
    const unsigned char* data;
    std::size_t size; // bytes, without the NUL that follows the data
};

extern const EmbeddedText g_embeddedTexts[];
