#pragma once
// One launcher at a time, through a named mutex.

// True when another instance runs; the message has been shown then.
bool CheckSingleInstance();
