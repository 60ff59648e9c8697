/*
 * Creates a uniquely named directory under the system's temporary path and deletes the tree on
 * destruction, after giving the owner's permissions back to its entries.
 */
#include "support/TempDirectory.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace qorvel::test {

TempDirectory::TempDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qorvel-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real name afterwards.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary directory");
    }
    m_path = pattern;
}

TempDirectory::~TempDirectory() {
    std::error_code error;
    // Tests may have taken the write permission away to test read-only files.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_path, error)) {
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
    }
    std::filesystem::remove_all(m_path, error);
}

} // namespace qorvel::test
