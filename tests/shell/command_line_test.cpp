// The wizard's command-line grammar.

#include "shell/CommandLine.h"

#include <gtest/gtest.h>

namespace {

// Runs a table of raw command lines through ParseCommandLine and compares the mode and name it
// returns with the expected pair. The rows fix these rules: the letter after the first slash picks
// the mode in either case, e and p both mean edit, and a quoted name must follow, though its
// closing quote may be absent. A line that breaks them gives New with an empty name.
TEST(CommandLine, ModesAndNames) {
    // The two sides of the length limit: kMaxConnectionName characters are kept whole, one more is
    // refused. Both strings must outlive the table, since its name field points into longest.
    const std::string longest(kMaxConnectionName, 'n');
    const std::string tooLong(kMaxConnectionName + 1, 'n');
    const struct {
        std::string line;
        WizardMode mode;
        const char* name;
    } cases[] = {
        {"", WizardMode::New, ""},
        {"Main", WizardMode::New, ""},
        {"/e\"Main\"", WizardMode::Edit, "Main"},
        {"/E\"Main\"", WizardMode::Edit, "Main"},
        {"/p\"Main\"", WizardMode::Edit, "Main"},
        {"/P\"Main\"", WizardMode::Edit, "Main"},
        {"/d\"Main\"", WizardMode::Delete, "Main"},
        {"/D\"Main\"", WizardMode::Delete, "Main"},
        {"\"C:\\Program Files\\Qorvel.exe\" /d\"Main\"", WizardMode::Delete, "Main"},
        {"/d junk \"Main\" more", WizardMode::Delete, "Main"},
        {"/e\"Main\" /d\"Other\"", WizardMode::Edit, "Main"},
        {"/d\"Main", WizardMode::Delete, "Main"},
        {"/d\"\"", WizardMode::Delete, ""},
        {"/d\"Two words\"", WizardMode::Delete, "Two words"},
        {"/dMain", WizardMode::New, ""},
        {"/x\"Main\"", WizardMode::New, ""},
        {"/", WizardMode::New, ""},
        {"/e", WizardMode::New, ""},
        {"x/ /e\"Main\"", WizardMode::New, ""}, // only the first slash counts
        {"/d\"" + longest + "\"", WizardMode::Delete, longest.c_str()},
        {"/d\"" + longest, WizardMode::Delete, longest.c_str()},
        // Too long for the name buffer: malformed, since a cut name could be another one.
        {"/d\"" + tooLong + "\"", WizardMode::New, ""},
        {"/e\"" + tooLong, WizardMode::New, ""},
    };
    for (const auto& c : cases) {
        const ParsedCommandLine parsed = ParseCommandLine(c.line.c_str());
        EXPECT_EQ(parsed.mode, c.mode) << c.line;
        EXPECT_EQ(parsed.name, c.name) << c.line;
    }
    // A null line must not be read through; it selects New, as an empty line does.
    EXPECT_EQ(ParseCommandLine(nullptr).mode, WizardMode::New);
}

} // namespace
