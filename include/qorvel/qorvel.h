/* Public interface of libqorvel: the terminal connection setup wizard. */
#ifndef QORVEL_QORVEL_H
#define QORVEL_QORVEL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The host's registry services. Paths and names handed to the host are UTF-8;
   value data and the names the host returns are UTF-16LE, NUL-terminated.
   Type codes: 1 text, 2 expandable text, 3 binary, 4 32-bit number.
   Every callback returns nonzero for success. */
typedef struct RegistryHostTable {
    int32_t (*pfnCreateKey)(const char *itemPath);
    int32_t (*pfnEnumKeys)(const char *keyPath, void *buffer, uint32_t *byteCount);
    int32_t (*pfnEnumValues)(const char *keyPath, void *buffer, uint32_t *byteCount);
    int32_t (*pfnDeleteKey)(const char *itemPath);
    void (*pfnReserved)(void);
    int32_t (*pfnSetValue)(const char *itemPath, uint32_t type, const void *data, uint32_t size);
    int32_t (*pfnQueryValue)(const char *itemPath, uint32_t *type, void *buffer,
                             uint32_t *byteCount);
} RegistryHostTable;

/* Creates (no switch), edits (/e"NAME" or /p"NAME") or deletes (/d"NAME") one
   connection. Returns 0 when the connection was saved or deleted, 1 otherwise. */
int32_t QorvelWizard(const char *commandLine, const RegistryHostTable *hostTable);

#ifdef __cplusplus
}
#endif

#endif
