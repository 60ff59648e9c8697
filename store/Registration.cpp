/*
 * Registers a connection by writing its values under a subkey named after it, and removes it by
 * deleting that subkey and its settings key. Both functions build paths in a local CRegistry,
 * whose OpenKey only extends the current key path.
 */
#include "store/Registration.h"

#include "store/Registry.h"
#include "store/RegistryKeys.h"

namespace {

CString Quoted(const CString& name) {
    return "\"" + name + "\"";
}

} // namespace

void RegisterConnection(const CString& name, BOOL printer) {
    CRegistry registry;
    registry.SetRootKeyName(kMachineRoot);
    registry.OpenKey(kRegistrationKey);
    registry.SetString(name, "StartExe", "Corvane.exe");
    // Quotes keep a name with spaces together as one argument; the switches below join it
    // directly, as in /e"Main".
    registry.SetString(name, "StartCmdLineArgs", Quoted(name));
    registry.SetString(name, "PropertiesExe", "Qorvel.exe");
    registry.SetString(name, "PropertiesCmdLineArgs", "/e" + Quoted(name));
    registry.SetString(name, "DeleteExe", "Qorvel.exe");
    registry.SetString(name, "DeleteCmdLineArgs", "/d" + Quoted(name));
    registry.SetString(name, "Description", name);
    registry.SetString(name, "Icon", printer ? "5" : "0");
}

void DeleteConnection(const CString& name) {
    // A backslash would reach into another key's tree ("Main\Printer Setting").
    if (name.empty() || name.find('\\') != CString::npos) {
        return;
    }
    CRegistry registry;
    registry.SetRootKeyName(kMachineRoot);
    registry.OpenKey(kConnectionsKey);
    registry.DeleteKey(name);
    // OpenKey appends, so without this reset the registration path would be joined onto the
    // connections path. The first deletion's result is not checked, and the second runs either
    // way.
    registry.ResetKeyPath();
    registry.OpenKey(kRegistrationKey);
    registry.DeleteKey(name);
}
