#pragma once

namespace ferro {
class LuaState;
}

/// Declares `<Name>Wrap`, whose Register adds that class to the open module.
#define FERRO_DECLARE_WRAP(Name)             \
    struct Name##Wrap {                      \
        static void Register(LuaState& lua); \
    }
