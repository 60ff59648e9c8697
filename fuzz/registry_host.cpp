// The registry layer and the connection record fed by a host whose answers
// (enumeration buffers, value data, byte counts, results) come from the input.

#include "store/ConnectionSettings.h"
#include "store/HostTable.h"
#include "store/NameList.h"
#include "store/Registry.h"
#include "store/Utf16.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// One scripted answer; the input is read as a sequence of them, cycled.
struct Answer {
    std::uint32_t sizeReport = 0;
    std::uint32_t fillReport = 0;
    std::int32_t result = 1;
    std::string bytes;
};

std::vector<Answer> g_answers;
std::size_t g_next = 0;

const Answer& NextAnswer() {
    const Answer& answer = g_answers[g_next % g_answers.size()];
    ++g_next;
    return answer;
}

int32_t Enumerate(const char*, void* buffer, uint32_t* count) {
    const Answer& answer = NextAnswer();
    if (buffer == nullptr) {
        *count = answer.sizeReport;
        return answer.result;
    }
    std::memcpy(buffer, answer.bytes.data(), std::min<std::size_t>(*count, answer.bytes.size()));
    *count = answer.fillReport;
    return answer.result;
}

int32_t Query(const char* path, uint32_t* type, void* buffer, uint32_t* count) {
    *type = static_cast<uint32_t>(g_next & 7);
    return Enumerate(path, buffer, count);
}

int32_t Accept(const char*) {
    return 1;
}

int32_t AcceptValue(const char*, uint32_t, const void*, uint32_t) {
    return 1;
}

std::uint32_t Read32(const std::uint8_t*& p, const std::uint8_t* end) {
    std::uint32_t v = 0;
    const std::size_t n = std::min<std::size_t>(4, static_cast<std::size_t>(end - p));
    std::memcpy(&v, p, n);
    p += n;
    return v;
}

// The names of a host's list of subkeys decoded one by one, with nothing but
// Utf16LeToUtf8: what the compact list, narrowed in place, must hold.
CStringArray PlainNames(const std::string& bytes) {
    CStringArray names;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t offset = 0;
    while (offset + 2 <= bytes.size()) {
        std::size_t consumed = 0;
        CString name = Utf16LeToUtf8(data + offset, bytes.size() - offset, &consumed);
        if (name.empty()) {
            break;
        }
        names.push_back(std::move(name));
        offset += consumed;
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    g_answers.clear();
    g_next = 0;
    const std::uint8_t* p = data;
    const std::uint8_t* end = data + size;
    while (p < end && g_answers.size() < 64) {
        Answer answer;
        const std::uint32_t flags = Read32(p, end);
        answer.sizeReport = Read32(p, end);
        answer.fillReport = Read32(p, end);
        // Small counts, or counts beyond what the library believes (above 64 MiB);
        // nothing in between, which would only make every run slow.
        constexpr std::uint32_t kBelievable = 64u * 1024u * 1024u;
        if ((flags & 1u) == 0 || answer.sizeReport <= kBelievable) {
            answer.sizeReport %= 4096;
        }
        if ((flags & 1u) == 0 || answer.fillReport <= kBelievable) {
            answer.fillReport %= 8192;
        }
        answer.result = (flags & 2u) != 0 ? 0 : 1;
        const std::size_t length =
            std::min<std::size_t>((flags >> 8) & 0x3FF, static_cast<std::size_t>(end - p));
        answer.bytes.assign(reinterpret_cast<const char*>(p), length);
        p += length;
        g_answers.push_back(std::move(answer));
    }
    if (g_answers.empty()) {
        return 0;
    }
    for (const Answer& answer : g_answers) {
        const CNameList list = CNameList::FromUtf16Le({answer.bytes.begin(), answer.bytes.end()});
        if (!(list == PlainNames(answer.bytes))) {
            std::abort();
        }
    }
    g_hostTable =
        RegistryHostTable{Accept, Enumerate, Enumerate, Accept, nullptr, AcceptValue, Query};

    CRegistry reg;
    reg.OpenKey("K");
    CStringArray names;
    reg.EnumSubKeys(names);
    const CNameList list = reg.EnumSubKeyNames();
    reg.EnumValueNames(names);
    try {
        reg.GetString("S", "v", "d");
        reg.GetInt("S", "n", 0);
        CConnectionSettings settings;
        settings.Load("Main");
        settings.AllocateLocalPort();
    } catch (const ERegistryException&) {
        // A data read that fails after its size query: the one failure that is raised.
    }
    g_hostTable = RegistryHostTable{};
    return 0;
}
