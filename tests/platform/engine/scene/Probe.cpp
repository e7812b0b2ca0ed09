/*
 * Gives the probe's fields and message the names that data and SendMessage use.
 */
#include "platform/engine/scene/Probe.h"

#include "platform/engine/scene/Describe.h"

namespace ferro {

FERRO_DESCRIBE(Probe) {
    type.Field<&Probe::speed>("speed").Field<&Probe::targets>("targets");
    type.Message<&Probe::SetSpeed>("SetSpeed");
}

void Probe::Note(std::string_view event) {
    Journal += (Journal.empty() ? "" : " ") + GetName() + "." + std::string(event);
    // Calls a copy, since the handler may replace OnEvent while it runs.
    if (const auto handler = OnEvent) handler(*this, event);
}

}  // namespace ferro
