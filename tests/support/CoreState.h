#pragma once

#include <functional>
#include <vector>

namespace ferro::test {

/// Values of statics as the program starts, and how to put each back. A layer notes them in its `Note`, which runs
/// once every static has its start value and before the first test.
class StartValues {
public:
    /// Registers `note`, which calls Keep, to run before the first test, and a step named `name` that puts back what
    /// it kept after each test.
    StartValues(const char* name, std::function<void(StartValues&)> note);

    template <class... T>
    void Keep(T&... values) {
        (mPutBack.push_back([&values, noted = values] { values = noted; }), ...);
    }

    void PutBack() const {
        for (const auto& putBack : mPutBack) putBack();
    }

private:
    std::vector<std::function<void()>> mPutBack;
};

/// Registers the steps that put back what the core keeps for the process after each test: the settings of its classes
/// as the program started with them, the hooks of the log and of the script loader, the text cipher, the client
/// root's own values, and the script host, which each test finds new. Calls AddEngineSteps first. Harmless to call
/// twice.
void AddCoreSteps();

}  // namespace ferro::test
