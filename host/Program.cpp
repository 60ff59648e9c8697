/*
 * Turns a parsed command line into one action and an exit code. RunProgram parses the arguments
 * and hands them to a Runner, whose Run first deals with the commands that need no opened store,
 * then opens the store, then dispatches through RunCommand. OpenStore sets m_path and m_store, on
 * which the command methods rely. Expected failures are reported on the error stream where they
 * occur and become an exit code; a StoreError that a command lets through is caught in Run, and
 * other standard exceptions in RunProgram.
 */
#include "host/Program.h"

#include "host/Arguments.h"
#include "host/ConnectionKeys.h"
#include "host/ConnectionList.h"
#include "host/ConnectionTable.h"
#include "host/JsonOutput.h"
#include "host/OutcomeMessage.h"
#include "host/PgBackend.h"
#include "host/PgConnectionString.h"
#include "host/PipedRegFileReader.h"
#include "host/PrintableText.h"
#include "host/RegFileReader.h"
#include "host/RegFileSink.h"
#include "host/RegFileWriter.h"
#include "host/StoreError.h"
#include "host/StoreLocation.h"
#include "host/StoreWriter.h"
#include "host/TreePrinter.h"
#include "host/WriteSet.h"
#include "host/manager/RunManager.h"
#include "host/start/StartCommand.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

#ifndef QORVEL_VERSION
// Stands in when the build defines no version, so that the version command still compiles and
// prints something.
#define QORVEL_VERSION "unknown"
#endif

namespace qorvel::host {

namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
// Wider than wrong arguments: a store that cannot be opened, read or administered ends with this
// code too, as does an exception that reaches RunProgram.
constexpr int kExitUsage = 2;
// For changes that did not reach the store: an import stopped by a StoreError, or a wizard call
// whose outcome has a message but is not Failed.
constexpr int kExitNotApplied = 3;

// Carries out one command. It keeps references to the arguments, the streams and the environment,
// so all of them must outlive it.
class Runner {
public:
    Runner(const Arguments& args, std::ostream& out, std::ostream& err,
           const ProgramEnvironment& environment)
        : m_args(args), m_out(out), m_err(err), m_environment(environment) {}

    int Run(const WizardEntry& wizard) {
        if (m_args.command == Arguments::Command::Help) {
            m_out << UsageText(m_args.topic);
            return kExitDone;
        }
        if (m_args.command == Arguments::Command::Version) {
            m_out << "qorvel " << QORVEL_VERSION << '\n';
            return kExitDone;
        }
        if (m_args.command == Arguments::Command::Print) {
            return start::RunPrintJob(m_err);
        }
        // Must come before OpenStore, which is for stores that are ready for use: a server
        // database without the schema is exactly what store init starts from.
        if (m_args.command == Arguments::Command::StoreInit ||
            m_args.command == Arguments::Command::StoreUpgrade) {
            return AdministerStore();
        }
        // These commands can make do with a store that opens only for reading; for a command not
        // listed here OpenStore may refuse such a store. A new command that only reads belongs in
        // this list.
        const bool onlyReads = m_args.command == Arguments::Command::List ||
                               m_args.command == Arguments::Command::Show ||
                               m_args.command == Arguments::Command::Export ||
                               m_args.command == Arguments::Command::Start;
        if (!OpenStore(onlyReads)) {
            return kExitUsage;
        }
        try {
            return RunCommand(wizard);
        } catch (const StoreError& e) {
            // A store that opens but is damaged inside fails on its first read.
            m_err << "qorvel: cannot read the registry store " << m_path << ": " << e.what()
                  << '\n';
            return kExitUsage;
        }
    }

private:
    int RunCommand(const WizardEntry& wizard) {
        switch (m_args.command) {
        case Arguments::Command::Manager:
            return RunConnectionManager(*m_store, wizard, m_err);
        case Arguments::Command::Wizard:
            return RunWizard(wizard);
        case Arguments::Command::List:
            return List();
        case Arguments::Command::Show:
            return Show();
        case Arguments::Command::Export:
            return Export();
        case Arguments::Command::Import:
            return Import();
        case Arguments::Command::Start:
            // Hands the store over, so nothing in this object may use m_store after this call.
            return start::StartConnection(
                std::move(m_store), {m_args.name, m_args.dryRun, m_args.emulator}, m_out, m_err);
        // The commands that Run answers itself do not get this far.
        default:
            return kExitUsage;
        }
    }

