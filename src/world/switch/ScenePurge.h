#pragma once

namespace ferro {

/// What both kinds of scene change do to the caches of the other layers.
struct ScenePurge {
    /// Empties or ages the pools and the caches of UI, models and effects. The sounds stay.
    static void ClearCaches();
    /// Warns of model templates that suspiciously many models still use.
    static void ReportLeaks();
};

}  // namespace ferro
