#pragma once

// Posted messages, first in first out. A message whose window is destroyed
// before it is taken is dropped.

#include <deque>
#include <optional>

#include "platform/Wnd.h"

struct PostedMessage {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

class MessageQueue {
public:
    void Post(const PostedMessage& message) { m_messages.push_back(message); }
    bool Empty() const { return m_messages.empty(); }
    std::optional<PostedMessage> Take();
    // Forgets the messages of a window that is going away.
    void DropWindow(HWND hwnd);

private:
    std::deque<PostedMessage> m_messages;
};
