/*
 * Boots the client inside the test process on a copy of the sample package, running Lua that the
 * test supplies. A derived fixture adds bundles for effects, windows and maps, then calls Boot
 * with its main script; Boot lays the sample over the same folder, so content under other paths
 * stays. Boot waits for a line in the log, not for a fixed number of frames, and what follows is
 * driven through the scripts' global functions.
 */
#pragma once

#include "app/FirstScene.h"
#include "platform/engine/content/ZipArchive.h"
#include "support/ChildProcess.h"
#include "support/EffectPackage.h"
#include "support/LogCapture.h"
#include "support/ModelBundles.h"
#include "support/NavigationFile.h"
#include "support/UiWindows.h"
#include "writers/PlacementStream.h"

namespace ferro {

/// The whole client on the sample's package, with a test's own scripts and a little content of every kind.
class ScriptedClient : public ModelBundles {
public:
    ScriptedClient() : ModelBundles("B/Model/Scene/Toon") {
        AddBundle("2dmap/Component/well.ferro3d", {{"well.template.json", "{}"}});
    }

    void AddEffect(const std::string& name) {
        AddBundle("effect/" + name + "_prefab.ferro3d", {{name + ".template.json", EffectPackage::kSpark}});
    }

    /// A layout with a label, and the atlas of its one sprite.
    void AddWindow(const std::string& name, const std::string& atlas, const std::string& sprite) {
        // The atlas path comes with one leading character that the bundle names given to AddBundle
        // do not have, so it is cut off.
        AddBundle(UIResourceManager::GetAtlasPath(atlas, false).substr(1),
                  {{atlas + ".atlas.json",
                    fmt::format(R"({{"sprites": [{{"name": "{}", "width": 16, "height": 16}}]}})", sprite)},
                   {atlas + ".png", MakePng({})}});
        AddBundle("gui/UI/" + name + ".ferro3d",
                  {{name + ".template.json", fmt::format(R"({{"components": [{{"type": "UIPanel"}}], "children": [{},
            {{"layer": "UI", "components": [{{"type": "UILabel", "text": "Bag"}}]}}]}})",
                                                         UiWindows::SpriteNode(atlas, sprite))}});
    }

    /// Of one tile and one decoration.
    void AddMap(const std::string& name) {
        AddBundle("2dmap/" + name + ".ferro3d",
                  {{name + ".template.json", R"({"children": [{"name": "component"}, {"name": "mask"},
            {"name": "res", "children": [{"name": "0_0", "components": [{"type": "MeshRenderer"}]}]}]})"}});
        AddBundle(fmt::format("2dmap/{0}/{0}_0_0.ferro3d", name), {{name + "_0_0.png", MakePng({})}});
        AddBundle("2dmap/" + name + "Data.ferro3d",
                  {{name + ".bytes", std::string(AsText(PackNavigationFile(MakeNavigationBody({"..#"}))))}});
        // The one placement names "well", the bundle that the constructor puts under
        // 2dmap/Component.
        AddBundle("2dmap/" + name + "Component.ferro3d",
                  {{"component_info.bytes", WritePlacementList({{"well", {}, {}, Vector3(1)}})}});
    }

    /// In review mode, up to the scripts' `start`. False when it does not get there.
    [[nodiscard]] bool Boot(std::string_view mainScript) {
        using std::filesystem::copy_options;
        // The writes below must follow this copy, which would overwrite platform.lua and game.pak
        // with the sample's own where it has them.
        std::filesystem::copy(BuildPath("sample/package"), package.Path(),
                              copy_options::recursive | copy_options::overwrite_existing);
        package.Write("platform/platform.lua", "PlatformTable = {common = {is_ios_shenhe = 1}}");
        package.Write("scriptspak/android/game.pak",
                      AsText(WriteZip({{"lua_source/core/global.lua", ToBytes("traceback = debug.traceback")},
                                       {"lua_source/main.lua", ToBytes(mainScript)}})));
        Application::Options = {package.Path(), writable.Path(), Variant::Phone, 128, 64, true};
        // Capture starts before the scene is built, so that the awaited line counts even if it
        // comes within the first five frames.
        const LogCapture log;
        BuildFirstScene();
        RunFrames(5);
        return RunUntil([&] { return log.Has("startLua end"); });
    }
};

}  // namespace ferro
