// The connection manager's dialog template and its control IDs.
#pragma once

#include "platform/ResourceSet.h"

namespace qorvel::host {

inline constexpr UINT kManagerTemplateId = 900;

inline constexpr int kManagerList = 1001;
inline constexpr int kManagerNew = 1002;
inline constexpr int kManagerEdit = 1003;
inline constexpr int kManagerDelete = 1004;
inline constexpr int kManagerStart = 1005;
// Close is IDCANCEL, so that Escape and the close box leave as it does.

// The template, for registering with the platform while the manager runs.
const ResourceSet& ManagerResources();

} // namespace qorvel::host
