#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ferro {

/// What a model looks like, as the scripts describe it: a whole object template, or parts on a skeleton with a set of
/// animations. The scripts and the model share it by std::shared_ptr.
class VisualPropertyInfo {
public:
    struct Part {
        std::string partName;  ///< In lower case.
        std::string meshName;
        std::string materialName;
    };

    void addPartElement(std::string_view partName, std::string meshName, std::string materialName);
    void setBoneName(std::string boneName) { mBoneName = std::move(boneName); }
    void setBoneAndAnim(std::string boneName, std::string animName);
    void setPrefabName(std::string name) { mPrefabName = std::move(name); }
    /// The names are then whole bundle names, and not names within the folder of the model's kind.
    void setUseAbsolutePath(bool flag) { mUseAbsolutePath = flag; }
    /// The model is then built without spreading the work over frames.
    void setRapidCreate(bool flag) { mRapidCreate = flag; }

    const std::vector<Part>& parts() const { return mParts; }
    int partCount() const { return static_cast<int>(mParts.size()); }
    const std::string& boneName() const { return mBoneName; }
    const std::string& animName() const { return mAnimName; }
    const std::string& prefabName() const { return mPrefabName; }
    bool getUseAbsolutePath() const { return mUseAbsolutePath; }
    bool getRapidCreate() const { return mRapidCreate; }
    /// The clips to load before the model is shown. A spawner strikes out those that are in.
    std::vector<std::string>& getPreloadAnims() { return mPreLoadAnimsResult; }

    bool CheckIsValidPrefab() const { return !mPrefabName.empty(); }
    bool CheckIsValidMultiSkin() const { return partCount() > 1 && HasBoneAndAnim(); }
    bool CheckIsValidSingleSkin() const { return partCount() == 1 && HasBoneAndAnim(); }
    bool CheckIsValidNoSkin() const { return partCount() == 1; }
    bool CheckIsValidChangeElementVPI() const;

    /// Models of one key share a template.
    std::string GetPrefabTemplateKey() const { return mPrefabName; }
    std::string GetSingleSkinTemplateKey() const;
    std::string GetNoSkinTemplateKey() const { return GetSingleSkinTemplateKey(); }
    /// The same whatever the order of the parts. It is fixed by the first call.
    std::string GetMultiSkinTemplateKey() const;
    /// Lets the next call work that key out anew.
    void ForgetTemplateKey() { mTemplateKey.clear(); }

    /// A few words for the log.
    std::string GetInfo() const;

    /// Adds what `newInfo` leaves unsaid: the skeleton with its animations, and the parts that it does not name.
    static void MergeVisualInfo(VisualPropertyInfo& newInfo, const VisualPropertyInfo& oldInfo);

private:
    bool HasBoneAndAnim() const { return !mBoneName.empty() && !mAnimName.empty(); }
    const Part* FindPart(std::string_view partName) const;

    std::vector<Part> mParts;
    std::string mBoneName;
    std::string mAnimName;
    std::string mPrefabName;
    bool mUseAbsolutePath = false;
    bool mRapidCreate = false;
    mutable std::string mTemplateKey;
    std::vector<std::string> mPreLoadAnimsResult = {"stat"};
};

}  // namespace ferro
