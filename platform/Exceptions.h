#pragma once

// The framework's base object and exception classes. Exceptions are thrown by
// value and caught by reference.

#include <exception>
#include <string>

class CObject {
public:
    virtual ~CObject() = default;
};

class CException : public CObject, public std::exception {
public:
    CException() = default;
    explicit CException(std::string text) : m_strText(std::move(text)) {}
    // The text a message box shows for this exception.
    virtual std::string GetErrorMessage() const { return m_strText; }
    const char* what() const noexcept override { return m_strText.c_str(); }

protected:
    std::string m_strText;
};

// A window-system resource (a window class, a dialog template) was not available.
class CResourceException : public CException {
public:
    CResourceException() : CException("A required resource was unavailable.") {}
    using CException::CException;
};
