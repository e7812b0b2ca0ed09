#pragma once

#include "platform/binding/LuaValue.h"

namespace ferro {

/// A script's function or table as the value of a named message, which only knows engine objects.
/// The receiver takes a `Handle<ScriptMessage>`.
class ScriptMessage final : public Asset {
    FERRO_OBJECT(ScriptMessage, Asset);

public:
    explicit ScriptMessage(LuaValue value) : mValue(std::move(value)) {}

    static LuaValue ValueOf(Handle<ScriptMessage> message) { return message ? message->mValue : LuaValue(); }

private:
    LuaValue mValue;
};

}  // namespace ferro
