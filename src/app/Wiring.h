#pragma once

namespace ferro {

/// Fills the hooks through which low layers reach higher ones, where no manager fills them itself.
/// It creates nothing and logs nothing, so it can run before the log is open.
void WireLayers();

}  // namespace ferro
