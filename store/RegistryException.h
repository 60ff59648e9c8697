#pragma once

// The one failure of the registry layer that is raised: a value whose size
// could be queried but whose data could not be read.

#include "platform/Exceptions.h"
#include "platform/WinTypes.h"

class ERegistryException : public CException {
public:
    // printf-style; the arguments are formatted into m_strError.
    explicit ERegistryException(const char* format, ...) __attribute__((format(printf, 2, 3)));

    CString m_strError;
};
