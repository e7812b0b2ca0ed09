#pragma once

#include "ui/toolkit/UIEventHandler.h"
#include "ui/toolkit/UILabel.h"

namespace ferro {

class BAndroidKeyboard;
class UIInputMarks;

/// A field for one line of text, shown in a label. A press on the collider beside it selects it and opens the keyboard;
/// a press or a drag places the caret and the selection, as do the arrow keys. Indices count code points.
///
/// The callbacks may destroy the input.
class UIInput final : public FerroBehaviour, public UIEventHandler {
    FERRO_OBJECT(UIInput, FerroBehaviour);

public:
    enum class InputType { Standard = 0, Password = 1 };
    enum class Validation { None = 0, Integer = 1, Float = 2, Alphanumeric = 3 };
    enum class EditboxAlign { TOP = 0, CENTER = 1, BOTTOM = 2 };

    /// Answers the character to put at `index` of `text`, or 0 for none.
    using OnValidate = std::function<char32_t(std::u32string_view text, int index, char32_t character)>;

    /// The input that is being edited. Clearing it ends the editing at the next frame.
    static inline Handle<UIInput> selection;
    /// With 1 the keyboard reports its height, and the bound object is moved clear of it.
    static inline int akeyboardtype = 0;

    /// Brings the labels of all inputs up to date. It costs next to nothing for those that are.
    static void UpdateAllInput();
    /// For the host. `height` is in pixels, as decimal text.
    static void OnKeyboardChangeHeight(std::string_view height);
    static void OnKeyboardHide();
    /// There is no browser to call: it logs and answers nothing.
    static std::string CallJsFunc();

    /// What it shows when the input starts is the placeholder.
    Handle<UILabel> label;
    InputType inputType = InputType::Standard;
    Validation validation = Validation::None;
    /// In place of `validation`.
    OnValidate onValidate;
    /// 0 is no limit.
    int characterLimit = 0;
    EditboxAlign editBoxAlign = EditboxAlign::CENTER;
    /// Of the value; the label's own colour is then that of the placeholder.
    std::optional<Color> activeTextColor;
    Color caretColor{1, 1, 1, 0.8f};
    Color selectionColor{0.3f, 0.55f, 1, 0.5f};

    /// After each change of the value, in this order.
    Signal<> onChange;
    LuaFunction onChangeCallBack;
    Signal<> onSubmit;

    std::string GetValue() const;
    /// Leaves out what is not valid or over the limit, and puts the caret at the end.
    void SetValue(std::string_view value);
    void SetHolderString(std::string text);
    void Submit() { onSubmit.Emit(); }

    bool IsSelected() const { return mEditing; }
    void SetSelected(bool selected);

    /// The selection runs from where it began to the caret, in either direction.
    int GetSelectionStart() const { return mSelectionStart; }
    int GetCursorPosition() const { return mCaret; }
    void Select(int start, int caret);

    /// The object that slides to keep the label above the keyboard.
    void BindInputMoveObj(Handle<GameObject> obj) { mIOSMoveObj = obj; }
    /// Where the label is on the screen, in pixels.
    Vector2 GetInputPos() const;

private:
    friend class WrappedUIInput;

    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPress(bool pressed) override;
    void OnDrag(Vector2 delta) override;
    void OnSelect(bool selected) override;

    // UIInput.cpp
    void OnSelectEvent();
    void OnDeselectEvent();
    char32_t Validate(std::u32string_view text, int index, char32_t character) const;
    void Replace(int begin, int end, std::u32string_view text);
    void HandleKeys();
    std::optional<int> GetIndexUnderPointer() const;
    void AdoptLabel();
    void UpdateLabel();
    void ScrollToCaret(std::u32string_view shown);
    void UpdateMarks();

    // UIInputKeyboard.cpp
    static bool HostHasKeyboard();
    void OpenHostKeyboard();
    void OpenKeyboard();
    void UpdateKeyboard();
    void TakeKeyboardText();
    void SyncKeyboard();
    void CloseKeyboards();
    void OnChangeHeight(float height);
    void KeyboardWillHide();

    std::u32string mValue;
    int mSelectionStart = 0;
    int mCaret = 0;
    bool mEditing = false;

    Handle<UILabel> mAdoptedLabel;
    std::optional<std::string> mTextHolder;
    Color mHolderColor;
    bool mLabelDue = true;
    glm::ivec2 mShownInSize{0, 0};
    int mDrawStart = 0;  ///< The first character that the label shows.
    Handle<UIInputMarks> mCaretMark;
    Handle<UIInputMarks> mHighlight;
    double mBlinkStart = 0;

    BAndroidKeyboard* mKeyboard = nullptr;  ///< While it is open for this input.
    std::u32string mKeyboardText;           ///< What it held when it was last looked at.
    int emptyStringFrameCount = -1;
    int akeyboardheight = 0;
    bool keyBoardShow = false;
    Handle<GameObject> mIOSMoveObj;
    std::optional<Vector3> cacheIOSMoveObjPos;

    static inline Handle<UIInput> lastSelected;
};

}  // namespace ferro
