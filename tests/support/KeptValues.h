#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ferro::test {

/// Keeps the value that a variable holds when the tests begin (after every static initialiser has run) and puts it back
/// after each test. For settings and hooks that the runtime keeps in plain statics and offers no reset for.
class KeptValues {
public:
    template <class Value>
    static void Keep(std::string name, Value& variable) {
        auto kept = std::make_shared<std::optional<Value>>();
        Add(
            std::move(name), [&variable, kept] { kept->emplace(variable); },
            [&variable, kept] {
                if (*kept) variable = **kept;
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
