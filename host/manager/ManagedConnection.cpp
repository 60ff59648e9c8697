/*
 * Pairs each listed connection with the two command lines stored under its registration key, and
 * later decides which line may go to the wizard. Loading does not judge the lines: CommandLineFor
 * does so when one is wanted, so a connection with an unusable line is still listed and is refused
 * only when the user acts on it.
 */
#include "host/manager/ManagedConnection.h"

#include "host/Arguments.h"
#include "host/ConnectionKeys.h"
#include "host/PrintableText.h"
#include "host/ValueText.h"

namespace qorvel::host {

namespace {

// A missing value and one that is not of a text type both come back empty, which CommandLineFor
// takes as no registered line.
std::string RegisteredText(RegistryReader& reader, const RegistryPath& key, std::string_view name) {
    const auto value = reader.FindValue(key, name);
    if (!value || (value->type != kRegText && value->type != kRegExpandText)) {
        return {};
    }
    return ValueText(*value);
}

} // namespace

std::vector<ManagedConnection> LoadManagedConnections(RegistryReader& reader) {
    std::vector<ManagedConnection> connections;
    for (auto& summary : ListConnections(reader)) {
        ManagedConnection connection{std::move(summary), {}, {}};
        if (connection.summary.registered) {
            // The name comes from connection.summary because the loop's own summary has been moved
            // from by now.
            const RegistryPath key = RegistrationKey().Child(connection.summary.name);
            connection.propertiesLine = RegisteredText(reader, key, "PropertiesCmdLineArgs");
            connection.deleteLine = RegisteredText(reader, key, "DeleteCmdLineArgs");
        }
        connections.push_back(std::move(connection));
    }
    return connections;
}

std::variant<std::string, Refusal> CommandLineFor(const ManagedConnection& connection,
                                                  WizardLine::Mode mode) {
    const std::string& name = connection.summary.name;
    const bool deletes = mode == WizardLine::Mode::Delete;
    std::string line = deletes ? connection.deleteLine : connection.propertiesLine;
    if (line.empty()) {
        if (auto problem = NameProblem(name)) {
            return Refusal{"The connection \"" + Printable(name) +
                           "\" cannot be named on the wizard's command line: " + *problem + "."};
        }
        // For a connection named Office this gives /e"Office" or /d"Office". NameProblem must pass
        // first, since the name goes between the quotes as it is.
        line = (deletes ? "/d\"" : "/e\"") + name + "\"";
    }
    // A line built above goes through the same check as a registered one. Names are compared in
    // folded form, and a properties line that parses as a delete is refused when mode is Edit.
    const WizardLine parsed = ParseWizardLine(line);
    const bool sameName = RegistryPath::Fold(parsed.name) == RegistryPath::Fold(name);
    if (parsed.mode != mode || !sameName) {
        return Refusal{std::string("The registered command line ") + Printable(line) + " of \"" +
                       Printable(name) + "\" does not " + (deletes ? "delete" : "edit") +
                       " that connection, so it was not run."};
    }
    return line;
}

} // namespace qorvel::host
