// A small TN3270 host for the tests of qorvel start: it listens on 127.0.0.1 on
// a free port, negotiates the telnet and TN3270E options a client asks for,
// records what each client says it is, sends one screen (or one print job to
// a printer) and closes when the client does, or after a bounded wait.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qorvel::host::test {

class Tn3270Host {
public:
    struct Session {
        bool tn3270e = false;
        std::string terminalType; // TERMINAL-TYPE, or the TN3270E device type
        std::string requestedLu;  // CONNECT or ASSOCIATE name, "" when none
        bool associate = false;   // the name was the display LU of an associated printer
        std::string lu;           // the LU the host gave
    };

    // screen: the EBCDIC text of the display's first field (also the print job).
    explicit Tn3270Host(std::vector<std::uint8_t> text);
    ~Tn3270Host();
    Tn3270Host(const Tn3270Host&) = delete;
    Tn3270Host& operator=(const Tn3270Host&) = delete;

    int Port() const { return m_port; }
    // The sessions that have finished their negotiation, once `count` have or the
    // time is up.
    std::vector<Session> WaitForSessions(std::size_t count, std::chrono::seconds timeout);

private:
    void Accept();
    void Serve(int fd);
    std::vector<std::uint8_t> ScreenRecord(bool tn3270e) const;
    std::vector<std::uint8_t> PrintRecords() const;
    void Record(const Session& session);

    std::vector<std::uint8_t> m_text;
    int m_listener = -1;
    int m_port = 0;
    int m_stop[2] = {-1, -1};
    std::atomic<int> m_nextLu{1};
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Session> m_sessions;
    std::vector<std::thread> m_servers;
};

} // namespace qorvel::host::test
