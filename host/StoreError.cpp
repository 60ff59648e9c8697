/*
 * Prefixes the given reason and throws it as Kind::Other.
 */
#include "host/StoreError.h"

namespace qorvel::host {

void ThrowStoreDamaged(const char* what) {
    throw StoreError(StoreError::Kind::Other, std::string("the store is damaged: ") + what);
}

} // namespace qorvel::host
