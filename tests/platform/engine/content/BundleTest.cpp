/*
 * Checks how assets are found, shared, dropped and refused when they come from bundles, built-in
 * files, scenes and manifests. The tests pack a few small files, load from the result and compare
 * objects, names or captured error lines. Letter and Postman are registered types, so the JSON in
 * those files can name them and refer from one asset to the next. A LogCapture must be alive
 * before the call whose errors it counts. The decode counters are globals, so a test that reads
 * one sets it to zero first.
 */
#include <gmock/gmock.h>

#include <cstring>

#include "platform/engine/base/Threads.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/content/Bundle.h"
#include "platform/engine/content/BundleFiles.h"
#include "platform/engine/content/BundleManifest.h"
#include "platform/engine/content/Importer.h"
#include "platform/engine/content/Resources.h"
#include "platform/engine/content/SceneLoader.h"
#include "platform/engine/content/TextAsset.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/scene/Behaviour.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/Scene.h"
#include "support/Bundles.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace ferro {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// An asset that refers to a text and to another asset of its own kind, which lets files form
// chains and loops of references.
class Letter final : public Asset {
    FERRO_OBJECT(Letter, Asset);

public:
    Ref<TextAsset> body;
    Ref<Letter> reply;
};

// The quoted names are the keys that the JSON files use. A key that is not listed, such as "stamp"
// in the bad data below, makes the whole file fail to load.
FERRO_DESCRIBE(Letter) {
    type.Field<&Letter::body>("body").Field<&Letter::reply>("reply");
}

// A component that refers both to an asset and to an object of the scene. JSON gives both by name:
// "letter" is looked up among the assets, "goal" among the scene's objects.
class Postman final : public FerroBehaviour {
    FERRO_OBJECT(Postman, FerroBehaviour);

public:
    Ref<Letter> letter;
    Handle<GameObject> goal;
};

FERRO_DESCRIBE(Postman) {
    type.Field<&Postman::letter>("letter").Field<&Postman::goal>("goal");
}

// Atomic because the importer below may decode on a worker thread while a test reads the counts on
// the main one.
std::atomic<int> gDecodedOnMain = 0;
std::atomic<int> gDecodedElsewhere = 0;

/// A text asset for each word, named after it.
const Importer kWordsImporter(
    {".words"}, TextAsset::StaticType,
    [](SourceFile& file) -> AssetMaker {
        // Counts decoding only, once per call however many words the file holds. The maker
        // returned below creates the assets in a separate step.
        ++(MainThread::IsCurrent() ? gDecodedOnMain : gDecodedElsewhere);
        // The text is copied into the maker, which therefore does not need file.content to outlive
        // this call.
        return [text = std::string(AsText(file.content)), owner = file.name](ImportContext& context) {
            for (const std::string_view word : Split(text, ' ')) {
                // The content is the file's name rather than the word, so GetText can tell apart
                // two assets that share a name but come from different files.
                const Ref<TextAsset> asset = MakeAsset<TextAsset>(ToBytes(owner));
                asset->SetName(std::string(word));
                context.Add(asset);
            }
        };
    },
    Importer::Yield::NamedAssets);

// Keeps order and duplicates, so one comparison checks both.
std::vector<std::string> Names(const std::vector<Ref<Asset>>& assets) {
    std::vector<std::string> names;
    for (const Ref<Asset>& asset : assets) names.push_back(asset->GetName());
    return names;
}

/// Three files of one name, each referring to the next.
const TestFiles kPost = {
    {"texts/Post.txt", "\xEF\xBB\xBFhello"},
    {"post.asset.json", R"({"type": "Letter", "body": "post"})"},
    {"post.template.json", R"({"components": [{"type": "Postman", "letter": "post"}]})"},
    {"notes.md", "no asset"},
};

