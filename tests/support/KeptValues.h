#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

namespace ferro::test {

/// Keeps the values that variables hold when the tests begin (after every static initialiser has run) and puts them
/// back after each test. For settings and hooks that the runtime keeps in plain statics and offers no reset for.
class KeptValues {
    // What is kept of a variable: its value, also where it is an atomic.
    template <class Value>
    struct StoredOf {
        using type = Value;
    };
    template <class Value>
    struct StoredOf<std::atomic<Value>> {
        using type = Value;
    };
    template <class Value>
    using Stored = typename StoredOf<Value>::type;

public:
    template <class... Value>
    static void Keep(std::string name, Value&... variables) {
        auto kept = std::make_shared<std::optional<std::tuple<Stored<Value>...>>>();
        Add(
            std::move(name), [&variables..., kept] { kept->emplace(static_cast<Stored<Value>>(variables)...); },
            [&variables..., kept] {
                if (*kept) std::tie(variables...) = **kept;
            });
    }

    /// The same, for a value that is only reached through a getter and a setter.
    template <class Get, class Set>
    static void KeepThrough(std::string name, Get get, Set set) {
        auto kept = std::make_shared<std::optional<decltype(get())>>();
        Add(
            std::move(name), [get, kept] { kept->emplace(get()); },
            [set, kept] {
                if (*kept) set(**kept);
            });
    }

    /// `take` runs once before the first test, `restore` after each.
    static void Add(std::string name, std::function<void()> take, std::function<void()> restore);
};

}  // namespace ferro::test
