#pragma once

#include <cstddef>

// One built-in text, compiled into a library at build time and registered
// with the platform in its ResourceSet.
struct EmbeddedText {
    const char* name; // resource name: file name in upper case, "." made "_"
    const unsigned char* data;
    std::size_t size; // bytes, without the NUL that follows the data
};
