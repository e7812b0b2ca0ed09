#pragma once

#include "models/spawn/TemplateFactory.h"

namespace ferro {

class GameObjectPool;

/// Owns the template factories and the free model instances. Each frame it hands the templates that are in to the
/// models that wait for them, and ends the factories that nobody has used for CommonConst::TemplateFactoryCacheTime.
class TemplateFactoryManager final : public FerroBehaviour {
    FERRO_OBJECT(TemplateFactoryManager, FerroBehaviour);

public:
    TemplateFactoryManager();
    ~TemplateFactoryManager() override;

    static TemplateFactoryManager& GetInstance();

    /// The factory of that key, made if need be; null for an empty key.
    std::shared_ptr<TemplateFactory> CreateTemplateFactory(std::string_view name);
    /// These three give none without such a factory.
    std::shared_ptr<TemplateFactory> GetTemplateFactory(std::string_view name) const;
    Handle<GameObject> GetTemplateGameObject(std::string_view name) const;
    Handle<GameObject> ProduceFromFactory(std::string_view name) const;
    /// Oldest first.
    const std::vector<std::shared_ptr<TemplateFactory>>& GetAllTemplateFactory() const { return mFactories; }

    /// Takes the object over. Give each back once only: the second time destroys it.
    void AddInstaceToPool(const std::string& key, Handle<GameObject> object);
    /// The oldest free instance, active and without a parent; none when there is none.
    Handle<GameObject> GetInstaceFromPool(const std::string& templateKey);
    void ClearInstancePoolByKey(const std::string& key);
    void AddAnimClipToAllPoolGameobject(const std::string& key, const Ref<AnimationClip>& clip);
    GameObjectPool& GetModelInstancePool() const { return *mModelInstacePool; }
    void PoolUpdate();

    /// Makes the unused factories older. This and the next run a pass, and with it scripts, unless one is running.
    void SubCacheTimeAfterChangeScene();
    void ImmediateReleaseAllUnUsedFactory() { RunPass(0); }
    /// Warns of factories that many models use, at a time when few should be left.
    void PrintWarningInfo() const;

private:
    void OnFrame() override;
    void RunPass(float cacheTime);

    std::vector<std::shared_ptr<TemplateFactory>> mFactories;
    TextMap<std::shared_ptr<TemplateFactory>> mTemplateFactoryMap;
    std::unique_ptr<GameObjectPool> mModelInstacePool;
    bool mIsUpdating = false;
};

}  // namespace ferro
