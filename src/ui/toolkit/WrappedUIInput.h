#pragma once

#include "platform/engine/base/Text.h"
#include "ui/toolkit/UIInput.h"

namespace ferro {

/// An input as a browser's text bridge sees it.
class WrappedUIInput {
public:
    enum class ContentType { Standard = 0, Password = 7 };
    enum class LineType { SingleLine = 0 };

    // What an input tells the bridge. Outside a browser nobody listens.
    static void Init(UIInput&) {}
    static void CallSelect(UIInput&) {}
    static void CallDeselect(UIInput&) {}
    static void SyncText(UIInput&) {}

    explicit WrappedUIInput(Handle<UIInput> input) : mInput(input) {}

    ContentType GetContentType() const {
        return mInput->inputType == UIInput::InputType::Password ? ContentType::Password : ContentType::Standard;
    }
    LineType GetLineType() const { return LineType::SingleLine; }
    int GetCharacterLimit() const { return mInput->characterLimit; }

    std::string GetText() const { return mInput->GetValue(); }
    /// Nothing is validated, and nobody is told.
    void SetText(std::string_view text) {
        mInput->mValue = ToUtf32(text);
        mInput->Select(INT_MAX, INT_MAX);
    }

private:
    Handle<UIInput> mInput;
};

}  // namespace ferro
