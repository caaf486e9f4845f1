// What the program relies on from the GUI runtime: the message loop, the quit rule and the
// nesting of handlers that let messages run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "runtime/gui.h"
#include "runtime/person/person.h"
#include "runtime/process.h"
#include "support/events.h"
#include "support/temp_folder.h"

namespace {

namespace ev = rt::event;

using rt::person::Note;
using ::testing::ElementsAre;

void NoteCreation() {
  Note("creation handler");
}

const rt::WindowDescription kFirst{.name = "First", .outerSize = {200, 100}};
const rt::WindowDescription kSecond{.name = "Second", .outerSize = {200, 100}};
const rt::WindowDescription kNoted{
    .name = "Noted", .outerSize = {160, 63}, .onCreated = NoteCreation};

// Closes itself while it is being created, before the loop was entered.
void LetMessagesRunDuringCreation() {
  rt::LetPendingMessagesRun();
}
const rt::WindowDescription kClosedEarly{
    .name = "ClosedEarly", .outerSize = {100, 100}, .onCreated = LetMessagesRunDuringCreation};

// Each test runs an entry function as the program against a scripted person, then checks the
// journal of events that run produced.
class RuntimeContract : public ::testing::Test {
 protected:
  // Runs `entry` as the program, with the script the person follows.
  int Run(rt::ProgramEntry entry, rt::person::Script script) {
    // The setup must be prepared before RunProcess, because the runtime takes the program path and
    // the person's script from it; the result is the process exit code, which every test expects
    // to be 0.
    rt::person::Setup setup;
    setup.executablePath = folder.File("program");
    setup.script = std::move(script);
    rt::person::Prepare(std::move(setup));
    return rt::RunProcess(entry);
  }