    // store init and store upgrade: the only commands that change a server's
    // schema, so that one newer terminal never locks the fleet's older ones out.
    int AdministerStore() {
        // DefaultStorePath is not asked here, unlike in OpenStore: without --registry the name is
        // empty and the command ends with the hint below.
        const std::string name = m_args.registry.value_or("");
        if (!IsPostgresStoreName(name)) {
            m_err << "qorvel: store init and store upgrade are for a PostgreSQL store: give "
                     "--registry postgresql://...; a SQLite store is made and upgraded by its "
                     "first use\n";
            return kExitUsage;
        }
        m_path = name;
        const PgConnectionString connection = MakePgConnectionString(name);
        // An empty conninfo is the sign of failure; the reason is then in error.
        if (connection.conninfo.empty()) {
            m_err << "qorvel: cannot open the registry store " << Printable(name) << ": "
                  << connection.error << '\n';
            return kExitUsage;
        }
        try {
            PgBackend backend(connection.conninfo, PgBackend::Administration{});
            if (m_args.command == Arguments::Command::StoreInit) {
                backend.Init();
                // Reached only when Init did not throw, so the message is never printed for a
                // store that was not made.
                m_out << "qorvel: made the registry store (schema version "
                      << PgBackend::kSchemaVersion << ")\n";
            } else if (backend.Upgrade()) {
                m_out << "qorvel: upgraded the registry store to schema version "
                      << PgBackend::kSchemaVersion << '\n';
            } else {
                // Upgrade returned false: the schema was current and nothing was changed, which
                // still counts as success.
                m_out << "qorvel: the registry store is at schema version "
                      << PgBackend::kSchemaVersion << " already\n";
            }
        } catch (const StoreError& e) {
            m_err << "qorvel: "
                  << (m_args.command == Arguments::Command::StoreInit ? "init" : "upgrade")
                  << " of the registry store " << Printable(name) << " failed: " << e.what()
                  << '\n';
            return kExitUsage;
        }
        return kExitDone;
    }

    // Sets m_store and returns true, or reports the reason and returns false, which Run turns into
    // kExitUsage. A file store is first opened for writing, and only when that fails as read-only,
    // and the command only reads, is it opened again with read access.
    bool OpenStore(bool onlyReads) {
        const auto path = m_args.registry ? m_args.registry : DefaultStorePath();
        if (!path) {
            m_err
                << "qorvel: there is no home folder for the registry store; use --registry PATH\n";
            return false;
        }
        // Kept before anything can fail, because the messages here and in the commands name the
        // store by it.
        m_path = *path;
        if (IsPostgresStoreName(m_path)) {
            return OpenServerStore(onlyReads);
        }
        if (const auto problem = MakeStoreFolder(m_path)) {
            m_err << "qorvel: " << *problem << '\n';
            return false;
        }
        // SQLite only says it cannot open a file it may not create; the folder
        // and the system's reason tell what to mend.
        const std::filesystem::path folder = std::filesystem::path(m_path).parent_path();
        std::error_code error;
        // The error_code overload makes exists return false instead of throwing when the path
        // cannot be examined. Creating a file needs both write and search permission on its
        // folder; a bare file name has an empty parent path, for which "." is checked.
        if (!std::filesystem::exists(m_path, error) &&
            access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) != 0) {
            m_err << "qorvel: cannot create the registry store " << m_path << ": the folder "
                  << (folder.empty() ? std::string(".") : folder.string())
                  << " cannot be written: " << std::strerror(errno) << '\n';
            return false;
        }
        try {
            m_store = std::make_unique<RegistryStore>(m_path, StoreBusyTimeoutMs());
            return true;
        } catch (const StoreError& e) {
            // Only a read-only store goes on to the second attempt; any other failure would not be
            // cured by asking for less access.
            if (e.GetKind() != StoreError::Kind::ReadOnly) {
                m_err << "qorvel: cannot open the registry store " << m_path << ": " << e.what()
                      << '\n';
                return false;
            }
        }
        if (!onlyReads) {
            m_err << "qorvel: the store is read-only: " << m_path << '\n';
            return false;
        }
        // A second StoreError is final, whatever its kind.
        try {
            m_store = std::make_unique<RegistryStore>(m_path, StoreBusyTimeoutMs(),
                                                      RegistryStore::Access::ReadOnly);
        } catch (const StoreError& e) {
            m_err << "qorvel: cannot open the registry store " << m_path << ": " << e.what()
                  << '\n';
            return false;
        }
        return true;
    }