TEST(Bundle, FindsAssetsByNamePathAndType) {
    const LogCapture log;
    const Ref<Bundle> bundle = OpenBundle(kPost);
    // Three files answer to "post", and the requested type picks the text among them. The byte
    // order mark at the head of the file must not show up in GetText.
    const Ref<TextAsset> text = bundle->Load<TextAsset>("POST");
    EXPECT_EQ(text->GetText(), "hello");
    EXPECT_EQ(text->GetName(), "Post");
    // Lookup goes by the file's path, not by the asset's present name, so renaming must not hide
    // it. Case and a missing extension do not matter either.
    text->SetName("renamed");
    for (const char* name : {"Texts/post.TXT", "texts/post"}) EXPECT_EQ(bundle->Load(name), Ref<Asset>(text)) << name;

    // Without a type the template wins, although the text comes first in the bundle.
    const Ref<Template> postman = Cast<Template>(bundle->Load("post"));
    // Each reference says just "post"; the type of the field it fills decides which of the
    // namesakes is meant. The last one ends at the very object loaded above, not at a second copy.
    EXPECT_EQ(postman->GetRoot().GetComponent<Postman>()->letter->body, text);
    EXPECT_EQ(bundle->GetMainAsset(), Ref<Asset>(postman));
    // The order is that of the files, and notes.md adds nothing because no importer made an asset
    // of it.
    EXPECT_THAT(Names(bundle->LoadAll()), ElementsAre("renamed", "post", "post"));
    EXPECT_EQ(bundle->LoadAll<Letter>().size(), 1u);

    EXPECT_TRUE(bundle->Contains("post"));
    // An empty name, a file that gives no asset and a folder are plain misses: they return none
    // without an error line.
    for (const char* name : {"", "notes", "notes.md", "texts"})
        EXPECT_FALSE(bundle->Load(name) || bundle->Contains(name));
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST(Bundle, TheMainAssetIsNamedOrElseTheBundlesNamesake) {
    const TestFiles texts = {{"a.txt", ""}, {"b.txt", ""}};
    EXPECT_EQ(OpenBundle(texts)->GetMainAsset()->GetName(), "a");
    // The bundle's own file name, less folder and extension and in any case, picks "b" over the
    // first file. The line above has no such namesake and falls back to the first; the line below
    // names "b" in bundle.json.
    EXPECT_EQ(OpenBundle(texts, "x/B.ferro3d")->GetMainAsset()->GetName(), "b");
    EXPECT_EQ(OpenBundle({texts[0], texts[1], {"bundle.json", R"({"main": "b"})"}})->GetMainAsset()->GetName(), "b");
    EXPECT_FALSE(OpenBundle({})->GetMainAsset());
}

TEST(Bundle, ANamesakeThatStandsInForATemplateIsNamedOnce) {
    // None of these could give a template: the first stands for the name without a word.
    const LogCapture log;
    EXPECT_EQ(OpenBundle({kPost[0], kPost[1]}, "post.ferro3d")->GetMainAsset()->GetName(), "Post");
    EXPECT_EQ(log.Count("texts/Post.txt"), 0);

    // A damaged template gives way to a namesake, however often the name is asked for.
    const Ref<Bundle> damaged = OpenBundle({{"post.template.json", "{"}, kPost[0]}, "post.ferro3d");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Cast<TextAsset>(damaged->Load("post")));
    EXPECT_TRUE(Cast<TextAsset>(damaged->GetMainAsset()));
    EXPECT_EQ(log.Count("'texts/Post.txt'"), 1);
}

TEST(Bundle, AFileMayHoldSeveralAssets) {
    gDecodedOnMain = 0;
    const Ref<Bundle> bundle = OpenBundle({{"first.words", "walk run"}, {"second.words", "run jump"}});
    // A file's name stands for the first asset in it, here "run" of "run jump". Only that file is
    // decoded, hence the count of one.
    EXPECT_EQ(bundle->Load("second")->GetName(), "run");
    EXPECT_EQ(gDecodedOnMain, 1);
    // Both files hold a "run"; the earlier file wins unless the name is written as file#asset.
    EXPECT_EQ(bundle->Load<TextAsset>("Run")->GetText(), "first");
    EXPECT_EQ(bundle->Load<TextAsset>("second#run")->GetText(), "second");

    const Ref<Asset> walk = bundle->Load("walk");
    // Unloading one asset of a file must not lose it for good: LoadAll brings "run" back, while
    // "walk", still held, stays the same object.
    Resources::UnloadAsset(bundle->Load("run"));
    EXPECT_THAT(Names(bundle->LoadAll()), ElementsAre("walk", "run", "run", "jump"));
    EXPECT_EQ(bundle->Load("walk"), walk);
}

