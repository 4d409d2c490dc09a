// The budget of open directory handles, as the fit check's walk spends it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "quorva/engine/handle_budget.h"

namespace quorva::engine {
namespace {

TEST(HandleBudget, HalfTheBudgetFreelyThenSpreadOverDeepChains) {
    struct Case {
        size_t held;
        size_t spacing;
    };
    HandleBudget budget(256);
    for (const Case& c :
         {Case{0, 1}, Case{127, 1}, Case{128, 2}, Case{143, 2}, Case{144, 4}, Case{160, 8}, Case{255, 256}}) {
        EXPECT_EQ(budget.SpacingFor(c.held), c.spacing) << "held " << c.held;
    }
    // Any directory one level below an open one is held up to half the budget.
    for (size_t i = 0; i < 128; ++i) EXPECT_TRUE(budget.TryHold(1)) << i;
    EXPECT_FALSE(budget.TryHold(1));
    EXPECT_TRUE(budget.TryHold(2));
    EXPECT_EQ(budget.Held(), 129u);
    // Never beyond the limit, however far below the nearest open one.
    while (budget.TryHold(1u << 20)) {
    }
    EXPECT_EQ(budget.Held(), 256u);
    EXPECT_FALSE(budget.Over());
    budget.Hold();
    EXPECT_TRUE(budget.Over());
    budget.Give();
    EXPECT_FALSE(budget.Over());
}

TEST(HandleBudget, ThreadsTakingTogetherNeverPassTheLimit) {
    HandleBudget budget(64);
    std::atomic<size_t> granted{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) {
                if (budget.TryHold(1u << 20)) granted.fetch_add(1);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(granted.load(), 64u);
    EXPECT_EQ(budget.Held(), 64u);
}

}  // namespace
}  // namespace quorva::engine
