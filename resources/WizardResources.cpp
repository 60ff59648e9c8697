// The wizard's resources join the platform's lookups when the library is
// loaded and leave them when it is unloaded, so that the platform itself
// holds none of them.

#include "resources/Bitmap129.h"
#include "resources/DialogTemplates.h"
#include "resources/EmbeddedTexts.h"
#include "resources/StringTable.h"

namespace {

const CellBitmap* const kBitmaps[] = {&TerminalBitmap()};

const ResourceSet kWizardResources{DialogTemplates(), StringTable(), kBitmaps, EmbeddedTexts()};

const CResourceRegistration kRegistration{kWizardResources};

} // namespace
