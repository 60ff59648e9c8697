// Stored port settings and transparent codes of any content, as a hand-edited
// registry may hold them: reading them never fails, and what is written back
// from them reads as itself.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "printer/ComPortSettings.h"
#include "printer/TransparentCode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const CString written = FormatPortSetting(ParsePortSetting(text));
    if (FormatPortSetting(ParsePortSetting(written)) != written) {
        std::abort();
    }

    const TransparentCodeFields fields = ScanTransparentCode(text);
    // A field is read only when every field before it was.
    for (std::size_t i = 1; i < fields.size(); ++i) {
        if (fields[i] && !fields[i - 1]) {
            std::abort();
        }
    }
    return 0;
}
