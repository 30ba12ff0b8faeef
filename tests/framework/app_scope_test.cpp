/*
 * Tests AppScope, which keeps a factory per type, makes each object on its first get, caches it,
 * and destroys the objects it owns in reverse order of creation. A factory may be replaced only
 * until its object is made, and an unowned object is handed out but never deleted. Each Shared<N>
 * logs "make N" and "drop N" into the global events list, so tests compare exact sequences. The
 * newest live scope is reported as current.
 */
#include "framework/app_scope.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Log shared by all Shared<N> types; SetUp clears it so each test sees only its own events.
std::vector<std::string> events;

template<int N>
struct Shared {
    Shared() { events.push_back("make " + std::to_string(N)); }
    // Virtual so that a FakeSecond held and deleted as a Second still runs the full destructor.
    virtual ~Shared() { events.push_back("drop " + std::to_string(N)); }
};
using First = Shared<1>;
using Second = Shared<2>;
using Third = Shared<3>;
using NeverUsed = Shared<4>;

// Logs as "make 2"/"drop 2", being a Second; tests tell it apart with dynamic_cast.
struct FakeSecond : Second {};

template<class T>
std::function<std::unique_ptr<T>()> maker()
{
    return [] { return std::make_unique<T>(); };
}

class AppScopeTest : public ::testing::Test {
protected:
    void SetUp() override { events.clear(); }
};

TEST_F(AppScopeTest, ObjectsAreMadeOnFirstLookupOnlyAndOnce)
{
    AppScope scope;
    scope.provide<First>(maker<First>());
    scope.provide<NeverUsed>(maker<NeverUsed>());
    // provide only stores the factory; nothing is built until get.
    EXPECT_TRUE(events.empty()) << "registering makes nothing";
    EXPECT_FALSE(scope.isCreated<First>());

    First &a = scope.get<First>();
    First &b = scope.get<First>();
    EXPECT_EQ(&a, &b);
    EXPECT_TRUE(scope.isCreated<First>());
    EXPECT_FALSE(scope.isCreated<NeverUsed>());
    EXPECT_EQ(events, std::vector<std::string>({"make 1"}));
}

TEST_F(AppScopeTest, ARegisteredTypeNeverLookedUpIsNeverConstructedOrDestroyed)
{
    {
        AppScope scope;
        scope.provide<NeverUsed>(maker<NeverUsed>());
        scope.provide<First>(maker<First>());
        scope.get<First>();
    }
    // NeverUsed (4) appears in neither list, so an unused factory costs no object.
    EXPECT_EQ(events, std::vector<std::string>({"make 1", "drop 1"}));
}

TEST_F(AppScopeTest, ObjectsAreDestroyedInReverseOrderOfCreation)
{
    {
        AppScope scope;
        scope.provide<First>(maker<First>());
        scope.provide<Second>(maker<Second>());
        // Third's factory looks up First, so First is made before Third.
        scope.provide<Third>([&scope] {
            scope.get<First>();
            return std::make_unique<Third>();
        });
        scope.get<Second>();
        scope.get<Third>();
    }
    // First is made inside Third's factory before Third exists, giving creation order 2, 1, 3;
    // destruction runs the exact reverse: 3, 1, 2.
    EXPECT_EQ(events, std::vector<std::string>({"make 2", "make 1", "make 3", "drop 3", "drop 1", "drop 2"}));
}

TEST_F(AppScopeTest, TestsPutFakesInPlaceOfTheRealObjects)
{
    AppScope scope;
    scope.provide<Second>(maker<Second>());
    // A second provide before any get replaces the first factory.
    scope.provide<Second>([] { return std::make_unique<FakeSecond>(); });
    EXPECT_NE(dynamic_cast<FakeSecond *>(&scope.get<Second>()), nullptr);
    // Once Second has been made, providing it again throws std::logic_error.
    EXPECT_THROW(scope.provide<Second>(maker<Second>()), std::logic_error) << "too late once made";
}

TEST_F(AppScopeTest, AnUnownedObjectIsHandedOutButNotDestroyed)
{
    First kept;
    {
        AppScope scope;
        scope.provideUnowned<First>([&kept] { return &kept; });
        EXPECT_EQ(&scope.get<First>(), &kept);
    }
    // Only "make 1": the scope never drops kept, and kept's own "drop 1" comes after this check,
    // when the test returns.
    EXPECT_EQ(events, std::vector<std::string>({"make 1"}));
}

TEST_F(AppScopeTest, LookupsThatCannotBeServedFail)
{
    AppScope scope;
    EXPECT_THROW(scope.get<First>(), std::logic_error) << "no factory";
    // A factory that returns an empty pointer makes get throw rather than hand out a null
    // reference.
    scope.provide<Second>([] { return std::unique_ptr<Second>(); });
    EXPECT_THROW(scope.get<Second>(), std::logic_error) << "a factory that gives nothing";
    // The factory asks for its own type, so the lookup cycle is detected and reported with
    // std::logic_error.
    scope.provide<Third>([&scope] {
        scope.get<Third>();
        return std::make_unique<Third>();
    });
    EXPECT_THROW(scope.get<Third>(), std::logic_error) << "a factory that needs its own object";
}

TEST_F(AppScopeTest, TheNewestScopeIsCurrentUntilItGoes)
{
    // No scope is alive at the start of the test.
    EXPECT_EQ(AppScope::current(), nullptr);
    AppScope outer;
    EXPECT_EQ(AppScope::current(), &outer);
    {
        AppScope inner;
        EXPECT_EQ(AppScope::current(), &inner);
    }
    EXPECT_EQ(AppScope::current(), &outer);
}

} // namespace
