/*
 * Plays the host side of telnet and TN3270E for test clients over loopback. One thread accepts
 * connections and gives each client a thread of its own, which feeds received bytes to a
 * Connection until the negotiation is complete. It then records the session, sends one screen or
 * print job, and keeps reading until the client closes, stays silent too long or the host stops.
 * The client threads share the session list, guarded by m_mutex, and the LU counter; a stop pipe
 * wakes every thread for the destructor.
 */
#include "host/Tn3270Host.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>

namespace qorvel::host::test {

namespace {

// Telnet commands and options.
constexpr std::uint8_t kSe = 240, kSb = 250, kWill = 251, kWont = 252, kDo = 253, kDont = 254,
                       kIac = 255, kEor = 239;
constexpr std::uint8_t kBinary = 0, kTerminalType = 24, kEndOfRecord = 25, kTn3270e = 40;
// TERMINAL-TYPE and TN3270E subnegotiation words.
constexpr std::uint8_t kTtIs = 0, kTtSend = 1;
constexpr std::uint8_t kAssociate = 0, kConnect = 1, kDeviceType = 2, kFunctions = 3, kIs = 4,
                       kRequest = 7, kSend = 8;
// TN3270E data types.
constexpr std::uint8_t k3270Data = 0x00, kScsData = 0x01, kPrintEoj = 0x08;

// How long a client may stay silent before the host gives up on it.
constexpr int kIdleMs = 15000;

// send may take only part of the bytes, so the rest is sent in further rounds. MSG_NOSIGNAL keeps
// a client that has gone from ending the test program with SIGPIPE. An error just stops the
// sending.
void SendAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

// A record: the data with IAC doubled, then IAC EOR.
std::vector<std::uint8_t> Framed(const std::vector<std::uint8_t>& data) {
    // The doubling lets the client tell a data byte 255 from a command: 1 255 2 goes out as 1 255
    // 255 2 255 239.
    std::vector<std::uint8_t> out;
    for (const auto b : data) {
        out.push_back(b);
        if (b == kIac) {
            out.push_back(kIac);
        }
    }
    out.push_back(kIac);
    out.push_back(kEor);
    return out;
}

// Wraps a body between IAC SB and IAC SE, the four extra bytes reserved here: 40 8 2 becomes 255
// 250 40 8 2 255 240. The body is copied without doubling, so it must not contain 255.
std::vector<std::uint8_t> Subnegotiation(const std::vector<std::uint8_t>& body) {
    std::vector<std::uint8_t> out;
    out.reserve(body.size() + 4);
    out.push_back(kIac);
    out.push_back(kSb);
    for (const auto b : body) {
        out.push_back(b);
    }
    out.push_back(kIac);
    out.push_back(kSe);
    return out;
}

// One client's connection, driven by the bytes it sends.
class Connection {
public:
    Connection(int fd, Tn3270Host::Session& session, std::function<std::string()> nextLu)
        : m_fd(fd), m_session(session), m_nextLu(std::move(nextLu)) {}

    // Handles what arrived; true once the client is ready for data.
    bool Feed(const std::uint8_t* data, std::size_t size) {
        // The parser's state lives in members, so a command split between two reads continues
        // where it stopped. Once true, the result stays true.
        for (std::size_t i = 0; i < size; ++i) {
            Byte(data[i]);
        }
        return m_ready;
    }

private:
    void Byte(std::uint8_t b) {
        switch (m_state) {
        case State::Data:
            // Ordinary data from the client, such as a reply to the screen, is dropped; only
            // commands matter here.
            if (b == kIac) {
                m_state = State::Iac;
            }
            break;
        case State::Iac:
            if (b == kWill || b == kWont || b == kDo || b == kDont) {
                m_verb = b;
                m_state = State::Option;
            } else if (b == kSb) {
                m_sub.clear();
                m_state = State::Sub;
            } else {
                // Commands without an option byte, such as the IAC EOR that ends a client's
                // record, and a doubled IAC in the data need no answer.
                m_state = State::Data;
            }
            break;
        case State::Option:
            Option(m_verb, b);
            m_state = State::Data;
            break;
        case State::Sub:
            if (b == kIac) {
                m_state = State::SubIac;
            } else {
                m_sub.push_back(b);
            }
            break;
        case State::SubIac:
            if (b == kSe) {
                Subcommand();
                m_state = State::Data;
            } else {
                // The byte after IAC is stored alone, so a doubled 255 inside a subnegotiation
                // becomes one 255.
                m_sub.push_back(b);
                m_state = State::Sub;
            }
            break;
        }
    }

