// qorvel print: the one print command that the printer clients run through their
// shell. It takes the destination from its environment, so that no stored value
// ever passes through a shell.
#include "host/start/SerialLine.h"
#include "host/start/SessionCommand.h"
#include "host/start/StartCommand.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace qorvel::host::start {

namespace {

// Exit codes: 1 is for a job that could not be delivered, 2 for an environment that names no
// printer.
constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// An unset variable and an empty one count as the same, so callers test only for empty.
std::string Getenv(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Hands the job to rlpr, which speaks the line printer daemon's protocol;
// returns only when rlpr cannot be run.
int SendToQueue(const std::string& host, const std::string& queue, std::ostream& err) {
    // The "l" job type passes the printer's control codes through untouched.
    std::vector<std::string> argv = {"rlpr", "--printhost=" + host, "--queue=" + queue, "-l"};
    std::vector<char*> pointers;
    for (auto& word : argv) {
        pointers.push_back(word.data());
    }
    pointers.push_back(nullptr);
    // On success rlpr takes the place of this process, reads the job from the same standard input,
    // and its exit status becomes the result. Each argument is passed as a word of its own, with
    // no shell in between.
    execvp("rlpr", pointers.data());
    // errno is saved at once, since writing to err may change it.
    const int error = errno;
    if (error == ENOENT) {
        err << "qorvel: rlpr is not installed; it comes in the Debian package rlpr\n";
    } else {
        err << "qorvel: cannot run rlpr: " << std::strerror(error) << '\n';
    }
    return kExitFailed;
}

// write may take only part of the data: if 4096 of 65536 bytes go out, the loop continues with the
// remaining 61440. On failure errno is left for the caller's message.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

int WriteToDevice(const std::string& device, const std::string& portSetting, std::ostream& err) {
    std::optional<SerialSettings> serial;
    // The setting is parsed before the device is opened, so a bad one leaves the printer
    // untouched. An empty setting means that the line attributes are not changed at all.
    if (!portSetting.empty()) {
        auto parsed = ParsePortSetting(portSetting);
        if (const auto* why = std::get_if<std::string>(&parsed)) {
            err << "qorvel: the port setting " << Shown(portSetting) << ": " << *why << '\n';
            return kExitFailed;
        }
        serial = std::get<SerialSettings>(parsed);
    }
    // Without O_CREAT a wrong path is an error and does not make a new file, and O_APPEND adds to
    // a regular file instead of overwriting its start. O_NOCTTY keeps a serial device from
    // becoming the controlling terminal.
    const int fd = open(device.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        err << "qorvel: cannot open the printer " << device << ": " << std::strerror(errno) << '\n';
        return kExitFailed;
    }
    // Call this directly after the step that failed, because it reports errno; it also closes the
    // device.
    const auto fail = [&](const char* what) {
        err << "qorvel: cannot " << what << " the printer " << device << ": "
            << std::strerror(errno) << '\n';
        close(fd);
        return kExitFailed;
    };
    if (serial && !ApplySerialSettings(fd, *serial)) {
        return fail("set up the serial line of");
    }
    // The job passes through in blocks of up to 64 KiB, so its size does not matter for memory. An
    // empty job writes nothing and still succeeds.
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            err << "qorvel: cannot read the print job: " << std::strerror(errno) << '\n';
            close(fd);
            return kExitFailed;
        }
        if (got == 0) {
            break;
        }
        if (!WriteAll(fd, buffer, static_cast<std::size_t>(got))) {
            return fail("write to");
        }
    }
    // Waits until the serial line has sent everything. Other devices skip this, since tcdrain
    // fails on what is not a terminal.
    if (serial && tcdrain(fd) != 0) {
        return fail("drain");
    }
    // Some write errors are reported only at close, so its result counts as part of the job.
    if (close(fd) != 0) {
        err << "qorvel: cannot write to the printer " << device << ": " << std::strerror(errno)
            << '\n';
        return kExitFailed;
    }
    return kExitDone;
}

} // namespace

// A print queue goes before a device, but needs both host and queue. With only one of them set,
// the device is tried, and the port setting matters only there.
int RunPrintJob(std::ostream& err) {
    const std::string host = Getenv(kPrintLpdHostVariable);
    const std::string queue = Getenv(kPrintLpdQueueVariable);
    if (!host.empty() && !queue.empty()) {
        return SendToQueue(host, queue, err);
    }
    const std::string device = Getenv(kPrintDeviceVariable);
    if (!device.empty()) {
        return WriteToDevice(device, Getenv(kPrintPortSettingVariable), err);
    }
    err << "qorvel: print: no printer is named in " << kPrintDeviceVariable << " or "
        << kPrintLpdHostVariable << " and " << kPrintLpdQueueVariable
        << "; qorvel start sets them for the printer clients it runs\n";
    return kExitUsage;
}

} // namespace qorvel::host::start
