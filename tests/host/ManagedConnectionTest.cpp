// Which command line the connection manager runs for a connection: its
// registered one when that edits or deletes that very connection, else the
// wizard's own form, and nothing that would touch another one.
#include "host/manager/ManagedConnection.h"

#include <gtest/gtest.h>

namespace qorvel::host {
namespace {

TEST(ManagedConnectionTest, RunsOnlyLinesThatNameTheSelectedConnection) {
    struct Case {
        const char* name;
        const char* registered; // the registered line of that mode
        WizardLine::Mode mode;
        const char* runs; // nullptr: refused
    };
    const Case cases[] = {
        {"Main", "/e\"Main\"", WizardLine::Mode::Edit, "/e\"Main\""},
        {"Main", "C:\\Qorvel.exe /P\"MAIN\"", WizardLine::Mode::Edit, "C:\\Qorvel.exe /P\"MAIN\""},
        {"Main", "/d\"Main\"", WizardLine::Mode::Delete, "/d\"Main\""},
        {"Main", "", WizardLine::Mode::Edit, "/e\"Main\""},
        {"Main", "", WizardLine::Mode::Delete, "/d\"Main\""},
        {"Main", "/d\"Other\"", WizardLine::Mode::Delete, nullptr},
        {"Main", "/d\"Main\"", WizardLine::Mode::Edit, nullptr},
        {"Main", "/e\"Main\"", WizardLine::Mode::Delete, nullptr},
        {"Main", "/d Main", WizardLine::Mode::Delete, nullptr}, // the wizard would open a new one
        {"Main", "/d\"Main", WizardLine::Mode::Delete, "/d\"Main"},
        {"Main", "/d\"Main Two\"", WizardLine::Mode::Delete, nullptr},
        {"Main", "/x\"Main\"", WizardLine::Mode::Edit, nullptr},
        {"A\"B", "", WizardLine::Mode::Delete, nullptr}, // no line can carry the name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.registered);
        ManagedConnection connection;
        connection.summary.name = c.name;
        (c.mode == WizardLine::Mode::Delete ? connection.deleteLine : connection.propertiesLine) =
            c.registered;
        const auto line = CommandLineFor(connection, c.mode);
        if (c.runs == nullptr) {
            ASSERT_TRUE(std::holds_alternative<Refusal>(line));
            EXPECT_NE(std::get<Refusal>(line).message.find(c.name), std::string::npos);
        } else {
            ASSERT_TRUE(std::holds_alternative<std::string>(line))
                << std::get<Refusal>(line).message;
            EXPECT_EQ(std::get<std::string>(line), c.runs);
        }
    }
}

} // namespace
} // namespace qorvel::host