    // A store on a PostgreSQL server: its schema is made by an administrator
    // ("qorvel store init"); a role that may only read serves the reading
    // commands, and the others say the store is read-only.
    bool OpenServerStore(bool onlyReads) {
        // Parsed before connecting, so a malformed name is reported without a server being asked.
        const PgConnectionString connection = MakePgConnectionString(m_path);
        if (connection.conninfo.empty()) {
            m_err << "qorvel: cannot open the registry store " << Printable(m_path) << ": "
                  << connection.error << '\n';
            return false;
        }
        try {
            auto backend = std::make_unique<PgBackend>(connection.conninfo, StoreBusyTimeoutMs());
            // The manager lists for a reading role too; its wizard calls then say
            // that the store is read-only.
            if (!onlyReads && m_args.command != Arguments::Command::Manager &&
                !backend->IsWritable()) {
                m_err << "qorvel: the store is read-only: " << Printable(m_path) << '\n';
                return false;
            }
            // From here on the commands use a server store through the same RegistryStore as a
            // file store.
            m_store = std::make_unique<RegistryStore>(m_path, std::move(backend));
        } catch (const StoreError& e) {
            m_err << "qorvel: cannot open the registry store " << Printable(m_path) << ": "
                  << e.what() << '\n';
            return false;
        }
        return true;
    }

    int List() {
        // The Reading lives only inside this lambda: it ends once the connections are collected,
        // so slow output does not prolong it.
        const auto connections = [&] {
            const RegistryStore::Reading reading(*m_store);
            return ListConnections(*m_store);
        }();
        // json wins over terse. Without either, the table is for a terminal only, and a pipe or a
        // file gets the same plain lines as terse.
        if (m_args.json) {
            PrintConnectionsJson(connections, m_out);
        } else if (m_args.terse || !m_environment.outputIsTerminal) {
            PrintConnections(connections, m_out);
        } else {
            PrintConnectionTable(connections, m_out);
        }
        return kExitDone;
    }

    int RunWizard(const WizardEntry& wizard) {
        // edit and delete name a connection; the raw lines keep the wizard's own
        // result for a name it does not find.
        if (!m_args.name.empty() && ConnectionTrees(*m_store, m_args.name).empty()) {
            return NoSuchConnection();
        }
        const auto outcome = RunWizardCall(*m_store, m_args.wizardLine, wizard);
        if (const auto message = OutcomeMessage(outcome, m_args.deletes, m_path)) {
            m_err << "qorvel: " << *message << '\n';
            // A message means the call did not go through; the status only decides between codes 1
            // and 3.
            return outcome.status == WizardOutcome::Status::Failed ? kExitFailed : kExitNotApplied;
        }
        // Refused writes alone do not change the exit code: the warning is printed, and the
        // wizard's own result still decides.
        if (outcome.refusedWrites > 0) {
            m_err << "qorvel: warning: the store refused " << outcome.refusedWrites
                  << " registry write(s) of the wizard, the first to "
                  << Printable(outcome.firstRefusedPath) << '\n';
        }
        return outcome.result == 0 ? kExitDone : kExitFailed;
    }

    int Show() {
        // Held until the method returns, because PrintTree and PrintConnectionJson are given the
        // store itself as they print.
        const RegistryStore::Reading reading(*m_store);
        auto trees = ConnectionTrees(*m_store, m_args.name);
        if (trees.empty()) {
            return NoSuchConnection();
        }
        if (m_args.json) {
            // Takes the name from the key that was found, not from the argument, whose spelling
            // may differ.
            PrintConnectionJson(*m_store, trees.front().Leaf(), trees, m_out);
            return kExitDone;
        }
        // The settings first: they are what a person looks for.
        for (auto it = trees.rbegin(); it != trees.rend(); ++it) {
            if (it != trees.rbegin()) {
                m_out << '\n';
            }
            PrintTree(*m_store, *it, m_out);
        }
        return kExitDone;
    }

