#pragma once

#include <QString>

// A switch for tests that start the built program as a process: with the environment variable KYT_TEST_EXIT_WHEN
// set, the program reports on its standard output the window that start-up showed and then closes that window,
// which leaves the program as a user's close would. "shown" closes it at once; "second-start" waits until a later
// start has handed over its command line. Without the variable nothing here does anything.
namespace kyt::StartupProbe {

// Called before start-up: every modal window the program shows from then on (a message of the start, a dialog) is
// reported ("message: <text>", "modal: <window's name>") and closed as cancelled, so that no test waits on it.
void AnswerModals();
// Called once start-up has shown its window: reports it, and closes it for "shown".
void Arm();
// Called when a later start handed over its command line: reports it, and closes the window for "second-start".
void SecondStart(const QString& commandLine);

}  // namespace kyt::StartupProbe
