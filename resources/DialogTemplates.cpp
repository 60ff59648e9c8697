#include "resources/DialogTemplates.h"

const DialogTemplate* FindDialogTemplate(UINT id) {
    static const DialogTemplate* const kAll[] = {
        &kDialog130, &kDialog131, &kDialog132, &kDialog135, &kDialog136, &kDialog137,
        &kDialog138, &kDialog139, &kDialog147, &kDialog148, &kDialog149, &kDialog150,
    };
    for (const DialogTemplate* t : kAll) {
        if (t->id == id) {
            return t;
        }
    }
    return nullptr;
}
