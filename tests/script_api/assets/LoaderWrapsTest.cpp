/*
 * Calls the script-side asset loaders against bundles and files written into a test package. A Lua
 * function, note, records the name of each asset it gets, or 'nil', so the joined list shows which
 * callbacks ran and in what order. Loads from bundles need frames to finish before the list is
 * read.
 */
#include "platform/engine/render/Image.h"
#include "script_api/ScriptApiTest.h"
#include "support/BundlePackage.h"
#include "support/Frames.h"

namespace ferro {
namespace {

class LoaderWraps : public ScriptApiTest {
protected:
    LoaderWraps() {
        Run("names = {} function note(asset) kept = asset names[#names + 1] = asset and asset.name or 'nil' end");
    }

    std::string Names() { return Run("return table.concat(names, ',')"); }

    BundlePackage package;
};

TEST_F(LoaderWraps, AScriptCanCopyATemplateLongAfterItsBundleHasClosed) {
    package.AddBundle("rock.ferro3d", {{"rock.template.json", R"({"children": [{"name": "moss"}]})"}});
    Run(R"(AsyncResLoader.LoadTextureFromBundle("rock.ferro3d", note)
           AsyncResLoader.LoadGameObjectFromBundle("rock.ferro3d", nil)
           AsyncResLoader.LoadGameObjectFromBundle("rock.ferro3d", note))");
    RunFrames(10);
    // The bundle opens but has no texture, so that callback runs with nil; the load with a nil
    // callback leaves no entry.
    EXPECT_EQ(Names(), "nil,rock");
    EXPECT_TRUE(Bundle::GetAllOpen().empty());
    EXPECT_EQ(Run("return FerroEngine.GameObject.Instantiate(kept).transform:GetChild(0).name"), "moss");
}

TEST_F(LoaderWraps, AFailedLoadCallsNoScriptAndLetsGoOfItsFunction) {
    const int held = lua.GetReferences()->GetCount();
    Run(R"(AsyncResLoader.LoadGameObjectFromBundle("missing", note)
           AsyncResLoader.LoadTextureFromBundle("missing", note)
           AsyncResLoader.LoadTextureFromBytes("missing", 1, 1, 4, note)
           AsyncResLoader.LoadAnimationClipFromBundle("run", "missing", note)
           AsyncResLoader.LoadTextureFromPng("missing.png", note))");
    RunFrames(2);
    EXPECT_EQ(Names(), "");
    // Here the bundles and files themselves are missing, and note is not called even with nil. The
    // reference count must return to its start, or each failed load would keep its Lua function
    // alive.
    EXPECT_EQ(lua.GetReferences()->GetCount(), held);
}

TEST_F(LoaderWraps, PackagedPicturesAndShadersReachTheScripts) {
    package.package.Write("art/dot.png", AsText(Image{1, 1, {Color32()}}.EncodePng()));
    package.package.Write("art/broken.png", "no picture");
    // The picture's name comes first in the list, so its callback ran inside the call, before the
    // script reached the next line.
    Run(R"(AsyncResLoader.LoadTextureFromPng("art/dot.png", note)
           note(SyncResLoader.LoadTextureFromPng("art/broken.png"))
           note(ShaderManager.GetInstance():FindShader("Engine/Opaque")))");
    EXPECT_EQ(Names(), "art/dot.png,nil,Engine/Opaque");
    EXPECT_TRUE(log.Has("SyncResLoader: LoadTextureFromPng Failed. filePath = /art/broken.png"));
}

}  // namespace
}  // namespace ferro
