/*
 * Checks how Application keeps track of the current instance: constructing one registers it, and
 * destroying the registered one leaves null.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/Application.h"

using eng::Application;

namespace {

struct CountingApp : Application {
    int background = 0;
    void applicationDidEnterBackground() override { ++background; }
};

TEST(Application, NewestIsRegisteredAndAnOlderOneLeavingDoesNotUnregisterIt) {
    EXPECT_EQ(Application::getInstance(), nullptr);
    auto first = std::make_unique<CountingApp>();
    EXPECT_EQ(Application::getInstance(), first.get());

    // A second start-up makes the new application before deleting the old one.
    auto second = std::make_unique<CountingApp>();
    EXPECT_EQ(Application::getInstance(), second.get());
    // The older object's destructor must clear the registration only if it is itself the
    // registered one; otherwise the running application would be lost here.
    first.reset();
    ASSERT_EQ(Application::getInstance(), second.get());
    Application::getInstance()->applicationDidEnterBackground();
    EXPECT_EQ(second->background, 1);

    second.reset();
    EXPECT_EQ(Application::getInstance(), nullptr);
}

}  // namespace