TEST(Bundle, AssetsOutliveTheirBundleUnlessItTakesThemAlong) {
    const TempFolder folder;
    const std::string file = folder.Write("post.ferro3d", MakeBundle(kPost));
    // Opening one file twice gives two bundles with assets of their own, so each can be unloaded
    // in its own way.
    const Ref<Bundle> first = Bundle::FromFile(file);
    const Ref<Bundle> second = Bundle::FromFile(file);
    const Ref<Letter> kept = first->Load<Letter>("post");
    const Ref<Letter> lost = second->Load<Letter>("post");
    // A Handle does not keep its target alive, so nothing in this test holds the template.
    const Handle<Template> unheld = first->Load<Template>("post").Get();

    // With false, assets that are still held survive, together with what they refer to. With true
    // they are destroyed even while a Ref points at them, and such a Ref then tests as false.
    first->Unload(false);
    second->Unload(true);
    RunFrames(1);
    EXPECT_FALSE(first || second || lost || unheld);
    EXPECT_EQ(kept->body->GetText(), "hello");
    EXPECT_THAT(Bundle::GetAllOpen(), IsEmpty());
    // Opening the file again builds new assets and does not pick up the survivor of the closed
    // bundle.
    EXPECT_NE(Bundle::FromFile(file)->Load<Letter>("post"), kept);
}

TEST(Bundle, UnloadingUnusedAssetsSparesWhatIsHeld) {
    const Ref<Bundle> bundle = OpenBundle(kPost);
    const Handle<Template> postman = bundle->Load<Template>("post").Get();
    const Handle<Letter> letter = bundle->Load<Letter>("post").Get();
    const Ref<TextAsset> text = letter->body;
    // Being unheld is not enough to be removed by a passing frame; it takes the call to
    // UnloadUnusedAssets.
    RunFrames(1);
    EXPECT_TRUE(postman);

    Resources::UnloadUnusedAssets();
    RunFrames(1);
    EXPECT_FALSE(postman || letter);
    // The letter is loaded anew, but its body is the text that stayed in memory because a Ref held
    // it.
    EXPECT_EQ(bundle->Load<Letter>("post")->body, text);
}

TEST(Bundle, ReferencesReachOnlyBundlesThatAreOpen) {
    const LogCapture log;
    const TestFiles letter = {
        {"l.asset.json", R"({"type": "Letter", "body": {"bundle": "Shared/texts", "asset": "t"}})"}};
    // The path ends in the letters "shared/texts", but "unshared" is another folder, so it must
    // not satisfy the reference. The letter still loads, with an empty body.
    OpenBundle({{"t.txt", "wrong"}}, "root/unshared/texts.ferro3d");
    EXPECT_FALSE(OpenBundle(letter)->Load<Letter>("l")->body);
    EXPECT_EQ(log.Count("'Shared/texts' is not open"), 1);

    // Held in a Ref so that it is open during the next load. "Shared/texts" matches the end of its
    // path, regardless of case and without the extension.
    const Ref<Bundle> texts = OpenBundle({{"t.txt", "right"}}, "root/shared/texts.ferro3d");
    EXPECT_EQ(OpenBundle(letter)->Load<Letter>("l")->body, texts->Load<TextAsset>("t"));
}

TEST(Bundle, BadDataGivesNoneAndOneErrorLine) {
    const std::string whole = MakeBundle(kPost);
    // In turn: nothing at all, no archive, an archive cut in half, a bundle.json that is not an
    // object, and one whose main is not a string.
    for (const std::string& content :
         {std::string(), std::string("text"), whole.substr(0, whole.size() / 2), MakeBundle({{"bundle.json", "[]"}}),
          MakeBundle({{"bundle.json", R"({"main": 1})"}})}) {
        const LogCapture log;
        EXPECT_FALSE(Bundle::FromMemory(ToBytes(content)));
        EXPECT_EQ(log.Errors().size(), 1u);
    }

    // Each file is wrong in its own way: cut short, a component or a bundle where an asset
    // belongs, an unknown key, an asset used as a component, a number in place of a list. The
    // sound neighbour must still load.
    for (const auto& file : TestFiles{{"a.asset.json", "{"},
                                      {"a.asset.json", R"({"type": "Postman"})"},
                                      {"a.asset.json", R"({"type": "Bundle"})"},
                                      {"a.asset.json", R"({"type": "Letter", "stamp": 1})"},
                                      {"a.template.json", R"({"children": [{"components": [{"type": "Letter"}]}]})"},
                                      {"a.manifest.json", R"({"b": 3})"}}) {
        const LogCapture log;
        const Ref<Bundle> bundle = OpenBundle({file, {"good.txt", ""}});
        EXPECT_FALSE(bundle->Load("a")) << file.second;
        EXPECT_THAT(Names(bundle->LoadAll()), ElementsAre("good"));
        // Both Load and LoadAll come across the bad file, yet it is reported once.
        EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr(file.first)));
    }
}

