/*
 * Checks the component registry as a whole, then runs the same link checks on every registered
 * component type. The registry is built once and the parameterised tests hold pointers to its
 * entries, so it has to live for the whole run. One check copies a template and looks where the
 * copy's links point; the other, in builds with checks, compares the links an object really
 * contains with those its description lists. Class-level values are shared by the process and are
 * reset between tests.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/Components.h"
#include "engine/Registry.h"
#include "state/CrossScene.h"
#include "support/TestRuntime.h"

namespace {

engine::Registry everyComponent() {
    engine::Registry registry;
    app::registerComponents(registry);
    return registry;
}

// Collects addresses, not copies, so the result is good only while the given registry lives and
// gains no entries.
std::vector<const engine::Registry::Entry*> entries(const engine::Registry& registry) {
    std::vector<const engine::Registry::Entry*> out;
    for (const auto& e : registry.entries()) out.push_back(&e);
    return out;
}

// Test names must be unique, so this relies on no type being registered twice.
std::string nameOf(const testing::TestParamInfo<const engine::Registry::Entry*>& info) {
    return info.param->type->name;
}

// A static local is built on first use and stays in place to the end of the process, as the test
// parameters point into it.
const engine::Registry& registry() {
    static const engine::Registry r = everyComponent();
    return r;
}

TEST(Components, EveryLayerRegistersItsTypesOnceAndEachHasAName) {
    std::set<std::string> names;
    for (const auto& e : registry().entries()) {
        EXPECT_FALSE(e.type->name.empty());
        EXPECT_TRUE(names.insert(e.type->name).second) << e.type->name << " is registered twice";
        // Makes a real object and asks it for its type, which catches an entry whose factory
        // builds something else.
        EXPECT_EQ(e.make()->type().name, e.type->name);
    }
    for (const char* name : {"LapCounter", "Menu", "VehicleController", "Button", "MiniMap",
                             "AdsCallerManager", "SponsorPanel", "RaceKeys", "DemoCounter"})
        EXPECT_NE(registry().find(name), nullptr) << name;
    EXPECT_EQ(registry().find("LapCounter")->type->find("Laps") != nullptr, true);
}

TEST(Components, ClassLevelValuesAreListedAndResetToAFreshStart) {
    // Both values are moved away from their defaults first. Reading 3 through the registry proves
    // that it reads the live variable, and the reset must then bring back 0 and false.
    state::Menu::LapsCheck = 3;
    state::GamePlay::RaceFinished = true;
    bool listed = false;
    for (const auto& v : registry().sharedValues())
        if (v.name == "Menu.LapsCheck") listed = std::get<int>(v.read()) == 3;
    EXPECT_TRUE(listed);
    registry().resetShared();
    EXPECT_EQ(state::Menu::LapsCheck, 0);
    EXPECT_FALSE(state::GamePlay::RaceFinished);
}

class EveryComponent : public testing::TestWithParam<const engine::Registry::Entry*> {
protected:
    EveryComponent() : runtime(dir / "prefs.sqlite") { engine::log::setQuiet(true); }
    // The statics outlive the runtime, so anything a component changed would otherwise reach the
    // next test.
    ~EveryComponent() override { state::resetStatics(); }
    testing_support::TempDir dir;
    engine::LogCapture logs;
    engine::Runtime runtime;
};

// Every link the template holds points into the template; its copy's must all point into
// the copy, as a copy that drives the template's label or truck is a silent fault.
TEST_P(EveryComponent, CopiesOfATemplatePointTheirLinksIntoTheCopy) {
    const engine::Registry::Entry& entry = *GetParam();
    runtime.setBuildList({{"Empty", [](engine::Scene&) {}}});
    runtime.loadScene(0);
    engine::SceneObject& templ = runtime.activeScene().create("Template");
    templ.markTemplate();
    engine::SceneObject& part = runtime.activeScene().create("Part", &templ);
    templ.attach(entry.make());
    // The component just attached is the last in the list; it is taken from there because attach
    // took over the pointer.
    engine::Component& original = *templ.components().back();
    int aimed = 0;
    // A link without an `aim` function cannot be set from here and is left out of the count.
    for (const auto& link : entry.type->links)
        if (link.aim) {
            link.aim(original, part.handle());
            ++aimed;
        }

    // A link may name an object or a component, so the handles of both are gathered.
    std::set<engine::Handle> inTemplate;
    templ.forEachSelfAndChildren([&](engine::SceneObject& o) {
        inTemplate.insert(o.handle());
        for (const auto& c : o.components()) inTemplate.insert(c->handle());
    });
    engine::SceneObject& copy = runtime.copyOf(templ);
    engine::Component* copied = nullptr;
    for (const auto& c : copy.components())
        if (&c->type() == entry.type) copied = c.get();
    ASSERT_NE(copied, nullptr);
    engine::SceneObject* copiedPart = copy.child("Part");
    ASSERT_NE(copiedPart, nullptr);

    int intoCopy = 0;
    // A good link names either the copied child or the copied component itself. No link may name
    // anything in the template, including links that were not aimed above.
    entry.type->eachRef(*copied, [&](engine::Handle& h) {
        EXPECT_EQ(inTemplate.count(h), 0u) << entry.type->name << ": a copy's link points into the template";
        if (h == copiedPart->handle() || h == copied->handle()) ++intoCopy;
    });
    // A type with no link to aim has nothing to carry over, so it need not show one in its copy.
    if (aimed > 0) {
        EXPECT_GT(intoCopy, 0) << entry.type->name;
    }
}

#if DUSTLINE_CHECKS
// Where the Ref, Links and Event members of a freshly made `entry` sit outside every
// described member, as offsets into the object.
std::vector<std::ptrdiff_t> undescribedLinks(const engine::Registry::Entry& entry) {
    std::vector<const void*> places;
    // While this pointer is set, links under construction note their addresses in `places`. It
    // must be cleared straight after, because it points at a local vector.
    engine::detail::linkPlaces = &places;
    std::unique_ptr<engine::Component> made = entry.make();
    engine::detail::linkPlaces = nullptr;
    // Casting to void this way gives the start of the complete object, even if the Component base
    // sits further in, so the offsets are true offsets into the whole object.
    const auto* begin = static_cast<const char*>(dynamic_cast<const void*>(made.get()));
    std::vector<std::ptrdiff_t> out;
    for (const void* p : places) {
        const auto* at = static_cast<const char*>(p);
        if (at < begin || at >= begin + entry.size) continue;  // a temporary or on the heap
        bool described = false;
        for (const auto& link : entry.type->links) {
            // The start is inside and the end is not: a member of 16 bytes at offset 64 covers 64
            // to 79, and a link at 80 belongs to the next one. A link nested in a described member
            // therefore counts as described.
            auto [start, size] = link.place(*made);
            const auto* from = static_cast<const char*>(start);
            if (at >= from && at < from + size) described = true;
        }
        if (!described) out.push_back(at - begin);
    }
    return out;
}

TEST_P(EveryComponent, DescribesEveryLinkItHolds) {
    EXPECT_EQ(undescribedLinks(*GetParam()), std::vector<std::ptrdiff_t>{})
        << GetParam()->type->name << " holds a link that its describe() leaves out";
}

// Proves that the check can fail: one link is described and three of different kinds are not, so
// exactly three offsets must come back.
class Forgetful : public engine::ComponentOf<Forgetful> {
public:
    static void describe(engine::Describe<Forgetful>& d) {
        d.name("Forgetful");
        d.link("described", &Forgetful::described);
    }
    engine::Ref<engine::SceneObject> described;
    engine::Ref<engine::SceneObject> forgotten;
    engine::Links<engine::SceneObject> forgottenList;
    engine::Event forgottenEvent;
};

TEST(Components, ALinkLeftOutOfTheDescriptionIsFound) {
    engine::Registry r;
    r.add<Forgetful>();
    EXPECT_EQ(undescribedLinks(r.entries().front()).size(), 3u);
}
#endif

// Parameters come from the registry itself, so a newly registered component gets these tests with
// no change here.
INSTANTIATE_TEST_SUITE_P(Registered, EveryComponent, testing::ValuesIn(entries(registry())), nameOf);

}  // namespace
