#pragma once

// The names of a key's subkeys as the wizard lists them, every stored
// connection's at once: all in one buffer, each behind its length, read as
// std::string_view. No name is ever empty (an empty one ends the host's list).

#include "platform/WinTypes.h"

#include <cstddef>
#include <iterator>
#include <string_view>
#include <vector>

class CNameList {
public:
    // A forward iterator over the names, which passes over one of them when
    // told to (the view of all names but one, with nothing copied). It holds
    // the name it is at, read as it gets there: the wizard walks every stored
    // connection's name, each read once.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        Iterator() = default;
        std::string_view operator*() const { return m_name; }
        Iterator& operator++() {
            m_name = EntryAt(End(m_name));
            SkipLeftOut();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) {
            return a.m_name.data() == b.m_name.data();
        }

    private:
        friend class CNameList;
        Iterator(const unsigned char* at, const char* leftOut)
            : m_name(EntryAt(at)), m_leftOut(leftOut) {
            SkipLeftOut();
        }
        // Never at the end, whose name is the empty one behind the entries.
        void SkipLeftOut() {
            if (m_name.data() == m_leftOut) {
                m_name = EntryAt(End(m_name));
            }
        }
        static const unsigned char* End(std::string_view name) {
            return reinterpret_cast<const unsigned char*>(name.data()) + name.size();
        }
        // The name of the entry at at, by value, in registers.
        static std::string_view EntryAt(const unsigned char* at) {
            // Nearly every name is shorter than 128 bytes: its length is one byte.
            if (*at < 0x80) {
                return {reinterpret_cast<const char*>(at + 1), *at};
            }
            return LongEntryAt(at);
        }
        static std::string_view LongEntryAt(const unsigned char* at);

        std::string_view m_name;
        // The first byte of the name passed over, or nullptr.
        const char* m_leftOut = nullptr;
    };

    // The names of a list, or of all of it but one, in the list's order.
    class View {
    public:
        using value_type = std::string_view;
        using iterator = Iterator;
        using const_iterator = Iterator;

        Iterator begin() const { return {m_first, m_leftOut}; }
        Iterator end() const { return {m_last, nullptr}; }
        bool empty() const { return begin() == end(); }

    private:
        friend class CNameList;
        View(const unsigned char* first, const unsigned char* last, const char* leftOut)
            : m_first(first), m_last(last), m_leftOut(leftOut) {}

        const unsigned char* m_first = nullptr;
        const unsigned char* m_last = nullptr;
        const char* m_leftOut = nullptr;
    };

    using value_type = std::string_view;
    using iterator = Iterator;
    using const_iterator = Iterator;

    CNameList() = default;

    // The names of the host's list of subkeys: UTF-16LE names, each ended by a
    // NUL unit, up to an empty name or the end of the bytes (a last name
    // without its NUL unit included, an odd last byte dropped, malformed units
    // as U+FFFD: what Utf16LeToUtf8 makes of each). The names are narrowed
    // into the host's own bytes as far as they fit behind what is still to be
    // read, as ASCII names always do, so that a long list touches no memory
    // beyond what the host wrote.
    static CNameList FromUtf16Le(std::vector<unsigned char> bytes);

    Iterator begin() const { return {Data(), nullptr}; }
    Iterator end() const { return {Data() + m_used, nullptr}; }
    // Counted name by name: the wizard never asks.
    std::size_t size() const;
    bool empty() const { return begin() == end(); }
    View All() const { return {Data(), Data() + m_used, nullptr}; }
    // Every name but the one at leftOut (end() for none).
    View Without(Iterator leftOut) const {
        return {Data(), Data() + m_used, leftOut == end() ? nullptr : leftOut.m_name.data()};
    }

private:
    // The entries of a list that has none: the one that ends them.
    static constexpr unsigned char kNoEntries[1] = {0};
    const unsigned char* Data() const { return m_bytes.empty() ? kNoEntries : m_bytes.data(); }

    // Each name as its length in bytes, seven bits a byte from the lowest with
    // bit 7 set on all but the last, then its UTF-8 bytes; after the last, at
    // m_used, the length of an empty name, so that an iterator reads the name
    // it comes to without knowing where the list ends.
    std::vector<unsigned char> m_bytes;
    std::size_t m_used = 0;
};

// The names, in order, are those of the array.
bool operator==(const CNameList::View& names, const CStringArray& array);
inline bool operator==(const CNameList& names, const CStringArray& array) {
    return names.All() == array;
}
