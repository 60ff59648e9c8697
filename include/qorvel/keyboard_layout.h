/* What the keyboard-layout library (libdravik.so) exports. */
#ifndef QORVEL_KEYBOARD_LAYOUT_H
#define QORVEL_KEYBOARD_LAYOUT_H

#include <stdint.h>

#include "qorvel/qorvel.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Has the signature of KeyboardConfigEx below. A pointer looked up at run time gets no type check,
   so both must change together. */
typedef int32_t (*PFN_KeyboardConfigEx)(void *window, const char *connectionName,
                                        int32_t sessionType, int32_t keyboard,
                                        int32_t terminalClass, const char *language,
                                        const RegistryHostTable *hostTable);

/* The C linkage keeps the exported symbol's name free of C++ mangling, so it can be looked up as
   written. */
int32_t KeyboardConfigEx(void *window, const char *connectionName, int32_t sessionType,
                         int32_t keyboard, int32_t terminalClass, const char *language,
                         const RegistryHostTable *hostTable);

#ifdef __cplusplus
}
#endif

#endif
