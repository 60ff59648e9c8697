/*
 * Lists the wizard's twelve dialog templates; the array is static because the returned span merely
 * points into it.
 */
#include "resources/DialogTemplates.h"

std::span<const DialogTemplate* const> DialogTemplates() {
    static const DialogTemplate* const kAll[] = {
        &kDialog130, &kDialog131, &kDialog132, &kDialog135, &kDialog136, &kDialog137,
        &kDialog138, &kDialog139, &kDialog147, &kDialog148, &kDialog149, &kDialog150,
    };
    return kAll;
}