  testing_support::TempFolder folder;
  testing_support::WorkingFolderGuard workingFolderGuard;
};

void LoadFirstAndLoop() {
  rt::LoadWindow(kFirst);
  rt::RunMessageLoop();
}

void LoadBothAndLoop() {
  rt::LoadWindow(kFirst);
  rt::LoadWindow(kSecond);
  rt::RunMessageLoop();
}

// A handler that lets messages run three times.
void ThreeMessageSteps() {
  Note("handler begins");
  for (int step = 1; step <= 3; ++step) {
    rt::LetPendingMessagesRun();
    // Built piece by piece: GCC 12 warns wrongly on a literal added to a temporary string.
    std::string line = "after step ";
    line += std::to_string(step);
    line += rt::WindowExists(kFirst) ? "" : ", window gone";
    Note(line);
  }
  Note("handler ends");
}

TEST_F(RuntimeContract, QuitStaysQueuedUntilTheRunningHandlerHasReturned) {
  rt::person::Script script;
  // Step 1 takes the first Idle, step 2 takes the Close (destroying First and posting quit), and
  // step 3 takes the last Idle; the queued quit only ends the loop once the handler has returned.
  script.Do(ThreeMessageSteps).Idle().Close(kFirst).Idle();

  EXPECT_EQ(Run(LoadFirstAndLoop, std::move(script)), 0);

  EXPECT_THAT(
      rt::person::Journal(),
      ElementsAre(ev::Create("First", {412, 334}), ev::Show("First"), ev::LoopEntered(),
                  ev::Note("handler begins"), ev::Note("after step 1"), ev::Destroy("First"),
                  ev::PostQuit(0), ev::Note("after step 2, window gone"),
                  ev::Note("after step 3, window gone"), ev::Note("handler ends"), ev::LoopEnded(),
                  ev::ExitRoutineRuns()));
  // An empty problem means the script was followed to its end with nothing left over or missing.
  EXPECT_EQ(rt::person::ScriptProblem(), "");
}

TEST_F(RuntimeContract, NestedHandlerRunsToItsEndBeforeTheOuterGoesOn) {
  // The outer handler's only step receives the inner action, so the inner handler runs to
  // completion inside it before "outer ends" is noted.
  const auto outer = [] {
    Note("outer begins");
    rt::LetPendingMessagesRun();
    Note("outer ends");
  };
  const auto inner = [] {
    Note("inner begins");
    rt::LetPendingMessagesRun();
    Note("inner ends");
  };
  rt::person::Script script;
  // The inner action arrives during the outer handler's first step, and the idle step after
  // it is the inner handler's own step.
  script.Do(outer).Do(inner).Idle().Close(kFirst);

  EXPECT_EQ(Run(LoadFirstAndLoop, std::move(script)), 0);

  EXPECT_THAT(rt::person::Journal(),
              ElementsAre(ev::Create("First", {412, 334}), ev::Show("First"), ev::LoopEntered(),
                          ev::Note("outer begins"), ev::Note("inner begins"),
                          ev::Note("inner ends"), ev::Note("outer ends"), ev::Destroy("First"),
                          ev::PostQuit(0), ev::LoopEnded(), ev::ExitRoutineRuns()));
}

TEST_F(RuntimeContract, LoopEndsOnlyWhenTheLastWindowIsDestroyed) {
  rt::person::Script script;
  // The second Close reaches a window that is already gone and shows up as IgnoredClose; the loop
  // keeps running because First still exists.
  script.Close(kSecond).Close(kSecond).Close(kFirst);

  EXPECT_EQ(Run(LoadBothAndLoop, std::move(script)), 0);

  EXPECT_THAT(rt::person::Journal(),
              ElementsAre(ev::Create("First", {412, 334}), ev::Show("First"),
                          ev::Create("Second", {412, 334}), ev::Show("Second"), ev::LoopEntered(),
                          ev::Destroy("Second"), ev::IgnoredClose("Second"), ev::Destroy("First"),
                          ev::PostQuit(0), ev::LoopEnded(), ev::ExitRoutineRuns()));
}

TEST_F(RuntimeContract, CreationHandlerRunsBeforeTheWindowIsShown) {
  rt::person::Script script;
  script.Close(kNoted);
  EXPECT_EQ(Run(
                [] {
                  rt::LoadWindow(kNoted);
                  rt::RunMessageLoop();
                },
                std::move(script)),
            0);
  // The creation handler's note falls between Create and Show.
  EXPECT_THAT(rt::person::Journal(),
              ElementsAre(ev::Create("Noted", {432, 352}), ev::Note("creation handler"),
                          ev::Show("Noted"), ev::LoopEntered(), ev::Destroy("Noted"),
                          ev::PostQuit(0), ev::LoopEnded(), ev::ExitRoutineRuns()));
}

TEST_F(RuntimeContract, WindowDestroyedBeforeTheLoopPostsNoQuitAndTheLoopReturnsAtOnce) {
  rt::person::Script script;
  script.Close(kClosedEarly);
  EXPECT_EQ(Run(
                [] {
                  // LoadWindow reports false because the window was destroyed during its own
                  // creation.
                  EXPECT_FALSE(rt::LoadWindow(kClosedEarly));
                  rt::RunMessageLoop();
                },
                std::move(script)),
            0);
  // There is no Show and no PostQuit, and the loop is entered and left at once.
  EXPECT_THAT(rt::person::Journal(),
              ElementsAre(ev::Create("ClosedEarly", {462, 334}), ev::Destroy("ClosedEarly"),
                          ev::LoopEntered(), ev::LoopEnded(), ev::ExitRoutineRuns()));
}

TEST_F(RuntimeContract, ScriptThatEndsWhileTheProgramWaitsIsReportedAndEndsTheRun) {
  // With an empty script, the program waits in the loop with nothing to receive; the run still
  // returns 0 and the loop still ends.
  EXPECT_EQ(Run(LoadFirstAndLoop, rt::person::Script{}), 0);
  EXPECT_EQ(rt::person::ScriptProblem(),
            "the program waits for the user, but the script has ended");
  EXPECT_THAT(rt::person::Journal(), ::testing::Contains(ev::LoopEnded()));
}

TEST_F(RuntimeContract, ThemedLookTakesSchemesOneToThreeAndAnythingElseSwitchesItOff) {
  EXPECT_EQ(Run(
                [] {
                  // For 0, 4 and -1 the look is switched off (Theme(0)), yet SwitchThemedLook
                  // still returns true for every scheme.
                  for (const int scheme : {1, 2, 3, 0, 4, -1}) {
                    EXPECT_TRUE(rt::SwitchThemedLook(scheme));
                  }
                },
                rt::person::Script{}),
            0);
  // No LoopEntered appears because this entry never runs the loop, but the exit routine still
  // runs.
  EXPECT_THAT(rt::person::Journal(),
              ElementsAre(ev::Theme(1), ev::Theme(2), ev::Theme(3), ev::Theme(0), ev::Theme(0),
                          ev::Theme(0), ev::ExitRoutineRuns()));
}

TEST_F(RuntimeContract, ExitRoutineRunsOnceAndTheLatestRegisteredWins) {
  // Captureless lambdas cannot reach locals, so the counters are static and are reset here so that
  // a repeated run starts from zero.
  static int firstRuns = 0;
  static int secondRuns = 0;
  firstRuns = 0;
  secondRuns = 0;
  EXPECT_EQ(Run(
                [] {
                  rt::RegisterExitRoutine([] { ++firstRuns; });
                  rt::RegisterExitRoutine([] { ++secondRuns; });
                },
                rt::person::Script{}),
            0);
  // The second registration replaced the first, and the routine ran exactly once.
  EXPECT_EQ(firstRuns, 0);
  EXPECT_EQ(secondRuns, 1);
}

TEST_F(RuntimeContract, ProgramFolderIsTheFolderPartOfTheProgramPath) {
  static std::string seen;
  seen.clear();
  EXPECT_EQ(Run([] { seen = rt::ProgramFolder(); }, rt::person::Script{}), 0);
  // The program path was set to folder.File("program"), so its folder part is the temporary folder
  // itself.
  EXPECT_EQ(seen, folder.Path());
  // During the run the working folder is also the program's folder.
  EXPECT_EQ(testing_support::WorkingFolder(), folder.Path());
}

}  // namespace
