/*
 * Turns input events into short strings, so that a test can compare a whole sequence with one
 * literal: EventsText joins what EventText gives for each event, and CharText writes the character
 * of key and character events alike.
 */
#include "EventText.h"

#include <cstdio>

#include "platform/Utf8Text.h"

namespace {
std::string CharText(char32_t ch) {
    if (ch >= 0x20 && ch != 0x7F) {
        // Control characters below 0x20 and DEL go to the code point form instead, so a Tab reads
        // char U+0009 and no raw control byte ends up in a test's expected text.
        return "char '" + EncodeUtf8(ch) + "'";
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "char U+%04X", static_cast<unsigned>(ch));
    return buffer;
}
} // namespace

std::string EventText(const InputEvent& event) {
    char buffer[32];
    switch (event.kind) {
    case InputEvent::Kind::Key: {
        std::snprintf(buffer, sizeof buffer, "key %02X", event.vk);
        std::string text = buffer;
        text += event.shift ? " S" : "";
        text += event.ctrl ? " C" : "";
        text += event.alt ? " A" : "";
        // Zero means that the key types nothing, so Alt+N gives just key 4E A.
        if (event.ch != 0) {
            text += " " + CharText(event.ch);
        }
        return text;
    }
    case InputEvent::Kind::Char:
        return CharText(event.ch);
    case InputEvent::Kind::Click:
        return "click " + std::to_string(event.col) + " " + std::to_string(event.row);
    case InputEvent::Kind::Resize:
        return "resize";
    case InputEvent::Kind::Close:
        return "close";
    case InputEvent::Kind::Call:
        return "call";
    case InputEvent::Kind::EndOfInput:
        return "end";
    }
    return "?";
}

std::string EventsText(const std::vector<InputEvent>& events) {
    std::string text;
    for (const InputEvent& event : events) {
        // The separator waits for earlier text, so an empty list gives an empty string.
        if (!text.empty()) {
            text += ", ";
        }
        text += EventText(event);
    }
    return text;
}
