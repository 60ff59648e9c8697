/*
 * Builds an event script line by line from one seeded generator, choosing the kind of each line by
 * percentage and then its details. The same Dice is passed along by reference, so a draw added,
 * dropped or moved changes everything after it, and a seed noted from an earlier failure no longer
 * gives that script.
 */
#include "RandomScript.h"

#include <array>
#include <random>
#include <string_view>
#include <vector>

#include "platform/backends/KeyNames.h"

namespace {

// Takes the plain remainder of mt19937, whose sequence the standard fixes, whereas the results of
// the library's distributions may differ between implementations. Below needs n above 0, as it
// divides by it.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : m_engine(seed) {}
    // 0 .. n-1
    int Below(int n) { return static_cast<int>(m_engine() % static_cast<std::uint32_t>(n)); }
    template <typename T, std::size_t N> const T& Pick(const std::array<T, N>& items) {
        return items[static_cast<std::size_t>(Below(static_cast<int>(N)))];
    }

private:
    std::mt19937 m_engine;
};

// The keys that move through and act on dialogs, several times over, so that
// they come up more often than F9 or Insert.
constexpr std::array<std::string_view, 26> kCommonKeys = {
    "Tab",   "Tab",    "Tab",  "BTab", "BTab",  "Enter", "Enter", "Escape",  "Space",
    "Space", "Up",     "Down", "Down", "Left",  "Right", "Home",  "End",     "BSpace",
    "DC",    "M-Down", "F4",   "M-Up", "PPage", "NPage", "C-a",   "M-Enter",
};

constexpr std::array<std::string_view, 12> kTexts = {
    "Main",
    " ",
    "a",
    "9999999",
    "0",
    "host.example.com",
    "\xC3\xA9\xE2\x82\xAC\xE2\x94\x82",
    "\"\\",
    "%s%n",
    "  lead",
    "trail  ",
    "x\xF0\x9F\x98\x80y",
};

constexpr std::array<std::string_view, 8> kBadLines = {
    "key Nope", "click 1", "type", "dump now", "wiggle", "key C-", "click -1 -1", "key ab",
};

// Of ten draws, five give a common key, one a key from the full list of names, two a mnemonic and
// two a single character.
std::string KeyLine(Dice& dice, const std::vector<std::string_view>& named) {
    switch (dice.Below(10)) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
        return "key " + std::string(dice.Pick(kCommonKeys));
    case 5:
        return "key " +
               std::string(
                   named[static_cast<std::size_t>(dice.Below(static_cast<int>(named.size())))]);
    case 6:
    case 7: // mnemonics
        return std::string("key M-") + static_cast<char>('a' + dice.Below(26));
    default: {
        static constexpr std::string_view kChars = "aZ09-_.,/;:'\"\\|<>?!@#$%^&*()[]{}=+~` ";
        // The - 1 keeps the last character, the space, out of the draw, so the line never ends in
        // a bare blank.
        const char c =
            kChars[static_cast<std::size_t>(dice.Below(static_cast<int>(kChars.size()) - 1))];
        return "key " + std::string(1, c);
    }
    }
}

} // namespace

std::string RandomScript(std::uint32_t seed, const RandomScriptOptions& options) {
    Dice dice(seed);
    const std::vector<std::string_view> named = NamedKeyNames();
    std::string script = "# seed " + std::to_string(seed) + "\n";
    for (int i = 0; i < options.events; ++i) {
        // At a chance of 0 nothing is drawn here. A bad line comes on top of the pass's own event,
        // so it does not count towards options.events.
        if (options.badLinePerMille > 0 && dice.Below(1000) < options.badLinePerMille) {
            script += std::string(dice.Pick(kBadLines)) + "\n";
        }
        // Out of 100: 60 keys, 12 texts, 24 clicks, 2 dumps and 2 empty or comment lines.
        const int kind = dice.Below(100);
        if (kind < 60) {
            script += KeyLine(dice, named);
        } else if (kind < 72) {
            script += "type " + std::string(dice.Pick(kTexts));
        } else if (kind < 96) {
            // Mostly on the screen, sometimes just beyond its edges.
            const int col = dice.Below(options.cols + 4);
            // On 80 x 24 the columns run to 83 and the rows to 26.
            const int row = dice.Below(options.rows + 3);
            script += "click " + std::to_string(col) + " " + std::to_string(row);
        } else if (kind < 98) {
            script += "dump";
        } else {
            script += dice.Below(2) == 0 ? "" : "# a comment";
        }
        script += "\n";
    }
    return script;
}