/// A bundle whose directory claims these sizes for files that each hold `content`, stored as it is when it is one byte.
Bytes ClaimingSizes(const std::vector<uint64_t>& sizes, const std::string& content = "x") {
    constexpr size_t kSizeOffset = 24;  // Of the inflated size in a directory record.
    std::vector<ZipFile> files;
    for (size_t i = 0; i < sizes.size(); ++i) {
        files.push_back({fmt::format("{}.txt", i), ToBytes(content), content.size() > 1});
    }
    Bytes zip = WriteZip(files);
    size_t next = 0;
    // Central directory records begin with these four bytes. Local headers begin differently, so
    // they are left alone and only the directory lies about the sizes. The loop bound keeps the
    // four bytes written below inside the archive.
    for (size_t at = 0; at + kSizeOffset + 4 <= zip.size(); ++at) {
        if (AsText(zip).substr(at, 4) != "PK\1\2") continue;
        const auto size = static_cast<uint32_t>(sizes.at(next++));
        std::memcpy(&zip[at + kSizeOffset], &size, sizeof size);
    }
    // Too many matches would make sizes.at throw; this catches too few.
    EXPECT_EQ(next, sizes.size());
    return zip;
}

TEST(Bundle, ADamagedFileIsReportedOnceToTheHookInsteadOfTheLog) {
    std::vector<std::string> reports;
    // The hook is static and captures a local vector by reference, so it has to be cleared before
    // this test returns.
    Bundle::reportDamagedFile = [&](const std::string& line) { reports.push_back(line); };
    const LogCapture log;
    const Ref<Bundle> bundle = OpenBundle({{"a.asset.json", "{"}, {"good.txt", ""}});
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(bundle->Load("a"));
    EXPECT_THAT(Names(bundle->LoadAll()), ElementsAre("good"));
    TempFolder folder;
    folder.Write("huge.ferro3d", std::string(AsText(ClaimingSizes({BundleFiles::kMostContent + 1}))));
    EXPECT_FALSE(Bundle::FromFile(folder / "huge.ferro3d"));
    Bundle::reportDamagedFile = nullptr;
    EXPECT_THAT(reports,
                ElementsAre(AllOf(HasSubstr("'a.asset.json' of the bundle 'test.ferro3d'"), HasSubstr("parse")),
                            AllOf(HasSubstr("huge.ferro3d"), HasSubstr("more than 268435456 bytes"))));
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST(Bundle, OneThatWouldInflatePastTheBoundIsRefusedBeforeItInflates) {
    constexpr uint64_t kHalf = BundleFiles::kMostContent / 2;
    // The sum over all files counts, not each size alone. Two halves of 134217728 reach the bound
    // of 268435456 exactly and open; one byte more is refused. The first pair adds up to 2^31,
    // which a signed 32-bit sum could not hold.
    const std::pair<std::vector<uint64_t>, bool> cases[] = {
        {{uint64_t{1} << 30, uint64_t{1} << 30}, false},
        {{BundleFiles::kMostContent + 1}, false},
        {{kHalf, kHalf + 1}, false},
        {{kHalf, kHalf}, true},
    };
    for (const auto& [sizes, opens] : cases) {
        const LogCapture log;
        EXPECT_EQ(bool(Bundle::FromMemory(ClaimingSizes(sizes))), opens) << sizes.size();
        EXPECT_EQ(log.Count("more than 268435456 bytes"), opens ? 0 : 1) << sizes.size();
        EXPECT_EQ(log.Errors().size(), opens ? 0u : 1u) << sizes.size();
    }

    TempFolder folder;
    folder.Write("huge.ferro3d", std::string(AsText(ClaimingSizes({uint64_t{1} << 30, uint64_t{1} << 30}))));
    const LogCapture log;
    EXPECT_FALSE(Bundle::FromFile(folder / "huge.ferro3d"));
    // Bytes that were read or fetched beforehand are named by where they came from.
    EXPECT_FALSE(Bundle::FromMemory(ClaimingSizes({kHalf, kHalf + 1}), "/sound/huge.ferro3d"));
    // The bytes come from a function here, and a refusal shows up in the log just as it does for
    // bytes given directly.
    const auto fetched = Bundle::FromMemoryAsync([] { return ClaimingSizes({kHalf, kHalf + 1}); }, "http://cdn/huge");
    ASSERT_TRUE(RunUntil([&] { return fetched->IsDone(); }));
    EXPECT_THAT(log.Errors(), ElementsAre(AllOf(HasSubstr("huge.ferro3d"), HasSubstr("the most that a bundle may")),
                                          HasSubstr("bundle /sound/huge.ferro3d: its files inflate to more than"),
                                          HasSubstr("bundle http://cdn/huge: its files inflate to more than")));
}

TEST(Bundle, AFileIsReadNoFurtherThanTheDirectorySays) {
    // The claim of 10 bytes is far below the bound, so the bundle opens. The file really inflates
    // to 1 MiB, which is noticed only when it is read.
    const Ref<Bundle> bundle = Bundle::FromMemory(ClaimingSizes({10}, std::string(size_t{1} << 20, 'x')));
    ASSERT_TRUE(bundle);
    const LogCapture log;
    EXPECT_FALSE(bundle->Load("0"));
    EXPECT_THAT(log.Errors(), ElementsAre(AllOf(HasSubstr("'0.txt'"), HasSubstr("longer than the directory says"))));
}

TEST(Bundle, ReferencesThatLoopOrNeverEndAreCut) {
    constexpr int kLength = 5000;
    const auto letter = [](int number, int reply) {
        return std::pair(fmt::format("{}.asset.json", number),
                         fmt::format(R"({{"type": "Letter", "reply": "{}"}})", reply));
    };
    // Letter 0 refers to 1 and 1 back to 0. The second step is cut, so the reply of the reply is
    // empty instead of a cycle.
    EXPECT_FALSE(OpenBundle({letter(0, 1), letter(1, 0)})->Load<Letter>("0")->reply->reply);

    TestFiles chain;
    for (int i = 0; i < kLength; ++i) chain.push_back(letter(i, i + 1));
    const LogCapture log;
    // A chain of 5000 letters is given up at some depth with one error, and the first letter is
    // still returned.
    EXPECT_TRUE(OpenBundle(chain)->Load("0"));
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("too deep")));
}

