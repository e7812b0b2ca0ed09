/*
 * Runs a callback if it holds a function, and otherwise nothing.
 */
#include "ui/widgets/UIVelaHelper.h"

#include "platform/engine/scene/Describe.h"

namespace ferro {

FERRO_DESCRIBE(UIVelaHelper) {}

void UIVelaHelper::Call(std::function<void()> callback) {
    if (callback) callback();
}

}  // namespace ferro