    // Answers one WILL, WONT, DO or DONT. The client's reply to the first DO TN3270E picks the
    // path: WILL leads to the device type request, WONT to the terminal type and then the binary
    // and end-of-record options.
    void Option(std::uint8_t verb, std::uint8_t option) {
        if (option == kTn3270e && verb == kWill) {
            m_session.tn3270e = true;
            SendAll(m_fd, Subnegotiation({kTn3270e, kSend, kDeviceType}));
        } else if (option == kTn3270e && verb == kWont) {
            // Plain TN3270: the terminal type, then binary and end of record.
            SendAll(m_fd, {kIac, kDo, kTerminalType});
        } else if (option == kTerminalType && verb == kWill) {
            SendAll(m_fd, Subnegotiation({kTerminalType, kTtSend}));
        } else if ((option == kBinary || option == kEndOfRecord) && !m_session.tn3270e) {
            if (verb == kWill) {
                m_agreed.insert(option);
            } else if (verb == kDo) {
                // Adding 100 keeps what the client asks of the host apart from what it offers
                // itself, in one set: WILL gives 0 and 25, DO gives 100 and 125.
                m_agreed.insert(static_cast<std::uint8_t>(option + 100));
            }
            // All four agreements are needed, and a repeated one does not count twice because this
            // is a set.
            m_ready = m_ready || (m_agreed.size() == 4 && !m_session.terminalType.empty());
        } else if (verb == kWill && option != kTn3270e && option != kTerminalType) {
            // Other options are refused in both directions, so that the client does not wait for
            // an answer.
            SendAll(m_fd, {kIac, kDont, option});
        } else if (verb == kDo && option != kTn3270e) {
            SendAll(m_fd, {kIac, kWont, option});
        }
    }

    void Subcommand() {
        if (m_sub.size() >= 2 && m_sub[0] == kTerminalType && m_sub[1] == kTtIs) {
            m_session.terminalType.assign(m_sub.begin() + 2, m_sub.end());
            // With the type known, the host asks for and offers both options at once; the client's
            // four answers then make it ready in Option.
            SendAll(m_fd, {kIac, kDo, kEndOfRecord, kIac, kWill, kEndOfRecord, kIac, kDo, kBinary,
                           kIac, kWill, kBinary});
            return;
        }
        if (m_sub.size() < 3 || m_sub[0] != kTn3270e || m_sub[2] != kRequest) {
            return;
        }
        if (m_sub[1] == kDeviceType) {
            DeviceTypeRequest();
        } else if (m_sub[1] == kFunctions) {
            // Agree to what a plain host offers: responses and SCS control codes.
            std::vector<std::uint8_t> reply = {kTn3270e, kFunctions, kIs};
            // Only functions 2 and 3 are granted: a request for 0, 2 and 4 is answered with 2
            // alone. This reply completes the TN3270E negotiation.
            for (std::size_t i = 3; i < m_sub.size(); ++i) {
                if (m_sub[i] == 2 || m_sub[i] == 3) {
                    reply.push_back(m_sub[i]);
                }
            }
            SendAll(m_fd, Subnegotiation(reply));
            m_ready = true;
        }
    }

    void DeviceTypeRequest() {
        // The type starts after the option, DEVICE-TYPE and REQUEST bytes and runs to CONNECT or
        // ASSOCIATE, or to the end when the client names no LU.
        std::size_t i = 3;
        std::string type;
        for (; i < m_sub.size() && m_sub[i] != kConnect && m_sub[i] != kAssociate; ++i) {
            type += static_cast<char>(m_sub[i]);
        }
        m_session.terminalType = type;
        if (i < m_sub.size()) {
            m_session.associate = m_sub[i] == kAssociate;
            m_session.requestedLu.assign(m_sub.begin() + static_cast<long>(i) + 1, m_sub.end());
        }
        // An associated printer for LU0001 gets PLU0001, a client that connects to a name gets
        // that name, and one that names nothing gets the next number from the counter.
        m_session.lu = m_session.associate             ? "P" + m_session.requestedLu
                       : m_session.requestedLu.empty() ? m_nextLu()
                                                       : m_session.requestedLu;
        std::vector<std::uint8_t> reply = {kTn3270e, kDeviceType, kIs};
        reply.insert(reply.end(), type.begin(), type.end());
        reply.push_back(kConnect);
        reply.insert(reply.end(), m_session.lu.begin(), m_session.lu.end());
        SendAll(m_fd, Subnegotiation(reply));
    }

    enum class State { Data, Iac, Option, Sub, SubIac };

