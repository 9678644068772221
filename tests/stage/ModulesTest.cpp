// Each module has its own classes and its own library: the same class or symbol name means
// different things in different modules.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "stage/ClassRegistry.h"
#include "stage/Loader.h"
#include "stage/Module.h"
#include "stage/Script.h"
#include "stage/Stage.h"
#include "support/Harness.h"

namespace {

using stage::Clip;
using support::Harness;
using support::TempAppDir;

// Remembers which module's registration made it.
class Tagged : public stage::Script {
public:
    explicit Tagged(std::string madeBy) : tag(std::move(madeBy)) {}
    // Holds "module:class", such as "units/a/page:Page", so one string shows both which
    // registration ran and for which class.
    const std::string tag;
};

// A page of class "Page" holding a panel, and a "Good" library symbol whose artwork is named after
// the module, so that each module's own version can be told apart.
content::ModuleFile page(const std::string& path) {
    content::ModuleFile m(path);
    m.symbol("Root", "Page").instance("Panel", "panel", 0, 0);
    m.symbol("Panel").shape({content::rect(0, 0, 10, 10, 0x000000)});
    // The artwork name carries the whole path, so for "units/a/page" the child is
    // "good_units/a/page". A symbol taken from the wrong module would lack the child the test
    // looks up.
    m.symbol("Good", "Good").shape({content::rect(0, 0, 5, 5, 0x00ff00)}, 0, 0, "good_" + path);
    return m;
}

// Loads three modules with identical symbols. Two register scripts for their classes and the third
// does not, which shows whether a lookup ever falls through to another module.
class ModulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* m : {"units/a/page", "units/b/page", "units/c/page"}) app.write(page(m));
        // "units/c/page" is left out on purpose. The bindings are added before the loads below, so
        // that they exist by the time the page roots are made.
        for (const char* m : {"units/a/page", "units/b/page"})
            for (const char* cls : {"Page", "Good"})
                h.stage().classes().add(m, cls,
                                        [tag = std::string(m) + ":" + cls] { return std::make_unique<Tagged>(tag); });
        a = h.load("units/a/page").content();
        b = h.load("units/b/page").content();
        c = h.load("units/c/page").content();
        // A fatal failure in SetUp keeps the test body from running, so the tests may use a, b and
        // c without a null check.
        ASSERT_TRUE(a && b && c);
    }
    // Gives "no script" both for a null clip and for a clip without a Tagged script, so a caller
    // that needs to tell these apart checks the clip first.
    static std::string tagOf(const Clip* clip) {
        const auto* t = clip ? clip->script<Tagged>() : nullptr;
        return t ? t->tag : "no script";
    }

    TempAppDir app;
    // Built from app.path(), so it has to stay declared after app: members are initialised in
    // order of declaration.
    Harness h{app.path()};
    Clip *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(ModulesTest, OneClassNameBindsEachModulesOwnScript) {
    EXPECT_EQ(tagOf(a), "units/a/page:Page");
    EXPECT_EQ(tagOf(b), "units/b/page:Page");
    EXPECT_EQ(tagOf(c), "no script") << "a module with no registration borrowed another's class";
    EXPECT_EQ(a->module()->path(), "units/a/page");
    EXPECT_NE(a->module(), b->module());
}

TEST_F(ModulesTest, ASymbolMadeFromCodeComesFromTheCallersModule) {
    struct Case {
        Clip* caller;
        const char* module;
        const char* artwork;
        const char* script;
    };
    const Case cases[] = {
        {a->child("panel"), "units/a/page", "good_units/a/page", "units/a/page:Good"},
        {b->child("panel"), "units/b/page", "good_units/b/page", "units/b/page:Good"},
        {c->child("panel"), "units/c/page", "good_units/c/page", "no script"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.module);
        ASSERT_NE(k.caller, nullptr);
        // The caller is the panel, a child and not the page root, so the module has to be found
        // from a clip deeper in the tree.
        auto good = h.stage().create(*k.caller, "Good");
        ASSERT_NE(good, nullptr);
        EXPECT_EQ(good->module(), k.caller->module());
        EXPECT_EQ(good->module()->path(), k.module);
        EXPECT_NE(good->child(k.artwork), nullptr);
        // Exactly one child means that the artwork of the other modules' "Good" did not come along
        // with its own.
        EXPECT_EQ(good->numChildren(), 1u);
        EXPECT_EQ(tagOf(good.get()), k.script);
    }
}

TEST_F(ModulesTest, AnUnknownSymbolGivesNull) {
    EXPECT_EQ(h.stage().create(*a, "Wrong"), nullptr);
    EXPECT_EQ(h.stage().create(*a, "good"), nullptr) << "symbol names are exact";
    EXPECT_EQ(h.stage().create(*a, ""), nullptr);
    EXPECT_EQ(h.stage().create(h.stage(), "Good"), nullptr) << "the stage has no library";
    EXPECT_EQ(h.stage().instantiate(nullptr, "Good"), nullptr);
}

}  // namespace

TEST(ClassRegistry, RefusesASecondBindingOfOneKey) {
    stage::ClassRegistry classes;
    classes.add("contents/a", "Page", [] { return std::unique_ptr<stage::Script>(); });
    classes.add("contents/b", "Page", [] { return std::unique_ptr<stage::Script>(); });
    // The key is the pair of module and class: "Page" was accepted for both "contents/a" and
    // "contents/b", and only the repeated pair throws.
    EXPECT_THROW(classes.add("contents/a", "Page", [] { return std::unique_ptr<stage::Script>(); }), std::logic_error);
    // The refused call leaves the registry as it was, with one entry for each module.
    EXPECT_EQ(classes.size(), 2U);
    EXPECT_EQ(classes.countIn("contents/a"), 1U);
}
