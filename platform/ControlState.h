#pragma once

// Per-window state of a control class, kept beside the window and keyed by its
// handle: fresh on WM_CREATE, made on first use for windows that got messages
// before, gone on WM_NCDESTROY. References stay valid until the entry is erased.

#include <unordered_map>

#include "platform/Wnd.h"

template <class T> class ControlStateTable {
public:
    T& Reset(HWND hwnd) { return m_states[hwnd] = T{}; }
    T& Get(HWND hwnd) { return m_states[hwnd]; }
    T* Find(HWND hwnd) {
        const auto it = m_states.find(hwnd);
        return it == m_states.end() ? nullptr : &it->second;
    }
    void Erase(HWND hwnd) { m_states.erase(hwnd); }

private:
    std::unordered_map<HWND, T> m_states;
};
