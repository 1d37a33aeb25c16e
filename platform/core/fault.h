// Fault injection: every platform call that can fail asks here first whether it should.
//
// A test arms a named point ("RegSetValueExW", "acedSetVar", "AcDbObject::close", ...) to
// fail on its nth call from the moment of arming, for `count` consecutive calls. The
// platform function then fails the way the real call fails (its error status, a null
// handle, ...). Points are the names of the calls as the modules write them.
#pragma once

#include <string>

namespace mdlx::fault {

// Makes the `nth` next call of `point` (1 = the very next) and the `count - 1` calls after
// it fail. Arming a point again replaces its earlier arming and resets its call counter.
void arm(const std::string& point, int nth = 1, int count = 1);

// Makes the `nth` next call of `point` end the process at once with _exit(status), as a
// crash at that moment would: nothing after it runs, no destructor, no clean-up. For tests
// that end a child process at a chosen step.
void armExit(const std::string& point, int nth, int status);

// Removes every arming and every counter.
void disarmAll();

// Whether any point is armed now: work that would ask points on another thread, or answer
// a call without asking the points it would ask, is done only while none is.
bool anyArmed();

// Called by a platform function on entry: counts the call and answers whether it must
// fail now.
bool shouldFail(const char* point);

// How many times `point` was asked since it was armed (or since the last disarmAll).
int calls(const std::string& point);

// How many armed failures of `point` have actually fired.
int fired(const std::string& point);

}  // namespace mdlx::fault
