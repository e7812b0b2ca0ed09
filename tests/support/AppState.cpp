#include "support/AppState.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/tClientProxy.h"
#include "support/KeptValues.h"
#include "support/ProcessState.h"
#include "support/ScriptApiState.h"

extern char** environ;

namespace ferro::test {
namespace {

using Environment = std::map<std::string, std::string>;

Environment ReadEnvironment() {
    Environment variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const size_t equals = text.find('=');
        if (equals != std::string::npos) variables.emplace(text.substr(0, equals), text.substr(equals + 1));
    }
    return variables;
}

// A test that points started clients at a server of its own, or takes their display away, must not leave the next
// test's clients asking a server that has gone.
void PutBackEnvironment(const Environment& original) {
    for (const auto& [name, value] : ReadEnvironment()) {
        if (!original.contains(name)) unsetenv(name.c_str());
    }
    for (const auto& [name, value] : original) {
        const char* now = std::getenv(name.c_str());
        if (!now || value != now) setenv(name.c_str(), value.c_str(), 1);
    }
}

}  // namespace

void AddAppSteps() {
    static const bool added = [] {
        const ProcessState::InLayer layer(ProcessState::Layer::App);
        AddScriptApiSteps();
        // The clock of every test starts at 0 again.
        ProcessState::RenewAfterEachTest<std::shared_ptr<tClientProxy::Kept>>("when low memory was last handled");
        // As the tests begin, once main has set what it sets.
        auto original = std::make_shared<std::optional<Environment>>();
        KeptValues::Add(
            "the environment", [original] { *original = ReadEnvironment(); },
            [original] {
                if (*original) PutBackEnvironment(**original);
            });
        return true;
    }();
    (void)added;
}

}  // namespace ferro::test
