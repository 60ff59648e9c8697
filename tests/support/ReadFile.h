// The whole content of a file the test made, byte for byte; empty when it cannot be read.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace qorvel::test {

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace qorvel::test