    int m_fd;
    // Only a reference is held, so the session must outlive the connection; Serve declares it
    // first.
    Tn3270Host::Session& m_session;
    std::function<std::string()> m_nextLu;
    State m_state = State::Data;
    std::uint8_t m_verb = 0;
    std::vector<std::uint8_t> m_sub;
    std::set<std::uint8_t> m_agreed;
    bool m_ready = false;
};

} // namespace

Tn3270Host::Tn3270Host(std::vector<std::uint8_t> text) : m_text(std::move(text)) {
    // The stop byte is written once and never read, so the pipe stays readable and each polling
    // thread sees it.
    if (pipe2(m_stop, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe");
    }
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port is left zero, which makes the system choose a free one; getsockname then tells
    // which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(m_listener, 8) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    m_port = ntohs(address.sin_port);
    // The thread starts last, when the listener is ready and the members declared after
    // m_acceptor, such as the mutex, exist.
    m_acceptor = std::thread([this] { Accept(); });
}

Tn3270Host::~Tn3270Host() {
    const char stop = 1;
    (void)!write(m_stop[1], &stop, 1);
    // The acceptor is joined first because it alone adds to m_servers; after that the list can be
    // walked without the lock. The descriptors are closed only when no thread polls them any more.
    m_acceptor.join();
    for (auto& server : m_servers) {
        server.join();
    }
    close(m_listener);
    close(m_stop[0]);
    close(m_stop[1]);
}

void Tn3270Host::Accept() {
    for (;;) {
        pollfd fds[2] = {{m_listener, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN)) {
            return;
        }
        const int fd = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            std::lock_guard lock(m_mutex);
            m_servers.emplace_back([this, fd] { Serve(fd); });
        }
    }
}

void Tn3270Host::Serve(int fd) {
    Session session;
    Connection connection(fd, session, [this] {
        char name[16];
        // The counter is atomic because client threads may draw names at the same time; the first
        // is LU0001.
        std::snprintf(name, sizeof name, "LU%04d", m_nextLu++);
        return std::string(name);
    });
    SendAll(fd, {kIac, kDo, kTn3270e});
    bool sent = false;
    std::uint8_t buffer[4096];
    for (;;) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        // Zero means the client was silent for the whole 15 seconds. The time starts again after
        // each read, so it limits silence and not the length of a session.
        if (poll(fds, 2, kIdleMs) <= 0 || (fds[1].revents & POLLIN)) {
            break;
        }
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) {
            break;
        }
        // Later input is still parsed, but sent keeps the record and the screen to one per
        // connection.
        if (connection.Feed(buffer, static_cast<std::size_t>(got)) && !sent) {
            sent = true;
            // Recording comes before sending, so a test that sees the client's screen finds the
            // session already in the list.
            Record(session);
            const bool printer = session.terminalType.starts_with("IBM-3287");
            SendAll(fd, printer ? PrintRecords() : ScreenRecord(session.tn3270e));
            if (printer) {
                // The end of the data ends the printer client's session.
                shutdown(fd, SHUT_WR);
            }
        }
    }
    close(fd);
}

std::vector<std::uint8_t> Tn3270Host::ScreenRecord(bool tn3270e) const {
    std::vector<std::uint8_t> data;
    if (tn3270e) {
        // TN3270E records begin with a five-byte header, the data type and four zeros here; plain
        // TN3270 has none.
        data = {k3270Data, 0, 0, 0, 0};
    }
    // Erase/Write with a keyboard restore, a protected field holding the text
    // from the first position, then an input field with the cursor in it.
    const std::vector<std::uint8_t> head = {0xF5, 0xC3, 0x11, 0x40, 0x40, 0x1D, 0x60};
    data.insert(data.end(), head.begin(), head.end());
    data.insert(data.end(), m_text.begin(), m_text.end());
    const std::vector<std::uint8_t> tail = {0x1D, 0x40, 0x13};
    data.insert(data.end(), tail.begin(), tail.end());
    return Framed(data);
}

std::vector<std::uint8_t> Tn3270Host::PrintRecords() const {
    // One line of SCS text with a new line, and the end of the job.
    std::vector<std::uint8_t> job = {kScsData, 0, 0, 0, 0};
    job.insert(job.end(), m_text.begin(), m_text.end());
    job.push_back(0x15);
    std::vector<std::uint8_t> out = Framed(job);
    const auto end = Framed({kPrintEoj, 0, 0, 0, 0});
    out.insert(out.end(), end.begin(), end.end());
    return out;
}

void Tn3270Host::Record(const Session& session) {
    std::lock_guard lock(m_mutex);
    m_sessions.push_back(session);
    m_changed.notify_all();
}

std::vector<Tn3270Host::Session> Tn3270Host::WaitForSessions(std::size_t count,
                                                             std::chrono::seconds timeout) {
    std::unique_lock lock(m_mutex);
    // The wait gives up the lock, so Record can add sessions meanwhile. After a timeout the
    // returned copy may hold fewer than count, so callers check its size.
    m_changed.wait_for(lock, timeout, [&] { return m_sessions.size() >= count; });
    return m_sessions;
}

} // namespace qorvel::host::test