TEST(Bundle, BackgroundLoadsDecodeOnTheWorkerAndEndInALaterFrame) {
    gDecodedOnMain = 0;
    Time::SetStep(std::nullopt);
    const LogCapture log;
    const Bytes content = ToBytes(MakeBundle({{"a.words", "one two"}, {"b.asset.json", "{"}}));
    // The result is dropped at once. The list of open bundles further down shows that no bundle
    // stays open from it.
    Bundle::FromMemoryAsync(content);
    const auto missing = Bundle::FromFileAsync("/no/such/file");
    const auto opening = Bundle::FromMemoryAsync(content);
    EXPECT_FALSE(opening->IsDone());
    while (!opening->IsDone()) RunFrames(1);
    EXPECT_TRUE(missing->IsDone() && !missing->GetBundle());
    ASSERT_THAT(Bundle::GetAllOpen(), ElementsAre(opening->GetBundle()));

    // Both loads start before the bundle is unloaded and must still finish, with the same object
    // for "two".
    const auto one = opening->GetBundle()->LoadAsync("two");
    const auto all = opening->GetBundle()->LoadAllAsync();
    opening->GetBundle()->Unload(false);
    EXPECT_FALSE(one->IsDone());
    ASSERT_TRUE(RunUntil([&] { return all->IsDone(); }));
    ASSERT_THAT(Names(all->GetAssets()), ElementsAre("one", "two"));
    EXPECT_EQ(one->GetAsset(), all->GetAssets()[1]);
    EXPECT_EQ(gDecodedOnMain, 0);
    // b.asset.json is damaged: LoadAllAsync leaves it out and reports it once.
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("/no/such/file"), HasSubstr("b.asset.json")));
}

