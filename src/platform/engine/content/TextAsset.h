#pragma once

#include "platform/engine/base/Bytes.h"
#include "platform/engine/scene/Asset.h"

namespace ferro {

/// The content of a `.txt` or `.bytes` file.
class TextAsset final : public Asset {
    FERRO_OBJECT(TextAsset, Asset);

public:
    explicit TextAsset(Bytes content) : mContent(std::move(content)) {}

    const Bytes& GetBytes() const { return mContent; }
    /// Without a byte-order mark.
    std::string_view GetText() const;

    Ref<Asset> Clone() const override;

private:
    void OnDestroy() override { mContent = Bytes(); }

    Bytes mContent;
};

}  // namespace ferro
