#pragma once

#include <functional>

#include "platform/binding/LuaValue.h"

namespace ferro {

/// A script function wrapped as a named callback type.
struct Delegate {
    LuaFunction function;  ///< Empty in the delegate that does nothing.
};

class DelegateFactory {
public:
    /// Throws unless `type` is the full name of one of the few callback types that scripts may create.
    static std::shared_ptr<Delegate> CreateDelegate(std::string_view type, LuaFunction function);
};

/// A C++ callback is made from a delegate or straight from a script function.
template <class... Args>
struct Convert<std::function<void(Args...)>> {
    static std::function<void(Args...)> Get(lua_State* L, int index) {
        const Delegate* delegate = ObjectTranslator::Find<Delegate>(L, index);
        const LuaFunction function = delegate ? delegate->function : Convert<LuaFunction>::Get(L, index);
        if (!delegate && !function) return {};
        return [function](Args... args) { function(args...); };
    }
    static bool Matches(lua_State* L, int index) {
        return Convert<LuaFunction>::Matches(L, index) || Convert<Delegate>::Matches(L, index);
    }
};

}  // namespace ferro
