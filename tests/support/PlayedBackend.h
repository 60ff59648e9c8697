// The one scripted back end of the wizard's headless tests: it plays a list of
// events (keys, characters, calls into the running dialog) and then reports
// the end of input, so that every run ends.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/backends/Backend.h"

namespace qorvel::test {

InputEvent Key(UINT vk, bool shift = false, bool alt = false);
InputEvent Call(std::function<void()> fn);
// The characters of text, one event each.
std::vector<InputEvent> Type(const std::string& text);

class PlayedBackend : public Backend {
public:
    explicit PlayedBackend(std::vector<InputEvent> events);
    int Cols() const override { return 80; }
    int Rows() const override { return 24; }
    void Present(const Screen& screen, std::optional<CPoint> caret, Cursor cursor) override;
    InputEvent NextEvent() override;
    const Screen& LastScreen() const { return m_last; }

private:
    std::deque<InputEvent> m_events;
    Screen m_last;
};

} // namespace qorvel::test