TEST(Resources, BuiltInFilesAreFoundByPathAndFromBundles) {
    // The same shader answers to a short path and to its full one, though its own name is neither.
    const Ref<Asset> shader = Resources::Load("Shader/Opaque");
    EXPECT_EQ(shader->GetName(), "Engine/Opaque");
    EXPECT_EQ(Resources::Load("shaders/Engine/opaque"), shader);
    EXPECT_FALSE(Resources::Load<TextAsset>("Shader/Opaque") || Resources::Load("Shader/") || Resources::Load("none"));

    // "builtin" reaches the engine's own files without a bundle of that name being opened here.
    const Ref<Bundle> bundle =
        OpenBundle({{"m.material.json", R"({"shader": {"bundle": "builtin", "asset": "Shader/Opaque"}})"}});
    EXPECT_EQ(Ref<Asset>(bundle->Load<Material>("m")->GetShader()), shader);
}

TEST(SceneLoader, ReplacesTheSceneOnlyWithOneThatLoads) {
    // Man refers to Inn, which comes later in the file, so the goal can be filled only once Inn
    // exists.
    const Ref<Bundle> bundle = OpenBundle({
        {"maps/Town.scene.json", R"({"children": [{"name": "Man", "components": [{"type": "Postman", "goal": "Inn"}]},
                                                  {"name": "Inn", "position": [1, 2, 3]}]})"},
        {"broken.scene.json", R"({"children": 1})"},
    });
    EXPECT_THAT(bundle->GetScenePaths(), ElementsAre("maps/Town.scene.json", "broken.scene.json"));
    const Handle<GameObject> old = GameObject::Create("Old");
    const Handle<GameObject> manager = GameObject::Create("Manager");
    manager->KeepAcrossScenes();

    EXPECT_FALSE(SceneLoader::Load("broken"));
    // A load that cannot succeed must still become done, or whoever waits for it would wait
    // forever.
    const auto failing = SceneLoader::LoadAsync("nowhere");
    ASSERT_TRUE(RunUntil([&] { return failing->IsDone(); }));
    const auto loading = SceneLoader::LoadAsync("town");
    // Starting a load leaves the old scene in place; it goes only when the new one is ready.
    EXPECT_TRUE(old);
    ASSERT_TRUE(RunUntil([&] { return loading->IsDone(); }));

    EXPECT_TRUE(manager && !old);
    EXPECT_EQ(Scene::GetName(), "Town");
    // Man and Inn from the file, plus the Manager that was kept.
    EXPECT_EQ(Scene::GetRoots().size(), 3u);
    const Handle<GameObject> inn = GameObject::Find("/Inn");
    EXPECT_EQ(GameObject::Find("/Man")->GetComponent<Postman>()->goal, inn);
    EXPECT_EQ(inn->GetTransform().GetPosition(), Vector3(1, 2, 3));

    // Loading the scene that is already current builds it anew, so handles into the earlier copy
    // go dead.
    EXPECT_TRUE(SceneLoader::Load("Town"));
    EXPECT_FALSE(inn);
}

TEST(BundleManifest, ListsEachDependencyOnceAndSurvivesCycles) {
    const auto manifest = OpenBundle({{"m.manifest.json", R"({"hero": ["skin", "shader"], "skin": ["paint", "shader"],
                                                               "paint": ["hero"]})"}})
                              ->Load<BundleManifest>("m");
    // Only names with an entry of their own are listed, so "shader" is missing.
    EXPECT_THAT(manifest->GetAllBundles(), ElementsAre("hero", "skin", "paint"));
    // hero leads to skin and shader, skin to paint and shader, paint back to hero. shader appears
    // once, and hero is not its own dependency.
    EXPECT_THAT(manifest->GetAllDependencies("Hero"), ElementsAre("paint", "shader", "skin"));
    EXPECT_THAT(manifest->GetAllDependencies("stranger"), IsEmpty());
}

}  // namespace
}  // namespace ferro