    int Export() {
        const RegistryStore::Reading reading(*m_store);
        std::vector<RegistryPath> trees;
        // Without a name the whole registry is exported, as the three root trees. The paths are
        // constants, so value() is not expected to fail.
        if (m_args.name.empty()) {
            for (const char* root :
                 {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"}) {
                trees.push_back(RegistryPath::Parse(root).value());
            }
        } else {
            trees = ConnectionTrees(*m_store, m_args.name);
            // Checked before the file is opened: opening truncates it, and a mistyped name would
            // otherwise empty an existing export.
            if (trees.empty()) {
                return NoSuchConnection();
            }
        }
        std::ofstream file;
        if (!m_args.file.empty()) {
            file.open(m_args.file, std::ios::binary | std::ios::trunc);
            if (!file) {
                m_err << "qorvel: cannot write " << m_args.file << ": " << std::strerror(errno)
                      << '\n';
                return kExitFailed;
            }
        }
        // With no file named, the ofstream stays unopened and the program's own output is used.
        std::ostream& out = m_args.file.empty() ? m_out : file;
        RegFileWriter writer(out, m_args.utf8 ? RegFileWriter::Encoding::Utf8
                                              : RegFileWriter::Encoding::Utf16);
        for (const auto& tree : trees) {
            // Each key's values pass from the store to the writer as one packed blob, with no
            // RegistryValue objects built here.
            m_store->ForEachKey(tree,
                                [&](const RegistryPath& key, std::span<const std::uint8_t> blob) {
                                    writer.WritePackedKey(key, blob);
                                });
        }
        // The writer is flushed before the stream, so that what it still holds reaches the stream
        // first. A stream keeps its failed state, so the one test below also catches a write that
        // failed much earlier, such as on a full disk.
        writer.Flush();
        out.flush();
        if (!out) {
            m_err << "qorvel: cannot write " << (m_args.file.empty() ? "the output" : m_args.file)
                  << '\n';
            return kExitFailed;
        }
        return kExitDone;
    }

    int Import() {
        // A file name of "-" means standard input, so a file really called that has to be given as
        // ./-.
        const bool fromInput = m_args.file == "-";
        std::ifstream named;
        if (!fromInput) {
            named.open(m_args.file, std::ios::binary);
            if (!named) {
                m_err << "qorvel: cannot read " << m_args.file << ": " << std::strerror(errno)
                      << '\n';
                return kExitFailed;
            }
        } else if (m_environment.input == nullptr) {
            m_err << "qorvel: there is no standard input to import from\n";
            return kExitFailed;
        }
        std::istream& file = fromInput ? *m_environment.input : named;
        const std::string shown = fromInput ? std::string("standard input") : m_args.file;
        try {
            // One transaction that the file's changes go into as they are read,
            // a named file's reading on a thread of its own. Standard input is
            // read on this one: a reading thread waiting on a terminal or a
            // stalled pipe would hold back the report of a failed write.
            const auto writes = m_store->BeginWrite();
            StoreWriterSink sink(*writes);
            const auto error =
                fromInput ? RegFileReader(sink).Read(file) : PipedRegFileReader(sink).Read(file);
            if (error && error->line == 0) {
                m_err << "qorvel: cannot read " << shown << ": " << error->message
                      << "; nothing was imported\n";
                return kExitFailed;
            }
            if (error) {
                m_err << "qorvel: " << shown << ':' << error->line << ": " << error->message
                      << "; nothing was imported\n";
                return kExitFailed;
            }
            // Reached only after the file was read to its end without an error, which makes the
            // import all or nothing.
            writes->Commit();
            m_store->Backend().Settle();
        } catch (const StoreError& e) {
            // Catches failures from BeginWrite onwards, including those thrown by the sink while
            // the file is being read; PipedRegFileReader lets them pass through to this thread.
            m_err << "qorvel: " << shown << " was not imported: cannot write to the registry store "
                  << m_path << ": " << e.what() << '\n';
            return kExitNotApplied;
        }
        return kExitDone;
    }

    // Shared by the wizard, show and export, so that an unknown name gives the same message and
    // exit code in each.
    int NoSuchConnection() {
        m_err << "qorvel: no connection \"" << Printable(m_args.name) << "\"\n";
        return kExitFailed;
    }

    const Arguments& m_args;
    std::ostream& m_out;
    std::ostream& m_err;
    const ProgramEnvironment& m_environment;
    // Empty until OpenStore or AdministerStore sets it.
    std::string m_path;
    // Null until OpenStore succeeds; the methods called from RunCommand use it without a test.
    std::unique_ptr<RegistryStore> m_store;
};

} // namespace

int RunProgram(const std::vector<std::string>& args, const WizardEntry& wizard, std::ostream& out,
               std::ostream& err, const ProgramEnvironment& environment) {
    // Holds either the arguments or a usage error. It must stay alive for the whole run, because
    // the Runner below refers to the Arguments inside it.
    const auto parsed = ParseArguments(args);
    if (const auto* usage = std::get_if<UsageError>(&parsed)) {
        err << "qorvel: " << usage->message << '\n';
        return kExitUsage;
    }
    try {
        // The Runner is a temporary that lasts until Run returns, so the store it still holds is
        // closed before the exit code leaves this function.
        return Runner(std::get<Arguments>(parsed), out, err, environment).Run(wizard);
    } catch (const std::bad_alloc&) {
        // bad_alloc is caught ahead of its base class, so that running out of memory gets a fixed
        // and readable message.
        err << "qorvel: out of memory\n";
    } catch (const std::exception& e) {
        err << "qorvel: " << e.what() << '\n';
    }
    // Both handlers end here, so no standard exception leaves the function from the run.
    return kExitUsage;
}

} // namespace qorvel::host
