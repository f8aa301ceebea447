#include "kytdb/core/ChangeOutcome.h"

#include <gtest/gtest.h>

using kytdb::ChangeOutcome;

namespace {

// Done and refused are told apart by the type, never by a text: a refusal whose reason was lost on the way still
// says that nothing was done, and a notice of a change done leaves it done.
TEST(ChangeOutcomeTest, ARefusalAlwaysCarriesATextAndANoticeLeavesTheChangeDone) {
    const struct {
        const char* what;
        ChangeOutcome outcome;
        bool done;
        bool text;
    } cases[] = {
        {"done", ChangeOutcome::Done(), true, false},
        {"done with an empty notice", ChangeOutcome::DoneWith(QString()), true, false},
        {"done with a notice", ChangeOutcome::DoneWith(QStringLiteral("its working folder stays")), true, true},
        {"refused with a reason", ChangeOutcome::Refused(QStringLiteral("No space left on device")), false, true},
        {"refused without a reason", ChangeOutcome::Refused(QString()), false, true},
        {"refused with blanks alone", ChangeOutcome::Refused(QStringLiteral(" \n")), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.outcome.IsDone(), c.done);
        EXPECT_EQ(c.outcome.IsRefused(), !c.done);
        EXPECT_EQ(c.outcome.HasText(), c.text);
        EXPECT_EQ(c.outcome.Text().trimmed().isEmpty(), !c.text);
    }
    EXPECT_EQ(ChangeOutcome::Refused(QStringLiteral("No space left on device")).Text(),
              QStringLiteral("No space left on device"));
}

}  // namespace
