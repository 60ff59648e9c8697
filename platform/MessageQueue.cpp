/*
 * Hands out posted messages from the front of a deque and erases those addressed to a given
 * window.
 */
#include "platform/MessageQueue.h"

#include <algorithm>

std::optional<PostedMessage> MessageQueue::Take() {
    if (m_messages.empty()) {
        return std::nullopt;
    }
    PostedMessage message = m_messages.front();
    m_messages.pop_front();
    return message;
}

void MessageQueue::DropWindow(HWND hwnd) {
    std::erase_if(m_messages, [hwnd](const PostedMessage& m) { return m.hwnd == hwnd; });
}
