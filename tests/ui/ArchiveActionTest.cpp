// Memory that runs out inside an archive action: a failed action, said as
// such in the policy's box, and said even where file failures pass in
// silence; never taken for an action that went through.

#include "ui/ArchiveAction.h"

#include "support/VelmoraTest.h"

#include <new>

namespace {

using ArchiveActionTest = VelmoraTest;

TEST_F(ArchiveActionTest, MemoryThatRunsOutIsAFailureSaidInEveryPolicy)
{
    const struct {
        ui::FailurePolicy policy;
        ui::BoxKind box;
    } cases[] = {{ui::FailurePolicy::ArchiveError, ui::BoxKind::Error},
                 {ui::FailurePolicy::ArchivePlain, ui::BoxKind::Plain},
                 {ui::FailurePolicy::ExportPlain, ui::BoxKind::Plain},
                 {ui::FailurePolicy::Silent, ui::BoxKind::Plain}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.policy));
        fake.messages.clear();
        const ui::ActionOutcome outcome = ui::archiveAction(nullptr, c.policy, [] { throw std::bad_alloc(); });
        EXPECT_FALSE(outcome);
        EXPECT_FALSE(outcome.busy());
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.messages[0].kind, c.box);
        EXPECT_EQ(fake.messages[0].text, ui::kOutOfMemory);
    }
}

} // namespace
