// Messages by name: arguments, receivers that are missing or inactive, delayed calls, host callbacks.
#include "engine_fixture.hpp"

namespace eng::test {
namespace {

using ::testing::AllOf;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::Not;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Sends messages to probes by name, directly, after a delay or through the host queue, and checks
// two things: the handler notes in the step lines, and the complaints in the log and msg lines.
// Direct sends are checked without stepping a frame, while delayed and queued ones need a step to
// arrive.
class Messages : public EngineTest {
 protected:
  Probe& a = probe("A");
  // The member initialiser above runs before this body, so the lines from creating A are dropped
  // here.
  Messages() { clear_trace(); }
};

struct MessageCase {
  std::string name;
  Arg arg;
  std::string received;  // what the probe notes; "" for nothing
};

class MessageArguments : public Messages, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(MessageArguments, ReachEveryComponentThatDeclaresTheHandler) {
  // With a second probe on the same object, a delivered message must be noted exactly twice.
  world().add_component<Probe>(a.object());
  // Adding the component wrote lines of its own after the fixture's clear.
  clear_trace();
  world().send_message(&a.object(), GetParam().name, GetParam().arg);
  if (GetParam().received.empty()) {
    EXPECT_THAT(steps(), IsEmpty());
    // Each also passes on an empty list, so the check that there are lines at all has to stand
    // beside it.
    EXPECT_THAT(lines("log"), AllOf(Not(IsEmpty()), Each(StartsWith("error "))));
  } else {
    EXPECT_THAT(steps(), ElementsAre("A " + GetParam().received, "A " + GetParam().received));
    EXPECT_THAT(lines("log"), IsEmpty());
  }
}

// An argument the handler does not take is dropped, a missing number arrives as 0 and a whole
// number is accepted as a float. Text given to a number handler is refused with an error and
// reaches neither probe.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MessageArguments,
    ::testing::Values(MessageCase{"Ping", {}, "Ping"}, MessageCase{"Ping", 5, "Ping"},
                      MessageCase{"TakeInt", 3, "TakeInt 3"}, MessageCase{"TakeInt", {}, "TakeInt 0"},
                      MessageCase{"TakeFloat", 2.5f, "TakeFloat 2.5"}, MessageCase{"TakeFloat", 4, "TakeFloat 4"},
                      MessageCase{"TakeText", std::string("hi there"), "TakeText hi there"},
                      MessageCase{"TakeInt", std::string("three"), ""}));

TEST_F(Messages, NoReceiverOrAnInactiveObjectIsANoOpUnlessOneIsRequired) {
  Object* plain = world().create_object("Plain");
  world().send_message(plain, "Ping");
  a.object().set_active(false);
  // Switching A off noted a deactivate line, which would spoil the check that the whole trace is
  // empty.
  clear_trace();
  world().send_message(&a.object(), "Ping");
  EXPECT_THAT(trace(), IsEmpty());

  world().send_message(plain, "Ping", {}, true);
  // A does have a handler for this name, but being inactive it counts as no receiver.
  world().send_message(&a.object(), "TakeInt", 1, true);
  EXPECT_THAT(lines("log"), ElementsAre(StartsWith("error "), StartsWith("error ")));
  EXPECT_THAT(lines("msg"), ElementsAre("Plain Ping", "A TakeInt"));
}

TEST_F(Messages, AnInvokeWaitsScaledTimeAndCanBeCancelled) {
  world().set_time_scale(0.5f);
  // The probe's own notes are off, so the step lines hold only what the hook writes.
  a.record = false;
  a.hooks["Ping"] = [this](Probe&) { world().trace("step", "A pinged"); };
  a.invoke("Ping", 0.5f);
  a.invoke("TakeInt", 0.25f);
  EXPECT_TRUE(a.is_invoking("TakeInt"));
  a.cancel_invoke("TakeInt");
  EXPECT_FALSE(a.is_invoking("TakeInt"));
  EXPECT_TRUE(a.is_invoking("Ping"));
  // At half speed a frame adds 1/120 second, so 59 frames come to about 0.49 and the 60th reaches
  // 0.5.
  frames(59);
  EXPECT_THAT(steps(), IsEmpty());
  step();
  EXPECT_THAT(steps(), ElementsAre("A pinged")) << "half a second at half speed is one second";
  EXPECT_FALSE(a.is_invoking("Ping"));
  // Another full delay passes to show that the call is made once and not repeated.
  frames(60);
  EXPECT_THAT(steps(), ElementsAre("A pinged"));
}

TEST_F(Messages, AnInvokeOfAnUnknownNameIsAnErrorLine) {
  a.invoke("Nothing", 0);
  step();
  EXPECT_THAT(lines("log"), ElementsAre(StartsWith("error ")));
}

TEST_F(Messages, HostCallbacksArriveAtTheNextFramesInputStep) {
  Probe& b = probe("B");
  a.only = b.only = {"TakeText"};
  // This probe would note everything it hears, so its absence from the list shows that "*" skips
  // inactive objects.
  probe("Inert").object().set_active(false);
  world().queue_message("B", "TakeText", std::string("x"));
  world().queue_message("*", "TakeText", std::string("y"));
  world().queue_message("Nobody", "TakeText");
  world().queue_message("*", "Unheard");
  // Cleared after queueing, so the lines compared below can only come from the step.
  clear_trace();
  step();
  // Messages arrive in the order they were queued, and "*" visits A before B. The two warnings are
  // for the unknown object and for the name without a handler.
  EXPECT_THAT(steps(), ElementsAre("B TakeText x", "A TakeText y", "B TakeText y"));
  EXPECT_THAT(lines("log"), ElementsAre(StartsWith("warning "), StartsWith("warning ")));
  EXPECT_THAT(lines("msg"), IsEmpty()) << "a callback nobody hears is a warning, not an error";
}

}  // namespace
}  // namespace eng::test
