/*
 * Forwards each change, in the order the calls come and with nothing buffered here, to a write set
 * held by reference, which must outlive the sink.
 */
#include "host/RegFileSink.h"

#include "host/WriteSet.h"

namespace qorvel::host {

void WriteSetSink::CreateKey(const RegistryPath& key) {
    m_writes.CreateKey(key);
}

void WriteSetSink::DeleteKey(const RegistryPath& key) {
    m_writes.DeleteKey(key);
}

void WriteSetSink::SetValue(const RegistryPath& key, const RegistryValue& value) {
    m_writes.SetValue(key, value);
}

void WriteSetSink::DeleteValue(const RegistryPath& key, std::string_view name) {
    m_writes.DeleteValue(key, name);
}

} // namespace qorvel::host
